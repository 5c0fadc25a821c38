// Green bands: travel times, default band parameters from the timing and the
// band walk along an artery. Expected values are worked out by hand in the
// comments of each case.
//
// Unless a case says otherwise the artery runs a 100 s cycle (so percent and
// seconds coincide), every intersection has through splits of 50 on all four
// approaches, no left-turn phases, no lost times and reference point 0, so
// that the through effective green of either arterial direction runs from
// Offset to Offset + 50 s. Speeds are 30 mph = 44 ft/s, so a link of 44 t feet
// takes t seconds. Most cases keep one band only (ShowOneBandOnly) so that the
// band starts are not moved to their earliest repetitions.

#include "timing/Bands.h"

#include "TimingFixture.h"
#include "model/DriveRule.h"
#include "timing/Offsets.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace korva::test {
namespace {

constexpr double Tol = 1e-3;
constexpr float FeetPerSecond = 44.0f; // 30 mph

// Feet travelled in the given seconds at 30 mph.
constexpr float Feet(float seconds)
{
    return seconds * FeetPerSecond;
}

struct TExpectedBand
{
    double Width;
    double Start;
    double Period;
    bool StartsHere;
};

void ExpectBands(const TBandSetArray &bands, const std::vector<TExpectedBand> &expected)
{
    ASSERT_EQ(bands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "band " << i);
        EXPECT_NEAR(bands[i].Width, expected[i].Width, Tol);
        EXPECT_NEAR(bands[i].Start, expected[i].Start, Tol);
        EXPECT_NEAR(bands[i].Period, expected[i].Period, Tol);
        EXPECT_EQ(bands[i].StartsHere, expected[i].StartsHere);
    }
}

// Plain timing as described at the top of the file.
IntersectionRecord PlainTiming(float offset)
{
    IntersectionRecord x = BlankIntersection();
    x.OffsetReference = OrStartFirstThrough;
    x.Offset = offset;
    for (ApproachRecord &a : x.Approaches) {
        a.LeftPhaseSeq = LpNone;
        a.PedPhaseSeq = LpNone;
        a.Movements[MvThrough].Split = 50.0f;
        a.Speed = 30.0f;
    }
    for (auto &direction : x.Bands)
        for (BandParm &b : direction)
            b = BandParm {0.0f, 0.0f, BAStop};
    return x;
}

class BandsTest : public ::testing::Test
{
protected:
    BandsTest()
    {
        network.Parameters.CycleLength = 100.0f;
        artery = &network.appendArtery(std::make_unique<TDiagramArterial>());
        layout.ShowOneBandOnly = true;
    }

    // Appends an intersection with plain timing; distance from the previous one.
    IntersectionLink &Add(float offset, float distance = 0.0f)
    {
        auto link = std::make_unique<IntersectionLink>();
        static_cast<IntersectionRecord &>(*link) = PlainTiming(offset);
        link->Distance = distance;
        return artery->appendIntersection(std::move(link));
    }

    static void Set(IntersectionLink &x, int direction, int entry, std::uint8_t action,
                    float offset = 0.0f, float width = 0.0f)
    {
        x.Bands[static_cast<std::size_t>(direction)][static_cast<std::size_t>(entry)] =
            BandParm {offset, width, action};
    }

    double Compute(int direction, int kind = OrdinaryBand)
    {
        return ComputeBandSet(network, *artery, direction, kind, layout);
    }

    static const BandSetParmRecord &Result(const IntersectionLink &x, int direction,
                                           int kind = OrdinaryBand)
    {
        return x.BandSets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(direction)];
    }

    TNetwork network;
    TDiagramArterial *artery = nullptr;
    TLayoutSettings layout;
};

// ---------------------------------------------------------------------------
// Travel times

TEST_F(BandsTest, TravelTimeUsesTheLinkLengthStoredOnItsForwardDownstreamEnd)
{
    IntersectionLink &a = Add(0.0f, 123.0f); // 123: the first one's text allowance
    IntersectionLink &b = Add(0.0f, 1000.0f);
    IntersectionLink &c = Add(0.0f, 2200.0f);
    a.Approaches[0].Speed = 30.0f;
    a.Approaches[1].Speed = 40.0f;
    b.Approaches[0].Speed = 25.0f;
    b.Approaches[1].Speed = 44.0f;
    c.Approaches[0].Speed = 50.0f;
    c.Approaches[1].Speed = 20.0f;

    // Forward: the link a-b is 1000 ft (on b), b-c 2200 ft (on c).
    EXPECT_NEAR(TravelTime(a, 0), 3600.0 / 5280.0 * 1000.0 / 30.0, Tol); // 22.7273
    EXPECT_NEAR(TravelTime(b, 0), 3600.0 / 5280.0 * 2200.0 / 25.0, Tol); // 60
    EXPECT_DOUBLE_EQ(TravelTime(c, 0), 0.0); // last forward
    // Reverse: an intersection's own Distance, at its reverse speed.
    EXPECT_NEAR(TravelTime(c, 1), 3600.0 / 5280.0 * 2200.0 / 20.0, Tol); // 75
    EXPECT_NEAR(TravelTime(b, 1), 3600.0 / 5280.0 * 1000.0 / 44.0, Tol); // 15.4545
    EXPECT_DOUBLE_EQ(TravelTime(a, 1), 0.0); // last in reverse, its 123 ft is no link
}

TEST_F(BandsTest, TravelTimeIsStoredWithTheBandsOfEachDirection)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    IntersectionLink &c = Add(0.0f, Feet(10.0f));
    b.Approaches[1].Speed = 20.0f;

    Compute(0);
    EXPECT_NEAR(Result(a, 0).TravelTime, 20.0, Tol); // 880 ft at 44 ft/s
    EXPECT_NEAR(Result(b, 0).TravelTime, 10.0, Tol); // 440 ft at 44 ft/s
    EXPECT_NEAR(Result(c, 0).TravelTime, 0.0, Tol);

    Compute(1);
    EXPECT_NEAR(Result(c, 1).TravelTime, 10.0, Tol); // own 440 ft at 30 mph
    EXPECT_NEAR(Result(b, 1).TravelTime, 30.0, Tol); // 0.681818 * 880 / 20 = 30
    EXPECT_NEAR(Result(a, 1).TravelTime, 0.0, Tol);
}

// ---------------------------------------------------------------------------
// Default band parameters from the timing

