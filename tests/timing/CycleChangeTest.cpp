// Changes of the network cycle length: fixed splits held in seconds, the
// question about scaling speeds, adjusted cycles near double or half, and
// what ChangeCycleLength does to band widths, vertical scales and warnings.
//
// Expected values are worked out by hand in each case. The factor passed to
// RescaleForCycle is old cycle / new cycle, so 80 s -> 100 s is 0.8. The
// factor of the unfixed splits of approach i, with partner ring half j
// (2, 3, 0, 1 for i = 0..3), is b = x + (1 - x) * 100 / (Ui + Uj), where Ui
// is the unfixed part of ring half i.

#include "timing/CycleChange.h"

#include "TimingFixture.h"
#include "model/Defaults.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korva::test {
namespace {

constexpr double Tol = 1e-3;

const std::string SpeedQuestion =
    "You have changed the cycle length.\r\nWould you like to change all "
    "speeds proportionately to preserve coordination?";

std::string CannotHoldText(const std::string &intersection, const std::string &artery)
{
    return "Cannot hold splits fixed.\r\nThe sum of the fixed splits at\n  \"" + intersection
        + "\"\nof\n  \"" + artery + "\"\nexceeds the new cycle length.";
}

const std::string ClearanceHeader =
    "With the new cycle length, the clearance time (Flashing Don't Walk + Yellow + All Red) for "
    "the following movements exceeds the split.\r\nYou should increase the splits (or reduce the "
    "clearance times) to avoid unpredictable results.";

const std::string MinimumSplitHeader =
    "With the new cycle length, the split for the following movements is less than the minimum "
    "split.\r\nYou should decrease the split (or increase the minimum split).";

// The usual phase numbers by approach and movement.
constexpr std::uint8_t Phases[4][4] = {
    {2, 5, 13, 10}, {6, 1, 9, 10}, {4, 7, 15, 12}, {8, 3, 11, 12}};

// Through splits only, no left-turn or pedestrian phases, no clearances.
IntersectionRecord Timing(float t0, float t1, float t2, float t3)
{
    IntersectionRecord x = BlankIntersection();
    const float through[4] = {t0, t1, t2, t3};
    for (int a = 0; a < 4; ++a) {
        ApproachRecord &approach = x.Approaches[static_cast<std::size_t>(a)];
        approach.LeftPhaseSeq = LpNone;
        approach.PedPhaseSeq = LpNone;
        approach.Speed = 30.0f;
        for (int m = 0; m < 4; ++m)
            Mv(x, a, m).SplitPhase = Phases[a][m];
        Mv(x, a, MvThrough).Split = through[a];
    }
    return x;
}

// An 80 s timing with a fixed 20 percent arterial pedestrian phase:
// ring half 0 = T0 30 + P0 20, ring half 1 = T1 30 + P0 20, cross 50 and 50.
IntersectionRecord FixedPedestrianTiming()
{
    IntersectionRecord x = Timing(30.0f, 30.0f, 50.0f, 50.0f);
    x.Approaches[0].PedPhaseSeq = LpLead;
    Mv(x, 0, MvPedestrian).Split = 20.0f;
    Mv(x, 0, MvPedestrian).SplitFixed = true;
    return x;
}

float Split(const IntersectionRecord &x, int approach, int movement)
{
    return x.Approaches[static_cast<std::size_t>(approach)]
        .Movements[static_cast<std::size_t>(movement)]
        .Split;
}

// The lines of a warning window below its header (line breaks of any kind,
// empty lines dropped).
std::vector<std::string> ListBelow(const std::string &text, const std::string &header)
{
    std::vector<std::string> lines;
    if (text.compare(0, header.size(), header) != 0) {
        ADD_FAILURE() << "text does not start with the header:\n" << text;
        return lines;
    }
    std::string line;
    for (std::size_t i = header.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

class CycleChangeTest : public ::testing::Test
{
protected:
    TDiagramArterial &AddArtery(const std::string &name, std::uint8_t direction)
    {
        TDiagramArterial &artery = NewArtery(network, prefs);
        artery.ArterialParms.DiagramName = name;
        artery.ArterialParms.ForwardDirection = direction;
        return artery;
    }

    IntersectionLink &Add(TDiagramArterial &artery, const std::string &name,
                          const IntersectionRecord &timing)
    {
        return AppendIntersection(network, artery, name, timing);
    }

    // Merges the rings of kind k of two unlinked intersections.
    static void Link(IntersectionLink &a, IntersectionLink &b, int kind)
    {
        std::swap(a.Links[static_cast<std::size_t>(kind)], b.Links[static_cast<std::size_t>(kind)]);
    }

    void ExpectSpeeds(const IntersectionLink &x, float s0, float s1, float s2, float s3,
                      const char *label)
    {
        SCOPED_TRACE(label);
        EXPECT_NEAR(x.Approaches[0].Speed, s0, Tol);
        EXPECT_NEAR(x.Approaches[1].Speed, s1, Tol);
        EXPECT_NEAR(x.Approaches[2].Speed, s2, Tol);
        EXPECT_NEAR(x.Approaches[3].Speed, s3, Tol);
    }

    TNetwork network;
    TPreferences prefs;
    TScriptedPrompter prompter;
};

// ---------------------------------------------------------------------------
// Fixed splits

// 80 s -> 100 s, x = 0.8. The fixed pedestrian split keeps its 16 s:
// 20 * 0.8 = 16 percent of 100 s. Unfixed parts: U0 = U1 = 30, U2 = U3 = 50,
// so every b = 0.8 + 0.2 * 100 / 80 = 1.05: throughs 30 -> 31.5, 50 -> 52.5.
// Each ring: 31.5 + 16 + 52.5 = 100.
TEST_F(CycleChangeTest, FixedPedestrianSplitKeepsItsSecondsWhenTheCycleGrows)
{
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", FixedPedestrianTiming());
    prompter.Answers = {TAnswer::No}; // the speed question

    RescaleForCycle(network, 1, 1, 80.0 / 100.0, prompter);

    EXPECT_NEAR(Split(x, 0, MvPedestrian), 16.0, Tol);
    EXPECT_NEAR(Split(x, 0, MvThrough), 31.5, Tol);
    EXPECT_NEAR(Split(x, 1, MvThrough), 31.5, Tol);
    EXPECT_NEAR(Split(x, 2, MvThrough), 52.5, Tol);
    EXPECT_NEAR(Split(x, 3, MvThrough), 52.5, Tol);
    EXPECT_NEAR(Split(x, 0, MvThrough) + Split(x, 0, MvPedestrian) + Split(x, 2, MvThrough), 100.0,
                Tol);
    EXPECT_NEAR(Split(x, 1, MvThrough) + Split(x, 0, MvPedestrian) + Split(x, 3, MvThrough), 100.0,
                Tol);
    EXPECT_TRUE(x.Approaches[0].Movements[MvPedestrian].SplitFixed);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, SpeedQuestion);
}

// The same through the network command: 80 s -> 100 s.
TEST_F(CycleChangeTest, ChangeCycleLengthHoldsTheFixedPedestrianSplit)
{
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", FixedPedestrianTiming());
    prompter.Answers = {TAnswer::No};

    ChangeCycleLength(network, 100.0f, prompter, prefs);

    EXPECT_FLOAT_EQ(network.Parameters.CycleLength, 100.0f);
    EXPECT_NEAR(Split(x, 0, MvPedestrian), 16.0, Tol);
    EXPECT_NEAR(Split(x, 0, MvThrough), 31.5, Tol);
    EXPECT_NEAR(Split(x, 1, MvThrough), 31.5, Tol);
    EXPECT_NEAR(Split(x, 2, MvThrough), 52.5, Tol);
    EXPECT_NEAR(Split(x, 3, MvThrough), 52.5, Tol);
}

// 80 s -> 100 s, x = 0.8, all four approaches with leading lefts.
//   ring half 0: T0 30 + L1 20 (fixed)  U0 = 30
//   ring half 1: T1 30 + L0 10          U1 = 40
//   ring half 2: T2 40 + L3 10          U2 = 50
//   ring half 3: T3 10 + L2 50 (fixed)  U3 = 10
// b0 = b2 = 0.8 + 20 / (30 + 50) = 1.05; b1 = b3 = 0.8 + 20 / (40 + 10) = 1.2.
// Every movement takes the factor of its own approach: L0 (in ring half 1)
// takes b0, L3 (in ring half 2) takes b3; the fixed ones take 0.8.
TEST_F(CycleChangeTest, EachApproachTakesTheFactorOfItsRingHalfAndItsPartner)
{
    IntersectionRecord t = Timing(30.0f, 30.0f, 40.0f, 10.0f);
    for (ApproachRecord &a : t.Approaches)
        a.LeftPhaseSeq = LpLead;
    Mv(t, 0, MvLeft).Split = 10.0f;
    Mv(t, 1, MvLeft).Split = 20.0f;
    Mv(t, 1, MvLeft).SplitFixed = true;
    Mv(t, 2, MvLeft).Split = 50.0f;
    Mv(t, 2, MvLeft).SplitFixed = true;
    Mv(t, 3, MvLeft).Split = 10.0f;
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", t);
    prompter.Answers = {TAnswer::No};

    RescaleForCycle(network, 1, 1, 0.8, prompter);

    EXPECT_NEAR(Split(x, 0, MvThrough), 31.5, Tol); // 30 * 1.05
    EXPECT_NEAR(Split(x, 0, MvLeft), 10.5, Tol); // 10 * 1.05
    EXPECT_NEAR(Split(x, 1, MvThrough), 36.0, Tol); // 30 * 1.2
    EXPECT_NEAR(Split(x, 1, MvLeft), 16.0, Tol); // fixed: 20 * 0.8
    EXPECT_NEAR(Split(x, 2, MvThrough), 42.0, Tol); // 40 * 1.05
    EXPECT_NEAR(Split(x, 2, MvLeft), 40.0, Tol); // fixed: 50 * 0.8
    EXPECT_NEAR(Split(x, 3, MvThrough), 12.0, Tol); // 10 * 1.2
    EXPECT_NEAR(Split(x, 3, MvLeft), 12.0, Tol); // 10 * 1.2
}

// 80 s -> 100 s, x = 0.8; T2 is fixed, so U2 = 0, and U3 (50) is taken as 0
// because its opposite ring half has nothing unfixed. U0 + U2 = 50 and
// U1 + U3 = 50: b0 = b1 = 0.8 + 20 / 50 = 1.2, throughs 50 -> 60; approach 2
// (fixed) and approach 3 (U3 = 0) take 0.8: 50 -> 40. Both rings: 60 + 40.
TEST_F(CycleChangeTest, RingHalfWhoseOppositeIsAllFixedCountsAsFixed)
{
    IntersectionRecord t = Timing(50.0f, 50.0f, 50.0f, 50.0f);
    Mv(t, 2, MvThrough).SplitFixed = true;
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", t);
    prompter.Answers = {TAnswer::No};

    RescaleForCycle(network, 1, 1, 0.8, prompter);

    EXPECT_NEAR(Split(x, 0, MvThrough), 60.0, Tol);
    EXPECT_NEAR(Split(x, 1, MvThrough), 60.0, Tol);
    EXPECT_NEAR(Split(x, 2, MvThrough), 40.0, Tol);
    EXPECT_NEAR(Split(x, 3, MvThrough), 40.0, Tol);
}

// 100 s -> 50 s, x = 2.
// "Oak Avenue": fixed P0 60, T0 = T1 = 15, T2 = T3 = 25: U0 + U2 = 40,
//   b = 2 - 100 / 40 = -0.5, not above 0: warned, kept.
// "Elm Street": fixed P0 10, T0 = T1 = 40, T2 = T3 = 50: U0 + U2 = 90,
//   b = 2 - 100 / 90 = 8/9: throughs 40 -> 35.556, 50 -> 44.444, P0 -> 20.
// "Pine Road" on the second artery: as "Oak Avenue", warned too.
TEST_F(CycleChangeTest, CannotHoldSplitsFixedWarnsAndKeepsOnlyThatIntersection)
{
    IntersectionRecord tooMuch = Timing(15.0f, 15.0f, 25.0f, 25.0f);
    tooMuch.Approaches[0].PedPhaseSeq = LpLag;
    Mv(tooMuch, 0, MvPedestrian).Split = 60.0f;
    Mv(tooMuch, 0, MvPedestrian).SplitFixed = true;
    IntersectionRecord fits = Timing(40.0f, 40.0f, 50.0f, 50.0f);
    fits.Approaches[0].PedPhaseSeq = LpLead;
    Mv(fits, 0, MvPedestrian).Split = 10.0f;
    Mv(fits, 0, MvPedestrian).SplitFixed = true;

    TDiagramArterial &main = AddArtery("Main Street", DirEast);
    IntersectionLink &oak = Add(main, "Oak Avenue", tooMuch);
    IntersectionLink &elm = Add(main, "Elm Street", fits);
    TDiagramArterial &second = AddArtery("Second Street", DirNorth);
    IntersectionLink &pine = Add(second, "Pine Road", tooMuch);
    prompter.Answers = {TAnswer::Ok, TAnswer::Ok, TAnswer::No};

    RescaleForCycle(network, 1, 2, 2.0, prompter);

    for (const IntersectionLink *kept : {&oak, &pine}) {
        SCOPED_TRACE(kept->IntersectName);
        EXPECT_FLOAT_EQ(Split(*kept, 0, MvPedestrian), 60.0f);
        EXPECT_FLOAT_EQ(Split(*kept, 0, MvThrough), 15.0f);
        EXPECT_FLOAT_EQ(Split(*kept, 1, MvThrough), 15.0f);
        EXPECT_FLOAT_EQ(Split(*kept, 2, MvThrough), 25.0f);
        EXPECT_FLOAT_EQ(Split(*kept, 3, MvThrough), 25.0f);
    }
    EXPECT_NEAR(Split(elm, 0, MvPedestrian), 20.0, Tol);
    EXPECT_NEAR(Split(elm, 0, MvThrough), 40.0 * 8.0 / 9.0, Tol);
    EXPECT_NEAR(Split(elm, 1, MvThrough), 40.0 * 8.0 / 9.0, Tol);
    EXPECT_NEAR(Split(elm, 2, MvThrough), 50.0 * 8.0 / 9.0, Tol);
    EXPECT_NEAR(Split(elm, 3, MvThrough), 50.0 * 8.0 / 9.0, Tol);

    // One warning per intersection that cannot hold, then the speed question.
    ASSERT_EQ(prompter.Asked.size(), 3u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(prompter.Asked[0].Buttons, unsigned(BtnOk | BtnHelp));
    EXPECT_EQ(prompter.Asked[0].Text, CannotHoldText("Oak Avenue", "Main Street"));
    EXPECT_EQ(prompter.Asked[1].Kind, TMessageKind::Warning);
    EXPECT_EQ(prompter.Asked[1].Buttons, unsigned(BtnOk | BtnHelp));
    EXPECT_EQ(prompter.Asked[1].Text, CannotHoldText("Pine Road", "Second Street"));
    EXPECT_EQ(prompter.Asked[2].Text, SpeedQuestion);
}

// 100 s -> 50 s, x = 2: fixed P0 50, U0 + U2 = 20 + 30 = 50,
// b = 2 - 100 / 50 = 0, which is not above 0.
TEST_F(CycleChangeTest, FactorOfExactlyZeroCannotHoldTheFixedSplits)
{
    IntersectionRecord t = Timing(20.0f, 20.0f, 30.0f, 30.0f);
    t.Approaches[0].PedPhaseSeq = LpLead;
    Mv(t, 0, MvPedestrian).Split = 50.0f;
    Mv(t, 0, MvPedestrian).SplitFixed = true;
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", t);
    prompter.Answers = {TAnswer::Ok, TAnswer::No};

    RescaleForCycle(network, 1, 1, 2.0, prompter);

    EXPECT_FLOAT_EQ(Split(x, 0, MvPedestrian), 50.0f);
    EXPECT_FLOAT_EQ(Split(x, 0, MvThrough), 20.0f);
    EXPECT_FLOAT_EQ(Split(x, 2, MvThrough), 30.0f);
    ASSERT_EQ(prompter.Asked.size(), 2u);
    EXPECT_EQ(prompter.Asked[0].Text, CannotHoldText("Oak Avenue", "Main Street"));
}

// With no existing movement fixed the percentages stay: the split times
// follow the cycle. A fixed flag on a left turn that has no phase does not
// count.
TEST_F(CycleChangeTest, NoFixedSplitsLeavesThePercentagesAlone)
{
    IntersectionRecord t = Timing(30.0f, 40.0f, 70.0f, 60.0f);
    Mv(t, 1, MvLeft).Split = 25.0f;
    Mv(t, 1, MvLeft).SplitFixed = true; // no left-turn phase on approach 1
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", t);
    prompter.Answers = {TAnswer::No};

    RescaleForCycle(network, 1, 1, 0.8, prompter);

    EXPECT_FLOAT_EQ(Split(x, 0, MvThrough), 30.0f);
    EXPECT_FLOAT_EQ(Split(x, 1, MvThrough), 40.0f);
    EXPECT_FLOAT_EQ(Split(x, 2, MvThrough), 70.0f);
    EXPECT_FLOAT_EQ(Split(x, 3, MvThrough), 60.0f);
    EXPECT_FLOAT_EQ(Split(x, 1, MvLeft), 25.0f);
}

// With every existing movement fixed nothing can be held: the percentages
// stay. The unfixed left turn has no phase and does not count.
TEST_F(CycleChangeTest, AllFixedLeavesThePercentagesAlone)
{
    IntersectionRecord t = Timing(30.0f, 40.0f, 70.0f, 60.0f);
    t.Approaches[0].LeftPhaseSeq = LpLead;
    Mv(t, 0, MvLeft).Split = 30.0f;
    for (int a = 0; a < 4; ++a)
        Mv(t, a, MvThrough).SplitFixed = true;
    Mv(t, 0, MvLeft).SplitFixed = true;
    Mv(t, 1, MvLeft).Split = 25.0f; // no left-turn phase on approach 1
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", t);
    prompter.Answers = {TAnswer::No};

    RescaleForCycle(network, 1, 1, 0.8, prompter);

    EXPECT_FLOAT_EQ(Split(x, 0, MvThrough), 30.0f);
    EXPECT_FLOAT_EQ(Split(x, 0, MvLeft), 30.0f);
    EXPECT_FLOAT_EQ(Split(x, 1, MvThrough), 40.0f);
    EXPECT_FLOAT_EQ(Split(x, 2, MvThrough), 70.0f);
    EXPECT_FLOAT_EQ(Split(x, 3, MvThrough), 60.0f);
    EXPECT_FLOAT_EQ(Split(x, 1, MvLeft), 25.0f);
}

// The stored splits of movements without a phase are neither counted nor
// rescaled. As the pedestrian case (b = 1.05 everywhere) with a left split
// of 25 stored on approach 1 and a lagging left of 12 on approach 0, both
// without phases.
TEST_F(CycleChangeTest, SplitsOfMovementsWithoutAPhaseAreNotRescaled)
{
    IntersectionRecord t = FixedPedestrianTiming();
    Mv(t, 1, MvLeft).Split = 25.0f;
    Mv(t, 0, MvLagLeft).Split = 12.0f;
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", t);
    prompter.Answers = {TAnswer::No};

    RescaleForCycle(network, 1, 1, 0.8, prompter);

    EXPECT_NEAR(Split(x, 0, MvThrough), 31.5, Tol); // U0 = 30 without the stored 25
    EXPECT_FLOAT_EQ(Split(x, 1, MvLeft), 25.0f);
    EXPECT_FLOAT_EQ(Split(x, 0, MvLagLeft), 12.0f);
}

TEST_F(CycleChangeTest, FactorOneChangesNothingAndAsksNothing)
{
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", FixedPedestrianTiming());

    RescaleForCycle(network, 1, 1, 1.0, prompter);

    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_FLOAT_EQ(Split(x, 0, MvPedestrian), 20.0f);
    EXPECT_FLOAT_EQ(Split(x, 0, MvThrough), 30.0f);
    EXPECT_FLOAT_EQ(Split(x, 2, MvThrough), 50.0f);
    EXPECT_FLOAT_EQ(x.Approaches[0].Speed, 30.0f);
}

// Only arteries 2..2 change: artery 1 keeps its splits and speeds.
TEST_F(CycleChangeTest, OnlyTheArteriesOfTheRangeChange)
{
    TDiagramArterial &first = AddArtery("Main Street", DirEast);
    IntersectionLink &outside = Add(first, "Oak Avenue", FixedPedestrianTiming());
    TDiagramArterial &second = AddArtery("Second Street", DirEast);
    IntersectionLink &inside = Add(second, "Elm Street", FixedPedestrianTiming());
    // The speed question is answered Yes.

    RescaleForCycle(network, 2, 2, 0.8, prompter);

    EXPECT_FLOAT_EQ(Split(outside, 0, MvPedestrian), 20.0f);
    EXPECT_FLOAT_EQ(Split(outside, 0, MvThrough), 30.0f);
    EXPECT_FLOAT_EQ(outside.Approaches[0].Speed, 30.0f);
    EXPECT_NEAR(Split(inside, 0, MvPedestrian), 16.0, Tol);
    EXPECT_NEAR(Split(inside, 0, MvThrough), 31.5, Tol);
    EXPECT_NEAR(inside.Approaches[0].Speed, 24.0, Tol); // 30 * 0.8
}

// ---------------------------------------------------------------------------
// Speeds

// Main Street runs east with two intersections. "First" is tied by an
// "Everything" link to North Road (crossing); "Second" by an "Everything"
// link to West Way (parallel, the other way) and by an "All Timings" link to
// North Road's "Second". Speeds 30, 31, 32, 33 on approaches 0..3; x = 0.8
// gives 24, 24.8, 25.6, 26.4.
class CycleChangeSpeedTest : public CycleChangeTest
{
protected:
    CycleChangeSpeedTest()
    {
        TDiagramArterial &main = AddArtery("Main Street", DirEast);
        mainFirst = &Add(main, "First", Timed());
        mainSecond = &Add(main, "Second", Timed());
        TDiagramArterial &north = AddArtery("North Road", DirNorth);
        northFirst = &Add(north, "First", Timed());
        northSecond = &Add(north, "Second", Timed());
        TDiagramArterial &west = AddArtery("West Way", DirWest);
        westFirst = &Add(west, "Second", Timed());
        Link(*mainFirst, *northFirst, LinkEverything);
        Link(*mainSecond, *westFirst, LinkEverything);
        Link(*mainSecond, *northSecond, LinkAllTimings);
    }

    static IntersectionRecord Timed()
    {
        IntersectionRecord t = Timing(50.0f, 50.0f, 50.0f, 50.0f);
        for (int a = 0; a < 4; ++a)
            t.Approaches[static_cast<std::size_t>(a)].Speed = 30.0f + float(a);
        return t;
    }

    IntersectionLink *mainFirst = nullptr;
    IntersectionLink *mainSecond = nullptr;
    IntersectionLink *northFirst = nullptr;
    IntersectionLink *northSecond = nullptr;
    IntersectionLink *westFirst = nullptr;
};

TEST_F(CycleChangeSpeedTest, YesScalesArterialSpeedsAndCrossSpeedsOnlyAtCrossings)
{
    RescaleForCycle(network, 1, 3, 0.8, prompter);

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, SpeedQuestion);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(prompter.Asked[0].Buttons, unsigned(BtnYes | BtnNo | BtnHelp));

    ExpectSpeeds(*mainFirst, 24.0f, 24.8f, 25.6f, 26.4f, "Main Street / First (crossing)");
    ExpectSpeeds(*northFirst, 24.0f, 24.8f, 25.6f, 26.4f, "North Road / First (crossing)");
    ExpectSpeeds(*mainSecond, 24.0f, 24.8f, 32.0f, 33.0f, "Main Street / Second (parallel)");
    ExpectSpeeds(*westFirst, 24.0f, 24.8f, 32.0f, 33.0f, "West Way / Second (parallel)");
    ExpectSpeeds(*northSecond, 24.0f, 24.8f, 32.0f, 33.0f, "North Road / Second (timings only)");
}

TEST_F(CycleChangeSpeedTest, NoKeepsEverySpeed)
{
    prompter.Answers = {TAnswer::No};

    RescaleForCycle(network, 1, 3, 0.8, prompter);

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, SpeedQuestion);
    for (const IntersectionLink *x : {mainFirst, mainSecond, northFirst, northSecond, westFirst})
        ExpectSpeeds(*x, 30.0f, 31.0f, 32.0f, 33.0f, x->IntersectName.c_str());
}

// The question is asked when no split is fixed, too: 60 s -> 120 s, x = 0.5,
// keeps the percentages and halves the speeds (30 -> 15).
TEST_F(CycleChangeSpeedTest, SpeedQuestionIsAskedWithoutFixedSplits)
{
    RescaleForCycle(network, 1, 1, 0.5, prompter);

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, SpeedQuestion);
    ExpectSpeeds(*mainFirst, 15.0f, 15.5f, 16.0f, 16.5f, "Main Street / First");
    // North Road is outside the range.
    ExpectSpeeds(*northFirst, 30.0f, 31.0f, 32.0f, 33.0f, "North Road / First");
    EXPECT_FLOAT_EQ(Split(*mainFirst, 0, MvThrough), 50.0f);
}

