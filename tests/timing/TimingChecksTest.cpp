// The checks of an intersection's timing before its edits are accepted, and
// the names of movements in messages.
//
// Unless a case says otherwise the network cycle is 80 s (1 percent = 0.8 s),
// splits are shown in seconds with no decimals, so the clearance tolerance is
// 0.6 s and the cycle-sum tolerance 0.6 s = 0.75 percent. Main Street runs
// east: approach 0 is East-bound, 1 West-bound, 2 North-bound and 3
// South-bound. Phase numbers are the usual ones (through 2, 6, 4, 8; left 5,
// 1, 7, 3; lagging left 13, 9, 15, 11; pedestrian 10, 10, 12, 12).

#include "timing/TimingChecks.h"

#include "TimingFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korva::test {
namespace {

constexpr std::uint8_t Phases[4][4] = {
    {2, 5, 13, 10}, {6, 1, 9, 10}, {4, 7, 15, 12}, {8, 3, 11, 12}};

const std::string AllFixed = "All splits are fixed.\r\nIf you should change the cycle length, this "
                             "is the same as having no splits fixed!";

std::string YellowRed(const std::string &seconds, const std::string &movement)
{
    return "The total Yellow + All Red clearance time (" + seconds
        + " seconds) exceeds the split for the " + movement + ".";
}

std::string WalkClearance(const std::string &seconds, const std::string &movement)
{
    return "The Flashing Don't Walk + Yellow + All Red clearance time (" + seconds
        + " seconds) exceeds the split for the " + movement + ".";
}

std::string Minimum(const std::string &seconds, const std::string &movement)
{
    return "The split is less than the minimum split (" + seconds + " seconds) for the " + movement
        + ".";
}

std::string SamePhase(const std::string &first, const std::string &second)
{
    return "There are different clearance times for the " + first + " and the " + second
        + ", but their phase numbers are the same.";
}

// Through splits only, no left-turn or pedestrian phases, no clearances.
IntersectionRecord Timing(float t0, float t1, float t2, float t3)
{
    IntersectionRecord x = BlankIntersection();
    const float through[4] = {t0, t1, t2, t3};
    for (int a = 0; a < 4; ++a) {
        ApproachRecord &approach = x.Approaches[static_cast<std::size_t>(a)];
        approach.LeftPhaseSeq = LpNone;
        approach.PedPhaseSeq = LpNone;
        for (int m = 0; m < 4; ++m)
            Mv(x, a, m).SplitPhase = Phases[a][m];
        Mv(x, a, MvThrough).Split = through[a];
    }
    return x;
}

// A timing that passes every check: leading arterial lefts, ring halves
// T0 40 + L1 10 and T1 40 + L0 10, cross street 50 and 50; every movement
// that runs has 3 s yellow and 1 s all-red (the left turns last 8 s).
IntersectionRecord Clean()
{
    IntersectionRecord x = Timing(40.0f, 40.0f, 50.0f, 50.0f);
    x.Approaches[0].LeftPhaseSeq = LpLead;
    x.Approaches[1].LeftPhaseSeq = LpLead;
    Mv(x, 0, MvLeft).Split = 10.0f;
    Mv(x, 1, MvLeft).Split = 10.0f;
    for (int a = 0; a < 4; ++a)
        for (int m : {MvThrough, MvLeft}) {
            if (m == MvLeft && a > 1)
                continue;
            Mv(x, a, m).SplitYellow = 3.0f;
            Mv(x, a, m).SplitRed = 1.0f;
        }
    return x;
}

class TimingChecksTest : public ::testing::Test
{
protected:
    TimingChecksTest() { main = &AddArtery("Main Street", DirEast); }

    TDiagramArterial &AddArtery(const std::string &name, std::uint8_t direction,
                                std::uint8_t oneWay = 2)
    {
        TDiagramArterial &artery = network.appendArtery(std::make_unique<TDiagramArterial>());
        artery.ArterialParms.DiagramName = name;
        artery.ArterialParms.ForwardDirection = direction;
        artery.ArterialParms.OneWay = oneWay;
        return artery;
    }

