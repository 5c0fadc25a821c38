#include "timing/Offsets.h"

#include "TimingFixture.h"
#include "timing/Phasing.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace korva::test {
namespace {

constexpr float Cycle = 80.0f; // k = 100 / 80 = 1.25

// The arterial timing of the anchor table, offset 50:
//   approach 0 (a when a = 0): T 30, L 12, LL 6; yellow 4, red 2, flashing
//     don't walk 5 -> k * clearance 7.5 (green) or 13.75 (walk);
//   approach 1: T 26, L 15, LL 8; yellow 3, red 1, flashing don't walk 9 ->
//     k * clearance 5 (green) or 16.25 (walk).
// For a = 0 the larger green clearance is a's (7.5) and the smaller o's (5);
// for the walk references it is the other way round (16.25 o, 13.75 a).
IntersectionRecord AnchorIntersection(std::uint8_t fwd, std::uint8_t rev)
{
    IntersectionRecord x = BlankIntersection();
    x.Offset = 50.0f;
    x.Approaches[0].LeftPhaseSeq = fwd;
    x.Approaches[1].LeftPhaseSeq = rev;
    MovementRecord &t0 = Mv(x, 0, MvThrough);
    t0.Split = 30.0f;
    t0.SplitYellow = 4.0f;
    t0.SplitRed = 2.0f;
    t0.FlashingDontWalkTime = 5.0f;
    Mv(x, 0, MvLeft).Split = 12.0f;
    Mv(x, 0, MvLagLeft).Split = 6.0f;
    MovementRecord &t1 = Mv(x, 1, MvThrough);
    t1.Split = 26.0f;
    t1.SplitYellow = 3.0f;
    t1.SplitRed = 1.0f;
    t1.FlashingDontWalkTime = 9.0f;
    Mv(x, 1, MvLeft).Split = 15.0f;
    Mv(x, 1, MvLagLeft).Split = 8.0f;
    Mv(x, 2, MvThrough).Split = 40.0f;
    Mv(x, 3, MvThrough).Split = 40.0f;
    return x;
}

float Anchor(IntersectionRecord x, int reference, int approach, bool adjust)
{
    x.OffsetReference = static_cast<std::uint8_t>(reference);
    return RingAnchor(x, Cycle, approach, adjust);
}

// Reference points 0..8 with adjust on and off, by left-turn arrangement.
// Terms (a = 0 unless stated): MinLeft 12, MaxLeadLeft 15 when both lead;
// F = the filler of ring half a (subtracted for references 3..8).
// Results below 0 are brought into [0, 100).
struct AnchorCase
{
    const char *name;
    std::uint8_t fwd, rev;
    int approach;
    std::array<float, 9> adjusted;
    std::array<float, 9> unadjusted;
};

const AnchorCase AnchorCases[] = {
    // Both Lead+Lag. Halves 53 and 44: F = 0 for a = 0, 9 for a = 1.
    // E3 = min(LLa + k Clr(o), LLo + k Clr(a)) = min(6 + 5, 8 + 7.5) = 11,
    // walk min(6 + 16.25, 8 + 13.75) = 21.75, raw min(6, 8) = 6;
    // E4 = 15.5, walk 22.25, raw 8. T-step: 30 + 15 + 8 = 53.
    // 0: 50-12; 1: 50-15; 3: 50+11-53; 4: 50+15.5-53; 5: 50+7.5-53;
    // 6: 50+21.75-53; 7: 50+22.25-53; 8: 50+16.25-53; raw 5, 8: 50-53.
    {"both Lead+Lag",
     LpLeadLag,
     LpLeadLag,
     0,
     {38, 35, 50, 8, 12.5f, 4.5f, 18.75f, 19.25f, 13.25f},
     {38, 35, 50, 3, 5, 97, 3, 5, 97}},
    // a = 1: T-step 26 + 12 + 6 = 44, F 9; E3 = min(8 + 7.5, 6 + 5) = 11,
    // walk min(8 + 13.75, 6 + 16.25) = 21.75; E4 15.5, walk 22.25.
    // 3: 50-9+11-44 = 8 ...: both halves start together.
    {"both Lead+Lag, reverse",
     LpLeadLag,
     LpLeadLag,
     1,
     {38, 35, 50, 8, 12.5f, 4.5f, 18.75f, 19.25f, 13.25f},
     {38, 35, 50, 3, 5, 97, 3, 5, 97}},
    // Both Lead. Halves 45 and 38, F = 0. 3: C-step min 5, -(30+15);
    // 4, 5: C-step max 7.5, -45; 6: walk min 13.75; 7, 8: walk max 16.25.
    {"both Lead",
     LpLead,
     LpLead,
     0,
     {38, 35, 50, 10, 12.5f, 12.5f, 18.75f, 21.25f, 21.25f},
     {38, 35, 50, 5, 5, 5, 5, 5, 5}},
    // a = 1: F = 45 - 38 = 7, Ta + Lo = 26 + 12: 3: 50-7+5-38 = 10 ...
    {"both Lead, reverse",
     LpLead,
     LpLead,
     1,
     {38, 35, 50, 10, 12.5f, 12.5f, 18.75f, 21.25f, 21.25f},
     {38, 35, 50, 5, 5, 5, 5, 5, 5}},
    {"both Split-Lead",
     LpSplitLead,
     LpSplitLead,
     0,
     {38, 35, 50, 10, 12.5f, 12.5f, 18.75f, 21.25f, 21.25f},
     {38, 35, 50, 5, 5, 5, 5, 5, 5}},
    // Forward Lead+Lag, reverse Lead (halves 45, 44, F 0): as both Lead but
    // 4 and 7 subtract Ta + Lo - LLa = 39: 50+7.5-39, 50+16.25-39, raw 50-39.
    {"Lead+Lag and Lead",
     LpLeadLag,
     LpLead,
     0,
     {38, 35, 50, 10, 18.5f, 12.5f, 18.75f, 27.25f, 21.25f},
     {38, 35, 50, 5, 11, 5, 5, 11, 5}},
    // Forward Lead, reverse Lead+Lag (halves 53, 38, F 0): 3, 5, 6, 8 also
    // subtract LLo: -53: 50+5-53, 50+7.5-53, 50+13.75-53, 50+16.25-53.
    {"Lead and Lead+Lag",
     LpLead,
     LpLeadLag,
     0,
     {38, 35, 50, 2, 12.5f, 4.5f, 10.75f, 21.25f, 13.25f},
     {38, 35, 50, 97, 5, 97, 97, 5, 97}},
    // No left turns: 0-2 unchanged; L-step and 4 subtract Ta = 30.
    // 3: 50+5-30; 4, 5: 50+7.5-30; 6: 50+13.75-30; 7, 8: 50+16.25-30.
    {"no left turns",
     LpNone,
     LpNone,
     0,
     {50, 50, 50, 25, 27.5f, 27.5f, 33.75f, 36.25f, 36.25f},
     {50, 50, 50, 20, 20, 20, 20, 20, 20}},
    // Forward Lead, reverse Lag (halves 45, 38): 1: a leads, 50-12.
    // L-step: o lags, -(30+15); 4: a leads only, -30.
    {"Lead and Lag",
     LpLead,
     LpLag,
     0,
     {50, 38, 50, 10, 27.5f, 12.5f, 18.75f, 36.25f, 21.25f},
     {50, 38, 50, 5, 20, 5, 5, 20, 5}},
    {"Split-Lead and Split-Lag",
     LpSplitLead,
     LpSplitLag,
     0,
     {50, 38, 50, 10, 27.5f, 12.5f, 18.75f, 36.25f, 21.25f},
     {50, 38, 50, 5, 20, 5, 5, 20, 5}},
    // Forward Lag, reverse Lead: 0, 2: o leads, 50+15. L-step -30;
    // 4: a lags, -(30-12): 50+7.5-18, 50+16.25-18, raw 32.
    {"Lag and Lead",
     LpLag,
     LpLead,
     0,
     {65, 50, 65, 25, 39.5f, 27.5f, 33.75f, 48.25f, 36.25f},
     {65, 50, 65, 20, 32, 20, 20, 32, 20}},
    {"Split-Lag and Split-Lead",
     LpSplitLag,
     LpSplitLead,
     0,
     {65, 50, 65, 25, 39.5f, 27.5f, 33.75f, 48.25f, 36.25f},
     {65, 50, 65, 20, 32, 20, 20, 32, 20}},
    // Forward Lead+Lag, reverse None: halves 30 and 26+12+6 = 44, F = 14.
    // 1: -12. 3..8 start from 50-14 = 36: 3: 36+5-30; 4: LL(a), -(30-6):
    // 36+7.5-24; 5: 36+7.5-30; 6: 36+13.75-30; 7: 36+16.25-24; 8: 36+16.25-30.
    {"Lead+Lag and None, filler",
     LpLeadLag,
     LpNone,
     0,
     {50, 38, 50, 11, 19.5f, 13.5f, 19.75f, 28.25f, 22.25f},
     {50, 38, 50, 6, 12, 6, 6, 12, 6}},
    // Forward None, reverse Lead+Lag: 0, 2: o leads, +15. L-step with LL(o):
    // -(30+8); 4: -30. 3: 50+5-38; 5: 50+7.5-38; 6: 50+13.75-38; 8: 50+16.25-38.
    {"None and Lead+Lag",
     LpNone,
     LpLeadLag,
     0,
     {65, 50, 65, 17, 27.5f, 19.5f, 25.75f, 36.25f, 28.25f},
     {65, 50, 65, 12, 20, 12, 12, 20, 12}},
    // Both Lag. E3 = min(12 + 5, 15 + 7.5) = 17, raw 12; E4 = 22.5, raw 15.
    // L2-step -(30+15). 3: 50+17-45; 4: 50+22.5-45; 5: 50+7.5-45;
    // 6: C-step min of the walk clearances, 50+13.75-45; 7, 8: 50+16.25-45.
    {"both Lag",
     LpLag,
     LpLag,
     0,
     {50, 50, 50, 22, 27.5f, 12.5f, 18.75f, 21.25f, 21.25f},
     {50, 50, 50, 17, 20, 5, 5, 5, 5}},
    {"both Split-Lag",
     LpSplitLag,
     LpSplitLag,
     0,
     {50, 50, 50, 22, 27.5f, 12.5f, 18.75f, 21.25f, 21.25f},
     {50, 50, 50, 17, 20, 5, 5, 5, 5}},
    // Forward Lead+Lag, reverse Lag (halves 45, 44): 1: LL(a), -12.
    // E3 = min(6 + 5, 15 + 7.5) = 11, raw 6; E4 = 22.5, raw 15; L2-step -45.
    {"Lead+Lag and Lag",
     LpLeadLag,
     LpLag,
     0,
     {50, 38, 50, 16, 27.5f, 12.5f, 18.75f, 21.25f, 21.25f},
     {50, 38, 50, 11, 20, 5, 5, 5, 5}},
    // Forward Lag, reverse Lead+Lag (halves 53, 38): 0, 2: LL(o), +15.
    // E3 = min(12 + 5, 8 + 7.5) = 15.5, raw 8; E4 = 17, raw 12;
    // L2-step with LL(o): -(30+8). 3: 50+15.5-38; 4: 50+17-38; 5: 50+7.5-38;
    // 6: 50+13.75-38; 7, 8: 50+16.25-38.
    {"Lag and Lead+Lag",
     LpLag,
     LpLeadLag,
     0,
     {65, 50, 65, 27.5f, 29, 19.5f, 25.75f, 28.25f, 28.25f},
     {65, 50, 65, 20, 24, 12, 12, 12, 12}},
};

TEST(RingAnchor, EveryReferencePointUnderEachLeftTurnArrangement)
{
    for (const AnchorCase &c : AnchorCases) {
        const IntersectionRecord x = AnchorIntersection(c.fwd, c.rev);
        for (int ref = 0; ref < 9; ++ref) {
            const std::string label = std::string(c.name) + ", approach "
                + std::to_string(c.approach) + ", reference " + std::to_string(ref);
            EXPECT_NEAR(Anchor(x, ref, c.approach, true), c.adjusted[static_cast<std::size_t>(ref)],
                        1e-4)
                << label << ", adjusted";
            EXPECT_NEAR(Anchor(x, ref, c.approach, false),
                        c.unadjusted[static_cast<std::size_t>(ref)], 1e-4)
                << label << ", unadjusted";
        }
    }
}

TEST(RingAnchor, FillerIsSubtractedOnlyForEndReferences)
{
    // Both Lag with forward through 20: halves 20 + 15 = 35 and 26 + 12 = 38,
    // so ring half 0 carries a filler of 3.
    IntersectionRecord x = AnchorIntersection(LpLag, LpLag);
    Mv(x, 0, MvThrough).Split = 20.0f;
    EXPECT_NEAR(Anchor(x, 0, 0, true), 50.0f, 1e-4);
    EXPECT_NEAR(Anchor(x, 2, 0, true), 50.0f, 1e-4);
    EXPECT_NEAR(Anchor(x, 3, 0, true), 29.0f, 1e-4); // 50 - 3 + E3 17 - (20 + 15)
    EXPECT_NEAR(Anchor(x, 5, 0, true), 19.5f, 1e-4); // 50 - 3 + 7.5 - 35
    EXPECT_NEAR(Anchor(x, 8, 0, false), 12.0f, 1e-4); // 50 - 3 - 35
}

TEST(RingAnchor, PedestrianPhaseOfTheStreet)
{
    // No left turns, T0 30, T1 26 and a pedestrian phase of 10 (stored on
    // approach 0). Lagging: halves 40 and 36, F = 0 for a = 0 and 4 for a = 1.
    IntersectionRecord x = AnchorIntersection(LpNone, LpNone);
    Mv(x, 0, MvPedestrian).Split = 10.0f;

    x.Approaches[0].PedPhaseSeq = LpLag;
    EXPECT_NEAR(Anchor(x, 5, 0, true), 17.5f, 1e-4); // 50 + 7.5 - 30 - 10
    EXPECT_NEAR(Anchor(x, 8, 0, true), 26.25f, 1e-4); // 50 + 16.25 - 30 - 10
    EXPECT_NEAR(Anchor(x, 8, 0, false), 10.0f, 1e-4); // 50 - 30 - 10
    EXPECT_NEAR(Anchor(x, 5, 1, true), 17.5f, 1e-4); // 50 - 4 + 7.5 - 26 - 10
    EXPECT_NEAR(Anchor(x, 2, 0, true), 50.0f, 1e-4); // no step at 2 when it lags
    EXPECT_NEAR(Anchor(x, 3, 0, true), 25.0f, 1e-4); // 50 + 5 - 30, no step at 3

    x.Approaches[0].PedPhaseSeq = LpLead;
    EXPECT_NEAR(Anchor(x, 2, 0, true), 60.0f, 1e-4); // 50 + 10
    EXPECT_NEAR(Anchor(x, 2, 1, true), 60.0f, 1e-4);
    EXPECT_NEAR(Anchor(x, 0, 0, true), 50.0f, 1e-4); // no step at 0
    EXPECT_NEAR(Anchor(x, 5, 0, true), 27.5f, 1e-4); // no step at 5 when it leads
}

TEST(RingAnchor, LeadingLeftTurnsOnBothArterialApproaches)
{
    // Reference 0, both Lead, forward left 10, reverse left 15, offset 30:
    // forward anchor 30 - 10; forward through 30 - 10 + 15; reverse through 30.
    IntersectionRecord x = AnchorIntersection(LpLead, LpLead);
    Mv(x, 0, MvLeft).Split = 10.0f;
    Mv(x, 1, MvLeft).Split = 15.0f;
    x.Offset = 30.0f;
    x.OffsetReference = OrStartFirstThrough;
    EXPECT_NEAR(RingAnchor(x, Cycle, 0), 20.0f, 1e-4);
    EXPECT_NEAR(ThroughStart(x, Cycle, 0), 35.0f, 1e-4);
    EXPECT_NEAR(ThroughStart(x, Cycle, 1), 30.0f, 1e-4);
}

TEST(RingAnchor, LeadingArterialPedestrianPhaseDelaysBothAnchors)
{
    // Reference 2, no left turns, leading pedestrian phase of 8: offset + 8.
    IntersectionRecord x = AnchorIntersection(LpNone, LpNone);
    x.Approaches[0].PedPhaseSeq = LpLead;
    Mv(x, 0, MvPedestrian).Split = 8.0f;
    x.OffsetReference = OrStartArterialPhase;
    x.Offset = 30.0f;
    EXPECT_NEAR(RingAnchor(x, Cycle, 0), 38.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 1), 38.0f, 1e-4);
    x.Offset = 95.0f; // 103 -> 3
    EXPECT_NEAR(RingAnchor(x, Cycle, 0), 3.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 1), 3.0f, 1e-4);
}

