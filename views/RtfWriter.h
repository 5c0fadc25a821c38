#pragma once

// Writes a text document as RTF of the kind rich-edit controls write, in a
// fixed form: the same document always gives the same bytes, and reading
// them back gives the same text and formats.

#include <string>

class QTextDocument;

namespace korva {

// Block margins and indents are taken as twips, tab positions as pixels
// of 96 to the inch.
std::string WriteRtf(const QTextDocument &doc);

} // namespace korva
