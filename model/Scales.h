#pragma once

// The automatic vertical and horizontal scales of the diagrams, their
// rounding to standard values, and their synchronisation across arteries.

#include "Network.h"
#include "Preferences.h"
#include "TextMeasure.h"

namespace korva {

// Rounds a positive scale up to 1, 2, 3, 4, 5 or 6 times a power of ten (or
// the next power of ten).
float StandardiseScale(float scale);

// Text rows under a diagram: names, then offsets (when below the names),
// distances and travel times when shown.
int NameLineCount(const TLayoutSettings &layout);

// Usable height of the diagram above its name rows, inches.
double PlotHeightInches(const DiagramParmRecord &parms, const TLayoutSettings &layout);

// Seconds per inch so that the diagram shows AutoVScale + 1 cycles; a locked
// scale (AutoVScale 0) is left alone.
void RecomputeVerticalScale(const TNetwork &network, TDiagramArterial &artery,
                            const TPreferences &prefs);

// Width left and right of the outer intersections for their split labels, inches.
double SideMargin(const TDiagramArterial &artery, const TPreferences &prefs,
                  const TTextWidthInches &textWidth);

// Feet per inch so that all distances fit the diagram width (when the scale
// is unlocked), then places the first intersection one side margin in.
void RecomputeHorizontalScale(TDiagramArterial &artery, const TPreferences &prefs,
                              const TTextWidthInches &textWidth = ApproximateTextWidthInches);

// Sets the first intersection one side margin from the left edge.
void PlaceFirstIntersection(TDiagramArterial &artery, const TPreferences &prefs,
                            const TTextWidthInches &textWidth = ApproximateTextWidthInches);

// Gives every artery the largest scale (or the source artery's), for each
// direction whose synchronisation is on.
void SynchroniseScales(TNetwork &network, const TPreferences &prefs,
                       const TDiagramArterial *source = nullptr,
                       const TTextWidthInches &textWidth = ApproximateTextWidthInches);

} // namespace korva