TEST(RingAnchor, AFullCycleIsZeroNotOneHundred)
{
    // Reference 0, reverse Lead only: 85 + 15 = 100 -> 0.
    IntersectionRecord x = AnchorIntersection(LpNone, LpLead);
    x.Offset = 85.0f;
    const float r = RingAnchor(x, Cycle, 0);
    EXPECT_LT(r, 100.0f);
    EXPECT_FLOAT_EQ(r, 0.0f);
}

TEST(RingAnchor, AHairBelowZeroIsZeroNotOneHundred)
{
    // Forward Lag, reverse None, reference 4 without adjust: offset
    // 0.1 - (T0 0.3 - L0 0.2) is 0 in decimals but a hair below 0 in binary;
    // brought into the cycle it must not read 100. Halves 0.3 and
    // T1 0.1 + L0 0.2: no filler.
    IntersectionRecord x = BlankIntersection();
    x.Approaches[0].LeftPhaseSeq = LpLag;
    Mv(x, 0, MvThrough).Split = 0.3f;
    Mv(x, 0, MvLeft).Split = 0.2f;
    Mv(x, 1, MvThrough).Split = 0.1f;
    x.Offset = 0.1f;
    x.OffsetReference = OrEndPenultimateThroughGreen;
    const float r = RingAnchor(x, Cycle, 0, false);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 100.0f);
    EXPECT_TRUE(r < 1e-4f || r > 100.0f - 1e-4f) << r;
}