// ---------------------------------------------------------------------------
// Adjusted cycles

class RemapAdjustedCyclesTest : public CycleChangeTest
{
protected:
    RemapAdjustedCyclesTest()
    {
        TDiagramArterial &artery = AddArtery("Main Street", DirEast);
        for (std::uint8_t cycle : {AcFull, AcHalf, AcDouble}) {
            IntersectionRecord t = Timing(50.0f, 50.0f, 50.0f, 50.0f);
            t.AdjustedCycle = cycle;
            Add(artery, "Intersection", t);
        }
    }

    void Expect(std::uint8_t full, std::uint8_t half, std::uint8_t twice, double factor)
    {
        SCOPED_TRACE(testing::Message() << "factor " << factor);
        const TDiagramArterial &artery = *network.arteries()[0];
        EXPECT_EQ(artery.intersections()[0]->AdjustedCycle, full) << "was Full";
        EXPECT_EQ(artery.intersections()[1]->AdjustedCycle, half) << "was Half";
        EXPECT_EQ(artery.intersections()[2]->AdjustedCycle, twice) << "was Double";
    }
};

TEST_F(RemapAdjustedCyclesTest, FactorTwoDoublesFullAndFillsHalf)
{
    RemapAdjustedCycles(network, 1, 1, 2.0);
    Expect(AcDouble, AcFull, AcDouble, 2.0);
}

