/*
 * Lays a TUtdfFileNames record out as its fixed stored value and reads it back. Each name sits in
 * its own 260-byte slot and is cut to 259 bytes, so a zero always ends it. The two flags follow at
 * offsets 1300 and 1301.
 */
#include "files/UtdfFileNames.h"

#include <algorithm>
#include <cstring>

namespace korva {

std::vector<std::uint8_t> EncodeUtdfFileNames(const TUtdfFileNames &names)
{
    std::vector<std::uint8_t> bytes(TUtdfFileNames::Size, 0);
    for (std::size_t i = 0; i < names.Names.size(); ++i) {
        // The last byte of each name stays its terminating zero.
        const std::string &name = names.Names[i];
        const std::size_t length = std::min(name.size(), TUtdfFileNames::NameSize - 1);
        std::copy_n(name.begin(), length, bytes.begin() + i * TUtdfFileNames::NameSize);
    }
    bytes[5 * TUtdfFileNames::NameSize] = names.UseAutoSetFileNames ? 1 : 0;
    bytes[5 * TUtdfFileNames::NameSize + 1] = names.StiffenGrid ? 1 : 0;
    return bytes;
}

bool DecodeUtdfFileNames(const std::vector<std::uint8_t> &bytes, TUtdfFileNames &names)
{
    if (bytes.size() != TUtdfFileNames::Size)
        return false;
    for (std::size_t i = 0; i < names.Names.size(); ++i) {
        const auto first = bytes.begin() + i * TUtdfFileNames::NameSize;
        // A slot without a zero is taken whole; bytes after the first zero are ignored.
        const auto end = std::find(first, first + TUtdfFileNames::NameSize, 0);
        names.Names[i].assign(first, end);
    }
    names.UseAutoSetFileNames = bytes[5 * TUtdfFileNames::NameSize] != 0;
    names.StiffenGrid = bytes[5 * TUtdfFileNames::NameSize + 1] != 0;
    return true;
}

} // namespace korva