TEST(RingAnchor, CrossStreetUsesItsOwnPedestrianPhase)
{
    // Reference 2, no left turns: cross anchors 50 + P2 10, arterial anchors
    // 50 + P0 7.
    IntersectionRecord x = AnchorIntersection(LpNone, LpNone);
    x.OffsetReference = OrStartArterialPhase;
    x.Approaches[0].PedPhaseSeq = LpLead;
    Mv(x, 0, MvPedestrian).Split = 7.0f;
    x.Approaches[2].PedPhaseSeq = LpLead;
    Mv(x, 2, MvPedestrian).Split = 10.0f;
    EXPECT_NEAR(RingAnchor(x, Cycle, 2), 60.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 3), 60.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 0), 57.0f, 1e-4);
}

// Side-street offsets. Artery without left turns, T0 = T1 = 40 (yellow 4 and
// red 2 forward, 3 and 1 reverse); cross street T2 = T3 = 60 (yellow 4, red 1
// and yellow 3, red 1: k * min clearance = 1.25 * 4 = 5); offset 20 on the
// cross street.
IntersectionRecord SideStreetIntersection()
{
    IntersectionRecord x = BlankIntersection();
    x.Offset = 20.0f;
    x.OffsetForSideStreet = true;
    Mv(x, 0, MvThrough).Split = 40.0f;
    Mv(x, 0, MvThrough).SplitYellow = 4.0f;
    Mv(x, 0, MvThrough).SplitRed = 2.0f;
    Mv(x, 1, MvThrough).Split = 40.0f;
    Mv(x, 1, MvThrough).SplitYellow = 3.0f;
    Mv(x, 1, MvThrough).SplitRed = 1.0f;
    Mv(x, 2, MvThrough).Split = 60.0f;
    Mv(x, 2, MvThrough).SplitYellow = 4.0f;
    Mv(x, 2, MvThrough).SplitRed = 1.0f;
    Mv(x, 3, MvThrough).Split = 60.0f;
    Mv(x, 3, MvThrough).SplitYellow = 3.0f;
    Mv(x, 3, MvThrough).SplitRed = 1.0f;
    return x;
}

