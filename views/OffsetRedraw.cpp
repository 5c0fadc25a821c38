#include "views/OffsetRedraw.h"

#include "timing/Bands.h"
#include "views/DiagramPaint.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korva {

namespace {

// Where the plot's bands are drawn: the page's width over the plot rows.
QRect BandRows(const TDiagramGeometry &g)
{
    return QRect(g.Page.left(), g.Plot.top(), g.Page.width(), g.Plot.height());
}

QRect NameRowsRect(const TDiagramPaint &paint)
{
    const TDiagramGeometry &g = paint.Geometry;
    return QRect(g.Page.left(), paint.plotBottom() + 1, g.Page.width(),
                 paint.pageBottom() - paint.plotBottom() - 1);
}

// Inverts the pixels of a convex polygon (cut to the clip) with the colour
// on an RGB image, row by row: a pixel belongs to the polygon when its
// centre lies inside. Far quicker than the painter's XOR fill of tall
// shapes, and drawing it twice restores every pixel.
void XorFillConvex(QImage &image, const QPoint &origin, const QRect &clip, const QPolygon &polygon,
                   QRgb color)
{
    const QRect bounds = clip.translated(origin).intersected(image.rect());
    if (polygon.size() < 3 || bounds.isEmpty())
        return;
    const QRect extent = polygon.boundingRect().translated(origin).intersected(bounds);
    const quint32 bits = color & 0x00FFFFFFu;
    for (int y = extent.top(); y <= extent.bottom(); ++y) {
        const double centre = y - origin.y() + 0.5;
        double left = 1e9;
        double right = -1e9;
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % polygon.size()];
            if ((a.y() <= centre) == (b.y() <= centre))
                continue; // the edge does not cross this row's centre
            const double x = a.x() + (centre - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right)
            continue;
        const int from =
            std::max(bounds.left(), static_cast<int>(std::ceil(left - 0.5)) + origin.x());
        const int to =
            std::min(bounds.right(), static_cast<int>(std::ceil(right - 0.5)) - 1 + origin.x());
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = from; x <= to; ++x)
            line[x] ^= bits;
    }
}

// The image under the painter when it only moves what it draws.
QImage *RgbImageOf(QPainter &painter)
{
    auto *image = dynamic_cast<QImage *>(painter.device());
    if (!image || painter.transform().type() > QTransform::TxTranslate)
        return nullptr;
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return image;
}

void RedrawBarStrip(TDiagramPaint &paint, std::size_t intersection)
{
    const QRect strip = TimingBarStrip(paint.Geometry, intersection);
    const TClipScope clip(paint, strip);
    {
        const TClipScope rows(paint, BandRows(paint.Geometry));
        paint.fillRect(strip, paint.color(ColorBackground));
        DrawTimingBars(paint, intersection);
    }
    // The lines across the strip, as the full paint draws them over the bars.
    DrawCycleLines(paint);
    DrawTimeMarks(paint);
}

// A direction's band sets at every intersection, both kinds.
using TDirectionBands = std::vector<std::array<BandSetParmRecord, 2>>;

TDirectionBands BandsOf(const TDiagramArterial &artery, int direction)
{
    TDirectionBands bands;
    bands.reserve(artery.intersections().size());
    const auto d = static_cast<std::size_t>(direction);
    for (const auto &x : artery.intersections())
        bands.push_back({x->BandSets[OrdinaryBand][d], x->BandSets[AllClippedBand][d]});
    return bands;
}

void SetBands(TDiagramArterial &artery, int direction, TDirectionBands bands)
{
    const auto d = static_cast<std::size_t>(direction);
    const auto &list = artery.intersections();
    for (std::size_t i = 0; i < list.size() && i < bands.size(); ++i)
        for (std::size_t kind = 0; kind < 2; ++kind)
            list[i]->BandSets[kind][d] = std::move(bands[i][kind]);
}

bool SameBands(const std::array<BandSetParmRecord, 2> &a, const std::array<BandSetParmRecord, 2> &b)
{
    for (std::size_t kind = 0; kind < 2; ++kind)
        if (a[kind].Flags != b[kind].Flags || a[kind].TravelTime != b[kind].TravelTime
            || a[kind].Bands != b[kind].Bands)
            return false;
    return true;
}

