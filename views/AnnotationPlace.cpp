/*
 * Converts between an annotation's stored place and its rectangle on the surface. The stored place
 * is a distance offset by AnnotationShift, a time in seconds above the plot's bottom, and a size
 * in twips. CreateAnnotation reverses ScreenRect's position math for a clicked point.
 */
#include "AnnotationPlace.h"

#include "model/Network.h"
#include "model/Scales.h"
#include "views/DiagramStyle.h"

namespace korva {

namespace {

int PlotBottom(const TDiagramGeometry &g)
{
    return g.Plot.top() + g.Plot.height();
}

} // namespace

// The shift is the first intersection's distance minus the side margin, converted by
// DistancePerPixel × PpiX. It is zero when there are no intersections.
double AnnotationShift(const TDiagramArterial &artery, const TPreferences &prefs,
                       const TDiagramGeometry &g)
{
    const auto &list = artery.intersections();
    if (list.empty())
        return 0.0;
    const double feetPerInch = g.DistancePerPixel * g.PpiX;
    return list.front()->Distance - SideMargin(artery, prefs, TextWidthInches) * feetPerInch;
}

double EffectiveDistance(const TDiagramAnnotation &a, double shift)
{
    return a.Distance + shift;
}

QRect ScreenRect(const TDiagramAnnotation &a, const TDiagramGeometry &g, double shift)
{
    const int left = RoundToInt(EffectiveDistance(a, shift) * g.PixelsPerDistance) + g.Page.left();
    const int top = PlotBottom(g) - RoundToInt(a.Time * g.PixelsPerSecond);
    // There are 1440 twips to an inch, so 2880 twips at 96 ppi is 192 pixels.
    const int width = RoundToInt(a.Width * g.PpiX / 1440.0);
    const int height = RoundToInt(a.Height * g.PpiY / 1440.0);
    // A size of zero gives an empty rectangle, which DrawAnnotations skips.
    if (width <= 0 || height <= 0)
        return {};
    return {left, top, width, height};
}

TDiagramAnnotation CreateAnnotation(const TDiagramGeometry &g, double shift, QPoint at)
{
    TDiagramAnnotation a;
    // These lines reverse ScreenRect's left and top. A new annotation starts shown and opaque.
    a.Distance = static_cast<float>((at.x() - g.Page.left()) * g.DistancePerPixel - shift);
    a.Time = static_cast<float>((PlotBottom(g) - at.y()) * g.SecondsPerPixel);
    a.Width = NewAnnotationWidth;
    a.Height = NewAnnotationHeight;
    a.Shown = 1;
    a.Transparent = 0;
    return a;
}

} // namespace korva
