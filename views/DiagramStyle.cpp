/*
 * Converts stored diagram colours and fonts into Qt colours and fonts, measures text widths for
 * label placement, and turns Windows-1252 bytes into a QString. DiagramQFont sizes a font from its
 * clamped point size and a pixel density. TextWidthInches builds such a font at a high density and
 * divides its advance back into inches.
 */
#include "views/DiagramStyle.h"

#include "model/Text1252.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace korva {

QColor DiagramColor(const TDiagramColors &colors, int region)
{
    // A region outside 0 .. DiagramColorCount - 1 reads as 0, which unpacks to black.
    const std::uint32_t stored = region >= 0 && region < DiagramColorCount
        ? colors.Colors[static_cast<std::size_t>(region)]
        : 0u;
    return QColor(static_cast<int>(stored & 0xFF), static_cast<int>((stored >> 8) & 0xFF),
                  static_cast<int>((stored >> 16) & 0xFF));
}

double DiagramFontPoints(const DiagramFont &font)
{
    return std::clamp<double>(font.FontSize, 1.0, MaxFontPoints);
}

QFont DiagramQFont(const DiagramFont &font, double pixelsPerInch)
{
    QFont q(FromCp1252(font.Name));
    const double pixels = DiagramFontPoints(font) * pixelsPerInch / 72.0;
    // Qt holds pixel sizes in an int; far beyond any surface already.
    constexpr double largest = 1.0e6;
    // The negated test also catches NaN. For example, 10 points at 96 ppi is 13.33 pixels, which
    // rounds to 13; anything under 1 pixel, or NaN, gives 1.
    q.setPixelSize(!(pixels >= 1.0) ? 1 : static_cast<int>(std::lround(std::min(pixels, largest))));
    q.setBold((font.Style & FontBold) != 0);
    q.setItalic((font.Style & FontItalic) != 0);
    q.setUnderline((font.Style & FontUnderline) != 0);
    q.setStrikeOut((font.Style & FontStrikeOut) != 0);
    return q;
}

double TextWidthInches(const DiagramFont &font, std::string_view text)
{
    // Measured large, so that the rounding of pixel sizes does not show.
    constexpr double ppi = 720.0;
    const QFontMetricsF metrics(DiagramQFont(font, ppi));
    return metrics.horizontalAdvance(FromCp1252(text)) / ppi;
}

QString FromCp1252(std::string_view bytes)
{
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

} // namespace korva