TEST_F(RemapAdjustedCyclesTest, FactorHalfHalvesFullAndFillsDouble)
{
    RemapAdjustedCycles(network, 1, 1, 0.5);
    Expect(AcHalf, AcHalf, AcFull, 0.5);
}

// |x - 2| <= 0.3 includes 1.7 and 2.3.
TEST_F(RemapAdjustedCyclesTest, FactorsAtTheEdgesNearTwo)
{
    for (double factor : {1.7, 2.3}) {
        network.arteries()[0]->intersections()[0]->AdjustedCycle = AcFull;
        network.arteries()[0]->intersections()[1]->AdjustedCycle = AcHalf;
        network.arteries()[0]->intersections()[2]->AdjustedCycle = AcDouble;
        RemapAdjustedCycles(network, 1, 1, factor);
        Expect(AcDouble, AcFull, AcDouble, factor);
    }
}

// |x - 0.5| <= 0.15 includes 0.35 and 0.65.
TEST_F(RemapAdjustedCyclesTest, FactorsAtTheEdgesNearHalf)
{
    for (double factor : {0.35, 0.65}) {
        network.arteries()[0]->intersections()[0]->AdjustedCycle = AcFull;
        network.arteries()[0]->intersections()[1]->AdjustedCycle = AcHalf;
        network.arteries()[0]->intersections()[2]->AdjustedCycle = AcDouble;
        RemapAdjustedCycles(network, 1, 1, factor);
        Expect(AcHalf, AcHalf, AcFull, factor);
    }
}