TEST(RingAnchor, SideStreetOffsetEndsTheArterialPhase)
{
    // s = cross anchor 20 (reference 0). The artery is anchored as if "end of
    // arterial phase green" were at 20, without clearances: 20 - 40 -> 80.
    IntersectionRecord x = SideStreetIntersection();
    x.OffsetReference = OrStartFirstThrough;
    EXPECT_NEAR(RingAnchor(x, Cycle, 2), 20.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 0), 80.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 1), 80.0f, 1e-4);

    // Reference 3: s = 20 + 5 - 60 -> 65 with adjust, 20 - 60 -> 60 without;
    // the arterial step never adds clearances: 65 - 40 = 25, 60 - 40 = 20.
    x.OffsetReference = OrEndLastThroughGreen;
    EXPECT_NEAR(RingAnchor(x, Cycle, 2, true), 65.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 0, true), 25.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 0, false), 20.0f, 1e-4);
}

TEST(RingAnchor, SideStreetWithLeadingLeftOnApproach3Only)
{
    // Approach 3 Lead (L3 10), T2 50: halves 10 + 50 and 60.
    // s = 20 + 10 (o leads, reference 0) = 30; the copy's offset is
    // 30 - 10 = 20, so the artery anchors at 20 - 40 -> 80.
    IntersectionRecord x = SideStreetIntersection();
    x.Approaches[3].LeftPhaseSeq = LpLead;
    Mv(x, 3, MvLeft).Split = 10.0f;
    Mv(x, 2, MvThrough).Split = 50.0f;
    EXPECT_NEAR(RingAnchor(x, Cycle, 2), 30.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 0), 80.0f, 1e-4);

    // Both cross approaches Lead (L2 = L3 = 10, T2 = T3 = 50): s = 20 - 10,
    // no further correction: 10 - 40 -> 70.
    x.Approaches[2].LeftPhaseSeq = LpLead;
    Mv(x, 2, MvLeft).Split = 10.0f;
    Mv(x, 3, MvThrough).Split = 50.0f;
    EXPECT_NEAR(RingAnchor(x, Cycle, 2), 10.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 0), 70.0f, 1e-4);
}

