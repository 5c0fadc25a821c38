#pragma once

// Changing one intersection's offset from its diagram (a drag or the arrow
// keys): the shift with its linked copies, and which diagrams and which of
// their band directions the change touches.

#include "model/Network.h"

#include <array>
#include <vector>

namespace korva {

// A diagram holding the moved intersection or a linked copy of it.
struct TAffectedDiagram
{
    TDiagramArterial *Artery = nullptr;
    IntersectionLink *Copy = nullptr;
    // Per direction, the intersection from which the bands are drawn again;
    // null where that direction's bands do not depend on the copy.
    std::array<IntersectionLink *, 2> RedrawFrom {};
};

// The moved intersection's diagram first, then one entry per linked copy
// (through any of its link rings) on a placed artery. A direction needs its
// bands again, unless it is the one-way direction without traffic, when the
// diagram is platoon-progression, when the copy's through band starts,
// tapers or clips there, or when the copy is that direction's first
// intersection; the redraw starts upstream of every clipping intersection
// just upstream of the copy, since bands clipped there depend on it.
std::vector<TAffectedDiagram> AffectedDiagrams(const TNetwork &network, IntersectionLink &moved);

// Shifts the offset (and band offsets) by seconds on the intersection and
// every linked copy, and marks the document modified.
void ChangeOffsetBy(TNetwork &network, IntersectionLink &x, double seconds);

} // namespace korva
