/*
 * Gives each diagram colour region its display name, looked up by index in a fixed table.
 */
#include "DiagramColorNames.h"

#include "Preferences.h"

#include <array>

namespace korva {

namespace {

// An initializer shorter than DiagramColorCount would compile and leave the trailing names empty;
// a longer one would not compile.
constexpr std::array<std::string_view, DiagramColorCount> kRegionNames = {
    "Background",
    "Green Time",
    "Yellow Time",
    "Red Time",
    "Dual Left-Turn Time",
    "Pedestrian Time",
    "Green Band Start",
    "Green Band End",
    "Green Band Fill",
    "All-Clipped \"Traditional\" Green Band",
    "Time Markers",
    "0 - 20% Saturation Flow",
    "20 - 40% Saturation Flow",
    "40 - 60% Saturation Flow",
    "60 - 80% Saturation Flow",
    "80 - 100% Saturation Flow",
    "Through Lane Group Queue",
    "Left-Turn Lane Group Queue",
    "Right-Turn Lane Group Queue",
    "Diagram Title",
    "Intersection Name",
    "Band Speed Label",
    "Split and Offset Label",
    "Trip Log - \"Neither\"",
    "Trip Log - \"Before\"",
    "Trip Log - \"After\"",
};

} // namespace

std::string_view DiagramColorRegionName(int region)
{
    // The views refer to string literals, which live for the whole program, so the returned view
    // never dangles.
    return region >= 0 && region < DiagramColorCount
        ? kRegionNames[static_cast<std::size_t>(region)]
        : std::string_view();
}

} // namespace korva
