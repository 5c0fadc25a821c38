#pragma once

#include <string_view>

namespace korva {

// The name of each region of a diagram that has a colour of its own, in the
// order of TDiagramColors ("Background", "Green Time", ...); empty out of range.
std::string_view DiagramColorRegionName(int region);

} // namespace korva
