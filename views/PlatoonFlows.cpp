// The flow layer of a platoon-progression diagram. Each link is cut into
// slices about half a step of travel wide; at the middle of each slice the
// link's departures are dispersed to that point, and each run of one flow
// class becomes a parallelogram slanted at the link speed. On an image the
// parallelograms are written straight into its pixels; elsewhere each is
// joined with the same class's run in the next slice into one strip, and a
// link's strips are gathered into one path per class and copy of the
// display window up the plot, and filled once per class and copy.

#include "views/PlatoonFlows.h"

#include "timing/PlatoonFlows.h"
#include "views/DiagramPaint.h"
#include "views/FlowBrushes.h"
#include "views/FlowColumn.h"
#include "views/FlowLayerKept.h"
#include "views/FlowRaster.h"
#include "views/FlowStrips.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Ends the repetition loop on a damaged file's scales.
constexpr int MaxRepeats = 10000;

// The raster engine hands a textured fill of a hundred rows and more to its
// worker threads in pieces and waits for them: with fills of every link,
// waking the threads costs more than the pixels. Textured fills go in bands
// of fewer rows, each cut to its band by the painter's clip (which leaves
// the pixels as they are), and stay on the painting thread.
constexpr int FillBandRows = 32;

// Whether textured fills go in bands: on a raster surface that is only
// moved and not clipped otherwise.
bool FillsInBands(const QPainter &p)
{
    const QPaintEngine *engine = p.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && !p.hasClipping()
        && p.worldTransform().type() <= QTransform::TxTranslate;
}

// A copy's move in rows, for the image's pixels: within int even for the
// scales of a damaged file (such a copy lies far outside any image).
int RowOffset(double offset)
{
    return static_cast<int>(std::clamp(offset, -1e9, 1e9));
}

int BandOf(double y)
{
    return static_cast<int>(std::floor(std::floor(y) / FillBandRows));
}

// A link's paths of one fill. Shapes go by copy of the display window, each
// filled on its own: a fill's scan conversion costs by the rows it spans
// times the edges of its path, so one fill per copy is cheaper than one over
// the whole plot. Banded, they go by band of rows instead, into each band
// they reach. The paths keep their memory from link to link.
class TFillPaths
{
public:
    // Banded fills reach from column left to right, from band firstRow on.
    void setBands(bool banded, int left, int right, int firstRow)
    {
        m_banded = banded;
        m_left = left;
        m_right = right;
        m_firstBand = BandOf(firstRow);
    }

    void add(int copy, const QPolygonF &polygon, const QRectF &bounds)
    {
        if (!m_banded) {
            path(copy).addPolygon(polygon);
            return;
        }
        const int last = BandOf(bounds.bottom());
        for (int band = std::max(BandOf(bounds.top()), m_firstBand); band <= last; ++band)
            path(band - m_firstBand).addPolygon(polygon);
    }

    // Fills each path that has shapes, and empties them all.
    void fill(QPainter &p, const QBrush &brush)
    {
        if (m_banded)
            p.save();
        for (std::size_t i = 0; i < m_paths.size(); ++i) {
            QPainterPath &path = m_paths[i];
            if (path.isEmpty())
                continue;
            path.setFillRule(Qt::WindingFill);
            if (m_banded) {
                const int top = (m_firstBand + static_cast<int>(i)) * FillBandRows;
                p.setClipRect(QRect(m_left - 1, top, m_right - m_left + 2, FillBandRows));
            }
            p.fillPath(path, brush);
            path.clear();
        }
        if (m_banded)
            p.restore();
    }
    void clear()
    {
        for (QPainterPath &path : m_paths)
            path.clear();
    }

private:
    QPainterPath &path(int i)
    {
        const auto k = static_cast<std::size_t>(i);
        if (m_paths.size() <= k)
            m_paths.resize(k + 1);
        return m_paths[k];
    }

    bool m_banded = false;
    int m_left = 0;
    int m_right = 0;
    int m_firstBand = 0;
    std::vector<QPainterPath> m_paths;
};

// The row of a time in steps from the plot's bottom row up.
int StepRow(const TDiagramPaint &paint, double steps)
{
    return paint.plotBottom() - RoundToInt(steps * paint.Geometry.PixelsPerStep);
}

// The plot rows of the first display window of a direction.
QRect FlowWindowRect(const TDiagramPaint &paint, const TFlowWindow &w)
{
    const TDiagramGeometry &g = paint.Geometry;
    const int top = g.Plot.top();
    const int bottom = paint.plotBottom();
    const int low = std::clamp(StepRow(paint, w.Shift + w.First), top, bottom);
    const int high = std::clamp(StepRow(paint, w.Shift + w.Last + 1.0), top, bottom);
    return QRect(g.Plot.left(), high, g.Plot.width(), low - high);
}