// 1.5 is neither near 2 nor near 0.5; just outside the edges nothing
// changes either.
TEST_F(RemapAdjustedCyclesTest, OtherFactorsChangeNothing)
{
    for (double factor : {1.5, 1.0, 1.69, 2.31, 0.34, 0.66, 3.0, 0.25}) {
        RemapAdjustedCycles(network, 1, 1, factor);
        Expect(AcFull, AcHalf, AcDouble, factor);
    }
}

TEST_F(RemapAdjustedCyclesTest, OnlyTheArteriesOfTheRangeChange)
{
    TDiagramArterial &second = AddArtery("Second Street", DirEast);
    IntersectionLink &x = Add(second, "Elm Street", Timing(50.0f, 50.0f, 50.0f, 50.0f));

    RemapAdjustedCycles(network, 2, 2, 2.0);

    Expect(AcFull, AcHalf, AcDouble, 2.0);
    EXPECT_EQ(x.AdjustedCycle, AcDouble);
}

// ---------------------------------------------------------------------------
// The network command

// 80 s -> 40 s, nothing fixed, lost times on the throughs.
//   "Oak Avenue" (Full, C = 40): forward T0 50 % = 20 s - 2 - 1.5 = 16.5;
//     reverse T1 50 % = 20 s - 3 - 2 = 15; forward right turners from
//     approach 2: T2 50 % = 20 s - 1 - 1 = 18.
//   "Elm Street" (Half, C = 20): T0 50 % = 10 s - 2 - 1.5 = 6.5.
TEST_F(CycleChangeTest, ChangeCycleLengthStoresTheCycleAndResetsBandWidths)
{
    IntersectionRecord t = Timing(50.0f, 50.0f, 50.0f, 50.0f);
    Mv(t, 0, MvThrough).StartUpLostTime = 2.0f;
    Mv(t, 0, MvThrough).ClearanceLostTime = 1.5f;
    Mv(t, 1, MvThrough).StartUpLostTime = 3.0f;
    Mv(t, 1, MvThrough).ClearanceLostTime = 2.0f;
    Mv(t, 2, MvThrough).StartUpLostTime = 1.0f;
    Mv(t, 2, MvThrough).ClearanceLostTime = 1.0f;
    for (auto &direction : t.Bands)
        for (BandParm &b : direction)
            b.BandWidth = 99.0f;
    IntersectionRecord half = t;
    half.AdjustedCycle = AcHalf;
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &oak = Add(artery, "Oak Avenue", t);
    IntersectionLink &elm = Add(artery, "Elm Street", half);
    prompter.Answers = {TAnswer::No};

    ChangeCycleLength(network, 40.0f, prompter, prefs);

    EXPECT_FLOAT_EQ(network.Parameters.CycleLength, 40.0f);
    EXPECT_NEAR(oak.Bands[0][0].BandWidth, 16.5, Tol);
    EXPECT_NEAR(oak.Bands[1][0].BandWidth, 15.0, Tol);
    EXPECT_NEAR(oak.Bands[0][3].BandWidth, 18.0, Tol);
    EXPECT_NEAR(elm.Bands[0][0].BandWidth, 6.5, Tol);
    // Only the speed question: no clearance exceeds a split.
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, SpeedQuestion);
}