// Direction 0 is fed by the left turners of approach 3; the other cross
// approach is 2. Cycle 80 s, so k = 100 / 80 = 1.25 percent per second.
TEST(ResetBandOffsets, ForwardEntriesWithALeadingFeedingLeft)
{
    IntersectionRecord x = BlankIntersection();
    x.OffsetReference = OrStartFirstThrough;
    x.Offset = 10.0f;
    Mv(x, 0, MvThrough).Split = 50.0f;
    Mv(x, 1, MvThrough).Split = 50.0f;
    Mv(x, 3, MvLeft).Split = 20.0f;
    Mv(x, 2, MvThrough).Split = 30.0f;
    Mv(x, 3, MvThrough).Split = 50.0f;
    Mv(x, 0, MvThrough).StartUpLostTime = 2.0f;
    Mv(x, 3, MvLeft).StartUpLostTime = 4.0f;
    Mv(x, 2, MvThrough).StartUpLostTime = 3.0f;

    for (std::uint8_t sequence : {LpLead, LpSplitLead}) {
        SCOPED_TRACE(testing::Message() << "sequence " << int {sequence});
        x.Approaches[3].LeftPhaseSeq = sequence;
        x.Bands[0][2].BandOffset = 33.0f;
        ResetBandOffsets(x, 80.0f, 0);
        // Arterial through starts at the offset, 10; cross-street group:
        // A = T0 = 50, B = T1 = 50, S = A = 50, X = 10 - (100 - 50) = -40.
        EXPECT_NEAR(x.Bands[0][0].BandOffset, 12.5, Tol); // 10 + 1.25 * 2
        EXPECT_NEAR(x.Bands[0][1].BandOffset, 65.0, Tol); // -40 + 1.25 * 4 = -35 -> 65
        EXPECT_NEAR(x.Bands[0][2].BandOffset, 0.0, Tol); // no Lead+Lag on approach 3
        EXPECT_NEAR(x.Bands[0][3].BandOffset, 83.75, Tol); // -40 + 1.25 * 3 + 20 -> 83.75
    }
}

// Direction 1 is fed by approach 2, the other cross approach is 3.
TEST(ResetBandOffsets, ReverseEntriesWithALaggingFeedingLeft)
{
    IntersectionRecord x = BlankIntersection();
    x.OffsetReference = OrStartFirstThrough;
    x.Offset = 10.0f;
    Mv(x, 0, MvThrough).Split = 50.0f;
    Mv(x, 1, MvThrough).Split = 50.0f;
    Mv(x, 2, MvLeft).Split = 20.0f;
    Mv(x, 3, MvThrough).Split = 30.0f;
    Mv(x, 2, MvThrough).Split = 50.0f;
    Mv(x, 1, MvThrough).StartUpLostTime = 1.0f;
    Mv(x, 2, MvLeft).StartUpLostTime = 5.0f;
    Mv(x, 3, MvThrough).StartUpLostTime = 2.0f;
    x.Bands[0][0].BandOffset = 44.0f;

    for (std::uint8_t sequence : {LpLag, LpSplitLag}) {
        SCOPED_TRACE(testing::Message() << "sequence " << int {sequence});
        x.Approaches[2].LeftPhaseSeq = sequence;
        ResetBandOffsets(x, 100.0f, 1);
        // X = 10 - (100 - 50) = -40 as above; k = 1.
        EXPECT_NEAR(x.Bands[1][0].BandOffset, 11.0, Tol); // 10 + 1
        EXPECT_NEAR(x.Bands[1][1].BandOffset, 95.0, Tol); // -40 + 5 + T3 30 = -5 -> 95
        EXPECT_NEAR(x.Bands[1][2].BandOffset, 0.0, Tol);
        EXPECT_NEAR(x.Bands[1][3].BandOffset, 62.0, Tol); // -40 + 2; a lagging left adds nothing
    }
    // Direction 0 is left alone.
    EXPECT_FLOAT_EQ(x.Bands[0][0].BandOffset, 44.0f);
}

TEST(ResetBandOffsets, LeadLagFeedingLeftGivesTheLaggingEntry)
{
    IntersectionRecord x = BlankIntersection();
    x.OffsetReference = OrStartFirstThrough;
    x.Offset = 10.0f;
    Mv(x, 0, MvThrough).Split = 50.0f;
    Mv(x, 1, MvThrough).Split = 50.0f;
    x.Approaches[3].LeftPhaseSeq = LpLeadLag;
    Mv(x, 3, MvLeft).Split = 10.0f;
    Mv(x, 3, MvLagLeft).Split = 15.0f;
    Mv(x, 2, MvThrough).Split = 25.0f;
    Mv(x, 3, MvThrough).Split = 50.0f;
    Mv(x, 3, MvLeft).StartUpLostTime = 2.0f;
    Mv(x, 3, MvLagLeft).StartUpLostTime = 4.0f;
    Mv(x, 2, MvThrough).StartUpLostTime = 1.0f;

    ResetBandOffsets(x, 100.0f, 0);
    // X = -40.
    EXPECT_NEAR(x.Bands[0][0].BandOffset, 10.0, Tol);
    EXPECT_NEAR(x.Bands[0][1].BandOffset, 62.0, Tol); // -40 + 2 -> 62
    EXPECT_NEAR(x.Bands[0][2].BandOffset, 89.0, Tol); // X + T2 25 + 4 = -11 -> 89
    EXPECT_NEAR(x.Bands[0][3].BandOffset, 71.0, Tol); // -40 + 1 + L3 10 (Lead+Lag leads) -> 71
}

// Both arterial lefts lead (forward 10, reverse 15): the forward through
// starts at Offset - 10 + 15, the reverse one at Offset.
TEST(ResetBandOffsets, ThroughEntryFollowsLeadingArterialLefts)
{
    IntersectionRecord x = BlankIntersection();
    x.OffsetReference = OrStartFirstThrough;
    x.Offset = 20.0f;
    x.Approaches[0].LeftPhaseSeq = LpLead;
    x.Approaches[1].LeftPhaseSeq = LpLead;
    Mv(x, 0, MvLeft).Split = 10.0f;
    Mv(x, 1, MvLeft).Split = 15.0f;
    Mv(x, 0, MvThrough).Split = 40.0f;
    Mv(x, 1, MvThrough).Split = 35.0f;
    Mv(x, 2, MvThrough).Split = 45.0f;
    Mv(x, 3, MvThrough).Split = 45.0f;
    Mv(x, 0, MvThrough).StartUpLostTime = 3.0f;
    Mv(x, 1, MvThrough).StartUpLostTime = 1.0f;

    ResetBandOffsets(x, 100.0f, 0);
    ResetBandOffsets(x, 100.0f, 1);
    EXPECT_NEAR(x.Bands[0][0].BandOffset, 28.0, Tol); // 20 - 10 + 15 + 3
    EXPECT_NEAR(x.Bands[1][0].BandOffset, 21.0, Tol); // 20 - 10 + 10 + 1
    // Cross group: A = T0 + L1 = 55, B = T1 + L0 = 45, S = 55;
    // arterial phase start = anchor 10, X = 10 - 45 = -35 -> 65.
    EXPECT_NEAR(x.Bands[0][1].BandOffset, 65.0, Tol);
    EXPECT_NEAR(x.Bands[0][3].BandOffset, 65.0, Tol);
}

