// Capacity profiles: the effective greens of each kind of interval, permitted
// left turns filtered through the opposing departures, right turns on red.

#include "timing/FlowCapacity.h"

#include "TimingFixture.h"
#include "timing/MovementStarts.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace korva::test {
namespace {

// Cycle 100 s: a step is 1 %. Every through movement has 50 % with 2 s of
// start-up and 2 s of clearance lost time; the artery runs from 25 % (the
// offset of the first through movement), the cross street from 75 %. The
// arterial effective green is steps 17..44 (round(60 x 27 %) = 16 to
// round(60 x 73 %) = 44), the cross street's 47..60 and 1..14.
IntersectionRecord Signal()
{
    IntersectionRecord x = BlankIntersection();
    SetThroughSplits(x, 50.0f, 25.0f, 2.0f);
    return x;
}

void Lost(MovementRecord &m)
{
    m.StartUpLostTime = 2.0f;
    m.ClearanceLostTime = 2.0f;
}

// Runs of steps first..last (1-based) with one value; all other steps 0.
struct TRun
{
    int first, last;
    std::int32_t value;
};

std::vector<std::int32_t> Expected(const std::vector<TRun> &runs, int n = 60)
{
    std::vector<std::int32_t> v(static_cast<std::size_t>(n), 0);
    for (const TRun &r : runs)
        for (int s = r.first; s <= r.last; ++s)
            v[static_cast<std::size_t>(s - 1)] = r.value;
    return v;
}

std::vector<std::int32_t> Capacity(const IntersectionRecord &x, int approach, int kind,
                                   const TFlowArray *conflicts = nullptr, int n = 60)
{
    TNetwork network;
    network.Parameters.CycleLength = 100.0f;
    TCycleFlowProfile p;
    p.Steps = n;
    TCapacityInputs inputs;
    inputs.SatFlows = TLaneGroupCounts {1800, 1700, 1000};
    inputs.TurnOnRedConflicts = conflicts;
    ComputeCapacityProfile(network, x, approach, kind, p, inputs);
    return {p.Capacity.begin(), p.Capacity.begin() + p.Steps};
}

TEST(FlowCapacityTest, EffectiveGreenKeepsItsLengthAcrossTheCycleEnd)
{
    // 90 % + 2 % start-up: step round(55.2) = 55, so from step 56; the end
    // round((1.2 - 0.02) x 60) = 71 gives 16 steps: 56..60 and 1..11.
    MovementRecord m;
    m.Split = 30.0f;
    Lost(m);
    TFlowArray capacity {};
    FillEffectiveGreen(capacity, 60, 90.0, m, 100.0, 1800);
    EXPECT_EQ(std::vector<std::int32_t>(capacity.begin(), capacity.begin() + 60),
              Expected({{56, 60, 1800}, {1, 11, 1800}}));
}

// The effective green step by step: the first step and the count as the
// split and lost times give them, each step kept at the larger value,
// wrapping at the end of the cycle.
void ReferenceFill(TFlowArray &capacity, int m, double start, const MovementRecord &movement,
                   double cycle, std::int32_t value)
{
    if (!(cycle > 0) || m <= 0)
        return;
    int first = 0;
    int count = m;
    if (movement.Split < 99.9f) {
        first = RoundFlow(m * (start + movement.StartUpLostTime * 100.0 / cycle) / 100.0);
        const int end =
            RoundFlow(((start + movement.Split) * 0.01 - movement.ClearanceLostTime / cycle) * m);
        count = std::clamp(end - first, 0, m);
    }
    for (int i = 0; i < count; ++i) {
        const auto j = static_cast<std::size_t>(((first + i) % m + m) % m);
        capacity[j] = std::max(capacity[j], value);
    }
}

TEST(FlowCapacityTest, EffectiveGreenMatchesTheStepByStepFillOnRandomMovements)
{
    std::mt19937 random(20261214);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const float odd[] = {0.0f, -5.0f, 1.0e6f, -1.0e6f, std::numeric_limits<float>::quiet_NaN()};
    const std::int32_t values[] = {0, 1, 1800, -1, std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};
    int wrapped = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        const int m = trial % 7 == 0 ? static_cast<int>(random() % 3) : 1 + static_cast<int>(random() % 120);
        MovementRecord movement;
        movement.Split = trial % 11 == 0 ? 99.9f + static_cast<float>(uniform(0, 5))
                                         : static_cast<float>(uniform(-10, 110));
        movement.StartUpLostTime = static_cast<float>(uniform(0, 8));
        movement.ClearanceLostTime = static_cast<float>(uniform(0, 8));
        if (trial % 13 == 0)
            movement.StartUpLostTime = odd[random() % 5];
        if (trial % 17 == 0)
            movement.ClearanceLostTime = odd[random() % 5];
        const double start = uniform(-150, 250);
        const double cycle = trial % 19 == 0 ? uniform(-50, 1) : uniform(20, 200);
        const std::int32_t value = values[random() % 6];
        TFlowArray before {};
        for (std::int32_t &c : before)
            c = random() % 3 == 0 ? 0 : static_cast<std::int32_t>(random());
        SCOPED_TRACE(trial);
        TFlowArray expected = before;
        ReferenceFill(expected, m, start, movement, cycle, value);
        TFlowArray filled = before;
        FillEffectiveGreen(filled, m, start, movement, cycle, value);
        ASSERT_EQ(filled, expected);
        const TGreenSteps green = EffectiveGreenSteps(m, start, movement, cycle);
        if (m > 0 && green.First + green.Count > static_cast<std::size_t>(m))
            ++wrapped;
    }
    // Greens across the cycle's end are among them.
    EXPECT_GT(wrapped, 200);
}

