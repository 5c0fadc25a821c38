// Cycle lines and time marks.

#include "views/DiagramPaint.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Square caps carry each line past its end points by half the pen width, and mitre joins give
// sharp corners.
QPen GeometricPen(const QColor &color, int width, Qt::PenStyle style)
{
    return QPen(color, width, style, Qt::SquareCap, Qt::MiterJoin);
}

// A mark every step seconds from the plot's bottom edge up to the top.
template<class Mark> void ForEachMark(const TDiagramGeometry &g, double step, Mark mark)
{
    // The negated comparisons also turn away NaN steps and scales, which would otherwise never end
    // the loop.
    if (!(step > 0) || !(g.PixelsPerSecond > 0))
        return;
    // One extra pixel's worth of seconds lets a mark on the top edge count, and the cap bounds the
    // loop; e.g. shown 120 s at 0.5 s per pixel with step 30 marks 0, 30, 60, 90 and 120.
    const double end = std::min(g.SecondsShown + g.SecondsPerPixel, 1.0e6);
    for (int i = 0;; ++i) {
        // Each mark time is index times step, so rounding errors do not build up as they would
        // with repeated addition.
        const double s = i * step;
        if (!(s < end))
            break;
        mark(s);
    }
}

// Minor marks give way to the major marks they meet.
bool OnMajorMark(double seconds, double majorStep, double secondsPerPixel)
{
    // With major step 60 and 0.5 s per pixel, a minor mark at 59.9 lies 0.1 from 60, under 0.15,
    // so it is dropped; one at 50 lies 10 away and is drawn.
    const double nearest = std::round(seconds / majorStep) * majorStep;
    return std::fabs(seconds - nearest) < 0.3 * secondsPerPixel;
}

void DrawTicks(TDiagramPaint &paint, double seconds, int width, int length)
{
    const TDiagramGeometry &g = paint.Geometry;
    QPainter &p = paint.Painter;
    // Width 0 gives Qt's one-pixel cosmetic pen; positive widths get the geometric pen.
    p.setPen(width > 0 ? GeometricPen(paint.color(ColorTimeMarkers), width, Qt::SolidLine)
                       : QPen(paint.color(ColorTimeMarkers), 0));
    const int y = paint.yOfSeconds(seconds);
    // Lines end on their last pixel: a tick of length n covers n pixels.
    paint.drawLine(QLine(g.Page.left(), y, g.Page.left() + length - 1, y));
    // The right tick runs leftward from pageRight() - 1, the last column, for the same n pixels.
    paint.drawLine(QLine(paint.pageRight() - 1, y, paint.pageRight() - length, y));
}

void DrawGridLine(TDiagramPaint &paint, double seconds, const QPen &pen)
{
    paint.Painter.setPen(pen);
    const int y = paint.yOfSeconds(seconds);
    paint.drawLine(QLine(paint.Geometry.Page.left(), y, paint.pageRight() - 1, y));
}

} // namespace

void DrawCycleLines(TDiagramPaint &paint)
{
    const TDiagramGeometry &g = paint.Geometry;
    // TimeMarker 1 draws solid cycle lines; every other setting draws dashed ones.
    const bool grid = paint.Layout.TimeMarker == 1;
    paint.Painter.setPen(GeometricPen(paint.color(ColorTimeMarkers), g.LineWidthVertical,
                                      grid ? Qt::SolidLine : Qt::DashLine));
    // The pen is set even when there is no scale, but then nothing is drawn.
    if (!(g.PixelsPerPercent > 0))
        return;
    const double end = std::min(g.PercentShown + 1.0 / g.PixelsPerPercent, 1.0e6);
    // One line every 100 percent; with 250 percent shown at 2 pixels per percent, end is 250.5 and
    // lines fall at 0, 100 and 200.
    for (int c = 0; c < end; c += 100) {
        const int y = paint.plotBottom() - RoundToInt(c * g.PixelsPerPercent);
        paint.drawLine(QLine(g.Page.left(), y, paint.pageRight() - 1, y));
    }
}

void DrawTimeMarks(TDiagramPaint &paint)
{
    const TDiagramGeometry &g = paint.Geometry;
    const TLayoutSettings &layout = paint.Layout;
    const double major = layout.SecondsPerMark;
    const double minor = layout.SecondsPerMinorMark;
    const bool showMinor = minor > 0;
    const QColor color = paint.color(ColorTimeMarkers);

    // Grid mode draws lines across the whole page and returns; the other mode draws ticks at both
    // page edges.
    if (layout.TimeMarker == 1) {
        // Two-thirds of the vertical line width, at least 1: width 2 gives 4 / 3 = 1 in integer
        // division.
        const QPen majorPen =
            GeometricPen(color, std::max(1, g.LineWidthVertical * 2 / 3), Qt::DotLine);
        ForEachMark(g, major, [&](double s) { DrawGridLine(paint, s, majorPen); });
        if (showMinor)
            ForEachMark(g, minor, [&](double s) {
                // With no positive major step there is nothing for a minor mark to coincide with,
                // so every minor mark is drawn.
                if (!(major > 0) || !OnMajorMark(s, major, g.SecondsPerPixel))
                    DrawGridLine(paint, s, QPen(color, 0));
            });
        return;
    }
    // With BarWidth 8, minor ticks are 12 pixels; major ticks are 18 when minor marks show and 12
    // otherwise.
    const int minorLength = g.BarWidth * 3 / 2;
    const int majorLength = showMinor ? g.BarWidth * 9 / 4 : minorLength;
    ForEachMark(g, major, [&](double s) { DrawTicks(paint, s, g.LineWidthVertical, majorLength); });
    if (showMinor)
        ForEachMark(g, minor, [&](double s) {
            if (!(major > 0) || !OnMajorMark(s, major, g.SecondsPerPixel))
                DrawTicks(paint, s, 0, minorLength);
        });
}

} // namespace korva
