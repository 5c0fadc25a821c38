#pragma once

// The characters of the "Symbol" font as Unicode, so that text set in it
// shows the same signs in any font.

namespace korva {

// The Unicode character for a byte of the symbol font (the byte itself when
// it has no sign of its own).
char16_t SymbolFontChar(unsigned char byte);

} // namespace korva