// The band widths follow the rescaled splits: 80 s -> 100 s with the fixed
// pedestrian phase, T0 31.5 % of 100 s less 2 + 1 lost = 28.5 s.
TEST_F(CycleChangeTest, ChangeCycleLengthResetsBandWidthsFromTheRescaledSplits)
{
    IntersectionRecord t = FixedPedestrianTiming();
    Mv(t, 0, MvThrough).StartUpLostTime = 2.0f;
    Mv(t, 0, MvThrough).ClearanceLostTime = 1.0f;
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    IntersectionLink &x = Add(artery, "Oak Avenue", t);
    prompter.Answers = {TAnswer::No};

    ChangeCycleLength(network, 100.0f, prompter, prefs);

    EXPECT_NEAR(x.Bands[0][0].BandWidth, 28.5, Tol);
}

// Usable height with the default fonts and layout: 6.5 - 11/48 - 11/48 * 2
// name lines = 5.8125 in. At 40 s: two cycles 80 / 5.8125 = 13.7634 s/in,
// four cycles 160 / 5.8125 = 27.5269 s/in; the locked scale stays.
TEST_F(CycleChangeTest, ChangeCycleLengthRecomputesAutomaticVerticalScales)
{
    TDiagramArterial &two = AddArtery("Two Cycles", DirEast);
    TDiagramArterial &four = AddArtery("Four Cycles", DirEast);
    four.DiagramParms.AutoVScale = 3;
    TDiagramArterial &locked = AddArtery("Locked", DirEast);
    locked.DiagramParms.AutoVScale = 0;
    locked.DiagramParms.VScale = 50.0f;
    prompter.Answers = {TAnswer::No};

    ChangeCycleLength(network, 40.0f, prompter, prefs);

    EXPECT_NEAR(two.DiagramParms.VScale, 80.0 / 5.8125, Tol);
    EXPECT_NEAR(four.DiagramParms.VScale, 160.0 / 5.8125, Tol);
    EXPECT_FLOAT_EQ(locked.DiagramParms.VScale, 50.0f);
}

