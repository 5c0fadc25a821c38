/*
 * Checks the rules a TIntersectionWorkingCopy applies at once when an entry or choice is made on
 * it. Each rule case acts on a copy of one intersection in a two-artery TRulesDocument and checks
 * that copy under right- and left-hand traffic. Meanwhile the network records must stay as they
 * were and no prompt may be raised. Further tests cover phase-number rotation, the adjusted-cycle
 * choice with fixed splits, the offset question when a linked intersection switches to its side
 * street, entry limits and changed flags.
 */
#include "EditTestNetwork.h"
#include "edit/IntersectionWorkingCopy.h"
#include "edit/LinkIntersections.h"
#include "model/DriveRule.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// One east-bound artery of three default intersections (leading lefts,
// through and left splits of 25 percent, 80-second cycle) and one
// north-bound artery crossing it.
struct TRulesDocument
{
    // Artery 1 runs east and artery 2 north, with three intersections each; At(Network, 1, i) is
    // intersection i of artery 1.
    TNetwork Network = DirectedArteries({DirEast, DirNorth}, 3);
    TPreferences Prefs;
    TScriptedPrompter Prompter;

    explicit TRulesDocument(int driveRule)
    {
        // Set before any copy is made, because copyOf hands these Prefs to each copy.
        Prefs.Layout.DriveRule = static_cast<std::uint8_t>(driveRule);
    }

    TIntersectionWorkingCopy copyOf(int intersection)
    {
        // A fresh copy of intersection i on artery 1. The shared prompter records any question the
        // copy asks.
        return TIntersectionWorkingCopy(Network, At(Network, 1, intersection), Prefs, Prompter);
    }
};

float Split(const IntersectionRecord &x, int a, int m)
{
    return x.Approaches[a].Movements[m].Split;
}

std::uint8_t Phase(const IntersectionRecord &x, int a)
{
    return x.Approaches[a].LeftPhaseSeq;
}

struct TRuleCase
{
    const char *Name;
    int Intersection;
    // Edits the copy; some cases also check intermediate results inside this action.
    std::function<void(TIntersectionWorkingCopy &)> Act;
    // Checks the copy; the drive rule is given for the rules that follow it.
    std::function<void(const TIntersectionWorkingCopy &, int driveRule)> Expect;
};