// Cycle 120 s: widths are split seconds less both lost times.
TEST(ResetBandWidths, ForwardEntriesAreTheEffectiveGreens)
{
    IntersectionRecord x = BlankIntersection();
    Mv(x, 0, MvThrough) = {.Split = 50.0f, .StartUpLostTime = 2.0f, .ClearanceLostTime = 3.0f};
    x.Approaches[3].LeftPhaseSeq = LpLeadLag;
    Mv(x, 3, MvLeft) = {.Split = 20.0f, .StartUpLostTime = 1.0f, .ClearanceLostTime = 1.0f};
    Mv(x, 3, MvLagLeft) = {.Split = 15.0f, .StartUpLostTime = 2.0f};
    Mv(x, 2, MvThrough) = {.Split = 25.0f, .StartUpLostTime = 3.0f, .ClearanceLostTime = 2.0f};
    // Decoys on the approaches that do not feed direction 0.
    x.Approaches[2].LeftPhaseSeq = LpLead;
    Mv(x, 2, MvLeft).Split = 40.0f;
    Mv(x, 3, MvThrough).Split = 5.0f;
    Mv(x, 1, MvThrough).Split = 70.0f;

    ResetBandWidths(x, 120.0f, 0);
    EXPECT_NEAR(x.Bands[0][0].BandWidth, 55.0, Tol); // 60 - 2 - 3
    EXPECT_NEAR(x.Bands[0][1].BandWidth, 22.0, Tol); // 24 - 1 - 1
    EXPECT_NEAR(x.Bands[0][2].BandWidth, 16.0, Tol); // 18 - 2
    EXPECT_NEAR(x.Bands[0][3].BandWidth, 25.0, Tol); // 30 - 3 - 2
}

TEST(ResetBandWidths, ReverseEntriesAlwaysGreenNegativeAndNoLaggingLeft)
{
    IntersectionRecord x = BlankIntersection();
    // 99.9 percent is always green: no lost times.
    Mv(x, 1, MvThrough) = {.Split = 99.9f, .StartUpLostTime = 3.0f, .ClearanceLostTime = 2.0f};
    x.Approaches[2].LeftPhaseSeq = LpLead;
    Mv(x, 2, MvLeft) = {.Split = 10.0f, .StartUpLostTime = 2.0f, .ClearanceLostTime = 2.0f};
    Mv(x, 2, MvLagLeft).Split = 15.0f; // not Lead+Lag, so not used
    Mv(x, 3, MvThrough) = {.Split = 2.0f, .StartUpLostTime = 3.0f, .ClearanceLostTime = 2.0f};
    x.Bands[1][2].BandWidth = 7.0f;
    x.Bands[0][0].BandWidth = 44.0f;

    ResetBandWidths(x, 120.0f, 1);
    EXPECT_NEAR(x.Bands[1][0].BandWidth, 119.88, Tol); // 99.9 % of 120
    EXPECT_NEAR(x.Bands[1][1].BandWidth, 8.0, Tol); // 12 - 2 - 2
    EXPECT_NEAR(x.Bands[1][2].BandWidth, 0.0, Tol);
    EXPECT_NEAR(x.Bands[1][3].BandWidth, 0.0, Tol); // 2.4 - 5 < 0
    EXPECT_FLOAT_EQ(x.Bands[0][0].BandWidth, 44.0f); // direction 0 untouched
}

// ---------------------------------------------------------------------------
// The band walk: first intersection

TEST_F(BandsTest, FirstIntersectionStartsEveryEntryThatIsNotStop)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(a, 0, 0, BATaper, 10.0f, 30.0f);
    Set(a, 0, 1, BAStop, 50.0f, 20.0f);
    Set(a, 0, 2, BAStart, 30.0f, 5.0f);
    Set(a, 0, 3, BAContinue, 60.0f, 12.0f);
    Set(a, 1, 1, BAStart, 70.0f, 9.0f); // other direction: not used

    EXPECT_DOUBLE_EQ(Compute(0), 0.0);
    // Start = C * offset / 100 with C = 100.
    ExpectBands(Result(a, 0).Bands, {{30, 10, 100, true}, {5, 30, 100, true}, {12, 60, 100, true}});
    EXPECT_EQ(Result(a, 0).Flags, std::uint32_t {BandSpeedLabelled});
    EXPECT_NEAR(Result(a, 0).TravelTime, 20.0, Tol);
    EXPECT_TRUE(Result(b, 0).Bands.empty());
    EXPECT_EQ(Result(b, 0).Flags, 0u);
}

TEST_F(BandsTest, FirstIntersectionWithEveryEntryStoppedHasNoBandAndNoLabel)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    Add(0.0f, Feet(20.0f));
    Set(a, 0, 0, BAStop, 10.0f, 30.0f);

    Compute(0);
    EXPECT_TRUE(Result(a, 0).Bands.empty());
    EXPECT_EQ(Result(a, 0).Flags, 0u);
}

// Reverse: the walk starts at the last intersection of the list and uses
// the band parameters and speeds of direction 1 and each one's own Distance.
TEST_F(BandsTest, ReverseWalkStartsAtTheLastIntersection)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(33.0f, Feet(10.0f));
    IntersectionLink &c = Add(0.0f, Feet(20.0f));
    Set(c, 1, 0, BAStart, 10.0f, 30.0f);
    Set(b, 1, 0, BATaper);
    Set(a, 1, 0, BAContinue);
    Set(a, 0, 0, BAStart, 50.0f, 40.0f); // forward parameters: not used

    // c: band 10..40, 20 s to b, arrives 30..60; b's reverse green 33..83:
    // cut 3 at the front. b: 10 s to a, which continues 43..70.
    EXPECT_NEAR(Compute(1), 3.0, Tol);
    ExpectBands(Result(c, 1).Bands, {{30, 10, 100, true}});
    ExpectBands(Result(b, 1).Bands, {{27, 33, 100, false}});
    ExpectBands(Result(a, 1).Bands, {{27, 43, 100, false}});
    EXPECT_EQ(Result(c, 1).Flags, std::uint32_t {BandSpeedLabelled});
    EXPECT_EQ(Result(b, 1).Flags, 0u);
    EXPECT_EQ(Result(a, 1).Flags, 0u);
    EXPECT_NEAR(Result(a, 1).TravelTime, 0.0, Tol);
    // The forward records are not touched by the reverse walk.
    EXPECT_TRUE(Result(a, 0).Bands.empty());
}

// ---------------------------------------------------------------------------
// Actions

TEST_F(BandsTest, ContinueCarriesTheBandsOnByTheUpstreamTravelTime)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(80.0f, Feet(20.0f)); // its red would not matter
    IntersectionLink &c = Add(80.0f, Feet(10.0f));
    c.Approaches[0].Speed = 33.0f;
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(a, 0, 1, BAStart, 70.0f, 8.0f);
    Set(b, 0, 0, BAContinue);
    Set(c, 0, 0, BAContinue);

    EXPECT_DOUBLE_EQ(Compute(0), 0.0);
    // a: 10 and 70, 20 s to b; b: 30 and 90, 10 s to c; c: 40 and 100.
    ExpectBands(Result(b, 0).Bands, {{30, 30, 100, false}, {8, 90, 100, false}});
    EXPECT_NEAR(Result(b, 0).TravelTime, 10.0, Tol);
    EXPECT_EQ(Result(b, 0).Flags, 0u) << "a's label is not copied to b";
    ExpectBands(Result(c, 0).Bands, {{30, 40, 100, false}, {8, 100, 100, false}});
    EXPECT_NEAR(Result(c, 0).TravelTime, 0.0, Tol);
    EXPECT_EQ(Result(c, 0).Flags, std::uint32_t {BandSpeedLabelled}) << "30 -> 33 mph";
}

