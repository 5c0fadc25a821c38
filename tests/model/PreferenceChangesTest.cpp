/*
 * Tests DecideRescale, which compares the current and the edited preferences and sets a flag for
 * each automatic scale that must be recomputed: vertical, horizontal and split labels, in that
 * order in TRescaleDecisions. Each case edits one field of default preferences and expects the
 * flags that edit calls for; further checks show edits whose effect depends on another setting.
 * ApplyRescale then carries the flags out over every artery of a network, leaving arteries whose
 * automatic scaling is off unchanged and doing nothing when no flag is set.
 */
#include "model/PreferenceChanges.h"

#include "model/Defaults.h"

#include <functional>
#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(DecideRescale, EachChangeCallsForItsRescale)
{
    struct Case
    {
        const char *what;
        std::function<void(TPreferences &)> change;
        TRescaleDecisions expected;
    };
    // Under defaults the offset-line and travel-time-line edits expect no rescale, and colours
    // never touch any scale; the later checks show offset lines do count once offsets sit below
    // the names.
    const Case cases[] = {
        {"nothing", [](TPreferences &) {}, {}},
        {"standard vertical scale on",
         [](TPreferences &p) { p.Layout.StandardVScale = true; },
         {true, false, false}},
        {"name lines", [](TPreferences &p) { p.Layout.IntnNamesLines = 3; }, {true, false, false}},
        {"offsets moved below the names",
         [](TPreferences &p) { p.Layout.OffsetPosition = OffsetsBelowNames; },
         {true, false, false}},
        {"offset line while offsets are next to the reference point",
         [](TPreferences &p) { p.Layout.OffsetLines = 2; },
         {}},
        {"distance line",
         [](TPreferences &p) { p.Layout.DistanceLines = 2; },
         {true, false, false}},
        {"distances shown",
         [](TPreferences &p) { p.Layout.ShowDistances = true; },
         {true, false, false}},
        {"travel times shown",
         [](TPreferences &p) { p.Layout.ShowTravelTimes = true; },
         {true, false, false}},
        {"travel-time line alone", [](TPreferences &p) { p.Layout.TravelTimeLines = 2; }, {}},
        {"standard horizontal scale on",
         [](TPreferences &p) { p.Layout.StandardHScale = true; },
         {false, true, false}},
        {"splits hidden",
         [](TPreferences &p) { p.Layout.ShowSplits = false; },
         {false, false, true}},
        {"split unit", [](TPreferences &p) { p.Units.SplitUnit = 0; }, {false, false, true}},
        {"split decimals",
         [](TPreferences &p) { p.Units.SplitDecimals = 1; },
         {false, false, true}},
        {"minimum splits",
         [](TPreferences &p) { p.Layout.ShowMinimumSplits = true; },
         {false, false, true}},
        {"split label kind",
         [](TPreferences &p) { p.Layout.SplitsLabel = SplitLabelLetters; },
         {false, false, true}},
        {"colours", [](TPreferences &p) { p.Colors.Colors[3] = 0x123456; }, {}},
    };
    for (const Case &c : cases) {
        TPreferences edited;
        c.change(edited);
        // Each edit is compared with fresh default preferences, so only that one field differs.
        EXPECT_EQ(DecideRescale(TPreferences {}, edited), c.expected) << c.what;
    }

    TPreferences current;
    current.Layout.StandardVScale = true;
    current.Layout.StandardHScale = true;
    // Only switching a standard scale on calls for a rescale; switching both off expects all three
    // flags false.
    EXPECT_EQ(DecideRescale(current, TPreferences {}), TRescaleDecisions {})
        << "switching standard scales off rescales nothing";

    current = TPreferences {};
    current.Layout.OffsetPosition = OffsetsBelowNames;
    TPreferences edited = current;
    edited.Layout.OffsetLines = 2;
    // With offsets below the names, the same offset-line edit that rescaled nothing under defaults
    // now calls for a vertical rescale.
    EXPECT_TRUE(DecideRescale(current, edited).Vertical);

    current = TPreferences {};
    current.Layout.ShowSplits = false;
    edited = current;
    edited.Units.SplitDecimals = 2;
    // While splits are hidden, a change to their format calls for no split rescale.
    EXPECT_FALSE(DecideRescale(current, edited).Splits) << "hidden splits take no room";
}

TEST(ApplyRescale, RecomputesTheAutomaticScalesOfEveryArtery)
{
    TPreferences prefs;
    TNetwork network;
    TDiagramArterial &automatic = NewArtery(network, prefs);
    AddNewIntersections(network, automatic, 4, prefs);
    TDiagramArterial &locked = NewArtery(network, prefs);
    AddNewIntersections(network, locked, 4, prefs);
    // Turning automatic scaling off on the locked artery is what must keep its hand-set scales 33
    // and 444 through the rescale.
    locked.DiagramParms.AutoVScale = 0;
    locked.DiagramParms.AutoHScale = false;
    locked.DiagramParms.VScale = 33.0f;
    locked.DiagramParms.HScale = 444.0f;
    const float vBefore = automatic.DiagramParms.VScale;
    const float hBefore = automatic.DiagramParms.HScale;

    TPreferences edited = prefs;
    edited.Layout.IntnNamesLines = 4;
    edited.Layout.ShowMinimumSplits = true;
    // Name lines call for a vertical rescale and minimum splits for a split rescale; the expected
    // growth of HScale shows a split rescale also reaches the horizontal scale.
    ApplyRescale(network, edited, DecideRescale(prefs, edited));

    EXPECT_GT(automatic.DiagramParms.VScale, vBefore) << "more name lines leave less height";
    EXPECT_GT(automatic.DiagramParms.HScale, hBefore) << "wider split labels leave less width";
    EXPECT_EQ(locked.DiagramParms.VScale, 33.0f);
    EXPECT_EQ(locked.DiagramParms.HScale, 444.0f);

    const float vNow = automatic.DiagramParms.VScale;
    // With all flags false nothing is recomputed, even though the preferences passed have changed
    // back.
    ApplyRescale(network, prefs, TRescaleDecisions {});
    EXPECT_EQ(automatic.DiagramParms.VScale, vNow) << "no decision, no rescale";
}

} // namespace
} // namespace korva