void PrintTo(const TRuleCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Each case gives a name, an intersection number on artery 1, an action on the copy and its
// expectations.
const TRuleCase kRuleCases[] = {
    {"PedestrianSplitCopiedToOpposite", 2,
     [](TIntersectionWorkingCopy &c) {
         // Giving approach 0 a pedestrian phase copies its pedestrian split of 12.5 to approach 1.
         // Only approach 0 keeps the pedestrian entry enabled.
         c.choosePedPhase(0, 1);
         c.enterValue({TEditField::Split, 0, MvPedestrian}, 12.5);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(Split(c.record(), 1, MvPedestrian), 12.5f);
         EXPECT_TRUE(c.pedestrianEnabled(0));
         EXPECT_FALSE(c.pedestrianEnabled(1));
     }},
    {"OpposingThroughsShareAPhaseWithoutLeftTurns", 2,
     [](TIntersectionWorkingCopy &c) {
         // With no left phase on approaches 0 and 1 the throughs share one phase. So 40 on
         // approach 0 is copied to approach 1, and approach 0's left entries are disabled.
         c.chooseLeftPhase(0, LpNone);
         c.chooseLeftPhase(1, LpNone);
         c.enterValue({TEditField::Split, 0, MvThrough}, 40.0);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(Split(c.record(), 1, MvThrough), 40.0f);
         EXPECT_FALSE(c.leftEnabled(0));
         EXPECT_FALSE(c.lagLeftEnabled(0));
     }},
    {"ThroughsApartWhenOnlyOneApproachHasLanes", 2,
     [](TIntersectionWorkingCopy &c) {
         // Approach 1 loses all its through and left lanes, so its through keeps the default 25
         // when approach 0 gets 40.
         c.chooseLeftPhase(0, LpNone);
         c.enterValue({TEditField::NumLanes, 1, LgThrough}, 0.0);
         c.enterValue({TEditField::NumLanes, 1, LgLeftTurn}, 0.0);
         c.enterValue({TEditField::Split, 0, MvThrough}, 40.0);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(Split(c.record(), 1, MvThrough), 25.0f);
     }},
    {"ThroughsApartWithAProtectedLeft", 2,
     [](TIntersectionWorkingCopy &c) {
         // The default leading lefts keep the throughs on separate phases, so approach 1 stays at
         // 25.
         c.enterValue({TEditField::Split, 0, MvThrough}, 40.0);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(Split(c.record(), 1, MvThrough), 25.0f);
     }},
    {"SplitLeadPairsTheOppositeAndHoldsThroughEqualToLeft", 2,
     [](TIntersectionWorkingCopy &c) {
         // Split lead on approach 0 gives approach 1 split lag, and each approach's through and
         // left then hold one split. So 30 on through 0 also sets left 0, and 20 on left 1 also
         // sets through 1.
         c.chooseLeftPhase(0, LpSplitLead);
         c.enterValue({TEditField::Split, 0, MvThrough}, 30.0);
         c.enterValue({TEditField::Split, 1, MvLeft}, 20.0);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(Phase(c.record(), 1), LpSplitLag);
         EXPECT_EQ(Split(c.record(), 0, MvLeft), 30.0f);
         EXPECT_EQ(Split(c.record(), 1, MvThrough), 20.0f);
     }},
    {"LeavingSplitLeadTurnsSplitLagIntoLag", 2,
     [](TIntersectionWorkingCopy &c) {
         // Moving approach 0 from split lead to lead turns the opposite split lag into plain lag.
         c.chooseLeftPhase(0, LpSplitLead);
         c.chooseLeftPhase(0, LpLead);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(Phase(c.record(), 0), LpLead);
         EXPECT_EQ(Phase(c.record(), 1), LpLag);
     }},
    {"SplitLagOnTheCrossStreetPairsSplitLeadAndLeavingItGivesLead", 2,
     [](TIntersectionWorkingCopy &c) {
         // The pairing works from either side: split lag on approach 3 gives approach 2 split
         // lead. Moving 3 to none then sets 2 to lead and disables 3's left entry.
         c.chooseLeftPhase(3, LpSplitLag);
         EXPECT_EQ(Phase(c.record(), 2), LpSplitLead);
         c.chooseLeftPhase(3, LpNone);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(Phase(c.record(), 2), LpLead);
         EXPECT_FALSE(c.leftEnabled(3));
     }},
    {"PhasingGuardKeepsTheRulesFromRunningAgain", 2,
     [](TIntersectionWorkingCopy &c) {
         // While the guard on approach 1 lives, the split-lead choice leaves approaches 1 and 0 at
         // their default lead. The guard ends with this lambda's scope, so phasingGuarded(1) is
         // false afterwards.
         const TIntersectionWorkingCopy::TPhasingGuard guard(c, 1);
         c.chooseLeftPhase(1, LpSplitLead);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(Phase(c.record(), 1), LpLead);
         EXPECT_EQ(Phase(c.record(), 0), LpLead);
         EXPECT_FALSE(c.phasingGuarded(1));
     }},
    {"LeadLagEnablesTheLaggingLeftAndCarriesTheTurningAction", 2,
     [](TIntersectionWorkingCopy &c) {
         // A start on entry 1 of band 0, then lead-lag on approach 3, enables the lagging left.
         // Entry 2 takes the same start, and both entries are shown.
         c.chooseBandAction(0, 1, BAStart);
         c.chooseLeftPhase(3, LpLeadLag);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_TRUE(c.lagLeftEnabled(3));
         EXPECT_EQ(c.record().Bands[0][2].BandAction, BAStart);
         EXPECT_TRUE(c.bandEntryShown(0, 2));
         EXPECT_TRUE(c.bandFieldsShown(0, 1));
     }},
    {"LaggingLeftEntryStopsWithoutLeadLag", 2,
     [](TIntersectionWorkingCopy &c) {
         // After lead-lag and a start on entry 1, switching to lag turns entry 2 to stop and hides
         // it together with its fields.
         c.chooseLeftPhase(3, LpLeadLag);
         c.chooseBandAction(0, 1, BAStart);
         c.chooseLeftPhase(3, LpLag);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(c.record().Bands[0][2].BandAction, BAStop);
         EXPECT_FALSE(c.bandEntryShown(0, 2));
         EXPECT_FALSE(c.bandFieldsShown(0, 2));
     }},
    {"FirstIntersectionTakesOnlyStartOrStopForItsThroughBand", 1,
     [](TIntersectionWorkingCopy &c) {
         // chooseBandAction returns the action actually kept. At the first intersection, entry 0
         // of band 0 takes only start or stop, so taper becomes start, and so does clip start on
         // entry 3 of band 1. Entry 0 of band 1 keeps taper.
         EXPECT_EQ(c.chooseBandAction(0, 0, BATaper), BAStart);
         EXPECT_EQ(c.chooseBandAction(1, 0, BATaper), BATaper);
         EXPECT_EQ(c.chooseBandAction(1, 3, BAClipStart), BAStart);
     },
     [](const TIntersectionWorkingCopy &c, int) {
         EXPECT_EQ(c.record().Bands[0][0].BandAction, BAStart);
         EXPECT_TRUE(c.bandStartStopOnly(0, 0));
         EXPECT_FALSE(c.bandStartStopOnly(1, 0));
     }},
    {"TurningBandsHiddenWhereTheyCannotRun", 1, [](TIntersectionWorkingCopy &) {},
     [](const TIntersectionWorkingCopy &c, int rule) {
         // The first intersection has nothing downstream in the reverse
         // direction; under left-hand traffic the turning entries of the
         // forward direction are drawn in the reverse one.
         EXPECT_TRUE(c.bandEntryShown(0, 0));
         EXPECT_FALSE(c.bandEntryShown(1, 0));
         EXPECT_EQ(c.bandEntryShown(0, 1), rule == RightHandTraffic);
         EXPECT_EQ(c.bandEntryShown(1, 1), rule == LeftHandTraffic);
         EXPECT_FALSE(c.bandEntryShown(0, 2));
     }},
    {"RotatingClockwiseMovesIntoToRight", 2,
     [](TIntersectionWorkingCopy &c) { c.rotatePhasesClockwise(); },
     [](const TIntersectionWorkingCopy &c, int) {
         // Default numbers: Right 2, Left 6, Into 4, OutOf 8 (throughs).
         const auto &a = c.record().Approaches;
         // Clockwise, each approach takes the numbers of the one before it: Right gets Into's 4,
         // Into gets Left's 6, Left gets OutOf's 8 and OutOf gets Right's 2.
         EXPECT_EQ(a[DirRight].Movements[MvThrough].SplitPhase, 4);
         EXPECT_EQ(a[DirInto].Movements[MvThrough].SplitPhase, 6);
         EXPECT_EQ(a[DirLeft].Movements[MvThrough].SplitPhase, 8);
         EXPECT_EQ(a[DirOutOf].Movements[MvThrough].SplitPhase, 2);
         EXPECT_EQ(a[DirRight].Movements[MvLeft].SplitPhase, 7);
     }},
    {"RotatingCounterclockwiseMovesOutOfToRight", 2,
     [](TIntersectionWorkingCopy &c) { c.rotatePhasesCounterclockwise(); },
     [](const TIntersectionWorkingCopy &c, int) {
         const auto &a = c.record().Approaches;
         // Counterclockwise is the reverse: Right takes OutOf's 8, OutOf takes Left's 6, Left
         // takes Into's 4 and Into takes Right's 2.
         EXPECT_EQ(a[DirRight].Movements[MvThrough].SplitPhase, 8);
         EXPECT_EQ(a[DirOutOf].Movements[MvThrough].SplitPhase, 6);
         EXPECT_EQ(a[DirLeft].Movements[MvThrough].SplitPhase, 4);
         EXPECT_EQ(a[DirInto].Movements[MvThrough].SplitPhase, 2);
     }},
    {"ReversingSwapsOneStreet", 2,
     [](TIntersectionWorkingCopy &c) {
         // Reversing along the artery swaps Right and Left (2 and 6), and along the side street
         // swaps Into and OutOf (4 and 8). Each call touches one street only.
         c.reversePhasesAlongArtery();
         c.reversePhasesAlongSideStreet();
     },
     [](const TIntersectionWorkingCopy &c, int) {
         const auto &a = c.record().Approaches;
         EXPECT_EQ(a[DirRight].Movements[MvThrough].SplitPhase, 6);
         EXPECT_EQ(a[DirLeft].Movements[MvLeft].SplitPhase, 5);
         EXPECT_EQ(a[DirInto].Movements[MvThrough].SplitPhase, 8);
         EXPECT_EQ(a[DirOutOf].Movements[MvThrough].SplitPhase, 4);
     }},
};

// Each parameter pairs one rule case with one drive rule.
class ImmediateRule : public ::testing::TestWithParam<std::tuple<TRuleCase, int>>
{
};

TEST_P(ImmediateRule, ActsOnTheCopyOnly)
{
    const auto &[rule, driveRule] = GetParam();
    TRulesDocument doc(driveRule);
    // Snapshot taken before the copy is made; the final comparison shows that every rule wrote
    // only to the copy.
    const std::vector<IntersectionRecord> before = Records(doc.Network);
    TIntersectionWorkingCopy copy = doc.copyOf(rule.Intersection);
    rule.Act(copy);
    rule.Expect(copy, driveRule);
    EXPECT_EQ(Records(doc.Network), before);
    EXPECT_TRUE(doc.Prompter.Asked.empty());
}

// Every rule case runs under both drive rules, and test names end in RightHand or LeftHand.
INSTANTIATE_TEST_SUITE_P(BothDriveRules, ImmediateRule,
                         ::testing::Combine(::testing::ValuesIn(kRuleCases),
                                            ::testing::Values(RightHandTraffic, LeftHandTraffic)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).Name)
                                 + (std::get<1>(info.param) == LeftHandTraffic ? "LeftHand"
                                                                               : "RightHand");
                         });