struct TCapacityCase
{
    const char *name;
    std::function<void(IntersectionRecord &)> edit;
    int approach;
    int kind;
    std::vector<TRun> runs;
};

TEST(FlowCapacityTest, EachKindOfIntervalGetsItsEffectiveGreen)
{
    const TCapacityCase cases[] = {
        {"arterial through", [](IntersectionRecord &) {}, 0, FlowThrough, {{17, 44, 1800}}},
        {"cross-street through wraps the cycle end",
         [](IntersectionRecord &) {},
         2,
         FlowThrough,
         {{47, 60, 1800}, {1, 14, 1800}}},
        {"a split of 100 % is always green",
         [](IntersectionRecord &x) { Mv(x, 0, MvThrough).Split = 100.0f; },
         0,
         FlowThrough,
         {{1, 60, 1800}}},
        {"right turns on their through green",
         [](IntersectionRecord &) {},
         0,
         FlowRightTurn,
         {{17, 44, 1000}}},
        // Lead+lag on approach 0: ring half 1 runs its left (10 %) from 25 %,
        // the reverse through (32 %) from 35 % and the lagging left (8 %)
        // from 67 %: steps round(16.2) + 1 = 17 to round(19.8) = 20, and
        // round(41.4) + 1 = 42 to round(43.8) = 44.
        {"lead and lag left turns",
         [](IntersectionRecord &x) {
             x.Approaches[0].LeftPhaseSeq = LpLeadLag;
             Mv(x, 0, MvLeft).Split = 10.0f;
             Mv(x, 0, MvLagLeft).Split = 8.0f;
             Mv(x, 1, MvThrough).Split = 32.0f;
             Lost(Mv(x, 0, MvLeft));
             Lost(Mv(x, 0, MvLagLeft));
         },
         0,
         FlowLeftTurn,
         {{17, 20, 1700}, {42, 44, 1700}}},
        {"no left phase and no opposing through: the own through green",
         [](IntersectionRecord &x) { Mv(x, 1, MvThrough).Split = 0.0f; },
         0,
         FlowLeftTurn,
         {{17, 44, 1700}}},
        {"no left phase, nothing permitted", [](IntersectionRecord &) {}, 0, FlowLeftTurn, {}},
        {"permitted against no opposing flow: full saturation flow",
         [](IntersectionRecord &x) {
             x.Approaches[0].PermittedLeft = true;
             Lg(x, 1, LgThrough).NumOfLanes = 2;
         },
         0,
         FlowLeftTurn,
         {{17, 44, 1700}}},
        // The opposing through movement (2 lanes, 1900 x 2 x 0.95 = 3610 veh/h,
        // 600 veh/h arriving) queues 32 x 600 in red and discharges at 3610
        // in steps 17..22, 1740 in step 23, then 600. Two opposing lanes at
        // under 40 mph: 1700 x exp(-0.00066 q^1.22) = 0, 5 and 337.
        {"permitted left filtered through the opposing departures",
         [](IntersectionRecord &x) {
             x.Approaches[0].PermittedLeft = true;
             Lg(x, 1, LgThrough).NumOfLanes = 2;
             Lg(x, 1, LgThrough).Volume = 600;
         },
         0,
         FlowLeftTurn,
         {{23, 23, 5}, {24, 44, 337}}},
    };
    for (const TCapacityCase &c : cases) {
        SCOPED_TRACE(c.name);
        IntersectionRecord x = Signal();
        c.edit(x);
        EXPECT_EQ(Capacity(x, c.approach, c.kind), Expected(c.runs));
    }
}

