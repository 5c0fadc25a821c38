// The all-clipped band of a platoon-progression diagram: the same edges as
// on a time-space diagram, drawn only in the rows where its direction's
// flows are shown, and cut to them by their own geometry.

#include "timing/FlowCapacity.h"
#include "views/BandShapes.h"
#include "views/DiagramPaint.h"
#include "views/PlatoonFlows.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Bounds both the copies of the window and the repetitions of a band, so that no loop below runs
// without end.
constexpr int MaxRepeats = 10000;

// Rows (top, bottom) of every copy of a direction's display window.
std::vector<std::pair<double, double>> WindowRows(const TDiagramPaint &paint, int d)
{
    const TDiagramGeometry &g = paint.Geometry;
    // The window is sized by the most signal steps any intersection has, and by at least
    // StepsPerNetworkCycle.
    int n = StepsPerNetworkCycle;
    for (const auto &x : paint.Artery.intersections())
        n = std::max(n, SignalSteps(*x));
    const TFlowWindow w =
        FlowWindow(paint.Artery.ArterialParms.ShowFlowCycle[static_cast<std::size_t>(d)], d, n);
    std::vector<std::pair<double, double>> rows;
    const double bottom = paint.plotBottom();
    // Rows are in pixels measured up from the plot bottom. For example, with PixelsPerStep 2,
    // Shift 0, First 10 and Last 19, the first row runs from bottom - 40 to bottom - 20, and the
    // next one lies rise pixels higher.
    const double rise = std::round(w.Repeat * g.PixelsPerStep);
    double low = bottom - RoundToInt((w.Shift + w.First) * g.PixelsPerStep);
    double high = bottom - RoundToInt((w.Shift + w.Last + 1.0) * g.PixelsPerStep);
    // Copies move upward until their low edge passes the plot's top, and each row is clamped to
    // the plot.
    for (int i = 0; i < MaxRepeats && low >= g.Plot.top(); ++i) {
        rows.emplace_back(std::max<double>(high, g.Plot.top()), std::min(low, bottom));
        // A repeat of zero, or a NaN one, yields only the first copy.
        if (!(rise > 0))
            break;
        low -= rise;
        high -= rise;
    }
    return rows;
}

// The part of a line within the rows top..bottom; none when it misses them.
std::optional<QLineF> CutToRows(QLineF line, double top, double bottom)
{
    // Once the ends are ordered by y, the tests against top and bottom need only y1 and y2.
    if (line.y1() > line.y2())
        line = QLineF(line.p2(), line.p1());
    if (line.y2() < top || line.y1() > bottom)
        return std::nullopt;
    const auto at = [&line](double y) {
        const double dy = line.y2() - line.y1();
        // Guards the division. A level line that passed the test above lies within the rows, so at
        // is never called for it.
        return dy == 0 ? line.p1() : line.pointAt((y - line.y1()) / dy);
    };
    return QLineF(line.y1() < top ? at(top) : line.p1(),
                  line.y2() > bottom ? at(bottom) : line.p2());
}

} // namespace

void DrawPlatoonClipBand(TDiagramPaint &paint, int d)
{
    const TDiagramGeometry &g = paint.Geometry;
    const std::size_t n = paint.count();
    // Nothing is drawn without a following intersection, traffic in that direction, the clip band
    // switched on, and flows shown for that direction.
    if (n < 2 || !paint.directionHasTraffic(d)
        || !paint.Artery.ArterialParms.ShowClipBand[static_cast<std::size_t>(d)]
        || paint.Artery.ArterialParms.ShowFlowCycle[static_cast<std::size_t>(d)] == SfNo)
        return;
    const auto rows = WindowRows(paint, d);
    QPainter &p = paint.Painter;
    p.save();
    p.setPen(
        QPen(paint.color(ColorAllClippedBand), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (std::size_t step = 0; step + 1 < n; ++step) {
        const std::size_t from = d == 0 ? step : n - 1 - step;
        const BandSetParmRecord &set =
            paint.intersection(from).BandSets[AllClippedBand][static_cast<std::size_t>(d)];
        // The same edges as the time-space diagram's.
        const TBandPair pair = BandPair(paint, AllClippedBand, d, from, 0.0);
        for (const TBand &band : set.Bands) {
            double start = band.Start;
            // A band shown once is moved up by whole periods until its start is no longer
            // negative, for at most MaxRepeats steps.
            const bool once = paint.Layout.ShowOneBandOnly || !(band.Period > 0);
            for (int i = 0; once && i < MaxRepeats && start < 0 && band.Period > 0; ++i)
                start += band.Period;
            // Repeating bands go on while their start lies within the seconds shown. Each edge is
            // then cut into every window row, so only the parts inside the rows appear.
            for (int i = 0; i < MaxRepeats && (once ? i == 0 : start <= g.SecondsShown);
                 ++i, start += band.Period) {
                const TBandShape shape = BandShapeAt(paint, pair, start, band.Width);
                for (const QLineF line : {QLineF(shape.DepartStart, shape.ArriveStart),
                                          QLineF(shape.DepartEnd, shape.ArriveEnd)})
                    for (const auto &[top, bottom] : rows)
                        if (const auto cut = CutToRows(line, top, bottom))
                            p.drawLine(*cut);
            }
        }
    }
    // Restores the painter's pen for the layers drawn after this one.
    p.restore();
}

} // namespace korva