// The pairs from the one leaving first to the last one whose bands differ
// (a pair is drawn from the band set where it leaves); 0 when none does.
// Time-location diagrams shift every later pair by the travel times before
// it: all of them from first on.
std::size_t ChangedPairs(const TDirectionBands &before, const TDirectionBands &after, int direction,
                         std::size_t first, bool timeLocation)
{
    const std::size_t n = after.size();
    if (n < 2 || first >= n || before.size() != n)
        return 0;
    const std::size_t firstStep = direction == 0 ? first : n - 1 - first;
    if (timeLocation)
        return n - 1 - std::min(firstStep, n - 1);
    std::size_t pairs = 0;
    for (std::size_t step = firstStep; step + 1 < n; ++step) {
        const std::size_t from = direction == 0 ? step : n - 1 - step;
        if (!SameBands(before[from], after[from]))
            pairs = step - firstStep + 1;
    }
    return pairs;
}

void RedrawNameRows(TDiagramPaint &paint)
{
    paint.fillRect(NameRowsRect(paint), paint.color(ColorBackground));
    DrawNameRows(paint);
}

} // namespace

QRect TimingBarStrip(const TDiagramGeometry &g, std::size_t intersection)
{
    if (intersection >= g.IntersectionX.size())
        return {};
    const int x = g.IntersectionX[intersection];
    const int reach = g.BarGap + g.BarWidth;
    return QRect(x - reach + 1, g.Plot.top(), 2 * reach - 1, g.Plot.height());
}

void DrawInvertedBands(TDiagramPaint &paint, int direction, std::size_t first, std::size_t pairs)
{
    QPainter &p = paint.Painter;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const bool labels = paint.ShowLabels;
    paint.Inverting = true;
    paint.ShowLabels = false;
    {
        const TClipScope rows(paint, BandRows(paint.Geometry));
        if (QImage *image = RgbImageOf(p); image && paint.Layout.FillGreenBand) {
            const QTransform &t = p.transform();
            const QPoint origin(qRound(t.dx()), qRound(t.dy()));
            const QRgb color = paint.color(ColorBandFill).rgb();
            // Called while the bands are drawn, after this block: by value.
            paint.PolygonFiller = [image, origin, color, &paint](const QPolygon &polygon) {
                XorFillConvex(*image, origin, paint.Clip, polygon, color);
            };
        }
        if (paint.Layout.FillGreenBand)
            DrawBandSetFrom(paint, OrdinaryBand, direction, true, first, pairs);
        paint.PolygonFiller = nullptr;
    }
    {
        const TClipScope plot(paint, paint.Geometry.Plot);
        DrawBandSetFrom(paint, OrdinaryBand, direction, false, first, pairs);
        DrawBandSetFrom(paint, AllClippedBand, direction, false, first, pairs);
    }
    paint.Inverting = false;
    paint.ShowLabels = labels;
    p.restore();
}

QRect RedrawOffsetStep(QPainter &painter, const TPaintTarget &target, TDiagramArterial &artery,
                       const TNetwork &network, const TPreferences &prefs, std::size_t copy,
                       std::array<int, 2> redrawFrom)
{
    if (artery.DiagramParms.DiagramType == DtPlatoonProgression
        || copy >= artery.intersections().size())
        return {};
    TDiagramPaint paint(painter, target, artery, network, prefs);
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paint.ShowLabels = false;
    RedrawBarStrip(paint, copy);
    QRect drawn = TimingBarStrip(paint.Geometry, copy);
    for (int d = 0; d < 2; ++d) {
        const int from = redrawFrom[static_cast<std::size_t>(d)];
        if (from < 0 || static_cast<std::size_t>(from) >= paint.count())
            continue;
        TDirectionBands before = BandsOf(artery, d);
        for (int kind : {OrdinaryBand, AllClippedBand})
            ComputeBandSet(network, artery, d, kind, prefs.Layout);
        TDirectionBands after = BandsOf(artery, d);
        const auto first = static_cast<std::size_t>(from);
        const std::size_t pairs = ChangedPairs(before, after, d, first, paint.timeLocation());
        if (pairs == 0)
            continue;
        // The previous bands erased, the new ones drawn.
        SetBands(artery, d, std::move(before));
        DrawInvertedBands(paint, d, first, pairs);
        SetBands(artery, d, std::move(after));
        DrawInvertedBands(paint, d, first, pairs);
        drawn |= BandRows(paint.Geometry);
    }
    paint.ShowLabels = true;
    if (prefs.Layout.OffsetPosition == OffsetsBelowNames) {
        RedrawNameRows(paint);
        drawn |= NameRowsRect(paint);
    }
    painter.restore();
    return drawn;
}

} // namespace korva
