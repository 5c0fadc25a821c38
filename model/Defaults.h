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

// The remainder of a percentage outside [0, 200), brought into [0, 100).
float NormaliseFarPercent(float percent);

// Brings a percentage into [0, 100); never yields 100.
inline float NormalisePercent(float percent)
{
    if (percent >= 0.0f && percent < 100.0f)
        return percent;
    if (percent >= 100.0f && percent < 200.0f)
        return percent - 100.0f;
    return NormaliseFarPercent(percent);
}

} // namespace korva