    IntersectionLink &Add(TDiagramArterial &artery, const std::string &name,
                          const IntersectionRecord &timing)
    {
        return AppendIntersection(network, artery, name, timing);
    }

    IntersectionLink &Add(const IntersectionRecord &timing)
    {
        return Add(*main, "Oak Avenue", timing);
    }

    // Merges the rings of kind k of two unlinked intersections.
    static void Link(IntersectionLink &a, IntersectionLink &b, int kind)
    {
        std::swap(a.Links[static_cast<std::size_t>(kind)], b.Links[static_cast<std::size_t>(kind)]);
    }

    std::vector<std::string> Warnings(const IntersectionLink &x)
    {
        return TimingWarnings(network, *x.artery(), x, prefs);
    }

    std::string Name(const IntersectionLink &x, int approach, int movement, bool withPhase = true)
    {
        return MovementName(*x.artery(), x, approach, movement, prefs.Layout.DriveRule, withPhase);
    }

    TNetwork network; // 80 s
    TPreferences prefs;
    TScriptedPrompter prompter;
    TDiagramArterial *main = nullptr;
};

using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Movement names

TEST_F(TimingChecksTest, MovementNamesUseTheCompassNameOfTheApproach)
{
    const IntersectionLink &x = Add(Clean());
    EXPECT_EQ(Name(x, 0, MvThrough), "East-bound Through (Phase 2)");
    EXPECT_EQ(Name(x, 1, MvLeft), "West-bound Left-Turn (Phase 1)");
    EXPECT_EQ(Name(x, 2, MvPedestrian), "North-bound Pedestrian (Phase 12)");
    EXPECT_EQ(Name(x, 3, MvLagLeft), "South-bound LagLeft-Turn (Phase 11)");
    EXPECT_EQ(Name(x, 0, MvLagLeft), "East-bound LagLeft-Turn (Phase 13)");
}

TEST_F(TimingChecksTest, MovementNameWithoutThePhase)
{
    const IntersectionLink &x = Add(Clean());
    EXPECT_EQ(Name(x, 1, MvLeft, false), "West-bound Left-Turn");
    EXPECT_EQ(Name(x, 2, MvThrough, false), "North-bound Through");
}

// On a north-bound artery Into is West-bound and OutOf East-bound.
TEST_F(TimingChecksTest, MovementNamesOnANorthBoundArtery)
{
    TDiagramArterial &north = AddArtery("North Road", DirNorth);
    const IntersectionLink &x = Add(north, "Elm", Clean());
    EXPECT_EQ(Name(x, 0, MvThrough), "North-bound Through (Phase 2)");
    EXPECT_EQ(Name(x, 1, MvThrough), "South-bound Through (Phase 6)");
    EXPECT_EQ(Name(x, 2, MvThrough), "West-bound Through (Phase 4)");
    EXPECT_EQ(Name(x, 3, MvThrough), "East-bound Through (Phase 8)");
}

// An intersection's own forward direction (south) overrides the artery's:
// approaches 0..3 are South, North, East, West.
TEST_F(TimingChecksTest, MovementNamesFollowTheIntersectionsOwnDirection)
{
    IntersectionRecord t = Clean();
    t.ForwardDirection = DirSouth;
    const IntersectionLink &x = Add(t);
    EXPECT_EQ(Name(x, 0, MvThrough), "South-bound Through (Phase 2)");
    EXPECT_EQ(Name(x, 1, MvLeft), "North-bound Left-Turn (Phase 1)");
    EXPECT_EQ(Name(x, 2, MvThrough), "East-bound Through (Phase 4)");
    EXPECT_EQ(Name(x, 3, MvThrough), "West-bound Through (Phase 8)");
}

TEST_F(TimingChecksTest, MovementNamesForLeftHandTrafficTurnTheOtherWay)
{
    prefs.Layout.DriveRule = 1;
    const IntersectionLink &x = Add(Clean());
    EXPECT_EQ(Name(x, 1, MvLeft), "West-bound Right-Turn (Phase 1)");
    EXPECT_EQ(Name(x, 3, MvLagLeft), "South-bound LagRight-Turn (Phase 11)");
    EXPECT_EQ(Name(x, 0, MvThrough), "East-bound Through (Phase 2)");
    EXPECT_EQ(Name(x, 2, MvPedestrian), "North-bound Pedestrian (Phase 12)");
}

// Without a compass direction the relative names show: "Right", "Left",
// "Into", "OutOf". Left-hand traffic changes only "Left-Turn", never the
// direction words.
TEST_F(TimingChecksTest, MovementNamesWithoutACompassDirection)
{
    TDiagramArterial &plain = AddArtery("Plain", DirRight);
    const IntersectionLink &x = Add(plain, "Elm", Clean());
    EXPECT_EQ(Name(x, 0, MvLeft), "Right-bound Left-Turn (Phase 5)");
    EXPECT_EQ(Name(x, 1, MvThrough), "Left-bound Through (Phase 6)");
    EXPECT_EQ(Name(x, 2, MvThrough), "Into-bound Through (Phase 4)");
    EXPECT_EQ(Name(x, 3, MvThrough), "OutOf-bound Through (Phase 8)");

    prefs.Layout.DriveRule = 1;
    EXPECT_EQ(Name(x, 0, MvLeft), "Right-bound Right-Turn (Phase 5)");
    EXPECT_EQ(Name(x, 1, MvLeft), "Left-bound Right-Turn (Phase 1)");
    EXPECT_EQ(Name(x, 1, MvThrough), "Left-bound Through (Phase 6)");
}

// ---------------------------------------------------------------------------
// Tolerance

// 6 * 10^-(d + 1) seconds, whether splits are shown in seconds or percent.
TEST(ClearanceTolerance, FollowsTheSplitDecimalPlaces)
{
    TPreferences prefs;
    prefs.Units.SplitUnit = 1;
    prefs.Units.SplitDecimals = 0;
    EXPECT_NEAR(ClearanceTolerance(prefs), 0.6, 1e-9);
    prefs.Units.SplitDecimals = 1;
    EXPECT_NEAR(ClearanceTolerance(prefs), 0.06, 1e-9);
    prefs.Units.SplitDecimals = 2;
    EXPECT_NEAR(ClearanceTolerance(prefs), 0.006, 1e-9);
    prefs.Units.SplitUnit = 0;
    prefs.Units.SplitDecimals = 1;
    EXPECT_NEAR(ClearanceTolerance(prefs), 0.06, 1e-9);
}

// ---------------------------------------------------------------------------
// Which movements run

TEST_F(TimingChecksTest, MovementsRunByTheirPhasing)
{
    IntersectionRecord t = Clean();
    t.Approaches[1].LeftPhaseSeq = LpLeadLag;
    t.Approaches[0].PedPhaseSeq = LpLag;
    t.Approaches[1].PedPhaseSeq = LpLead; // approach 1 has no pedestrian movement
    Mv(t, 3, MvThrough).Split = 0.0f;
    const IntersectionLink &x = Add(t);

    EXPECT_TRUE(MovementRuns(network, *main, x, 0, MvThrough));
    EXPECT_TRUE(MovementRuns(network, *main, x, 0, MvLeft));
    EXPECT_FALSE(MovementRuns(network, *main, x, 0, MvLagLeft)); // "Lead" only
    EXPECT_TRUE(MovementRuns(network, *main, x, 0, MvPedestrian));
    EXPECT_TRUE(MovementRuns(network, *main, x, 1, MvLagLeft));
    EXPECT_FALSE(MovementRuns(network, *main, x, 1, MvPedestrian));
    EXPECT_FALSE(MovementRuns(network, *main, x, 2, MvLeft)); // no left-turn phase
    EXPECT_FALSE(MovementRuns(network, *main, x, 2, MvPedestrian));
    EXPECT_FALSE(MovementRuns(network, *main, x, 3, MvThrough)); // split 0
}

TEST_F(TimingChecksTest, NothingRunsInTheNoTrafficDirectionOfTheArtery)
{
    main->ArterialParms.OneWay = 1;
    const IntersectionLink &x = Add(Clean());
    EXPECT_TRUE(MovementRuns(network, *main, x, 0, MvThrough));
    EXPECT_FALSE(MovementRuns(network, *main, x, 1, MvThrough));
    EXPECT_FALSE(MovementRuns(network, *main, x, 1, MvLeft));
    EXPECT_TRUE(MovementRuns(network, *main, x, 2, MvThrough));
    EXPECT_TRUE(MovementRuns(network, *main, x, 3, MvThrough));
}

// ---------------------------------------------------------------------------
// Warnings, one test at a time

TEST_F(TimingChecksTest, CleanTimingHasNoWarningsAndAsksNothing)
{
    const IntersectionLink &x = Add(Clean());
    EXPECT_EQ(Warnings(x), Lines {});
    EXPECT_TRUE(ValidateTiming(network, *main, x, prefs, prompter));
    EXPECT_TRUE(prompter.Asked.empty());
}

// Longer arterial ring half T0 50 (phase 2), longer cross ring half T2 45
// (phase 4): 95 percent = 76 s, off by more than 0.75 percent.
TEST_F(TimingChecksTest, CycleSumMessageListsTheLongerRing)
{
    const IntersectionLink &x = Add(Timing(50.0f, 45.0f, 45.0f, 40.0f));
    EXPECT_EQ(Warnings(x),
              Lines {"Splits' sum is not equal to cycle length.\r\nPhases of longer "
                     "ring: #2 + #4 = 76 seconds (95%)"});
}

// T0 10 % = 8 s; yellow 4 + all-red 4.7 = 8.7 s > 8 + 0.6.
TEST_F(TimingChecksTest, YellowAndAllRedLongerThanTheSplit)
{
    IntersectionRecord t = Timing(10.0f, 50.0f, 50.0f, 50.0f);
    Mv(t, 0, MvThrough).SplitYellow = 4.0f;
    Mv(t, 0, MvThrough).SplitRed = 4.7f;
    const IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x),
              (Lines {YellowRed("8.7", "East-bound Through (Phase 2)"),
                      WalkClearance("8.7", "East-bound Through (Phase 2)")}));
}

