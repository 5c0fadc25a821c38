/*
 * Copies the text and overwrites each byte a file name may not hold with an underscore, so the
 * length never changes.
 */
#include "SafeFileName.h"

namespace korva {

std::string SafeFileName(std::string_view text)
{
    constexpr std::string_view Forbidden = "\"'*/:<>?\\|";
    std::string safe(text);
    for (char &c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127 || Forbidden.find(c) != std::string_view::npos)
            c = '_';
    }
    return safe;
}

} // namespace korva