// With synchronised vertical scales every artery ends with the largest:
// the locked 50 s/in beats 80 / 5.8125 = 13.76 s/in.
TEST_F(CycleChangeTest, ChangeCycleLengthSynchronisesVerticalScales)
{
    network.Parameters.SyncVScales = true;
    TDiagramArterial &automatic = AddArtery("Automatic", DirEast);
    TDiagramArterial &locked = AddArtery("Locked", DirEast);
    locked.DiagramParms.AutoVScale = 0;
    locked.DiagramParms.VScale = 50.0f;
    prompter.Answers = {TAnswer::No};

    ChangeCycleLength(network, 40.0f, prompter, prefs);

    EXPECT_FLOAT_EQ(automatic.DiagramParms.VScale, 50.0f);
    EXPECT_FLOAT_EQ(locked.DiagramParms.VScale, 50.0f);
}

// The same cycle again: no question, no rescaling, no band or scale reset.
TEST_F(CycleChangeTest, ChangeCycleLengthToTheSameCycleChangesNothing)
{
    IntersectionRecord t = FixedPedestrianTiming();
    t.Bands[0][0].BandWidth = 7.0f;
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    artery.DiagramParms.VScale = 12.5f;
    IntersectionLink &x = Add(artery, "Oak Avenue", t);

    ChangeCycleLength(network, 80.0f, prompter, prefs);

    EXPECT_FLOAT_EQ(network.Parameters.CycleLength, 80.0f);
    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_FLOAT_EQ(x.Bands[0][0].BandWidth, 7.0f);
    EXPECT_FLOAT_EQ(artery.DiagramParms.VScale, 12.5f);
    EXPECT_FLOAT_EQ(Split(x, 0, MvPedestrian), 20.0f);
}

