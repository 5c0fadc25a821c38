/*
 * Turns a log's node crossings into tick centres on the diagram and draws them as short horizontal
 * lines. FoldedTicks gives the points, FoldTickHalfWidth how far each reaches, and DrawFoldedTicks
 * takes both and cuts each line to the clip.
 */
#include "views/FoldedRuns.h"

#include "gps/CrossingCycles.h"
#include "views/ClipGeometry.h"
#include "views/DiagramPaint.h"

#include <algorithm>

namespace korva {

std::vector<QPoint> FoldedTicks(const TDiagramPaint &paint, TArteryRuns &runs, const TTripLog &log,
                                double origin)
{
    std::vector<QPoint> ticks;
    const TDiagramGeometry &g = paint.Geometry;
    const std::vector<TNodeCrossing> &crossings = runs.Crossings(log);
    if (crossings.empty())
        return ticks;
    const TTripPath path(log);
    // However short a damaged file's cycle, no more ticks than the plot has rows.
    const int most = std::max(1, g.Plot.height());
    for (const TNodeCrossing &c : crossings) {
        const auto node = static_cast<std::size_t>(c.Node);
        // A crossing of a node with no line on the plot or no intersection in the paint is
        // skipped.
        if (node >= g.IntersectionX.size() || node >= paint.count())
            continue;
        const double cycle = EffectiveCycle(paint.Network, paint.intersection(node));
        const std::optional<double> tau =
            CycleTime(origin + CrossingTime(path, c) * SecondsPerDay, cycle);
        if (!tau)
            continue;
        double t = *tau;
        // Ticks repeat one cycle apart until the shown span ends: a folded time of 20 s, a 90 s
        // cycle and 300 s shown give ticks at 20, 110, 200 and 290 s.
        for (int k = 0; k < most && t < g.SecondsShown; ++k, t += cycle)
            ticks.emplace_back(g.IntersectionX[node], paint.yOfSeconds(t));
    }
    return ticks;
}

int FoldTickHalfWidth(const TDiagramPaint &paint)
{
    const TDiagramGeometry &g = paint.Geometry;
    // Gap 2 and bar width 4, for example, give 12 pixels either side.
    return 2 * (g.BarGap + g.BarWidth);
}

void DrawFoldedTicks(QPainter &painter, const QRect &clip, const std::vector<QPoint> &ticks,
                     int halfWidth)
{
    for (const QPoint &p : ticks)
        DrawClippedLine(painter, clip, QLine(p.x() - halfWidth, p.y(), p.x() + halfWidth, p.y()));
}

} // namespace korva