// 8.5 s of clearance against an 8 s split passes within 0.6 s, not within
// 0.06 s (one split decimal).
TEST_F(TimingChecksTest, ClearanceWithinTheToleranceDependsOnTheDecimals)
{
    IntersectionRecord t = Timing(10.0f, 50.0f, 50.0f, 50.0f);
    Mv(t, 0, MvThrough).SplitYellow = 4.0f;
    Mv(t, 0, MvThrough).SplitRed = 4.5f;
    const IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {});

    prefs.Units.SplitDecimals = 1;
    EXPECT_EQ(Warnings(x),
              (Lines {YellowRed("8.5", "East-bound Through (Phase 2)"),
                      WalkClearance("8.5", "East-bound Through (Phase 2)")}));
}

// The cross-street pedestrian phase (approach 2, 10 % = 8 s) with
// flashing don't walk 6 + yellow 2 + all-red 1 = 9 s; yellow and all-red
// alone (3 s) fit. Ring halves 2 and 3: 40 + 10.
TEST_F(TimingChecksTest, WalkClearanceLongerThanTheSplit)
{
    IntersectionRecord t = Timing(50.0f, 50.0f, 40.0f, 40.0f);
    t.Approaches[2].PedPhaseSeq = LpLag;
    Mv(t, 2, MvPedestrian) = {.Split = 10.0f,
                              .FlashingDontWalkTime = 6.0f,
                              .SplitYellow = 2.0f,
                              .SplitRed = 1.0f,
                              .SplitPhase = 12};
    const IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {WalkClearance("9.0", "North-bound Pedestrian (Phase 12)")});
}

