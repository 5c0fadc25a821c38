#pragma once

// Reads the rich text that rich-edit controls write (RTF) into a text
// document: fonts, sizes, bold, italic, underline, strike-out, colours,
// highlight, alignment and indents. Anything else is skipped. Any bytes are
// accepted; what cannot be understood is left out.

#include <string_view>

class QTextDocument;

namespace korva {

// Replaces the content of doc. Block margins and indents are in twips.
void ReadRtf(std::string_view bytes, QTextDocument &doc);

} // namespace korva