// b restarts (bit 1) and is labelled for its own speed change; c continues:
// bit 1 is copied, bit 0 is c's own.
TEST_F(BandsTest, ContinueCopiesTheUpstreamFlagsButNotTheSpeedLabel)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(60.0f, 792.0f);
    IntersectionLink &c = Add(0.0f, Feet(20.0f));
    a.Approaches[0].Speed = 27.0f; // 0.681818 * 792 / 27 = 20 s
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BATaperStart);
    Set(c, 0, 0, BAContinue);

    Compute(0);
    // a: 10..40 arrives 30..60; b's green 60..110 misses it: restart with
    // the whole effective green 50 s at 60.
    ExpectBands(Result(b, 0).Bands, {{50, 60, 100, true}});
    EXPECT_EQ(Result(b, 0).Flags, std::uint32_t {BandSpeedLabelled | BandRestarted});
    ExpectBands(Result(c, 0).Bands, {{50, 80, 100, false}});
    EXPECT_EQ(Result(c, 0).Flags, std::uint32_t {BandRestarted});
}

TEST_F(BandsTest, StartBeginsOneBandFromTheThroughEntry)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BAStart, 40.0f, 25.0f);
    Set(b, 0, 2, BAStop, 10.0f, 5.0f);

    Compute(0);
    ExpectBands(Result(b, 0).Bands, {{25, 40, 100, true}});
    EXPECT_EQ(Result(b, 0).Flags, 0u) << "same speed and a had bands";
}

TEST_F(BandsTest, StartAfterAnIntersectionWithoutBandsLabelsTheSpeed)
{
    Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(b, 0, 0, BAStart, 40.0f, 25.0f);

    Compute(0);
    ExpectBands(Result(b, 0).Bands, {{25, 40, 100, true}});
    EXPECT_EQ(Result(b, 0).Flags, std::uint32_t {BandSpeedLabelled});
}

TEST_F(BandsTest, StopEndsTheBandsAndDropsTheLabel)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    IntersectionLink &c = Add(0.0f, Feet(10.0f));
    b.Approaches[0].Speed = 40.0f;
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BAStop, 10.0f, 30.0f);
    Set(c, 0, 0, BAContinue);

    Compute(0);
    EXPECT_TRUE(Result(b, 0).Bands.empty());
    EXPECT_EQ(Result(b, 0).Flags, 0u) << "speed changed, but no band to label";
    EXPECT_TRUE(Result(c, 0).Bands.empty());
    EXPECT_EQ(Result(c, 0).Flags, 0u);
}

// A through split of 100 percent is always green: arriving bands continue
// unchanged. Clipped with its lost times (offset 45, 2 s start-up, 3 s
// clearance: effective greens ..42 and 47..) the band 30..60 would split.
TEST_F(BandsTest, FullThroughSplitContinuesWhateverTheAction)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(45.0f, Feet(20.0f));
    Mv(b, 0, MvThrough) = {.Split = 100.0f, .StartUpLostTime = 2.0f, .ClearanceLostTime = 3.0f};
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);

    for (std::uint8_t action : {BATaper, BATaperStart, BAClip, BAClipStart}) {
        SCOPED_TRACE(testing::Message() << "action " << int {action});
        Set(b, 0, 0, action);
        EXPECT_DOUBLE_EQ(Compute(0), 0.0);
        ExpectBands(Result(b, 0).Bands, {{30, 30, 100, false}});
        EXPECT_EQ(Result(b, 0).Flags, 0u);
    }
    EXPECT_DOUBLE_EQ(Compute(0, AllClippedBand), 0.0);
    ExpectBands(Result(b, 0, AllClippedBand).Bands, {{30, 30, 100, false}});
}

// a: 10..40, 20 s to b, arrives 30..60. b: offset 30 with 3 s start-up and
// 2 s clearance lost time: effective green 33..78.
TEST_F(BandsTest, TaperCutsABandArrivingBeforeTheEffectiveGreen)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(30.0f, Feet(20.0f));
    Add(0.0f, Feet(10.0f));
    Mv(b, 0, MvThrough).StartUpLostTime = 3.0f;
    Mv(b, 0, MvThrough).ClearanceLostTime = 2.0f;
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BATaper);

    EXPECT_NEAR(Compute(0), 3.0, Tol);
    ExpectBands(Result(b, 0).Bands, {{27, 33, 100, false}}); // 33..60
    ExpectBands(Result(a, 0).Bands, {{30, 10, 100, true}}); // a Taper narrows nothing upstream
}

// The same without ShowOneBandOnly: a's band moves to its earliest
// repetition, 10 -> -90 (10 + 20 + 30 > 0, -90 + 20 + 30 <= 0); at b it
// arrives at -70, brought up to 130 (K < J = 100 adds 100 twice), green
// windows ..., 33..78, 133..178 give 133..160 (cut 3); then moved back:
// 133 + 10 + 27 > 0 -> 33 -> -67 (-67 + 37 <= 0).
TEST_F(BandsTest, TaperCutsTheSameWithRepeatedBands)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(30.0f, Feet(20.0f));
    Add(0.0f, Feet(10.0f));
    Mv(b, 0, MvThrough).StartUpLostTime = 3.0f;
    Mv(b, 0, MvThrough).ClearanceLostTime = 2.0f;
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BATaper);
    layout.ShowOneBandOnly = false;

    EXPECT_NEAR(Compute(0), 3.0, Tol);
    ExpectBands(Result(a, 0).Bands, {{30, -90, 100, true}});
    ExpectBands(Result(b, 0).Bands, {{27, -67, 100, false}});
}

// Green 0..50 at b: the band arriving 30..60 loses its tail, which is not
// counted as a front cut.
TEST_F(BandsTest, TaperCutsTheTailWithoutCountingIt)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BATaper);

    EXPECT_DOUBLE_EQ(Compute(0), 0.0);
    ExpectBands(Result(b, 0).Bands, {{20, 30, 100, false}});
}

// A 150 s band arriving 30..180 meets greens 33..83 and 133..183: two bands;
// the first is cut by 3, the second by 103, which is a whole cycle or more
// and is not counted.
TEST_F(BandsTest, BandWiderThanTheCycleMeetsTwoGreens)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(33.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 150.0f);
    Set(b, 0, 0, BATaper);

    EXPECT_NEAR(Compute(0), 3.0, Tol);
    ExpectBands(Result(b, 0).Bands, {{50, 33, 100, false}, {47, 133, 100, false}});
}

