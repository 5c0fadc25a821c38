/*
 * Tests that ShiftOffset moves an intersection's offset and band offsets by a time in seconds,
 * taken as a percent of the given cycle and wrapped into 0 to 100. Also tests that
 * ShiftLinkedOffsets moves the other members of each link ring in their own cycles.
 */
#include "TimingFixture.h"
#include "model/Network.h"
#include "timing/Offsets.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

TEST(ShiftOffset, MovesTheOffsetAndEveryBandOffsetWithinTheCycle)
{
    IntersectionRecord x = BlankIntersection();
    x.Offset = 5.0f;
    x.Bands[0][0].BandOffset = 2.5f;
    x.Bands[1][3].BandOffset = 50.0f;
    x.Bands[0][1].BandOffset = 99.0f;
    // -10 s of an 80 s cycle is -12.5 percent, so 5 wraps from -7.5 to 92.5 and 99 drops to 86.5.
    ShiftOffset(x, 80.0f, -10.0);
    EXPECT_FLOAT_EQ(x.Offset, 92.5f);
    EXPECT_FLOAT_EQ(x.Bands[0][0].BandOffset, 90.0f);
    EXPECT_FLOAT_EQ(x.Bands[1][3].BandOffset, 37.5f);
    EXPECT_FLOAT_EQ(x.Bands[0][1].BandOffset, 86.5f);

    // +6 s is +7.5 percent, which takes 92.5 to exactly 100.
    ShiftOffset(x, 80.0f, 6.0);
    EXPECT_FLOAT_EQ(x.Offset, 0.0f) << "100 percent is the next cycle's 0";
    EXPECT_FLOAT_EQ(x.Bands[0][0].BandOffset, 97.5f);
}

TEST(ShiftLinkedOffsets, ShiftsEveryOtherMemberOfEachRingInItsOwnCycle)
{
    TNetwork network;
    network.Parameters.CycleLength = 80.0f;
    for (std::uint16_t a = 1; a <= 3; ++a) {
        auto artery = std::make_unique<TDiagramArterial>();
        auto x = std::make_unique<IntersectionLink>();
        // Each intersection starts linked to itself in every kind, a ring of one.
        x->Links.fill({a, 1});
        x->Offset = 10.0f;
        artery->appendIntersection(std::move(x));
        network.appendArtery(std::move(artery));
    }
    IntersectionLink &first = *IntersectionByNumber(*ArteryByNumber(network, 1), 1);
    IntersectionLink &timings = *IntersectionByNumber(*ArteryByNumber(network, 2), 1);
    IntersectionLink &offsets = *IntersectionByNumber(*ArteryByNumber(network, 3), 1);
    // Pointing two members at each other joins them in a two-member ring for that kind.
    first.Links[LinkAllTimings] = {2, 1};
    timings.Links[LinkAllTimings] = {1, 1};
    first.Links[LinkOffsetsOnly] = {3, 1};
    offsets.Links[LinkOffsetsOnly] = {1, 1};
    offsets.AdjustedCycle = AcDouble; // 160 s

    ShiftLinkedOffsets(network, first, 8.0);
    EXPECT_FLOAT_EQ(first.Offset, 10.0f) << "the intersection itself is not moved";
    EXPECT_FLOAT_EQ(timings.Offset, 20.0f); // 8 s of 80 s
    EXPECT_FLOAT_EQ(offsets.Offset, 15.0f); // 8 s of 160 s
}

} // namespace
} // namespace korva::test