TEST(ImmediateRules, FourRotationsEitherWayGiveTheNumbersBack)
{
    TRulesDocument doc(RightHandTraffic);
    TIntersectionWorkingCopy copy = doc.copyOf(2);
    // A pedestrian number set on one approach only, so the fourth rotation must bring the
    // pedestrian numbers round as well.
    copy.record().Approaches[DirOutOf].Movements[MvPedestrian].SplitPhase = 14;
    const IntersectionRecord start = copy.record();
    for (int i = 0; i < 4; ++i) {
        copy.rotatePhasesClockwise();
        // Compared as IntersectionRecord, so only record fields count; the record is equal again
        // only after the fourth turn.
        EXPECT_EQ(static_cast<const IntersectionRecord &>(copy.record()) == start, i == 3);
    }
    // One turn each way must cancel out.
    copy.rotatePhasesClockwise();
    copy.rotatePhasesCounterclockwise();
    EXPECT_EQ(static_cast<const IntersectionRecord &>(copy.record()), start);
}

// A fixed pedestrian split of 20 percent at 80 seconds: the cycle choice
// keeps its 16 seconds and the other splits fill each ring again.
TEST(ImmediateRules, CycleChoiceKeepsFixedSplitsInSeconds)
{
    TRulesDocument doc(RightHandTraffic);
    TIntersectionWorkingCopy copy = doc.copyOf(2);
    IntersectionLink &x = copy.record();
    for (int a = 0; a < 4; ++a) {
        x.Approaches[a].LeftPhaseSeq = LpNone;
        x.Approaches[a].Movements[MvLeft].Split = 0.0f;
        x.Approaches[a].Movements[MvThrough].Split = a < 2 ? 20.0f : 60.0f;
    }
    x.Approaches[0].PedPhaseSeq = 1;
    x.Approaches[0].Movements[MvPedestrian].Split = 20.0f;
    x.Approaches[0].Movements[MvPedestrian].SplitFixed = true;

    EXPECT_EQ(copy.effectiveCycleText(), "(80 seconds)");
    EXPECT_TRUE(copy.chooseAdjustedCycle(AcDouble));
    EXPECT_EQ(copy.effectiveCycleText(), "(160 seconds)");
    // At 80 seconds the fixed 20 percent is 16 seconds, and at 160 seconds those same 16 seconds
    // are 10 percent. Approach 0's through, the pedestrian split and approach 2's through must
    // still total 100.
    EXPECT_FLOAT_EQ(Split(x, 0, MvPedestrian), 10.0f);
    EXPECT_FLOAT_EQ(Split(x, 0, MvThrough) + Split(x, 0, MvPedestrian) + Split(x, 2, MvThrough),
                    100.0f);
    EXPECT_TRUE(doc.Prompter.Asked.empty());
}