// T0 10 % = 8 s: a minimum of 8.5 s passes within 0.6 s, 8.7 s does not.
TEST_F(TimingChecksTest, SplitBelowTheMinimum)
{
    IntersectionRecord t = Timing(10.0f, 50.0f, 50.0f, 50.0f);
    Mv(t, 0, MvThrough).SplitMin = 8.5f;
    IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {});

    x.Approaches[0].Movements[MvThrough].SplitMin = 8.7f;
    EXPECT_EQ(Warnings(x), Lines {Minimum("8.7", "East-bound Through (Phase 2)")});
}

// A half cycle of 40 s makes T0 10 % = 4 s; 4 + 1 = 5 s of clearance fits
// the 8 s of the full cycle but not the 4 s of the half one.
TEST_F(TimingChecksTest, SplitSecondsUseTheIntersectionsOwnCycle)
{
    IntersectionRecord t = Timing(10.0f, 50.0f, 50.0f, 50.0f);
    Mv(t, 0, MvThrough).SplitYellow = 4.0f;
    Mv(t, 0, MvThrough).SplitRed = 1.0f;
    IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {});

    x.AdjustedCycle = AcHalf;
    EXPECT_EQ(Warnings(x),
              (Lines {YellowRed("5.0", "East-bound Through (Phase 2)"),
                      WalkClearance("5.0", "East-bound Through (Phase 2)")}));
}

