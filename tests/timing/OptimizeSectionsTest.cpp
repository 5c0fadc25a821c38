// The section plan, the lead/lag choice and the alignment of a section.

#include "timing/OptimizeSections.h"

#include "OptimizeFixture.h"

#include <cmath>

namespace korva::test {
namespace {

struct PlanCase
{
    int Count, Reference, PerSection;
    bool Sections;
    std::vector<TSection> Expected;
};

TEST(SectionPlanTest, SectionsShareTheirJoiningIntersectionsAndAlignFromThem)
{
    const PlanCase cases[] = {
        // Key at 3 of 25, 10 each: 1-10, then 10-20, then 20-25.
        {25, 3, 10, true, {{1, 10, 3}, {10, 20, 10}, {20, 25, 20}}},
        // Key at 15: 10-19 (15 - 5 to 15 + 4), 19-25 forward, then 10 back to 1.
        {25, 15, 10, true, {{10, 19, 15}, {19, 25, 19}, {1, 10, 10}}},
        // Key near the end: the last ten, then back in steps of ten.
        {25, 24, 10, true, {{16, 25, 24}, {6, 16, 16}, {1, 6, 6}}},
        // No longer than one section, or sections off: one section.
        {10, 4, 10, true, {{1, 10, 4}}},
        {25, 15, 10, false, {{1, 25, 15}}},
        {1, 1, 2, true, {{1, 1, 1}}},
        // A stored size below the range counts as 2.
        {4, 2, -5, true, {{1, 2, 2}, {2, 4, 2}}},
        {0, 0, 10, true, {}},
    };
    for (const PlanCase &c : cases) {
        TOptimizeSettings settings;
        settings.OptimizeSignalGroups = c.Sections;
        settings.SignalsPerGroup = c.PerSection;
        EXPECT_EQ(SectionPlan(c.Count, c.Reference, settings), c.Expected)
            << c.Count << " signals, key " << c.Reference << ", " << c.PerSection << " each";
    }
}

struct LeadLagCase
{
    std::uint8_t Seq0, Seq1;
    double Ideal0, Ideal1;
    std::uint8_t Expected0, Expected1;
};

TEST(ChooseLeadLagTest, TheLaterPlatoonLetsItsOpposingLeftTurnGoFirst)
{
    // 100 s cycle; both left turns 10 % (L = 20 s, so L/2 = 10 s).
    const LeadLagCase cases[] = {
        // Direction 0 due later (D = 30 > 0): its left lags, the other leads.
        {LpLead, LpLead, 60.0, 30.0, LpLag, LpLead},
        {LpSplitLead, LpSplitLag, 60.0, 30.0, LpSplitLag, LpSplitLead},
        // Direction 1 due later: the mirror image.
        {LpLag, LpLag, 30.0, 60.0, LpLead, LpLag},
        {LpSplitLag, LpSplitLead, 30.0, 60.0, LpSplitLead, LpSplitLag},
        // Four alternatives and the platoons within L/2 of each other: both lead.
        {LpLag, LpLag, 35.0, 30.0, LpLead, LpLead},
        // Two alternatives only: the gap decides even when small.
        {LpLead, LpNone, 35.0, 30.0, LpLag, LpNone},
        // The gap is taken over the half cycle: 90 s later is 10 s earlier.
        {LpLead, LpLead, 0.0, 90.0, LpLag, LpLead},
        {LpLead, LpLead, 0.0, 70.0, LpLag, LpLead},
        {LpLead, LpLead, 0.0, 30.0, LpLead, LpLag},
        // None and Lead+Lag never change.
        {LpLeadLag, LpNone, 60.0, 30.0, LpLeadLag, LpNone},
    };
    TNetwork network;
    network.Parameters.CycleLength = 100.0f;
    for (const LeadLagCase &c : cases) {
        IntersectionRecord x = BlankIntersection();
        x.Approaches[0].LeftPhaseSeq = c.Seq0;
        x.Approaches[1].LeftPhaseSeq = c.Seq1;
        Mv(x, 0, MvLeft).Split = 10.0f;
        Mv(x, 1, MvLeft).Split = 10.0f;
        const bool changed = ChooseLeadLag(network, x, c.Ideal0, c.Ideal1);
        SCOPED_TRACE(testing::Message() << int(c.Seq0) << "/" << int(c.Seq1) << " at " << c.Ideal0
                                        << ", " << c.Ideal1);
        EXPECT_EQ(x.Approaches[0].LeftPhaseSeq, c.Expected0);
        EXPECT_EQ(x.Approaches[1].LeftPhaseSeq, c.Expected1);
        EXPECT_EQ(changed, c.Expected0 != c.Seq0 || c.Expected1 != c.Seq1);
    }
}

using AlignSectionTest = OptimizeFixture;

TEST_F(AlignSectionTest, MidpointsMeetTheIdealLinesOrSplitTheDifference)
{
    // Links of 10 s. From S1 (midpoints at 25 s both ways) the ideal forward
    // time at S2 is 35 s and the ideal reverse time 25 - 10 = 15 s; S2's
    // midpoints at 25 + o need +10 - o and -10 - o: half of each, -o.
    Add(0.0f);
    Add(37.0f);
    // S3 lets direction 0 through almost always (95 %): only direction 1 counts.
    IntersectionLink &s3 = Add(0.0f);
    Mv(s3, 0, MvThrough).Split = 95.0f;
    AlignSection(run(), {1, 3, 1});
    EXPECT_NEAR(at(1).Offset, 0.0f, 1e-4);
    EXPECT_NEAR(at(2).Offset, 0.0f, 1e-4);
    // At S3 the ideal reverse time is 25 - 20 = 5 s; its reverse midpoint is
    // at 25 s, so it moves by -20 s.
    EXPECT_NEAR(at(3).Offset, 80.0f, 1e-4);
    // Band offsets follow the timing.
    EXPECT_NEAR(at(3).Bands[1][0].BandOffset, 80.0f, 1e-4);
}

TEST_F(AlignSectionTest, WalksBothWaysFromTheReferenceAndSkipsAnEndReference)
{
    for (int i = 0; i < 5; ++i)
        Add(static_cast<float>(13 * i));
    // Reference in the middle: both neighbours and the ends move, the
    // reference stays.
    AlignSection(run(), {1, 5, 3});
    EXPECT_FLOAT_EQ(at(3).Offset, 26.0f);
    for (int i : {1, 2, 4, 5})
        EXPECT_NEAR(HalfCycleWrap(at(i).Offset - 26.0, 100.0), 0.0, 1e-3) << i;
}

} // namespace
} // namespace korva::test
