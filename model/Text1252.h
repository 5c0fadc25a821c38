#pragma once

// The texts of the files are single-byte Windows-1252; the conversion to and
// from Unicode happens once, where they meet JSON or the user interface.

#include <string>
#include <string_view>

namespace korva {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

} // namespace korva
