// The through bandwidth of an artery, worked out by hand.

#include "timing/Bandwidth.h"

#include "OptimizeFixture.h"

namespace korva::test {
namespace {

using BandwidthTest = OptimizeFixture;

TEST_F(BandwidthTest, WidestBandEachWayByHand)
{
    struct Case
    {
        const char *Name;
        std::vector<float> Offsets; // 10 s apart
        double Forward, Reverse;
    };
    const Case cases[] = {
        // Greens 0-50 and 10-60: forward whole; reverse 10-60 reaches S1 at 20-70: 30.
        {"in step", {0, 10}, 50, 30},
        // The same across the end of the cycle: S1 80-130, S2 90-140.
        {"wrapped", {80, 90}, 50, 30},
        // S2 green 50-100 when the band arrives at 10-60: forward 40-50 gets
        // through; reverse 50-100 reaches S1 at 60-110, green from 100: 10.
        {"opposed", {0, 50}, 10, 10},
        // Three signals, the later two at 20: forward 10-50 from S1 (S2 at
        // 20-60, S3 at 30-70); reverse 20-30 from S3 reaches S1 at 40-50.
        {"three", {0, 20, 20}, 40, 10},
    };
    for (const Case &c : cases) {
        while (count() > 0)
            artery->takeIntersection(0);
        for (float offset : c.Offsets)
            Add(offset);
        const TBandwidth b = MeasureBandwidth(network, *artery);
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(b.Forward && b.Reverse);
        EXPECT_NEAR(*b.Forward, c.Forward, 1e-6);
        EXPECT_NEAR(*b.Reverse, c.Reverse, 1e-6);
        EXPECT_NEAR(b.Total(), c.Forward + c.Reverse, 1e-6);
    }
}

TEST_F(BandwidthTest, NothingPassesOppositeGreensWithNoTimeBetween)
{
    Add(0.0f);
    Add(50.0f, 0.0f);
    const TBandwidth b = MeasureBandwidth(network, *artery);
    EXPECT_NEAR(*b.Forward, 0.0, 1e-9);
    EXPECT_NEAR(*b.Reverse, 0.0, 1e-9);
}

TEST_F(BandwidthTest, AlwaysGreenNeverLimitsAndLostTimesNarrowTheGreen)
{
    Add(0.0f);
    IntersectionLink &s2 = Add(50.0f);
    // S2 forward at 99.9 %: only S1 limits the forward band.
    Mv(s2, 0, MvThrough).Split = 99.9f;
    // 2 s lost at the start and 3 s at the end of S1's reverse green.
    Mv(at(1), 1, MvThrough).StartUpLostTime = 2.0f;
    Mv(at(1), 1, MvThrough).ClearanceLostTime = 3.0f;
    const TBandwidth b = MeasureBandwidth(network, *artery);
    EXPECT_NEAR(*b.Forward, 50.0, 1e-6);
    // Reverse: S2 50-100 reaches S1 at 60-110; S1's effective green 102-147.
    EXPECT_NEAR(*b.Reverse, 8.0, 1e-6);
    // Every green always: the band fills the period.
    for (int i : {1, 2})
        for (int a : {0, 1})
            Mv(at(i), a, MvThrough).Split = 100.0f;
    EXPECT_NEAR(*MeasureBandwidth(network, *artery).Forward, 100.0, 1e-6);
}

TEST_F(BandwidthTest, HalfAndDoubleCyclesRepeatTheirGreensWithinTheLongestCycle)
{
    // S1 runs a 50 s cycle (greens 0-25, 50-75, ...), S2 a 200 s cycle
    // (green 30-130): the forward band from S1's 50-75 reaches S2 at 60-85
    // and so does the next one (100-125 reaches 110-135, cut at 130).
    IntersectionLink &s1 = Add(0.0f);
    s1.AdjustedCycle = AcHalf;
    IntersectionLink &s2 = Add(15.0f); // 15 % of 200 s
    s2.AdjustedCycle = AcDouble;
    const TBandwidth b = MeasureBandwidth(network, *artery);
    EXPECT_NEAR(*b.Forward, 25.0, 1e-4);
    // Reverse: S2's 30-130 reaches S1 at 40-140; S1's 50-75 is green: 25.
    EXPECT_NEAR(*b.Reverse, 25.0, 1e-4);
}

TEST_F(BandwidthTest, OneWayHasNoBandInTheDirectionWithoutTraffic)
{
    Add(0.0f);
    Add(50.0f);
    artery->ArterialParms.OneWay = 0;
    const TBandwidth b = MeasureBandwidth(network, *artery);
    EXPECT_FALSE(b.Forward);
    ASSERT_TRUE(b.Reverse);
    EXPECT_NEAR(b.Total(), 10.0, 1e-6);
    while (count() > 0)
        artery->takeIntersection(0);
    EXPECT_FALSE(MeasureBandwidth(network, *artery).Reverse);
}

} // namespace
} // namespace korva::test