class TFlowLayer
{
public:
    TFlowLayer(TDiagramPaint &paint, QPainter &painter, const TFlowLayerOptions &options)
        : m_paint(paint)
        , m_p(painter)
        , m_g(paint.Geometry)
        , m_options(options)
        , m_brushes(FlowClassBrushes(paint))
        , m_raster(TFlowRaster::Of(painter, m_brushes,
                                   {paint.color(ColorThroughQueue), paint.color(ColorThroughQueue + 1),
                                    paint.color(ColorThroughQueue + 2)}))
        , m_top(m_g.Plot.top())
        , m_bottom(paint.plotBottom())
    {
        const bool bands = FillsInBands(painter);
        const int right = paint.plotRight();
        for (std::size_t k = 0; k < FlowClassCount; ++k)
            m_stripes[k].setBands(bands && m_brushes[k].style() == Qt::TexturePattern,
                                  m_g.Plot.left(), right, m_top);
        // A discharge takes the brush of whichever class it is.
        m_discharging.setBands(bands && m_brushes[1].style() == Qt::TexturePattern, m_g.Plot.left(),
                               right, m_top);
    }

    void direction(int d, const TDirectionFlows &flows)
    {
        m_d = d;
        m_sign = d == 0 ? 1 : -1;
        if (!flows.Drawn)
            return;
        // A queue belongs to the link it stands on: drawn with that link.
        bool started = !m_options.StartIntersection.has_value();
        const TFlowStop *upstream = nullptr;
        for (const TFlowStop &stop : flows.Stops) {
            if (started && stop.Queue && upstream && upstream->Link)
                drawQueue(stop, *upstream, *upstream->Link);
            started = started || stop.Index == *m_options.StartIntersection;
            if (started && stop.Link)
                drawLink(stop, *stop.Link);
            upstream = &stop;
            if (m_options.Progress && !m_options.PartialRedraw)
                m_options.Progress();
        }
    }

private:
    int rowY(double steps) const { return StepRow(m_paint, steps); }

    // The copies up the plot of a shape of the window's first copy that
    // spans the rows high..low: take(copy, rows moved down, whether the copy
    // lies wholly within the plot rows) for each copy that reaches them.
    template<class Take>
    void forEachCopy(double high, double low, const TFlowWindow &w, Take take) const
    {
        const double rise = std::round(w.Repeat * m_g.PixelsPerStep);
        for (int i = 0; i < MaxRepeats; ++i) {
            const double offset = -rise * i;
            if (low + offset < m_top)
                break;
            if (high + offset <= m_bottom)
                take(i, offset, high + offset >= m_top && low + offset <= m_bottom);
            if (!(rise > 0))
                break;
        }
    }

    // A polygon of the first window, and its copies up the plot, cut to the
    // plot rows.
    void addRepeated(TFillPaths &paths, const QPolygonF &polygon, const TFlowWindow &w) const
    {
        const QRectF bounds = polygon.boundingRect();
        forEachCopy(bounds.top(), bounds.bottom(), w, [&](int i, double offset, bool whole) {
            const QPolygonF copy = polygon.translated(0, offset);
            if (whole) {
                paths.add(i, copy, bounds.translated(0, offset));
            } else {
                const QPolygonF cut = ClipToRows(copy, m_top, m_bottom);
                if (cut.size() >= 3)
                    paths.add(i, cut, cut.boundingRect());
            }
        });
    }

    void drawLink(const TFlowStop &stop, const TFlowLink &link)
    {
        if (!(link.Speed > 0) || !(m_g.PixelsPerStep > 0))
            return;
        const int hw = m_g.HitHalfWidth;
        const double upstream = m_g.IntersectionX[stop.Index] + m_sign * hw;
        const double downstream = m_g.IntersectionX[link.ToIndex] - m_sign * hw;
        const double length = (downstream - upstream) * m_sign;
        if (!(length > 0))
            return;
        const double risePerPixel = m_g.SlopeFactor / link.Speed;
        const double width =
            std::max<double>(m_g.PatternSize, RoundToInt(m_g.PixelsPerStep * 0.5 / risePerPixel));
        {
            TFlowStrips strips([&](int k, const QPolygonF &polygon) {
                addRepeated(m_stripes[static_cast<std::size_t>(k)], polygon, stop.Window);
            });
            TFlowArray flows {};
            for (const TSlice &slice : slices(upstream, length, width)) {
                Disperse(link.Flow.Departures, link.Flow.Steps, flows, slice.Feet, link.Dispersion);
                runs(flows, link, stop.Window);
                // The upstream side of each run lies lower by half the rise
                // over the slice.
                const double halfRise = RoundToInt((slice.X1 - slice.X0) * risePerPixel) / 2.0;
                if (m_raster)
                    fillSlice(slice, m_sign * halfRise, stop.Window);
                else
                    strips.addSlice(slice.X0, slice.X1, m_sign * halfRise, m_runs);
            }
        }
        for (std::size_t k = 0; k < FlowClassCount; ++k)
            m_stripes[k].fill(m_p, m_brushes[k]);
    }

