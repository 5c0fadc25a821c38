#pragma once

// One column of a platoon-progression diagram: the steps of a display
// window cut into runs of equal flow class, their boundaries placed inside
// the steps where the flow crosses each threshold.

#include "timing/FlowProfile.h"

#include <QPolygonF>
#include <vector>

namespace korva {

// Positions in steps: step k of the window spans [k, k + 1).
struct TFlowSegment
{
    double Low = 0;
    double High = 0;
    int Class = 0;
};

// The window's steps of flows (n steps, indexed cyclically), one segment
// per run of equal class; a jump over several classes passes through each
// class between them.
void FlowColumn(const TFlowArray &flows, int n, const TFlowWindow &window,
                const TFlowClasses &classes, std::vector<TFlowSegment> &segments);

// A convex polygon cut to the rows top..bottom (y growing downwards).
QPolygonF ClipToRows(const QPolygonF &polygon, double top, double bottom);

} // namespace korva