TEST(ImmediateRules, CycleChoiceWarnsWhenFixedSplitsNoLongerFit)
{
    TRulesDocument doc(RightHandTraffic);
    TIntersectionWorkingCopy copy = doc.copyOf(2);
    IntersectionLink &x = copy.record();
    // Two fixed splits that the halved cycle cannot hold.
    x.Approaches[0].Movements[MvThrough].SplitFixed = true;
    x.Approaches[1].Movements[MvLeft].SplitFixed = true;
    // Copy of every approach, used to show that no split moves.
    const auto splits = x.Approaches;

    // Refused with a warning, yet AdjustedCycle still records the half choice while every split
    // keeps its value.
    EXPECT_FALSE(copy.chooseAdjustedCycle(AcHalf));
    ASSERT_EQ(doc.Prompter.Asked.size(), 1u);
    EXPECT_EQ(doc.Prompter.Asked[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(doc.Prompter.Asked[0].Text,
              "Cannot hold splits fixed.\r\nThe sum of the fixed splits at\n  \"1.2\"\nof\n  "
              "\"Artery 1\"\nexceeds the new cycle length.");
    EXPECT_EQ(x.AdjustedCycle, AcHalf);
    for (int a = 0; a < 4; ++a)
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(x.Approaches[a].Movements[m].Split, splits[a].Movements[m].Split);
}

class SideStreetQuestion : public ::testing::Test
{
protected:
    TRulesDocument Doc {RightHandTraffic};

    void SetUp() override
    {
        // Links 1.2 with intersection 2 of artery 2 in an everything ring, so 1.2 gains a crossing
        // artery.
        ASSERT_TRUE(
            MergeRings(Doc.Network, At(Doc.Network, 1, 2), At(Doc.Network, 2, 2), LinkEverything));
        IntersectionLink &crossing = At(Doc.Network, 2, 2);
        // Offset 25 percent of the 80-second cycle, shown in the question as 20.0 seconds with one
        // decimal.
        crossing.Offset = 25.0f;
        crossing.OffsetReference = OrStartArterialPhase;
        Doc.Prefs.Units.OffsetUnit = 1;
        Doc.Prefs.Units.OffsetDecimals = 1;
    }
};

TEST_F(SideStreetQuestion, YesTakesTheCrossingOffsetAndReference)
{
    TIntersectionWorkingCopy copy = Doc.copyOf(2);
    // No answer is scripted and the question is accepted: the copy takes the crossing's offset and
    // reference point.
    copy.switchSideStreet(true);
    ASSERT_EQ(Doc.Prompter.Asked.size(), 1u);
    EXPECT_EQ(Doc.Prompter.Asked[0].Text,
              "The offset now references the cross-street movement.\r\nWould you like to set the "
              "Offset and Reference Point to those given in the diagram for the crossing "
              "artery?\r\n(Offset: 20.0 seconds, Reference Point: Start of arterial phase)");
    EXPECT_TRUE(copy.record().OffsetForSideStreet);
    EXPECT_FLOAT_EQ(copy.record().Offset, 25.0f);
    EXPECT_EQ(copy.record().OffsetReference, OrStartArterialPhase);
}

TEST_F(SideStreetQuestion, NoKeepsTheOffsetAndNothingIsAskedTwice)
{
    Doc.Prompter.Answers = {TAnswer::No};
    TIntersectionWorkingCopy copy = Doc.copyOf(2);
    const float offset = copy.record().Offset;
    // The second switch asks nothing more.
    copy.switchSideStreet(true);
    copy.switchSideStreet(true);
    EXPECT_EQ(Doc.Prompter.Asked.size(), 1u);
    EXPECT_EQ(copy.record().Offset, offset);
}

TEST_F(SideStreetQuestion, NotAskedWhenTheCrossingCopyReferencesItsSideStreet)
{
    // Nothing is asked when the crossing already references its side street, nor at 1.1, which has
    // no crossing.
    At(Doc.Network, 2, 2).OffsetForSideStreet = true;
    TIntersectionWorkingCopy copy = Doc.copyOf(2);
    copy.switchSideStreet(true);
    EXPECT_TRUE(Doc.Prompter.Asked.empty());
    TIntersectionWorkingCopy unlinked = Doc.copyOf(1);
    unlinked.switchSideStreet(true);
    EXPECT_TRUE(Doc.Prompter.Asked.empty());
}

TEST(WorkingCopyEntries, RefuseWhatTheEngineCannotUse)
{
    TRulesDocument doc(RightHandTraffic);
    TIntersectionWorkingCopy copy = doc.copyOf(2);
    const IntersectionRecord start = copy.record();
    // Refused entries are a negative distance, zero speed, splits outside 0 to 100, a negative ID
    // and 70000 lanes; the record stays as it was.
    EXPECT_FALSE(copy.enterValue({TEditField::Distance}, -1.0));
    EXPECT_FALSE(copy.enterValue({TEditField::Speed, 0}, 0.0));
    EXPECT_FALSE(copy.enterValue({TEditField::Split, 0, MvThrough}, 100.5));
    EXPECT_FALSE(copy.enterValue({TEditField::Split, 0, MvThrough}, -0.5));
    EXPECT_FALSE(copy.enterValue({TEditField::IDNumber}, -3.0));
    EXPECT_FALSE(copy.enterValue({TEditField::NumLanes, 0, LgThrough}, 70000.0));
    EXPECT_EQ(static_cast<const IntersectionRecord &>(copy.record()), start);

    EXPECT_TRUE(copy.enterValue({TEditField::Distance}, 5280.0));
    // Offset -10 is stored as 90, so offsets wrap modulo 100.
    EXPECT_TRUE(copy.enterValue({TEditField::Offset}, -10.0));
    EXPECT_EQ(copy.record().Offset, 90.0f);
    // Names longer than 60 characters are cut to 60.
    copy.enterText(TEditField::Name, std::string(70, 'x'));
    EXPECT_EQ(copy.record().IntersectName, std::string(60, 'x'));
    // PageOf maps each field to the editor page that holds it.
    EXPECT_EQ(PageOf(TEditField::Speed), TEditPage::GreenBands);
    EXPECT_EQ(PageOf(TEditField::SplitFixed), TEditPage::Timings);
}

TEST(WorkingCopyEntries, ChangedFlagsAreTakenOnce)
{
    TRulesDocument doc(RightHandTraffic);
    TIntersectionWorkingCopy copy = doc.copyOf(2);
    const TFieldId split {TEditField::Split, 2, MvLeft};
    // takeChanged reports the flag and clears it, so a second take returns false. Flags are kept
    // per field, down to the movement.
    copy.markChanged(split);
    EXPECT_TRUE(copy.isChanged(split));
    EXPECT_FALSE(copy.isChanged({TEditField::Split, 2, MvThrough}));
    EXPECT_TRUE(copy.takeChanged(split));
    EXPECT_FALSE(copy.takeChanged(split));
}

} // namespace
} // namespace korva::test
