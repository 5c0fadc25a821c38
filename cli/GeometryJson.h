#pragma once

// The geometry of a painted diagram as JSON.

#include "cli/DumpJson.h"
#include "views/DiagramGeometry.h"

namespace korva {

// Rectangles as {left, top, right, bottom}, with right and bottom the edges
// just outside the rectangle.
Json DumpGeometry(const TDiagramGeometry &geometry);

} // namespace korva