// A test with nothing to check passes, even against a left turn whose split
// has gone below zero (L0 -2 %, T1 52 % keeps ring half 1 at 50), and a left
// turn with a split of 0 passes too.
TEST_F(TimingChecksTest, ValueOfZeroPasses)
{
    IntersectionRecord t = Clean();
    Mv(t, 0, MvLeft) = {.Split = -2.0f, .SplitPhase = 5};
    Mv(t, 1, MvThrough).Split = 52.0f;
    IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {});

    x.Approaches[0].Movements[MvLeft].Split = 0.0f;
    x.Approaches[1].Movements[MvThrough].Split = 50.0f;
    EXPECT_EQ(Warnings(x), Lines {});
}

// Movements that do not run are not checked: a left turn without a phase,
// a lagging left of a "Lead" approach, a pedestrian split without a phase.
TEST_F(TimingChecksTest, MovementsThatDoNotRunAreNotChecked)
{
    IntersectionRecord t = Clean();
    Mv(t, 2, MvLeft) = {.Split = 1.0f, .SplitMin = 30.0f, .SplitYellow = 9.0f, .SplitPhase = 7};
    Mv(t, 0, MvLagLeft) = {.Split = 1.0f, .SplitMin = 30.0f, .SplitYellow = 9.0f, .SplitPhase = 13};
    Mv(t, 0, MvPedestrian) = {.Split = 1.0f, .FlashingDontWalkTime = 20.0f, .SplitPhase = 10};
    const IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {});
}

TEST_F(TimingChecksTest, LeftHandTrafficNamesTheTurnAsRight)
{
    prefs.Layout.DriveRule = 1;
    IntersectionRecord t = Clean();
    Mv(t, 1, MvLeft).SplitMin = 9.0f; // 10 % = 8 s
    const IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {Minimum("9.0", "West-bound Right-Turn (Phase 1)")});
}

// ---------------------------------------------------------------------------
// Same phase numbers, different clearances