TEST(RingAnchor, SideStreetLeadingPedestrianPhases)
{
    // Cross leading pedestrian phase 10 (T2 = T3 = 50): 20 - 40 - 10 -> 70.
    IntersectionRecord cross = SideStreetIntersection();
    cross.Approaches[2].PedPhaseSeq = LpLead;
    Mv(cross, 2, MvPedestrian).Split = 10.0f;
    Mv(cross, 2, MvThrough).Split = 50.0f;
    Mv(cross, 3, MvThrough).Split = 50.0f;
    EXPECT_NEAR(RingAnchor(cross, Cycle, 0), 70.0f, 1e-4);

    // Arterial leading pedestrian phase 5 (T0 = T1 = 35): 20 - 35 + 5 -> 90.
    IntersectionRecord artery = SideStreetIntersection();
    artery.Approaches[0].PedPhaseSeq = LpLead;
    Mv(artery, 0, MvPedestrian).Split = 5.0f;
    Mv(artery, 0, MvThrough).Split = 35.0f;
    Mv(artery, 1, MvThrough).Split = 35.0f;
    EXPECT_NEAR(RingAnchor(artery, Cycle, 0), 90.0f, 1e-4);
}

TEST(ThroughStart, AddsTheOppositeLeftOnlyWhenBothLead)
{
    // Both Lead, offset 5, reference 0: anchor 5 - 12 -> 93; through
    // 93 + 15 = 108, or 8 normalised.
    IntersectionRecord x = AnchorIntersection(LpLead, LpLead);
    x.Offset = 5.0f;
    EXPECT_NEAR(ThroughStart(x, Cycle, 0, false), 108.0f, 1e-4);
    EXPECT_NEAR(ThroughStart(x, Cycle, 0, true), 8.0f, 1e-4);
    // Reverse: anchor 93 + L0 12 = 105 -> 5.
    EXPECT_NEAR(ThroughStart(x, Cycle, 1, true), 5.0f, 1e-4);

    // Forward Lead only: anchor 5 and nothing added.
    IntersectionRecord leadOnly = AnchorIntersection(LpLead, LpNone);
    leadOnly.Offset = 5.0f;
    EXPECT_NEAR(ThroughStart(leadOnly, Cycle, 0), 5.0f, 1e-4);
    // Reverse Lead only: anchor 5 + 15 and nothing added.
    IntersectionRecord reverseOnly = AnchorIntersection(LpNone, LpLead);
    reverseOnly.Offset = 5.0f;
    EXPECT_NEAR(ThroughStart(reverseOnly, Cycle, 0), 20.0f, 1e-4);
}

