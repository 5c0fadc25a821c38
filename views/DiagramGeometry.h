#pragma once

// Where everything of a diagram lies on a surface: the page and plot
// rectangles, the scales between seconds, percent, feet and pixels, the
// widths of lines and timing bars, and each intersection's x position.
// All positions are device pixels, y growing downwards.

#include "views/PaintTarget.h"

#include <QRect>
#include <QSize>
#include <array>
#include <vector>

namespace korva {

class TDiagramArterial;
class TNetwork;
struct TPreferences;

struct TDiagramGeometry
{
    double PpiX = 96; // effective pixels per inch (zoom applied)
    double PpiY = 96;
    // The diagram rectangle and the plot inside it. They cover the pixels
    // from left() to left() + width() - 1: the right and bottom edges
    // (right = left + width, bottom = top + height) lie just outside.
    QRect Page;
    QRect Plot;
    double LeftMargin = 0; // inches, as used for this surface
    double TopMargin = 0;

    double DistancePerPixel = 0; // feet
    double PixelsPerDistance = 0;
    double PixelsPerSecond = 0;
    double SecondsPerPixel = 0;
    double SecondsShown = 0; // plot height in seconds
    double PixelsPerPercent = 0; // one percent of the network cycle
    double PercentShown = 0;
    double PixelsPerStep = 0; // one sixtieth of the network cycle
    // Pixels a vehicle at 1 mph rises per horizontal pixel.
    double SlopeFactor = 0;
    double VehicleMiles = 0; // FeetPerVehicle / 5280
    double VehicleCycleTerm = 0; // FeetPerVehicle * cycle / 216000

    int TitleRowHeight = 0; // pixels
    int NameRowHeight = 0; // pixels, one row of the name rows
    int NameLines = 0; // rows below the plot

    int LineWidthHorizontal = 1; // by PpiX: vertical lines
    int LineWidthVertical = 1; // by PpiY: horizontal lines
    int BarWidth = 1;
    int BarGap = 1;
    int HitHalfWidth = 0;
    int GlyphSize = 0; // width of "m" in the splits font: the arrow glyphs' box

    double TimeLocationSpacing = 0; // feet between intersections; 0 in other diagrams
    std::array<QRect, 2> FlowRects; // per direction (platoon-progression)
    std::array<QRect, 2> Panels; // per direction (time-location)
    int PatternSize = 6;

    std::vector<int> IntersectionX; // one per intersection, in list order
};

// A pixel position or length rounded to the nearest integer, held within
// +-10^7 pixels (far outside any surface), so that the absurd scales, sizes
// and distances of a damaged file cannot overflow the integer arithmetic of
// the painter; NaN and the infinities of a zero speed or cycle land at the
// limits too.
int RoundToInt(double value);

TDiagramGeometry ComputeDiagramGeometry(const TPaintTarget &target, const TDiagramArterial &artery,
                                        const TNetwork &network, const TPreferences &prefs);

// The page rectangle with its margins on all four sides: what a window's
// scroll area or a picture must hold.
QSize DiagramPixelSize(const TPaintTarget &target, const TDiagramArterial &artery);

} // namespace korva