    struct TSlice
    {
        double X0, X1; // left to right
        double Feet; // of its middle from the upstream stop line
    };

    // Slices of width pixels from the upstream end, cut to the link and to
    // the plot, in order from left to right.
    std::vector<TSlice> slices(double upstream, double length, double width) const
    {
        std::vector<TSlice> out;
        const double left = m_g.Plot.left();
        const double right = m_paint.plotRight();
        // Only the slices that can reach the plot: a link of a damaged file
        // may be millions of pixels long.
        const double nearEdge = m_sign > 0 ? left - upstream : upstream - right;
        const double farEdge = m_sign > 0 ? right - upstream : upstream - left;
        const double first = std::max(0.0, std::floor(nearEdge / width) * width);
        const double last = std::min(length, farEdge + width);
        for (double a = first; a < last; a += width) {
            double x0 = upstream + m_sign * a;
            double x1 = upstream + m_sign * std::min(a + width, length);
            if (x0 > x1)
                std::swap(x0, x1);
            x0 = std::max(x0, left);
            x1 = std::min(x1, right);
            if (!(x1 > x0))
                continue;
            const double middle = (x0 + x1) / 2.0;
            out.push_back(
                {x0, x1, (m_g.HitHalfWidth + (middle - upstream) * m_sign) * m_g.DistancePerPixel});
        }
        if (m_sign < 0)
            std::reverse(out.begin(), out.end());
        return out;
    }

    // The runs of a slice and their copies, straight into the image.
    void fillSlice(const TSlice &slice, double leftDrop, const TFlowWindow &w)
    {
        if (m_runs.empty())
            return;
        double high = m_runs.front().High;
        double low = m_runs.front().Low;
        for (const TRowRun &run : m_runs) {
            high = std::min(high, run.High);
            low = std::max(low, run.Low);
        }
        const double drop = std::abs(leftDrop);
        high -= drop;
        low += drop;
        const int x0 = static_cast<int>(slice.X0);
        const int x1 = static_cast<int>(slice.X1);
        forEachCopy(high, low, w, [&](int, double offset, bool) {
            m_raster->fillSlice(x0, x1, leftDrop, m_runs, RowOffset(offset), m_top, m_bottom);
        });
    }

    // The runs of one slice's flows in rows of the window's first copy.
    void runs(const TFlowArray &flows, const TFlowLink &link, const TFlowWindow &w)
    {
        FlowColumn(flows, link.Flow.Steps, w, link.Classes, m_segments);
        m_runs.clear();
        for (const TFlowSegment &s : m_segments) {
            if (s.Class == 0 && !m_options.PartialRedraw)
                continue;
            const double low = rowY(w.Shift + s.Low);
            const double high = rowY(w.Shift + s.High);
            if (low > high)
                m_runs.push_back({low, high, s.Class});
        }
    }