TEST(EffectiveGreenStart, ThroughStartInSecondsPlusStartUpLostTime)
{
    // Both Lead, L0 10, L1 15, offset 30, reference 0: through starts 35 and
    // 30 percent: 35 * 0.8 + 2 = 30 s and 30 * 0.8 + 2.5 = 26.5 s.
    IntersectionRecord x = AnchorIntersection(LpLead, LpLead);
    Mv(x, 0, MvLeft).Split = 10.0f;
    Mv(x, 1, MvLeft).Split = 15.0f;
    Mv(x, 0, MvThrough).StartUpLostTime = 2.0f;
    Mv(x, 1, MvThrough).StartUpLostTime = 2.5f;
    x.Offset = 30.0f;
    EXPECT_NEAR(EffectiveGreenStart(x, Cycle, 0), 30.0, 1e-4);
    EXPECT_NEAR(EffectiveGreenStart(x, Cycle, 1), 26.5, 1e-4);
    // Offset 5: forward through 5 - 10 + 15 -> 10 percent (normalised
    // before conversion): 8 + 2 = 10 s.
    x.Offset = 5.0f;
    EXPECT_NEAR(EffectiveGreenStart(x, Cycle, 0), 10.0, 1e-4);
}

TEST(ArterialPhaseStart, StepsBackOverALoneLeadingReverseLeft)
{
    // Offset 50, reference 0 unless stated.
    const struct
    {
        std::uint8_t fwd, rev;
        int reference;
        float expected;
    } cases[] = {
        {LpLag, LpLead, 0, 50.0f}, // anchor 50 + 15, - L1 15
        {LpSplitLag, LpSplitLead, 0, 50.0f}, // the same
        {LpNone, LpLead, 0, 50.0f}, // 65 - 15
        {LpLag, LpLeadLag, 0, 50.0f}, // anchor 50 + 15 (LL(o)), - 15
        {LpLead, LpLead, 0, 38.0f}, // anchor 50 - 12; forward leads: no step
        {LpLeadLag, LpLead, 0, 38.0f}, // anchor 50 - 12
        {LpSplitLead, LpLead, 0, 38.0f}, // anchor 50 - 12
        {LpNone, LpNone, 0, 50.0f},          {LpLag, LpLag, 0, 50.0f}, // reverse does not lead
        {LpNone, LpLead, 1, 90.0f}, // offset 5: anchor 5 (a does not lead), 5 - 15 -> 90
    };
    for (const auto &c : cases) {
        IntersectionRecord x = AnchorIntersection(c.fwd, c.rev);
        x.OffsetReference = static_cast<std::uint8_t>(c.reference);
        if (c.reference == 1)
            x.Offset = 5.0f;
        EXPECT_NEAR(ArterialPhaseStart(x, Cycle), c.expected, 1e-4)
            << int(c.fwd) << '/' << int(c.rev) << ", reference " << c.reference;
    }
}