// b: offset 99 with 2 s start-up and 3 s clearance lost time: effective
// greens 1..46 and 101..146. a: 30..60 arrives 50..80, all in red.
TEST_F(BandsTest, TaperStartRestartsWhenNothingArrivesOnGreen)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(99.0f, Feet(20.0f));
    Mv(b, 0, MvThrough).StartUpLostTime = 2.0f;
    Mv(b, 0, MvThrough).ClearanceLostTime = 3.0f;
    Set(a, 0, 0, BAStart, 30.0f, 30.0f);

    for (std::uint8_t action : {BATaperStart, BAClipStart}) {
        SCOPED_TRACE(testing::Message() << "action " << int {action});
        Set(b, 0, 0, action);
        EXPECT_DOUBLE_EQ(Compute(0), 0.0);
        // Width 50 - 2 - 3 = 45; start 100 * ((99 + 2) normalised = 1) / 100 = 1.
        ExpectBands(Result(b, 0).Bands, {{45, 1, 100, true}});
        EXPECT_EQ(Result(b, 0).Flags, std::uint32_t {BandRestarted});
    }
    for (std::uint8_t action : {BATaper, BAClip}) {
        SCOPED_TRACE(testing::Message() << "action " << int {action});
        Set(b, 0, 0, action);
        EXPECT_DOUBLE_EQ(Compute(0), 0.0);
        EXPECT_TRUE(Result(b, 0).Bands.empty());
        EXPECT_EQ(Result(b, 0).Flags, 0u);
    }
}

// ---------------------------------------------------------------------------
// Clipping back upstream

// a: 10..50 (40 s), 20 s to b. b Clip, green 20..70: 30..70 passes whole;
// 10 s to c. c Clip, green 50..100: arrives 40..80, keeps 50..80 (cut 10).
// Backward: b's band 30 (40 s) with c's 50 (30 s): e = 50 - 10 - 100 = -60,
// raised to 40 >= 30 - 0.01, 40 < 70: b keeps 30 s at 40. a's band 10 (40 s)
// with b's new 40 (30 s): e = 40 - 20 - 100 -> 20 < 50: a keeps 30 s at 20.
TEST_F(BandsTest, ClipNarrowsTheBandsUpstreamAllTheWayBack)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(20.0f, Feet(20.0f));
    IntersectionLink &c = Add(50.0f, Feet(10.0f));
    Set(a, 0, 0, BAStart, 10.0f, 40.0f);

    // Clip/Start that did not have to restart clips like Clip.
    for (std::uint8_t action : {BAClip, BAClipStart}) {
        SCOPED_TRACE(testing::Message() << "action " << int {action});
        Set(b, 0, 0, action);
        Set(c, 0, 0, action);
        EXPECT_NEAR(Compute(0), 10.0, Tol);
        ExpectBands(Result(c, 0).Bands, {{30, 50, 100, false}});
        ExpectBands(Result(b, 0).Bands, {{30, 40, 100, false}});
        ExpectBands(Result(a, 0).Bands, {{30, 20, 100, true}});
        EXPECT_EQ(Result(a, 0).Flags, std::uint32_t {BandSpeedLabelled});
    }
}

// The mirror image in the reverse direction: c starts 10..50, 20 s (its own
// 880 ft) to b, which clips to its green 20..70; 10 s (b's 440 ft) to a,
// green 50..100, which keeps 50..80 (cut 10); then back to b and c.
TEST_F(BandsTest, ReverseClipNarrowsTheBandsUpstream)
{
    IntersectionLink &a = Add(50.0f, 123.0f);
    IntersectionLink &b = Add(20.0f, Feet(10.0f));
    IntersectionLink &c = Add(0.0f, Feet(20.0f));
    Set(c, 1, 0, BAStart, 10.0f, 40.0f);
    Set(b, 1, 0, BAClip);
    Set(a, 1, 0, BAClip);

    EXPECT_NEAR(Compute(1), 10.0, Tol);
    ExpectBands(Result(a, 1).Bands, {{30, 50, 100, false}});
    ExpectBands(Result(b, 1).Bands, {{30, 40, 100, false}});
    ExpectBands(Result(c, 1).Bands, {{30, 20, 100, true}});
}

// The same with b tapering: c still narrows b, but b is no clip, so a keeps
// its whole band.
TEST_F(BandsTest, ClipNarrowsOnlyAsFarAsTheClippingIntersectionsReach)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(20.0f, Feet(20.0f));
    IntersectionLink &c = Add(50.0f, Feet(10.0f));
    Set(a, 0, 0, BAStart, 10.0f, 40.0f);
    Set(b, 0, 0, BATaper);
    Set(c, 0, 0, BAClip);

    EXPECT_NEAR(Compute(0), 10.0, Tol);
    ExpectBands(Result(b, 0).Bands, {{30, 40, 100, false}});
    ExpectBands(Result(a, 0).Bands, {{40, 10, 100, true}});
}

// a: 10..40 arrives 30..60 at b, whose green is 60..110: b restarts with
// 50 s at 60 (bit 1). 10 s to c, Clip, green 80..130: arrives 70..120, keeps
// 80..120 (cut 10). Backward: c narrows b (c is a clip that did not restart):
// e = 80 - 10 - 100 -> 70 < 110, so b keeps 40 s at 70 with its starts-here
// flag; b restarted, so a is not narrowed by b.
TEST_F(BandsTest, ClipDoesNotNarrowPastARestartedIntersection)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(60.0f, Feet(20.0f));
    IntersectionLink &c = Add(80.0f, Feet(10.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(c, 0, 0, BAClip);

    for (std::uint8_t action : {BAClipStart, BATaperStart}) {
        SCOPED_TRACE(testing::Message() << "action " << int {action});
        Set(b, 0, 0, action);
        EXPECT_NEAR(Compute(0), 10.0, Tol);
        ExpectBands(Result(c, 0).Bands, {{40, 80, 100, false}});
        ExpectBands(Result(b, 0).Bands, {{40, 70, 100, true}});
        EXPECT_EQ(Result(b, 0).Flags, std::uint32_t {BandRestarted});
        ExpectBands(Result(a, 0).Bands, {{30, 10, 100, true}});
    }
}

// b Clip with green 50..100 keeps 50..70 of the band arriving 30..70 (cut 20)
// and starts a turning band at 40 (10 s). Only the band that passed narrows
// a: e = 50 - 20 - 100 -> 30 < 50, 20 s at 30. (The turning band would have
// given e = 40 - 20 = 20 < 50, a second band.)
TEST_F(BandsTest, ClipNarrowsOnlyByBandsThatPassed)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(50.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 40.0f);
    Set(b, 0, 0, BAClip);
    Set(b, 0, 1, BAStart, 40.0f, 10.0f);

    EXPECT_NEAR(Compute(0), 20.0, Tol);
    ExpectBands(Result(b, 0).Bands, {{20, 50, 100, false}, {10, 40, 100, true}});
    ExpectBands(Result(a, 0).Bands, {{20, 30, 100, true}});
}

