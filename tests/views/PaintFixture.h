#pragma once

// Arteries with hand-set timing and scales for the painter's tests, and
// helpers to paint them into images and look at pixels.

#include "model/Network.h"
#include "model/Preferences.h"
#include "views/DiagramGeometry.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korva::test {

// A network of one artery: cycle 80 s, 9 x 6.5 inch diagram with 1 inch
// margins, 40 s per inch and 300 ft per inch (both locked). Each
// intersection runs the arterial through movements 50 % from 25 % of the
// cycle (offset 25 %, reference "start of first through"), the cross street
// the other 50 %, with 3 s yellow and 1 s all-red and no turns; design speed
// 40 mph. Band actions are all "Stop". Labels, band fills and band labels
// are off and the green time is drawn in pure green, so that the bars and
// edges can be found by their colours.
struct TPaintCase
{
    TNetwork Network;
    TPreferences Prefs;
    TDiagramArterial *Artery = nullptr;

    IntersectionLink &at(std::size_t i) { return *Artery->intersections()[i]; }
};

// distances[0] is the first intersection's distance from the left edge.
std::unique_ptr<TPaintCase> MakePaintCase(const std::vector<float> &distances);

// The diagram painted into an image of the page with its margins (or the
// given size), first filled with the fill colour.
QImage PaintCase(TPaintCase &c, const TPaintTarget &target, TDiagramGeometry *geometry = nullptr,
                 QColor fill = Qt::white, QSize size = QSize());

// The artery of an example file, opened with the default preferences.
struct TExampleCase
{
    TNetwork Network;
    TPreferences Prefs;
};
std::unique_ptr<TExampleCase> OpenExampleCase(const std::string &fileName);
// Any diagram file, opened the same way; what could be read of a damaged
// one. Null when nothing could be read.
std::unique_ptr<TExampleCase> OpenDiagramCase(const std::filesystem::path &path);

// Stored colours are 0x00BBGGRR.
inline QRgb StoredRgb(std::uint32_t stored)
{
    return qRgb(static_cast<int>(stored & 0xFF), static_cast<int>((stored >> 8) & 0xFF),
                static_cast<int>((stored >> 16) & 0xFF));
}

inline QRgb Pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

inline constexpr QRgb Red = 0xFFFF0000;
inline constexpr QRgb Green = 0xFF00FF00;
inline constexpr QRgb Yellow = 0xFFFFFF00;
inline constexpr QRgb White = 0xFFFFFFFF;
inline constexpr QRgb Black = 0xFF000000;
inline constexpr QRgb Olive = 0xFF808000;
inline constexpr QRgb Maroon = 0xFF800000;
inline constexpr QRgb Silver = 0xFFC0C0C0;
inline constexpr QRgb Blue = 0xFF0000FF;
inline constexpr QRgb Magenta = 0xFFFF00FF;

} // namespace korva::test
