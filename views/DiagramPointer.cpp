/*
 * Maps pointer positions on a painted diagram back to what lies under them, using only the
 * geometry returned by painting. Positions can resolve to intersection lines within the plot rows,
 * or to annotations through a test the caller supplies. Intersections whose lines fall inside a
 * pixel range are found, and status text gives distance and time at a point.
 */
#include "DiagramPointer.h"

#include "model/Enums.h"
#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Units.h"

#include <algorithm>
#include <cstdlib>

namespace korva {

namespace {

bool WithinPlotRows(const TDiagramGeometry &g, int y)
{
    return y >= g.Plot.top() && y < g.Plot.top() + g.Plot.height();
}

} // namespace

int HitTolerance(const TDiagramGeometry &g, int frameWidth)
{
    // For example, a frame width of 3 at 96 ppi, where HitHalfWidth is 5, gives a tolerance of 5
    // pixels.
    return std::max(frameWidth, g.HitHalfWidth);
}

int IntersectionAt(const TDiagramGeometry &g, QPoint point, int frameWidth)
{
    const std::vector<int> &xs = g.IntersectionX;
    if (xs.empty() || !WithinPlotRows(g, point.y()))
        return -1;
    const auto away = [&](std::size_t i) {
        return std::abs(static_cast<long long>(xs[i]) - point.x());
    };
    std::size_t nearest = 0;
    // Walks right while the next line is closer and stops at the first rise. This finds the
    // nearest line when positions grow in list order.
    while (nearest + 1 < xs.size() && away(nearest + 1) < away(nearest))
        ++nearest;
    return away(nearest) <= HitTolerance(g, frameWidth) ? static_cast<int>(nearest) : -1;
}

TDiagramHit DiagramHitAt(const TDiagramGeometry &g, QPoint point,
                         const TAnnotationHitTest &annotationAt, int frameWidth)
{
    if (!g.Page.contains(point))
        return {};
    // Intersection lines take precedence over annotations.
    if (const int x = IntersectionAt(g, point, frameWidth); x >= 0)
        return {TDiagramHitKind::Intersection, x};
    if (annotationAt) {
        if (const int a = annotationAt(point); a >= 0)
            return {TDiagramHitKind::Annotation, a};
    }
    // Points in the page's title or name rows report the diagram itself.
    if (!WithinPlotRows(g, point.y()))
        return {TDiagramHitKind::Diagram, -1};
    return {TDiagramHitKind::EmptyPlot, -1};
}

std::pair<int, int> IntersectionsBetween(const TDiagramGeometry &g, int left, int right)
{
    std::pair<int, int> listed {-1, -1};
    for (std::size_t i = 0; i < g.IntersectionX.size(); ++i) {
        const int x = g.IntersectionX[i];
        // Lines on either bound are left out. For example, with lines at 100, 200 and 300 and
        // bounds 100 to 300, the result is {1, 1}. With no line between, it is {-1, -1}.
        if (x <= left || x >= right)
            continue;
        if (listed.first < 0)
            listed.first = static_cast<int>(i);
        listed.second = static_cast<int>(i);
    }
    return listed;
}

QString DiagramStatusText(const TDiagramGeometry &g, const TDiagramArterial &artery,
                          const TPreferences &prefs, QPoint point)
{
    if (g.IntersectionX.empty() || artery.intersections().empty() || !g.Plot.contains(point))
        return {};
    QString distance = QStringLiteral("(arbitrary)");
    if (artery.DiagramParms.DiagramType != DtTimeLocation) {
        // Measured from the first intersection's line. Time-location spacing is not a distance, so
        // no distance is shown there.
        const double feet = (point.x() - g.IntersectionX.front()) * g.DistancePerPixel;
        distance = QString::fromStdString(
            FormatDistance(static_cast<float>(feet), prefs.Units.DistanceUnit));
    }
    // Seconds above the plot's bottom edge. For example, 96 pixels above it at 2 pixels per second
    // give 48.0.
    const double seconds = (g.Plot.top() + g.Plot.height() - point.y()) / g.PixelsPerSecond;
    return QStringLiteral("%1,   %2 seconds").arg(distance, QString::number(seconds, 'f', 1));
}

} // namespace korva
