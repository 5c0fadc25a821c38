#pragma once

// What a change of the preferences means for the diagrams' scales.

#include "Network.h"
#include "Preferences.h"
#include "TextMeasure.h"

namespace korva {

struct TRescaleDecisions
{
    bool Vertical = false;   // the rows under the diagrams changed, or standard scales came on
    bool Horizontal = false; // standard horizontal scales came on
    bool Splits = false;     // the split labels changed width

    bool any() const { return Vertical || Horizontal || Splits; }
    bool operator==(const TRescaleDecisions &) const = default;
};

// Compares the preferences in effect with the ones about to take effect.
TRescaleDecisions DecideRescale(const TPreferences &current, const TPreferences &edited);

// Recomputes the automatic scales the decisions call for, with the new
// preferences, then synchronises the scales once.
void ApplyRescale(TNetwork &network, const TPreferences &prefs, const TRescaleDecisions &decisions,
                  const TTextWidthInches &textWidth = ApproximateTextWidthInches);

} // namespace korva