TEST(CrossPhaseStart, ArterialPhaseStartLessTheRestOfTheCycle)
{
    // Offset 50, reference 0. A = T0 + L1 (+ LL1), B = T1 + L0 (+ LL0).
    const struct
    {
        const char *name;
        std::uint8_t fwd, rev;
        float t0, t1;
        float expected;
    } cases[] = {
        // APS 38; A 45, B 38: S = 45; 38 - 55
        {"both Lead", LpLead, LpLead, 30, 26, -17.0f},
        // APS 50; A 30 < B 26 + 12 = 38 < 100: S = 38; 50 - 62
        {"forward Lead", LpLead, LpNone, 30, 26, -12.0f},
        // APS 38; A 30 + 15 + 8 = 53, B 26 + 12 + 6 = 44: S = 53; 38 - 47
        {"both Lead+Lag", LpLeadLag, LpLeadLag, 30, 26, -9.0f},
        // APS 50; A = 100: S = B = 40; 50 - 60
        {"forward through 100", LpNone, LpNone, 100, 40, -10.0f},
        // APS 50; A 30 < B 100 but B is not below 100: S = A = 30; 50 - 70
        {"reverse through 100", LpNone, LpNone, 30, 100, -20.0f},
    };
    for (const auto &c : cases) {
        IntersectionRecord x = AnchorIntersection(c.fwd, c.rev);
        Mv(x, 0, MvThrough).Split = c.t0;
        Mv(x, 1, MvThrough).Split = c.t1;
        EXPECT_NEAR(CrossPhaseStart(x, Cycle), c.expected, 1e-4) << c.name;
    }
}

