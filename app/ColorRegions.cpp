/*
 * Converts between region indices and display names, and between QColor and the stored word whose
 * low byte is red, then green, then blue: 0x00336699 reads as red 0x99, green 0x66, blue 0x33.
 */
#include "ColorRegions.h"

#include "model/DiagramColorNames.h"

namespace korva {

QString ColorRegionName(int region)
{
    const std::string_view name = DiagramColorRegionName(region);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QColor ColorFromStored(std::uint32_t stored)
{
    return QColor(static_cast<int>(stored & 0xFF), static_cast<int>((stored >> 8) & 0xFF),
                  static_cast<int>((stored >> 16) & 0xFF));
}

std::uint32_t StoredFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8
        | static_cast<std::uint32_t>(rgb.blue()) << 16;
}

} // namespace korva