// Existing movements in order: T0 (2), L0 (2), T1 (2), L1 (8), T2 (4),
// P2 (4), T3 (8).
//   T0 / L0: same yellow and all-red, no message.
//   T1 has 4 s of yellow: T0 / T1 and L0 / T1.
//   L1 / T3: all-red 1.5 against 1.
//   T2 / P2: only the flashing don't walk differs, no message.
//   L2 (phase 4, 9 s of yellow) has no left-turn phase: no message.
// Cross ring halves: T2 40 + P2 10 and T3 40 + P2 10.
TEST_F(TimingChecksTest, SamePhaseWithDifferentClearances)
{
    IntersectionRecord t = Clean();
    Mv(t, 0, MvLeft).SplitPhase = 2;
    Mv(t, 1, MvThrough).SplitPhase = 2;
    Mv(t, 1, MvThrough).SplitYellow = 4.0f;
    Mv(t, 1, MvLeft).SplitPhase = 8;
    Mv(t, 1, MvLeft).SplitRed = 1.5f;
    Mv(t, 2, MvThrough).Split = 40.0f;
    Mv(t, 3, MvThrough).Split = 40.0f;
    t.Approaches[2].PedPhaseSeq = LpLead;
    Mv(t, 2, MvPedestrian) = {.Split = 10.0f,
                              .FlashingDontWalkTime = 4.0f,
                              .SplitYellow = 3.0f,
                              .SplitRed = 1.0f,
                              .SplitPhase = 4};
    Mv(t, 2, MvLeft) = {.Split = 10.0f, .SplitYellow = 9.0f, .SplitPhase = 4};
    const IntersectionLink &x = Add(t);

    EXPECT_EQ(Warnings(x),
              (Lines {SamePhase("East-bound Through", "West-bound Through (Phase 2)"),
                      SamePhase("East-bound Left-Turn", "West-bound Through (Phase 2)"),
                      SamePhase("West-bound Left-Turn", "South-bound Through (Phase 8)")}));
}

TEST_F(TimingChecksTest, PhaseNumberZeroIsNotShared)
{
    IntersectionRecord t = Clean();
    Mv(t, 2, MvThrough).SplitPhase = 0;
    Mv(t, 3, MvThrough).SplitPhase = 0;
    Mv(t, 3, MvThrough).SplitYellow = 5.0f;
    const IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {});
}

// ---------------------------------------------------------------------------
// All fixed

TEST_F(TimingChecksTest, AllSplitsFixed)
{
    IntersectionRecord t = Clean();
    for (int a = 0; a < 4; ++a)
        Mv(t, a, MvThrough).SplitFixed = true;
    Mv(t, 0, MvLeft).SplitFixed = true;
    Mv(t, 1, MvLeft).SplitFixed = true;
    IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {AllFixed});

    // Some but not all: no message.
    x.Approaches[1].Movements[MvLeft].SplitFixed = false;
    EXPECT_EQ(Warnings(x), Lines {});
}

// A fixed flag on a movement that does not run neither counts nor misses.
TEST_F(TimingChecksTest, AllFixedCountsOnlyMovementsThatRun)
{
    IntersectionRecord t = Timing(50.0f, 50.0f, 50.0f, 50.0f);
    for (int a = 0; a < 4; ++a)
        Mv(t, a, MvThrough).SplitFixed = true;
    Mv(t, 2, MvLeft).Split = 10.0f; // no left-turn phase, not fixed
    const IntersectionLink &x = Add(t);
    EXPECT_EQ(Warnings(x), Lines {AllFixed});
}

// ---------------------------------------------------------------------------
// Order of the questions

// One intersection failing every kind of test (80 s cycle):
//   ring halves: T0 40 + L1 5 = 45 (" #2 + #1") and T1 30 (" #6");
//     T2 50 (" #4") and T3 40; 45 + 50 = 95 % = 76 s.
//   T0 40 % = 32 s: flashing don't walk 30 + 3 + 1 = 34 s (yellow and
//     all-red alone fit).
//   L1 5 % = 4 s: yellow 4 + all-red 1 = 5 s, and a minimum of 6 s.
//   T2 50 % = 40 s: minimum 45 s.
//   T2 and T3 share phase 4, yellow 3 against 4.
//   Every movement that runs is fixed.
class TimingChecksOrderTest : public TimingChecksTest
{
protected:
    TimingChecksOrderTest()
    {
        IntersectionRecord t = Timing(40.0f, 30.0f, 50.0f, 40.0f);
        t.Approaches[1].LeftPhaseSeq = LpLead;
        Mv(t, 0, MvThrough).FlashingDontWalkTime = 30.0f;
        Mv(t, 0, MvThrough).SplitYellow = 3.0f;
        Mv(t, 0, MvThrough).SplitRed = 1.0f;
        Mv(t, 1, MvThrough).SplitYellow = 3.0f;
        Mv(t, 1, MvThrough).SplitRed = 1.0f;
        Mv(t, 1, MvLeft) = {.Split = 5.0f,
                            .SplitMin = 6.0f,
                            .SplitYellow = 4.0f,
                            .SplitRed = 1.0f,
                            .SplitPhase = 1};
        Mv(t, 2, MvThrough).SplitMin = 45.0f;
        Mv(t, 2, MvThrough).SplitYellow = 3.0f;
        Mv(t, 2, MvThrough).SplitRed = 1.0f;
        Mv(t, 3, MvThrough).SplitPhase = 4;
        Mv(t, 3, MvThrough).SplitYellow = 4.0f;
        Mv(t, 3, MvThrough).SplitRed = 1.0f;
        for (int a = 0; a < 4; ++a)
            Mv(t, a, MvThrough).SplitFixed = true;
        Mv(t, 1, MvLeft).SplitFixed = true;
        x = &Add(t);
    }

