/*
 * Decides which automatic diagram scales an edit of the preferences makes stale, then recomputes
 * them. DecideRescale compares the settings in effect with the edited ones, and ApplyRescale
 * reruns the Scales computations for every artery before one synchronisation.
 */
#include "PreferenceChanges.h"

#include "Scales.h"

namespace korva {

namespace {

bool BelowNames(const TLayoutSettings &layout)
{
    return layout.OffsetPosition == OffsetsBelowNames;
}

// True when the text rows under the diagram, which set the plot height, may differ; offset lines
// count only when the edited layout puts offsets below names.
bool RowsChanged(const TLayoutSettings &a, const TLayoutSettings &b)
{
    return a.IntnNamesLines != b.IntnNamesLines
           || (BelowNames(b) && a.OffsetLines != b.OffsetLines) || BelowNames(a) != BelowNames(b)
           || a.DistanceLines != b.DistanceLines || a.ShowDistances != b.ShowDistances
           || a.ShowTravelTimes != b.ShowTravelTimes;
}

bool SplitLabelsChanged(const TPreferences &a, const TPreferences &b)
{
    if (a.Layout.ShowSplits != b.Layout.ShowSplits)
        return true;
    // With splits hidden in the edited preferences the side margin is fixed, so their format no
    // longer matters.
    if (!b.Layout.ShowSplits)
        return false;
    return a.Units.SplitUnit != b.Units.SplitUnit || a.Units.SplitDecimals != b.Units.SplitDecimals
           || a.Layout.ShowCrossStreetSplits != b.Layout.ShowCrossStreetSplits
           || a.Layout.ShowMinimumSplits != b.Layout.ShowMinimumSplits
           || a.Layout.ShowSplitUnits != b.Layout.ShowSplitUnits
           || a.Layout.SplitsLabel != b.Layout.SplitsLabel;
}

} // namespace

TRescaleDecisions DecideRescale(const TPreferences &current, const TPreferences &edited)
{
    TRescaleDecisions d;
    // Only turning standard scales on forces a recompute; turning them off does not.
    d.Vertical = (edited.Layout.StandardVScale && !current.Layout.StandardVScale)
                 || RowsChanged(current.Layout, edited.Layout);
    d.Horizontal = edited.Layout.StandardHScale && !current.Layout.StandardHScale;
    d.Splits = SplitLabelsChanged(current, edited);
    return d;
}

void ApplyRescale(TNetwork &network, const TPreferences &prefs, const TRescaleDecisions &decisions,
                  const TTextWidthInches &textWidth)
{
    if (!decisions.any())
        return;
    for (const auto &artery : network.arteries()) {
        if (decisions.Vertical)
            RecomputeVerticalScale(network, *artery, prefs);
        // The split label's width sets the side margin that the horizontal scale divides by.
        if (decisions.Horizontal || decisions.Splits)
            RecomputeHorizontalScale(*artery, prefs, textWidth);
    }
    SynchroniseScales(network, prefs, nullptr, textWidth);
}

} // namespace korva
