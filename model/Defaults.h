#pragma once

// New networks, arteries and intersections with their default records.

#include "Network.h"
#include "Preferences.h"
#include "TextMeasure.h"

namespace korva {

// Empties the network and gives it the records of a new document.
void ResetNetwork(TNetwork &network);

// A new artery with default records, appended after the last one; its
// vertical scale is computed at once.
TDiagramArterial &NewArtery(TNetwork &network, const TPreferences &prefs);

// A new intersection for the given 1-based position on an artery (not yet
// placed in its list); all its link slots name that position.
std::unique_ptr<IntersectionLink> NewIntersection(const TNetwork &network,
                                                  const TDiagramArterial &artery, int position,
                                                  const TPreferences &prefs);

// Appends count new intersections to a new artery; with two or more the
// outer through bands start at the ends, and an automatic horizontal scale
// is recomputed.
void AddNewIntersections(TNetwork &network, TDiagramArterial &artery, int count,
                         const TPreferences &prefs,
                         const TTextWidthInches &textWidth = ApproximateTextWidthInches);

// Brings a percentage into [0, 100); never yields 100.
float NormalisePercent(float percent);

} // namespace korva