    const Lines expected = {
        "Splits' sum is not equal to cycle length.\r\nPhases of longer ring: #2 + #1 + #4 = 76 "
        "seconds (95%)",
        WalkClearance("34.0", "East-bound Through (Phase 2)"),
        YellowRed("5.0", "West-bound Left-Turn (Phase 1)"),
        WalkClearance("5.0", "West-bound Left-Turn (Phase 1)"),
        Minimum("6.0", "West-bound Left-Turn (Phase 1)"),
        Minimum("45.0", "North-bound Through (Phase 4)"),
        SamePhase("North-bound Through", "South-bound Through (Phase 4)"),
        AllFixed,
    };

    IntersectionLink *x = nullptr;
};

TEST_F(TimingChecksOrderTest, WarningsComeInTheirOrder)
{
    EXPECT_EQ(Warnings(*x), expected);
}

TEST_F(TimingChecksOrderTest, ValidateAsksAboutEachWarningToApplyTheChanges)
{
    EXPECT_TRUE(ValidateTiming(network, *main, *x, prefs, prompter));
    ASSERT_EQ(prompter.Asked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(prompter.Asked[i].Text, expected[i] + "\r\nApply changes anyway?");
        EXPECT_EQ(prompter.Asked[i].Kind, TMessageKind::Confirmation);
        EXPECT_EQ(prompter.Asked[i].Buttons, unsigned(BtnYes | BtnNo | BtnHelp));
    }
}

TEST_F(TimingChecksOrderTest, ValidateWhenLeavingTheEditorAsksToExit)
{
    EXPECT_TRUE(ValidateTiming(network, *main, *x, prefs, prompter, true));
    ASSERT_EQ(prompter.Asked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(prompter.Asked[i].Text, expected[i] + "\r\nExit anyway?");
}

TEST_F(TimingChecksOrderTest, ValidateStopsAtTheFirstNo)
{
    prompter.Answers = {TAnswer::Yes, TAnswer::Yes, TAnswer::No, TAnswer::Yes};
    EXPECT_FALSE(ValidateTiming(network, *main, *x, prefs, prompter));
    ASSERT_EQ(prompter.Asked.size(), 3u);
    EXPECT_EQ(prompter.Asked[2].Text, expected[2] + "\r\nApply changes anyway?");
}

TEST_F(TimingChecksOrderTest, ValidateStopsAtAFirstNoOnTheCycleSum)
{
    prompter.Answers = {TAnswer::No};
    EXPECT_FALSE(ValidateTiming(network, *main, *x, prefs, prompter));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, expected[0] + "\r\nApply changes anyway?");
}

// ---------------------------------------------------------------------------
// Crossing one-way arteries

// "Oak Avenue" on Main Street (east, two-way): cross throughs T2 = T3 = 10 %
// = 8 s with 8 + 1 = 9 s of clearance each; arterial throughs 90 %.
class TimingChecksCrossingTest : public TimingChecksTest
{
protected:
    TimingChecksCrossingTest()
    {
        IntersectionRecord t = Timing(90.0f, 90.0f, 10.0f, 10.0f);
        for (int a : {2, 3}) {
            Mv(t, a, MvThrough).SplitYellow = 8.0f;
            Mv(t, a, MvThrough).SplitRed = 1.0f;
        }
        x = &Add(t);
    }