TEST(FlowCapacityTest, RightTurnsOnRedYieldToTheFlowsTheyJoin)
{
    IntersectionRecord x = Signal();
    x.Approaches[0].RightTurnOnRed = true;
    TFlowArray conflicts {};
    conflicts.fill(1000); // 1000 - round(0.22 x 1000) = 780
    conflicts[0] = 5000; // 1000 - 1100: none
    conflicts[1] = 0;
    // Without right-turn volume the rule does not apply.
    EXPECT_EQ(Capacity(x, 0, FlowRightTurn, &conflicts), Expected({{17, 44, 1000}}));
    Lg(x, 0, LgRightTurn).Volume = 100;
    EXPECT_EQ(Capacity(x, 0, FlowRightTurn, &conflicts),
              Expected({{1, 1, 0}, {2, 2, 1000}, {3, 16, 780}, {17, 44, 1000}, {45, 60, 780}}));
    // Without the flows to yield to, only the green.
    EXPECT_EQ(Capacity(x, 0, FlowRightTurn), Expected({{17, 44, 1000}}));
}

TEST(FlowCapacityTest, RightTurnsOnRedMatchTheStepByStepGapsOnRandomConflicts)
{
    IntersectionRecord x = Signal();
    x.Approaches[0].RightTurnOnRed = true;
    Lg(x, 0, LgRightTurn).Volume = 100;
    const std::vector<std::int32_t> green = Capacity(x, 0, FlowRightTurn);
    std::mt19937 random(20261216);
    const std::int32_t odd[] = {0, -1, std::numeric_limits<std::int32_t>::max(),
                                std::numeric_limits<std::int32_t>::min(), 4546, 4547};
    for (int trial = 0; trial < 500; ++trial) {
        // Runs of a few values, as departures come, and now and then an
        // extreme one.
        TFlowArray conflicts {};
        std::int32_t value = 0;
        for (std::int32_t &c : conflicts) {
            if (random() % 5 == 0)
                value = static_cast<std::int32_t>(random() % 6000);
            c = trial % 4 == 3 && random() % 8 == 0 ? odd[random() % 6] : value;
        }
        // Each step the larger of its green capacity and the gaps: the
        // saturation flow less 0.22 of the conflicts, within 0..1000.
        std::vector<std::int32_t> expected = green;
        for (std::size_t j = 0; j < expected.size(); ++j)
            expected[j] = std::max(expected[j],
                                   std::clamp(1000 - RoundFlow(0.22 * conflicts[j]), 0, 1000));
        SCOPED_TRACE(trial);
        ASSERT_EQ(Capacity(x, 0, FlowRightTurn, &conflicts), expected);
    }
}

