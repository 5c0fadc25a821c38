#pragma once

// The names of the five UTDF tables and the two check boxes the UTDF dialog
// keeps, as the 1302-byte stored value "UTDFFileNames": five zero-terminated
// names of 260 bytes (timing, phasing, lanes, layout, volume), then one byte
// for auto-set and one for the rectangular grid.

#include "files/UtdfSource.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korva {

struct TUtdfFileNames
{
    static constexpr std::size_t NameSize = 260;
    static constexpr std::size_t Size = 5 * NameSize + 2;
    static_assert(Size == 1302);

    // In the order of TUtdfTableKind; an empty name stands for the table's default name.
    std::array<std::string, 5> Names {"Timing.CSV", "Phasing.CSV", "Lanes.CSV", "Layout.CSV",
                                      "Volume.CSV"};
    bool UseAutoSetFileNames = true;
    bool StiffenGrid = false;

    bool operator==(const TUtdfFileNames &) const = default;
};

std::vector<std::uint8_t> EncodeUtdfFileNames(const TUtdfFileNames &names);
// A value of another size leaves the record as it was and answers false.
bool DecodeUtdfFileNames(const std::vector<std::uint8_t> &bytes, TUtdfFileNames &names);

} // namespace korva