    Lines CrossMessages(bool north, bool south) const
    {
        Lines lines;
        if (north) {
            lines.push_back(YellowRed("9.0", "North-bound Through (Phase 4)"));
            lines.push_back(WalkClearance("9.0", "North-bound Through (Phase 4)"));
        }
        if (south) {
            lines.push_back(YellowRed("9.0", "South-bound Through (Phase 8)"));
            lines.push_back(WalkClearance("9.0", "South-bound Through (Phase 8)"));
        }
        return lines;
    }

    IntersectionLink *x = nullptr;
};

// North Road carries no south-bound traffic (its reverse direction): the
// south-bound approach of Oak Avenue is not checked.
TEST_F(TimingChecksCrossingTest, NoTrafficDirectionOfACrossingArteryIsNotChecked)
{
    TDiagramArterial &north = AddArtery("North Road", DirNorth, 1);
    IntersectionLink &copy = Add(north, "Oak Avenue", Timing(50.0f, 50.0f, 50.0f, 50.0f));
    Link(*x, copy, LinkEverything);

    EXPECT_TRUE(MovementRuns(network, *main, *x, 2, MvThrough));
    EXPECT_FALSE(MovementRuns(network, *main, *x, 3, MvThrough));
    EXPECT_EQ(Warnings(*x), CrossMessages(true, false));
}

// The forward direction of North Road carries no traffic: now the
// north-bound approach is skipped.
TEST_F(TimingChecksCrossingTest, ForwardNoTrafficDirectionOfACrossingArtery)
{
    TDiagramArterial &north = AddArtery("North Road", DirNorth, 0);
    IntersectionLink &copy = Add(north, "Oak Avenue", Timing(50.0f, 50.0f, 50.0f, 50.0f));
    Link(*x, copy, LinkEverything);

    EXPECT_FALSE(MovementRuns(network, *main, *x, 2, MvThrough));
    EXPECT_TRUE(MovementRuns(network, *main, *x, 3, MvThrough));
    EXPECT_EQ(Warnings(*x), CrossMessages(false, true));
}

// Tied only by "All Timings": both cross approaches are checked.
TEST_F(TimingChecksCrossingTest, OnlyAnEverythingLinkCarriesTheOneWayRule)
{
    TDiagramArterial &north = AddArtery("North Road", DirNorth, 1);
    IntersectionLink &copy = Add(north, "Oak Avenue", Timing(50.0f, 50.0f, 50.0f, 50.0f));
    Link(*x, copy, LinkAllTimings);

    EXPECT_TRUE(MovementRuns(network, *main, *x, 3, MvThrough));
    EXPECT_EQ(Warnings(*x), CrossMessages(true, true));
}

// A parallel one-way artery (West Way, no east-bound traffic) tied by
// "Everything" does not cross: Main Street's east-bound through (10 % = 8 s,
// 9 s of clearance) is still checked.
TEST_F(TimingChecksTest, ParallelOneWayArteryDoesNotRemoveMovements)
{
    IntersectionRecord t = Timing(10.0f, 50.0f, 50.0f, 50.0f);
    Mv(t, 0, MvThrough).SplitYellow = 8.0f;
    Mv(t, 0, MvThrough).SplitRed = 1.0f;
    IntersectionLink &x = Add(t);
    TDiagramArterial &west = AddArtery("West Way", DirWest, 1);
    IntersectionLink &copy = Add(west, "Oak Avenue", Timing(50.0f, 50.0f, 50.0f, 50.0f));
    Link(x, copy, LinkEverything);

    EXPECT_TRUE(MovementRuns(network, *main, x, 0, MvThrough));
    EXPECT_EQ(Warnings(x),
              (Lines {YellowRed("9.0", "East-bound Through (Phase 2)"),
                      WalkClearance("9.0", "East-bound Through (Phase 2)")}));
}

} // namespace
} // namespace korva::test