TEST(FlowCapacityTest, AHalfCycleSignalRepeatsItsThirtySteps)
{
    // Own cycle 50 s, 30 steps: round(30 x (25 + 4) %) = 9 to
    // round(30 x (75 - 4) %) = 21, steps 10..21, and again 40..51.
    IntersectionRecord x = Signal();
    x.AdjustedCycle = AcHalf;
    EXPECT_EQ(SignalSteps(x), 30);
    EXPECT_EQ(Capacity(x, 0, FlowThrough), Expected({{10, 21, 1800}, {40, 51, 1800}}));
}

// Saturation flows kept for a signal give the profiles worked out without
// them (the permitted left turn's opposing flow included); kept flows of
// another signal are not used.
TEST(FlowCapacityTest, KeptSaturationFlowsServeOnlyTheirOwnSignal)
{
    TNetwork network;
    network.Parameters.CycleLength = 100.0f;
    IntersectionRecord x = Signal();
    x.Approaches[0].PermittedLeft = true;
    for (int g = 0; g < LaneGroupCount; ++g)
        Lg(x, 0, g).NumOfLanes = 1;
    Lg(x, 1, LgThrough).NumOfLanes = 2;
    Lg(x, 1, LgThrough).Volume = 600;
    IntersectionRecord other = x;
    for (int a = 0; a < 2; ++a)
        for (int g = 0; g < LaneGroupCount; ++g)
            Lg(other, a, g).IdealSatFlow = 900;
    const TSignalSatFlows kept(network, x);
    const TSignalSatFlows elsewhere(network, other);
    for (int a = 0; a < ApproachCount; ++a)
        EXPECT_EQ(kept.of(a), AdjustedSaturationFlows(network, x, a, SimulationSatFlows));
    const auto capacity = [&](const IntersectionRecord &signal, int kind,
                              const TSignalSatFlows *satFlows) {
        TCycleFlowProfile p;
        TCapacityInputs inputs;
        inputs.SignalSatFlows = satFlows;
        ComputeCapacityProfile(network, signal, 0, kind, p, inputs);
        return p.Capacity;
    };
    for (int kind : {FlowThrough, FlowLeftTurn, FlowRightTurn}) {
        SCOPED_TRACE(kind);
        const TFlowArray alone = capacity(x, kind, nullptr);
        EXPECT_GT(*std::max_element(alone.begin(), alone.end()), 0);
        EXPECT_NE(capacity(other, kind, nullptr), alone);
        EXPECT_EQ(capacity(x, kind, &kept), alone);
        EXPECT_EQ(capacity(x, kind, &elsewhere), alone);
    }
}

TEST(FlowCapacityTest, MovementsStartWhereTheTimingBarsPlaceThem)
{
    IntersectionRecord x = Signal();
    x.Approaches[0].LeftPhaseSeq = LpLeadLag;
    Mv(x, 0, MvLeft).Split = 10.0f;
    Mv(x, 0, MvLagLeft).Split = 8.0f;
    Mv(x, 1, MvThrough).Split = 32.0f;
    EXPECT_FLOAT_EQ(*MovementStart(x, 100.0f, 0, MvThrough), 25.0f);
    EXPECT_FLOAT_EQ(*MovementStart(x, 100.0f, 1, MvThrough), 35.0f);
    EXPECT_FLOAT_EQ(*MovementStart(x, 100.0f, 0, MvLeft), 25.0f);
    EXPECT_FLOAT_EQ(*MovementStart(x, 100.0f, 0, MvLagLeft), 67.0f);
    EXPECT_FLOAT_EQ(*MovementStart(x, 100.0f, 2, MvThrough), 75.0f);
    EXPECT_FALSE(MovementStart(x, 100.0f, 1, MvLeft).has_value());
}

} // namespace
} // namespace korva::test