    // The queue of the lane group shown, step by step between its back and
    // front, and the discharge behind the stop line in the class of the
    // approach's downstream saturation flow.
    void drawQueue(const TFlowStop &stop, const TFlowStop &from, const TFlowLink &link)
    {
        const TFlowQueue &queue = *stop.Queue;
        if (queue.LaneGroup < 0)
            return;
        const TLaneGroupQueue &group = queue.Groups[static_cast<std::size_t>(queue.LaneGroup)];
        if (group.Back.empty())
            return;
        const int hw = m_g.HitHalfWidth;
        const double stopLine = m_g.IntersectionX[stop.Index] - m_sign * hw;
        const double limit = m_g.IntersectionX[from.Index] + m_sign * hw;
        const double left = std::max<double>(std::min(stopLine, limit), m_g.Plot.left());
        const double right = std::min<double>(std::max(stopLine, limit), m_paint.plotRight());
        if (!(right > left))
            return;
        const auto x = [&](double feet) {
            return std::clamp(stopLine - m_sign * std::round(feet * m_g.PixelsPerDistance), left,
                              right);
        };
        const int n = group.Profile.Steps;
        const TFlowWindow &w = stop.Window;
        const std::uint16_t saturation = m_paint.intersection(stop.Index)
                                             .Approaches[static_cast<std::size_t>(m_d)]
                                             .DownStreamCapacity;
        const int dischargeClass = link.Classes.classOf(saturation);
        const bool discharges = dischargeClass > 0 || m_options.PartialRedraw;
        TFillPaths &queued = m_queued;
        TFillPaths &discharging = m_discharging;
        const auto toQueued = [&](const QPolygonF &outline) {
            addRepeated(queued, outline, w);
        };
        const auto toDischarging = [&](const QPolygonF &outline) {
            addRepeated(discharging, outline, w);
        };
        // A step's quad and its copies, straight into the image.
        const auto fillStep = [&](int fill, int low, int high, double outer0, double outer1,
                                  double inner0, double inner1) {
            forEachCopy(high, low, w, [&](int, double offset, bool) {
                m_raster->fillStep(fill, low, high, outer0, outer1, inner0, inner1,
                                   RowOffset(offset), m_top, m_bottom);
            });
        };
        for (int k = w.First; k <= w.Last; ++k) {
            const auto j = static_cast<std::size_t>(WrapStep(k, n) - 1);
            const auto before = static_cast<std::size_t>(WrapStep(k - 1, n) - 1);
            const bool standing = group.Back[before] > 0 || group.Back[j] > 0;
            const bool leaving = group.Front[before] > 0 || group.Front[j] > 0;
            if (!standing)
                m_queueSteps.close(toQueued);
            if (!leaving)
                m_dischargeSteps.close(toDischarging);
            if (!standing)
                continue;
            const int low = rowY(w.Shift + k);
            const int high = rowY(w.Shift + k + 1.0);
            const double front0 = x(group.Front[before]);
            const double front1 = x(group.Front[j]);
            const double back0 = x(group.Back[before]);
            const double back1 = x(group.Back[j]);
            if (m_raster) {
                fillStep(TFlowRaster::QueueFill(queue.LaneGroup), low, high, back0, back1, front0,
                         front1);
                if (leaving && discharges)
                    fillStep(dischargeClass, low, high, x(0), x(0), front0, front1);
                continue;
            }
            m_queueSteps.add(low, high, back0, back1, front0, front1);
            if (leaving)
                m_dischargeSteps.add(low, high, x(0), x(0), front0, front1);
        }
        m_queueSteps.close(toQueued);
        m_dischargeSteps.close(toDischarging);
        queued.fill(m_p, m_paint.color(ColorThroughQueue + queue.LaneGroup));
        if (discharges)
            discharging.fill(m_p, m_brushes[static_cast<std::size_t>(dischargeClass)]);
        else
            discharging.clear();
    }

    TDiagramPaint &m_paint;
    QPainter &m_p;
    const TDiagramGeometry &m_g;
    const TFlowLayerOptions &m_options;
    std::array<QBrush, FlowClassCount> m_brushes;
    std::optional<TFlowRaster> m_raster; // the image's pixels, when they can be written
    int m_top;
    int m_bottom;
    int m_d = 0;
    int m_sign = 1;
    std::vector<TFlowSegment> m_segments;
    std::vector<TRowRun> m_runs;
    std::array<TFillPaths, FlowClassCount> m_stripes;
    TFillPaths m_queued;
    TFillPaths m_discharging;
    TStepStack m_queueSteps;
    TStepStack m_dischargeSteps;
};

} // namespace

void DrawPlatoonFlows(TDiagramPaint &paint, const TFlowLayerOptions &options)
{
    TDirectionFlowsPair flows;
    for (int d = 0; d < 2; ++d) {
        const auto i = static_cast<std::size_t>(d);
        paint.Geometry.FlowRects[i] = QRect();
        if (!options.AllDirections && d != options.Direction)
            continue;
        flows[i] = ComputeDirectionFlows(paint.Network, paint.Artery, d, paint.Layout.DriveRule);
        if (!flows[i] || flows[i]->Stops.empty())
            flows[i].reset();
    }
    QPainter &painter = paint.Painter;
    const auto draw = [&](QPainter &p) {
        p.save();
        p.setPen(Qt::NoPen);
        TFlowLayer layer(paint, p, options);
        for (int d = 0; d < 2; ++d)
            if (const auto &direction = flows[static_cast<std::size_t>(d)])
                layer.direction(d, *direction);
        p.restore();
    };
    for (int d = 0; d < 2; ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (flows[i] && flows[i]->Drawn)
            paint.Geometry.FlowRects[i] = FlowWindowRect(paint, flows[i]->Stops.back().Window);
    }
    // A whole layer on a raster surface is kept once a second paint shows
    // the same flows (while an offset is dragged, every paint shows others);
    // a partial one is drawn over the picture as it stands.
    const bool whole =
        options.AllDirections && !options.StartIntersection && !options.PartialRedraw;
    if (whole && TKeptLayer::Keepable(painter))
        KeptFlowLayer(paint.Artery)
            .paint(painter, TKeptLayer::Visible(painter, paint.Clip),
                   FlowLayerKey(paint, painter, flows), draw, TKeptLayer::TKeepFrom::SecondPaint);
    else
        draw(painter);
}

} // namespace korva
