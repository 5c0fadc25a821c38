#include "gps/TravelTimeOffset.h"

#include "timing/Offsets.h"
#include "timing/TimingFixture.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Both intersections start their through greens at their offsets (no left
// turns, reference at the start of the first through movement).
struct TwoSignals
{
    TNetwork Network;
    IntersectionRecord Previous = BlankIntersection();
    IntersectionRecord X = BlankIntersection();

    TwoSignals(float previousOffset, float offset)
    {
        Network.Parameters.CycleLength = 90;
        SetThroughSplits(Previous, 50.0f, previousOffset, 0.0f);
        SetThroughSplits(X, 50.0f, offset, 0.0f);
    }
};

TEST(TravelTimeOffset, GreenFollowsThePreviousOneByTheTravelTimeModuloTheCycle)
{
    // Previous green at 10 % of 90 s = 9 s; 40 s later is 49 s; X's green
    // at 20 % = 18 s must move 31 s.
    TwoSignals s(10.0f, 20.0f);
    EXPECT_NEAR(TravelTimeOffsetShift(s.Network, s.Previous, s.X, 0, 40.0), 31.0, 1e-4);
    // 130 s of travel lands at 139 s = 49 s of the next cycle: the same shift.
    EXPECT_NEAR(TravelTimeOffsetShift(s.Network, s.Previous, s.X, 0, 130.0), 31.0, 1e-4);
    // X's green already later (at 72 s): 49 - 72 + 90 = 67 s.
    TwoSignals late(10.0f, 80.0f);
    EXPECT_NEAR(TravelTimeOffsetShift(late.Network, late.Previous, late.X, 1, 40.0), 67.0, 1e-4);

    SetOffsetFromTravelTime(s.Network, s.Previous, s.X, 0, 40.0);
    EXPECT_NEAR(s.X.Offset, 49.0f / 90.0f * 100.0f, 1e-3);
    EXPECT_NEAR(ThroughStart(s.X, 90.0f, 0) * 0.9f, 49.0f, 1e-3);
}

TEST(TravelTimeOffset, HalfCycleAndNoCycle)
{
    // X runs a half cycle (45 s): 9 + 40 = 49 s is 4 s into its cycle; its
    // green at 20 % of 45 s = 9 s moves 40 s.
    TwoSignals s(10.0f, 20.0f);
    s.X.AdjustedCycle = AcHalf;
    EXPECT_NEAR(TravelTimeOffsetShift(s.Network, s.Previous, s.X, 0, 40.0), 40.0, 1e-4);
    s.Network.Parameters.CycleLength = 0;
    EXPECT_EQ(TravelTimeOffsetShift(s.Network, s.Previous, s.X, 0, 40.0), 0.0);
}

} // namespace
} // namespace korva::test
