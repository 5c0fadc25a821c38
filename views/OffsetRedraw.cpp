#include "views/OffsetRedraw.h"

#include "timing/Bands.h"
#include "views/DiagramPaint.h"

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

void DrawInvertedBands(TDiagramPaint &paint, int direction, std::size_t first)
{
    QPainter &p = paint.Painter;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const bool labels = paint.ShowLabels;
    paint.Inverting = true;
    paint.ShowLabels = false;
    {
        const TClipScope rows(paint, BandRows(paint.Geometry));
        if (paint.Layout.FillGreenBand)
            DrawBandSetFrom(paint, OrdinaryBand, direction, true, first);
    }
    {
        const TClipScope plot(paint, paint.Geometry.Plot);
        DrawBandSetFrom(paint, OrdinaryBand, direction, false, first);
        DrawBandSetFrom(paint, AllClippedBand, direction, false, first);
    }
    paint.Inverting = false;
    paint.ShowLabels = labels;
    p.restore();
}

QRect RedrawOffsetStep(QPainter &painter, const TPaintTarget &target, TDiagramArterial &artery,
                       const TNetwork &network, const TPreferences &prefs, std::size_t copy,
                       std::array<int, 2> redrawFrom)
{
    if (artery.DiagramParms.DiagramType == DtPlatoonProgression || copy >= artery.intersections().size())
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
        DrawInvertedBands(paint, d, static_cast<std::size_t>(from));
        for (int kind : {OrdinaryBand, AllClippedBand})
            ComputeBandSet(network, artery, d, kind, prefs.Layout);
        DrawInvertedBands(paint, d, static_cast<std::size_t>(from));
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
