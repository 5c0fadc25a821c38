#pragma once

// The flow layer of a platoon-progression diagram: between the signals the
// modelled flow as slanted stripes coloured (or dotted) by its share of the
// saturation-flow baseline, and behind each stop line the queue.

#include <cstddef>
#include <functional>
#include <optional>

namespace korva {

class TDiagramPaint;

struct TFlowLayerOptions
{
    // Both directions from their first signal; otherwise only Direction,
    // and only from StartIntersection (index in the artery's list) on.
    bool AllDirections = true;
    int Direction = 0;
    std::optional<std::size_t> StartIntersection;
    // While an offset is dragged: the lowest class is painted in the
    // background colour over the previous picture, and no progress is told.
    bool PartialRedraw = false;
    // Told once per signal walked (printing shows a progress bar).
    std::function<void()> Progress;
};

// Paints the flows and sets the geometry's flow rectangles. Everything is
// cut to the plot rectangle by its own geometry, so that surfaces which
// drop clip paths show the same picture.
void DrawPlatoonFlows(TDiagramPaint &paint, const TFlowLayerOptions &options = {});

// The all-clipped band of direction d (where the artery shows it), only in
// the rows of that direction's flows.
void DrawPlatoonClipBand(TDiagramPaint &paint, int d);

} // namespace korva
