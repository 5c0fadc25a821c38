/*
 * Builds the state that all paint layers share. The geometry is computed once from the target,
 * there is one pair of label lists per intersection, the clip starts as the whole page, and the
 * four fonts are made at the effective resolution. color gives each region's colour, XORed with
 * the background while Inverting is set.
 */
#include "views/DiagramPaint.h"

namespace korva {

TDiagramPaint::TDiagramPaint(QPainter &painter, const TPaintTarget &target,
                             TDiagramArterial &artery, const TNetwork &network,
                             const TPreferences &prefs)
    : Painter(painter)
    , Target(target)
    , Artery(artery)
    , Network(network)
    , Prefs(prefs)
    , Layout(prefs.Layout)
    , Geometry(ComputeDiagramGeometry(target, artery, network, prefs))
    , Labels(artery.intersections().size())
    , Clip(Geometry.Page)
{
    for (std::size_t i = 0; i < Fonts.size(); ++i) {
        TLabelFont &font = Fonts[i];
        font.Font = DiagramQFont(artery.DiagramParms.Fonts[i], Geometry.PpiY);
        // Font i takes colour region ColorDiagramTitle + i, so the colour regions follow the font
        // order.
        font.Color = color(ColorDiagramTitle + static_cast<int>(i));
        // Metrics are measured on the painter's device so that text widths match that surface.
        font.Metrics.emplace(font.Font, painter.device());
    }
}

QColor TDiagramPaint::color(int region) const
{
    const QColor plain = DiagramColor(Prefs.Colors, region);
    if (!Inverting)
        return plain;
    const QRgb background = DiagramColor(Prefs.Colors, ColorBackground).rgb();
    // The alpha byte is forced opaque after the XOR.
    return QColor::fromRgb((plain.rgb() ^ background) | 0xFF000000u);
}

int TDiagramPaint::yOfSeconds(double seconds) const
{
    return plotBottom() - RoundToInt(seconds * Geometry.PixelsPerSecond);
}

} // namespace korva