// The network dialog's settings: the flags are stored with the cycle, and a
// new flow baseline brings the saturation-flow maxima up to date.
TEST_F(CycleChangeTest, NetworkSettingsAreStoredAndANewBaselineRecomputesTheMaxima)
{
    IntersectionRecord t = FixedPedestrianTiming();
    t.Approaches[0].DownStreamCapacity = 1700;
    t.Approaches[1].DownStreamCapacity = 1900;
    TDiagramArterial &artery = AddArtery("Main Street", DirEast);
    Add(artery, "Oak Avenue", t);
    network.MaxDownStreamSatFlow = 0;

    TNetworkSettings settings = NetworkSettingsOf(network);
    settings.SyncVScales = true;
    settings.SyncHScales = true;
    ChangeNetworkSettings(network, settings, prompter, prefs);
    EXPECT_TRUE(network.Parameters.SyncVScales);
    EXPECT_TRUE(network.Parameters.SyncHScales);
    EXPECT_EQ(network.MaxDownStreamSatFlow, 0); // the baseline stayed
    EXPECT_TRUE(prompter.Asked.empty());

    settings.SatFlowBase = 2;
    ChangeNetworkSettings(network, settings, prompter, prefs);
    EXPECT_EQ(network.GPSSync.SatFlowBase, 2);
    EXPECT_EQ(network.MaxDownStreamSatFlow, 1900);
    EXPECT_EQ(artery.MaxDownStreamCapacity[1], 1900);
}

TEST_F(CycleChangeTest, ChangeCycleLengthOfAnEmptyNetworkOnlyStoresTheCycle)
{
    ChangeCycleLength(network, 120.0f, prompter, prefs);

    EXPECT_FLOAT_EQ(network.Parameters.CycleLength, 120.0f);
    EXPECT_TRUE(prompter.Asked.empty());
}

