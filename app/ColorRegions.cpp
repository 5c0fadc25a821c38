#include "ColorRegions.h"

#include <array>

namespace korva {

namespace {

const std::array<const char *, DiagramColorCount> kRegionNames = {
    "Background",
    "Green Time",
    "Yellow Time",
    "Red Time",
    "Dual Left-Turn Time",
    "Pedestrian Time",
    "Green Band Start",
    "Green Band End",
    "Green Band Fill",
    "All-Clipped \"Traditional\" Green Band",
    "Time Markers",
    "0 - 20% Saturation Flow",
    "20 - 40% Saturation Flow",
    "40 - 60% Saturation Flow",
    "60 - 80% Saturation Flow",
    "80 - 100% Saturation Flow",
    "Through Lane Group Queue",
    "Left-Turn Lane Group Queue",
    "Right-Turn Lane Group Queue",
    "Diagram Title",
    "Intersection Name",
    "Band Speed Label",
    "Split and Offset Label",
    "Trip Log - \"Neither\"",
    "Trip Log - \"Before\"",
    "Trip Log - \"After\"",
};

} // namespace

QString ColorRegionName(int region)
{
    if (region < 0 || region >= DiagramColorCount)
        return QString();
    return QString::fromLatin1(kRegionNames[static_cast<std::size_t>(region)]);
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
