#pragma once

// Colours, fonts and texts of a diagram as Qt takes them.

#include "model/ArteryRecords.h"
#include "model/Preferences.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

namespace korva {

// The regions of TDiagramColors that the painter uses.
enum DiagramColorRegion : int {
    ColorBackground = 0,
    ColorGreenTime = 1,
    ColorYellowTime = 2,
    ColorRedTime = 3,
    ColorDualLeftTime = 4,
    ColorPedestrianTime = 5,
    ColorBandStart = 6,
    ColorBandEnd = 7,
    ColorBandFill = 8,
    ColorAllClippedBand = 9,
    ColorTimeMarkers = 10,
    ColorDiagramTitle = 19, // then the other three label fonts in font order
    ColorSplitLabel = 22,
};

// Stored colours are 0x00BBGGRR, red in the low byte.
QColor DiagramColor(const TDiagramColors &colors, int region);

// The largest size a diagram font can have, points.
inline constexpr int MaxFontPoints = 1638;

// A diagram font's size in points as drawn: what the file stores, held
// within 1 .. MaxFontPoints.
double DiagramFontPoints(const DiagramFont &font);

// A diagram font sized for pixelsPerInch (points * ppi / 72 pixels).
QFont DiagramQFont(const DiagramFont &font, double pixelsPerInch);

// Width in inches of a text (Windows-1252 bytes) in a diagram font, from the
// font's own metrics; what the scale services need to place labels.
double TextWidthInches(const DiagramFont &font, std::string_view text);

QString FromCp1252(std::string_view bytes);

// The characters that stand for the arrows and the phi of the symbol font.
inline constexpr char16_t RightArrowChar = u'\u2192';
inline constexpr char16_t LeftArrowChar = u'\u2190';
inline constexpr char16_t PhiChar = u'\u03C6';

} // namespace korva
