/*
 * Paints one artery's diagram. DrawDiagram first computes both band kinds in both directions into
 * the artery, then builds the shared paint state and fills the page with the background. The
 * layers are painted in order inside a saved painter state. The name rows and title come first,
 * then the plot: filled bands, timing bars, cycle lines, time marks and band edges or platoon
 * flows. Trip logs and annotations follow except on time-location diagrams, and inverted bands
 * come last. TClipScope narrows each layer's drawing area.
 */
#include "views/DiagramPainter.h"

#include "timing/Bands.h"
#include "views/DiagramPaint.h"
#include "views/OffsetRedraw.h"
#include "views/PlatoonFlows.h"
#include "views/TripLogLayer.h"

namespace korva {

namespace {

void ComputeBands(const TNetwork &network, TDiagramArterial &artery, const TPreferences &prefs)
{
    for (int kind : {OrdinaryBand, AllClippedBand})
        for (int d = 0; d < 2; ++d)
            ComputeBandSet(network, artery, d, kind, prefs.Layout);
}

// Drawn last instead, inverted (see TPaintTarget::InvertedBands).
bool inverted(const TDiagramPaint &paint, int direction)
{
    // Platoon-progression diagrams never hold bands back for inverting.
    return !paint.platoonProgression()
        && paint.Target.InvertedBands[static_cast<std::size_t>(direction)];
}

void DrawPlot(TDiagramPaint &paint)
{
    const TDiagramGeometry &g = paint.Geometry;
    {
        // Covers the plot's rows across the full page width, so filled bands and timing bars can
        // reach into the side margins.
        const TClipScope band(paint,
                              QRect(g.Page.left(), g.Plot.top(), g.Page.width(), g.Plot.height()));
        if (!paint.platoonProgression() && paint.Layout.FillGreenBand)
            for (int d = 0; d < 2; ++d)
                if (!inverted(paint, d))
                    DrawBandSet(paint, OrdinaryBand, d, true);
        for (std::size_t i = 0; i < paint.count(); ++i)
            DrawTimingBars(paint, i);
    }
    {
        const TClipScope page(paint, g.Page);
        DrawCycleLines(paint);
        DrawTimeMarks(paint);
    }
    // This scope lasts to the end of the function, so flows and band edges are cut to the plot.
    const TClipScope plot(paint, g.Plot);
    // The flows of a platoon-progression diagram take the place of its
    // green-band edges.
    if (paint.platoonProgression())
        DrawPlatoonFlows(paint);
    else
        for (int d = 0; d < 2; ++d)
            if (!inverted(paint, d))
                DrawBandSet(paint, OrdinaryBand, d, false);
    for (int d = 0; d < 2; ++d)
        if (paint.platoonProgression())
            DrawPlatoonClipBand(paint, d);
        else if (!inverted(paint, d))
            DrawBandSet(paint, AllClippedBand, d, false);
}

} // namespace

TDiagramGeometry DrawDiagram(QPainter &painter, const TPaintTarget &target,
                             TDiagramArterial &artery, const TNetwork &network,
                             const TPreferences &prefs)
{
    ComputeBands(network, artery, prefs);
    TDiagramPaint paint(painter, target, artery, network, prefs);

    painter.save();
    const QColor background = paint.color(ColorBackground);
    painter.fillRect(paint.Geometry.Page, background);
    painter.setBackground(background);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Without intersections, only the background is painted.
    if (paint.count() > 0) {
        DrawNameRows(paint);
        DrawTitle(paint);
        DrawPlot(paint);
        if (!paint.timeLocation()) {
            {
                const TClipScope plot(paint, paint.Geometry.Plot);
                DrawTripLogs(paint);
            }
            DrawAnnotations(paint);
        }
        if (!paint.platoonProgression())
            for (int d = 0; d < 2; ++d)
                if (paint.Target.InvertedBands[static_cast<std::size_t>(d)])
                    DrawInvertedBands(paint, d, d == 0 ? 0 : paint.count() - 1);
    }
    painter.restore();
    // The geometry is returned so that callers can map pointer positions back onto the painted
    // diagram.
    return paint.Geometry;
}

} // namespace korva