TEST(CrossPhaseStart, PedestrianPhasesBetweenTheStreets)
{
    // No left turns, T0 30, T1 26: APS 50 (reference 0), S = 30: 50 - 70 = -20.
    IntersectionRecord x = AnchorIntersection(LpNone, LpNone);
    Mv(x, 0, MvPedestrian).Split = 10.0f;
    Mv(x, 2, MvPedestrian).Split = 5.0f;
    // Lagging arterial (+10) and leading cross (+5): -5.
    x.Approaches[0].PedPhaseSeq = LpLag;
    x.Approaches[2].PedPhaseSeq = LpLead;
    EXPECT_NEAR(CrossPhaseStart(x, Cycle), -5.0f, 1e-4);
    // Leading arterial and lagging cross: neither counts.
    x.Approaches[0].PedPhaseSeq = LpLead;
    x.Approaches[2].PedPhaseSeq = LpLag;
    EXPECT_NEAR(CrossPhaseStart(x, Cycle), -20.0f, 1e-4);
}

TEST(ChangeOffsetReference, FreezeKeepsTheArterialPhaseInPlace)
{
    // Forward Lag, reverse Lead, offset 50: at reference 0 the anchor is 65
    // and the arterial phase starts at 50. At reference 3 the same offset
    // would anchor at 50 + 5 - 30 = 25, so the offset becomes 50 + 65 - 25.
    IntersectionRecord x = AnchorIntersection(LpLag, LpLead);
    ASSERT_NEAR(ArterialPhaseStart(x, Cycle), 50.0f, 1e-4);
    ChangeOffsetReference(x, Cycle, OrEndLastThroughGreen, true);
    EXPECT_EQ(x.OffsetReference, OrEndLastThroughGreen);
    EXPECT_NEAR(x.Offset, 90.0f, 1e-4);
    EXPECT_NEAR(ArterialPhaseStart(x, Cycle), 50.0f, 1e-4);
    EXPECT_NEAR(RingAnchor(x, Cycle, 0), 65.0f, 1e-4);

    // Offset 80: anchor 95 before, 80 + 5 - 30 = 55 after: 80 + 40 -> 20.
    IntersectionRecord wrap = AnchorIntersection(LpLag, LpLead);
    wrap.Offset = 80.0f;
    ChangeOffsetReference(wrap, Cycle, OrEndLastThroughGreen, true);
    EXPECT_NEAR(wrap.Offset, 20.0f, 1e-4);
    EXPECT_NEAR(ArterialPhaseStart(wrap, Cycle), 80.0f, 1e-4);

    // A walk reference, forward Lag and reverse Lead+Lag: anchor 65 at
    // reference 0, 28.25 at reference 8 (table above): 50 + 65 - 28.25.
    IntersectionRecord walk = AnchorIntersection(LpLag, LpLeadLag);
    ChangeOffsetReference(walk, Cycle, OrEndArterialPhaseWalk, true);
    EXPECT_EQ(walk.OffsetReference, OrEndArterialPhaseWalk);
    EXPECT_NEAR(walk.Offset, 86.75f, 1e-4);
    EXPECT_NEAR(RingAnchor(walk, Cycle, 0), 65.0f, 1e-4);
}

TEST(ChangeOffsetReference, WithoutFreezeTheOffsetStaysAndTheTimingMoves)
{
    // Offset stays 50; the anchor moves to 25 and the arterial phase to
    // 25 - 15 = 10.
    IntersectionRecord x = AnchorIntersection(LpLag, LpLead);
    ChangeOffsetReference(x, Cycle, OrEndLastThroughGreen, false);
    EXPECT_EQ(x.OffsetReference, OrEndLastThroughGreen);
    EXPECT_FLOAT_EQ(x.Offset, 50.0f);
    EXPECT_NEAR(ArterialPhaseStart(x, Cycle), 10.0f, 1e-4);
}

} // namespace
} // namespace korva::test