// 80 s -> 40 s, nothing fixed, so the percentages stay and the seconds halve.
// Tolerance 0.6 s (no split decimals). Split seconds at 40 s: 10 % = 4 s,
// 20 % = 8 s.
//   Main Street, East-bound:
//     "1st Avenue": forward left (phase 5) 4 s < 3.5 + 1.5 = 5 (listed);
//       cross pedestrian (approach 2, North-bound, phase 12) 4 s < FDW 5
//       (listed).
//     "2nd Avenue": reverse left 4 s vs 3 + 1.3 = 4.3 <= 4.6 (not listed);
//       a left split without a phase on approach 3 with huge clearance and
//       minimum (not listed).
//     "3rd Avenue": reverse through (phase 6) 8 s < minimum 10 (listed);
//       forward through 8 s vs minimum 8.5 <= 8.6 (not listed).
//   Oak Road, North-bound:
//     "Elm": approach 3 (East-bound) through (phase 8) 4 s < 4 + 1 = 5 and
//       < minimum 6 (listed in both).
TEST_F(CycleChangeTest, ChangeCycleLengthWarnsAboutClearancesAndMinimumSplits)
{
    TDiagramArterial &main = AddArtery("Main Street", DirEast);
    IntersectionRecord first = Timing(50.0f, 50.0f, 50.0f, 50.0f);
    first.Approaches[0].LeftPhaseSeq = LpLead;
    Mv(first, 0, MvLeft).Split = 10.0f;
    Mv(first, 0, MvLeft).SplitYellow = 3.5f;
    Mv(first, 0, MvLeft).SplitRed = 1.5f;
    first.Approaches[2].PedPhaseSeq = LpLead;
    Mv(first, 2, MvPedestrian).Split = 10.0f;
    Mv(first, 2, MvPedestrian).FlashingDontWalkTime = 5.0f;
    Add(main, "1st Avenue", first);

    IntersectionRecord second = Timing(50.0f, 50.0f, 50.0f, 50.0f);
    second.Approaches[1].LeftPhaseSeq = LpLead;
    Mv(second, 1, MvLeft).Split = 10.0f;
    Mv(second, 1, MvLeft).SplitYellow = 3.0f;
    Mv(second, 1, MvLeft).SplitRed = 1.3f;
    Mv(second, 3, MvLeft).Split = 1.0f; // no left-turn phase on approach 3
    Mv(second, 3, MvLeft).SplitYellow = 9.0f;
    Mv(second, 3, MvLeft).SplitMin = 30.0f;
    Add(main, "2nd Avenue", second);

    IntersectionRecord third = Timing(20.0f, 20.0f, 80.0f, 80.0f);
    Mv(third, 1, MvThrough).SplitMin = 10.0f;
    Mv(third, 0, MvThrough).SplitMin = 8.5f;
    Add(main, "3rd Avenue", third);

    TDiagramArterial &oak = AddArtery("Oak Road", DirNorth);
    IntersectionRecord elm = Timing(90.0f, 90.0f, 10.0f, 10.0f);
    Mv(elm, 3, MvThrough).SplitYellow = 4.0f;
    Mv(elm, 3, MvThrough).SplitRed = 1.0f;
    Mv(elm, 3, MvThrough).SplitMin = 6.0f;
    Add(oak, "Elm", elm);

    prompter.Answers = {TAnswer::No};

    ChangeCycleLength(network, 40.0f, prompter, prefs);

    ASSERT_EQ(prompter.Asked.size(), 3u);
    EXPECT_EQ(prompter.Asked[0].Text, SpeedQuestion);

    EXPECT_EQ(prompter.Asked[1].Kind, TMessageKind::Warning);
    EXPECT_TRUE(prompter.Asked[1].Buttons & BtnOk);
    const std::vector<std::string> clearances = {
        "\"1st Avenue\" of \"Main Street\"",   "\tEast-bound Left-Turn (Phase 5)",
        "\tNorth-bound Pedestrian (Phase 12)", "\"Elm\" of \"Oak Road\"",
        "\tEast-bound Through (Phase 8)",
    };
    EXPECT_EQ(ListBelow(prompter.Asked[1].Text, ClearanceHeader), clearances);

    EXPECT_EQ(prompter.Asked[2].Kind, TMessageKind::Warning);
    EXPECT_TRUE(prompter.Asked[2].Buttons & BtnOk);
    const std::vector<std::string> minimums = {
        "\"3rd Avenue\" of \"Main Street\"",
        "\tWest-bound Through (Phase 6)",
        "\"Elm\" of \"Oak Road\"",
        "\tEast-bound Through (Phase 8)",
    };
    EXPECT_EQ(ListBelow(prompter.Asked[2].Text, MinimumSplitHeader), minimums);
}

// Only minimum splits too long: the clearance window does not appear.
// 80 s -> 40 s: T0 20 % = 8 s below its minimum of 12 s.
TEST_F(CycleChangeTest, ChangeCycleLengthShowsOnlyTheWindowsThatHaveMovements)
{
    TDiagramArterial &main = AddArtery("Main Street", DirEast);
    IntersectionRecord t = Timing(20.0f, 20.0f, 80.0f, 80.0f);
    Mv(t, 0, MvThrough).SplitMin = 12.0f;
    Add(main, "Oak Avenue", t);
    prompter.Answers = {TAnswer::No};

    ChangeCycleLength(network, 40.0f, prompter, prefs);

    ASSERT_EQ(prompter.Asked.size(), 2u);
    const std::vector<std::string> minimums = {
        "\"Oak Avenue\" of \"Main Street\"",
        "\tEast-bound Through (Phase 2)",
    };
    EXPECT_EQ(ListBelow(prompter.Asked[1].Text, MinimumSplitHeader), minimums);
}

} // namespace
} // namespace korva::test