// a has 10..40 and 75..85, 20 s to b; b Clip, green 20..70, passes 30..60
// and nothing of 95..105. Backward: a's first band, e = 30 - 20 - 100 -> 10
// < 40, kept; its second, e raised to 110 >= 75 - 0.01, not < 85: dropped.
TEST_F(BandsTest, ClipDropsUpstreamBandsThatDoNotGetThrough)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(20.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(a, 0, 3, BAStart, 75.0f, 10.0f);
    Set(b, 0, 0, BAClip);

    EXPECT_DOUBLE_EQ(Compute(0), 0.0);
    ExpectBands(Result(b, 0).Bands, {{30, 30, 100, false}});
    ExpectBands(Result(a, 0).Bands, {{30, 10, 100, true}});
}

// Nothing arrives at all: Taper/Start restarts (bit 1), and b is labelled
// because its upstream neighbour has no bands.
TEST_F(BandsTest, TaperStartWithNothingArrivingRestartsAndIsLabelled)
{
    Add(0.0f, 123.0f);
    IntersectionLink &b = Add(40.0f, Feet(20.0f));
    Mv(b, 0, MvThrough).StartUpLostTime = 2.0f;
    Mv(b, 0, MvThrough).ClearanceLostTime = 1.0f;
    Set(b, 0, 0, BATaperStart);

    EXPECT_DOUBLE_EQ(Compute(0), 0.0);
    // Width 50 - 2 - 1 = 47 at 40 + 2.
    ExpectBands(Result(b, 0).Bands, {{47, 42, 100, true}});
    EXPECT_EQ(Result(b, 0).Flags, std::uint32_t {BandSpeedLabelled | BandRestarted});
}

TEST_F(BandsTest, SingleIntersectionStartsAndRepeatsItsBands)
{
    EXPECT_DOUBLE_EQ(Compute(0), 0.0) << "no intersections";
    IntersectionLink &a = Add(0.0f, 123.0f);
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    layout.ShowOneBandOnly = false;

    EXPECT_DOUBLE_EQ(Compute(0), 0.0);
    // Travel time 0: 10 + 0 + 30 > 0 -> -90.
    ExpectBands(Result(a, 0).Bands, {{30, -90, 100, true}});
    EXPECT_NEAR(Result(a, 0).TravelTime, 0.0, Tol);
    EXPECT_EQ(Result(a, 0).Flags, std::uint32_t {BandSpeedLabelled});
}

// ---------------------------------------------------------------------------
// Adjusted cycles

// b runs a double cycle, C = 200: offset 25 % = 50 s, through 50 % = 100 s,
// green 50..150. a (C = 100) has two bands, 10..40 and 75..85, 20 s to b.
// n = round(200 / 100) = 2, J = 200; in order count = 0..3:
// band 0, r 0: 30..60 -> 50..60 (cut 20); band 1, r 0: 95..105 whole;
// band 0, r 1: 130..160 -> 130..150; band 1, r 1: 195..205 all in red.
TEST_F(BandsTest, DoubleCycleConsidersEachArrivingBandTwice)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(25.0f, Feet(20.0f));
    b.AdjustedCycle = AcDouble;
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(a, 0, 3, BAStart, 75.0f, 10.0f);
    Set(b, 0, 0, BATaper);

    EXPECT_NEAR(Compute(0), 20.0, Tol);
    ExpectBands(Result(b, 0).Bands,
                {{10, 50, 200, false}, {10, 95, 200, false}, {20, 130, 200, false}});
}

// The same single band of a with repetitions: a's band moves to -90, so it
// arrives at b at -70 (r 0) and 30 (r 1); each is raised by J = 200 until
// not below 200: 330..360 and 230..260. Greens 50..150 + 200 m: 330..350
// passes, 230..260 keeps 250..260 (cut 20). Both move back by 200 while
// start + 0 + width > 0: 330 -> -70, 250 -> -150.
TEST_F(BandsTest, DoubleCycleRepeatsItsBandsOverItsOwnPeriod)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(25.0f, Feet(20.0f));
    b.AdjustedCycle = AcDouble;
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BATaper);
    layout.ShowOneBandOnly = false;

    EXPECT_NEAR(Compute(0), 20.0, Tol);
    ExpectBands(Result(b, 0).Bands, {{20, -70, 200, false}, {10, -150, 200, false}});
}

// a runs a half cycle, C = 50: offset 20 % = 10 s, width 10, period 50.
// b (C = 100): n = round(100 / 50) = 2, J = max(50, 100) = 100; arrivals
// 30..40 (r 0) and 80..90 (r 1); green 0..50 passes the first only.
TEST_F(BandsTest, FullCycleDownstreamOfAHalfCycle)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    a.AdjustedCycle = AcHalf;
    Set(a, 0, 0, BAStart, 20.0f, 10.0f);
    Set(b, 0, 0, BATaper);

    EXPECT_DOUBLE_EQ(Compute(0), 0.0);
    ExpectBands(Result(a, 0).Bands, {{10, 10, 50, true}});
    ExpectBands(Result(b, 0).Bands, {{10, 30, 100, false}});
}

// b runs a half cycle, C = 50, green 0..25 and 50..75: n = max(1, round(0.5)
// = 0) = 1, J = 100; 30..60 keeps 50..60 (cut 20 < 50).
TEST_F(BandsTest, HalfCycleDownstreamOfAFullCycle)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    b.AdjustedCycle = AcHalf;
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BATaper);

    EXPECT_NEAR(Compute(0), 20.0, Tol);
    ExpectBands(Result(b, 0).Bands, {{10, 50, 100, false}});
}

// ---------------------------------------------------------------------------
// Speed labels

TEST_F(BandsTest, SpeedIsLabelledAtTheFirstIntersectionWithBands)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    IntersectionLink &c = Add(0.0f, Feet(10.0f));
    Set(b, 0, 0, BAStart, 10.0f, 30.0f);
    Set(c, 0, 0, BAContinue);

    Compute(0);
    EXPECT_EQ(Result(a, 0).Flags, 0u);
    EXPECT_EQ(Result(b, 0).Flags, std::uint32_t {BandSpeedLabelled});
    EXPECT_EQ(Result(c, 0).Flags, 0u);
}

// Speeds chosen exactly representable: 30 -> 30.0625 changes by 0.0625, then
// 30.0625 -> 30.109375 by 0.046875 only.
TEST_F(BandsTest, SpeedIsLabelledWhereTheDesignSpeedChanges)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    IntersectionLink &c = Add(0.0f, Feet(10.0f));
    IntersectionLink &d = Add(0.0f, Feet(10.0f));
    b.Approaches[0].Speed = 30.0625f;
    c.Approaches[0].Speed = 30.109375f;
    d.Approaches[0].Speed = 30.109375f;
    d.Approaches[1].Speed = 45.0f; // the other direction's speed does not count
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BAContinue);
    Set(c, 0, 0, BAContinue);
    Set(d, 0, 0, BAContinue);

    Compute(0);
    EXPECT_EQ(Result(a, 0).Flags, std::uint32_t {BandSpeedLabelled});
    EXPECT_EQ(Result(b, 0).Flags, std::uint32_t {BandSpeedLabelled});
    EXPECT_EQ(Result(c, 0).Flags, 0u);
    EXPECT_EQ(Result(d, 0).Flags, 0u);
}

TEST_F(BandsTest, ReverseSpeedLabelComparesReverseSpeeds)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(10.0f));
    IntersectionLink &c = Add(0.0f, Feet(20.0f));
    b.Approaches[1].Speed = 31.0f;
    a.Approaches[0].Speed = 40.0f; // forward speed: does not count
    a.Approaches[1].Speed = 31.0f;
    Set(c, 1, 0, BAStart, 10.0f, 30.0f);
    Set(b, 1, 0, BAContinue);
    Set(a, 1, 0, BAContinue);

    Compute(1);
    EXPECT_EQ(Result(c, 1).Flags, std::uint32_t {BandSpeedLabelled});
    EXPECT_EQ(Result(b, 1).Flags, std::uint32_t {BandSpeedLabelled});
    EXPECT_EQ(Result(a, 1).Flags, 0u);
}

// ---------------------------------------------------------------------------
// Repetitions

// Without ShowOneBandOnly every band moves back by whole periods while
// start + travel time + width > 0:
// a, 70 s on: 10 (30 s): 110 > 0 -> -90, 10 > 0 -> -190, -90 stops;
// 50 (60 s): 180 -> -50, 80 -> -150, -20 stops.
// b (last, travel time 0): 20 (30 s) -> -80.
TEST_F(BandsTest, BandsMoveToTheirEarliestRepetition)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(70.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(a, 0, 3, BAStart, 50.0f, 60.0f);
    Set(b, 0, 0, BAStart, 20.0f, 30.0f);
    layout.ShowOneBandOnly = false;

    Compute(0);
    ExpectBands(Result(a, 0).Bands, {{30, -190, 100, true}, {60, -150, 100, true}});
    ExpectBands(Result(b, 0).Bands, {{30, -80, 100, true}});
}

TEST_F(BandsTest, ShowOneBandOnlyKeepsTheStarts)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(a, 0, 3, BAStart, 50.0f, 60.0f);
    Set(b, 0, 0, BAStart, 20.0f, 30.0f);
    layout.ShowOneBandOnly = true;

    Compute(0);
    ExpectBands(Result(a, 0).Bands, {{30, 10, 100, true}, {60, 50, 100, true}});
    ExpectBands(Result(b, 0).Bands, {{30, 20, 100, true}});
}

// ---------------------------------------------------------------------------
// Turning bands

// After the action, only turning entries whose action is Start begin bands
// (at the first intersection any action but Stop would).
TEST_F(BandsTest, TurningEntriesStartAfterTheAction)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BAContinue);
    Set(b, 0, 1, BAStart, 20.0f, 10.0f);
    Set(b, 0, 2, BAContinue, 30.0f, 5.0f);
    Set(b, 0, 3, BAStart, 70.0f, 15.0f);

    Compute(0);
    ExpectBands(Result(b, 0).Bands,
                {{30, 30, 100, false}, {10, 20, 100, true}, {15, 70, 100, true}});
    EXPECT_EQ(Result(b, 0).Flags, 0u);
}

TEST_F(BandsTest, TurningBandAfterAnIntersectionWithoutBandsLabelsTheSpeed)
{
    Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(b, 0, 0, BAStop);
    Set(b, 0, 1, BAStart, 20.0f, 10.0f);

    Compute(0);
    ExpectBands(Result(b, 0).Bands, {{10, 20, 100, true}});
    EXPECT_EQ(Result(b, 0).Flags, std::uint32_t {BandSpeedLabelled});
}

// Under left-hand traffic the turns into a direction are kept with the other
// direction's band parameters.
TEST_F(BandsTest, LeftHandTrafficTakesTurningEntriesFromTheOtherDirection)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Add(0.0f, Feet(10.0f));
    Set(b, 0, 1, BAStart, 20.0f, 10.0f);
    Set(b, 1, 3, BAStart, 70.0f, 15.0f);
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BAStop);
    Set(b, 1, 0, BAStop);

    layout.DriveRule = RightHandTraffic;
    Compute(0);
    Compute(1);
    ExpectBands(Result(b, 0).Bands, {{10, 20, 100, true}});
    ExpectBands(Result(b, 1).Bands, {{15, 70, 100, true}});

    layout.DriveRule = LeftHandTraffic;
    Compute(0);
    Compute(1);
    ExpectBands(Result(b, 0).Bands, {{15, 70, 100, true}});
    ExpectBands(Result(b, 1).Bands, {{10, 20, 100, true}});
}

// ---------------------------------------------------------------------------
// The all-clipped band

// Kind 1 starts the through entry even when it is stopped, no turning entry,
// and every intersection clips whatever its action. b: green 30..80 passes
// 30..60 whole, so a is narrowed to itself.
TEST_F(BandsTest, AllClippedBandStartsOnlyTheThroughEntry)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(30.0f, Feet(20.0f));
    Set(a, 0, 0, BAStop, 10.0f, 30.0f);
    for (int e = 1; e < 4; ++e) {
        Set(a, 0, e, BAStart, 20.0f * e, 5.0f);
        Set(b, 0, e, BAStart, 20.0f * e, 5.0f);
    }
    Set(b, 0, 0, BAStart, 45.0f, 20.0f);

    EXPECT_DOUBLE_EQ(Compute(0, AllClippedBand), 0.0);
    ExpectBands(Result(a, 0, AllClippedBand).Bands, {{30, 10, 100, true}});
    EXPECT_EQ(Result(a, 0, AllClippedBand).Flags, std::uint32_t {BandSpeedLabelled});
    ExpectBands(Result(b, 0, AllClippedBand).Bands, {{30, 30, 100, false}});
    EXPECT_EQ(Result(b, 0, AllClippedBand).Flags, 0u);
    EXPECT_TRUE(Result(a, 0, OrdinaryBand).Bands.empty()) << "kind 0 is a separate record";
}

// b (Continue for kind 0) has green 35..85: kind 1 clips 30..60 to 35..60
// (cut 5) and narrows a: e = 35 - 20 - 100 -> 15 < 40, 25 s at 15. Kind 0
// is computed apart: b continues the whole band and starts its turn.
TEST_F(BandsTest, AllClippedBandClipsEverywhereAndNarrowsUpstream)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(35.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BAContinue);
    Set(b, 0, 1, BAStart, 90.0f, 5.0f);

    EXPECT_DOUBLE_EQ(Compute(0, OrdinaryBand), 0.0);
    EXPECT_NEAR(Compute(0, AllClippedBand), 5.0, Tol);
    ExpectBands(Result(b, 0, AllClippedBand).Bands, {{25, 35, 100, false}});
    ExpectBands(Result(a, 0, AllClippedBand).Bands, {{25, 15, 100, true}});
    ExpectBands(Result(b, 0, OrdinaryBand).Bands, {{30, 30, 100, false}, {5, 90, 100, true}});
    ExpectBands(Result(a, 0, OrdinaryBand).Bands, {{30, 10, 100, true}});
}

// Kind 1 clips but never restarts: b's green 60..110 misses 30..60.
TEST_F(BandsTest, AllClippedBandNeverRestarts)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(60.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BAClipStart);

    EXPECT_DOUBLE_EQ(Compute(0, AllClippedBand), 0.0);
    EXPECT_TRUE(Result(b, 0, AllClippedBand).Bands.empty());
    EXPECT_EQ(Result(b, 0, AllClippedBand).Flags, 0u);
}

// ---------------------------------------------------------------------------
// One-way arteries and the whole network

TEST_F(BandsTest, OneWayArteryHasNoBandsInItsNoTrafficDirection)
{
    artery->ArterialParms.OneWay = 1;
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(a, 1, 0, BAStart, 10.0f, 30.0f);
    Set(b, 1, 0, BAStart, 10.0f, 30.0f);
    Set(b, 0, 0, BAContinue);

    for (int kind : {OrdinaryBand, AllClippedBand}) {
        EXPECT_DOUBLE_EQ(Compute(1, kind), 0.0);
        EXPECT_TRUE(Result(a, 1, kind).Bands.empty());
        EXPECT_TRUE(Result(b, 1, kind).Bands.empty());
        EXPECT_EQ(Result(b, 1, kind).Flags, 0u);
    }
    Compute(0);
    ExpectBands(Result(b, 0).Bands, {{30, 30, 100, false}});
}

TEST_F(BandsTest, AllBandsCoverEveryArteryKindAndDirection)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(0.0f, Feet(20.0f));
    Set(a, 0, 0, BAStart, 10.0f, 30.0f);
    Set(b, 1, 0, BAStart, 60.0f, 20.0f);

    TDiagramArterial &second = network.appendArtery(std::make_unique<TDiagramArterial>());
    second.ArterialParms.OneWay = 0;
    auto link = std::make_unique<IntersectionLink>();
    static_cast<IntersectionRecord &>(*link) = PlainTiming(0.0f);
    IntersectionLink &s1 = second.appendIntersection(std::move(link));
    link = std::make_unique<IntersectionLink>();
    static_cast<IntersectionRecord &>(*link) = PlainTiming(0.0f);
    link->Distance = Feet(10.0f);
    IntersectionLink &s2 = second.appendIntersection(std::move(link));
    Set(s1, 0, 0, BAStart, 40.0f, 10.0f);
    Set(s2, 1, 0, BAStart, 50.0f, 10.0f);

    ComputeAllBands(network, layout);
    ExpectBands(Result(a, 0, OrdinaryBand).Bands, {{30, 10, 100, true}});
    ExpectBands(Result(b, 1, OrdinaryBand).Bands, {{20, 60, 100, true}});
    ExpectBands(Result(b, 1, AllClippedBand).Bands, {{20, 60, 100, true}});
    // All-clipped: b's forward green 0..50 takes 30..50 of the band from a,
    // which narrows a to 20 s at 10 (e = 30 - 20 - 100 -> 10); a's reverse
    // green 0..50 gets 80..100 from b: all in red.
    ExpectBands(Result(b, 0, AllClippedBand).Bands, {{20, 30, 100, false}});
    ExpectBands(Result(a, 0, AllClippedBand).Bands, {{20, 10, 100, true}});
    EXPECT_TRUE(Result(a, 1, AllClippedBand).Bands.empty());
    EXPECT_TRUE(Result(s1, 0).Bands.empty()) << "forward is this artery's no-traffic direction";
    ExpectBands(Result(s2, 1, OrdinaryBand).Bands, {{10, 50, 100, true}});
}

// ---------------------------------------------------------------------------
// Values no real timing has

// A damaged file may hold any value; the walk still ends with a bounded band
// set at every intersection, and the stored parameters stay as they were.
TEST_F(BandsTest, ValuesFarBeyondTheCycleGiveBoundedBandSets)
{
    struct Case
    {
        const char *what;
        float width;
        float offset;
        float clearanceLostTime;
    };
    const Case cases[] = {
        {"band width 1e27", 1e27f, 0.0f, 0.0f},
        {"clearance lost time -1000 s", 40.0f, 0.0f, -1000.0f},
        {"band offset 1e30 percent", 40.0f, 1e30f, 0.0f},
        {"everything at once", 3e38f, -1e30f, -3e38f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        network = TNetwork {};
        network.Parameters.CycleLength = 100.0f;
        artery = &network.appendArtery(std::make_unique<TDiagramArterial>());
        for (int i = 0; i < 12; ++i) {
            IntersectionLink &x = Add(static_cast<float>(i * 7 % 100), i ? Feet(13.0f) : 0.0f);
            Mv(x, 0, MvThrough).ClearanceLostTime = c.clearanceLostTime;
            Set(x, 0, 0, i % 3 ? BAClip : BATaper);
        }
        IntersectionLink &first = *artery->intersections().front();
        Set(first, 0, 0, BAStart, c.offset, c.width);
        for (bool oneBand : {true, false}) {
            layout.ShowOneBandOnly = oneBand;
            for (int kind : {OrdinaryBand, AllClippedBand}) {
                Compute(0, kind);
                for (const auto &x : artery->intersections())
                    EXPECT_LE(Result(*x, 0, kind).Bands.size(), MaxBandsPerSet);
            }
        }
        EXPECT_EQ(first.Bands[0][0].BandWidth, c.width);
        EXPECT_EQ(first.Bands[0][0].BandOffset, c.offset);
    }
}

// A band offset thousands of cycles away is brought back to the same
// repetition as the offset within the cycle: 300,020 percent is 3,000 cycles
// and 20 s; 20..50 with 10 s to go is moved back to -80.
TEST_F(BandsTest, ABandStartThousandsOfCyclesAwayFindsItsEarliestRepetition)
{
    layout.ShowOneBandOnly = false;
    IntersectionLink &a = Add(0.0f, 123.0f);
    Add(0.0f, Feet(10.0f));
    for (float offset : {20.0f, 300020.0f}) {
        SCOPED_TRACE(offset);
        Set(a, 0, 0, BAStart, offset, 30.0f);
        Compute(0);
        ExpectBands(Result(a, 0).Bands, {{30, -80, 100, true}});
    }
}

// Kept as one band, a band started 3,000 cycles later arrives 3,000 cycles
// later and is cut by the greens there just as the early one: a at 20..50
// arrives at b 30..60, b's green 40..90 lets 40..60 through.
TEST_F(BandsTest, ABandArrivingThousandsOfCyclesLaterIsCutAlike)
{
    IntersectionLink &a = Add(0.0f, 123.0f);
    IntersectionLink &b = Add(40.0f, Feet(10.0f));
    Set(b, 0, 0, BATaper);
    for (float cycles : {0.0f, 3000.0f}) {
        SCOPED_TRACE(cycles);
        Set(a, 0, 0, BAStart, 20.0f + 100.0f * cycles, 30.0f);
        EXPECT_NEAR(Compute(0), 10.0, 0.1);
        ExpectBands(Result(b, 0).Bands, {{20, 40 + 100.0 * cycles, 100, false}});
    }
}

} // namespace
} // namespace korva::test
