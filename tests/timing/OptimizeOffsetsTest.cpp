// Choosing the stable and key intersections, the progression score, the
// key's lead/lag search, the two-way and one-way methods, fine tuning and
// the plan-transition shift.

#include "timing/OptimizeOffsets.h"

#include "OptimizeFixture.h"
#include "support/RandomArtery.h"
#include "timing/Bandwidth.h"
#include "timing/OptimizeScore.h"
#include "timing/Phasing.h"

#include <cmath>

namespace korva::test {
namespace {

IntersectionLink &Nth(const TDiagramArterial &artery, int position)
{
    return *IntersectionByNumber(artery, position);
}

using OptimizeOffsetsTest = OptimizeFixture;

TEST_F(OptimizeOffsetsTest, StableIntersectionIsTheStoredOneOrTheFirstWithACrossingCopy)
{
    for (int i = 0; i < 4; ++i)
        Add(0.0f);
    artery->ArterialParms.ForwardDirection = DirEast;
    // A second artery running north holds a copy of S3.
    TDiagramArterial &cross = network.appendArtery(std::make_unique<TDiagramArterial>());
    cross.ArterialParms.ForwardDirection = DirNorth;
    IntersectionLink &copy = AppendIntersection(network, cross, "S3 north", at(3));
    copy.Links[LinkEverything] = {1, 3};
    at(3).Links[LinkEverything] = {2, 1};
    network.LinksStale = true;

    artery->ArterialParms.OptimizeReference = 2;
    EXPECT_EQ(StableIntersection(network, *artery), 2);
    for (std::uint16_t stored : {0, 5}) {
        artery->ArterialParms.OptimizeReference = stored;
        EXPECT_EQ(StableIntersection(network, *artery), 3) << stored;
        EXPECT_EQ(artery->ArterialParms.OptimizeReference, 3);
    }
    // A copy on a parallel artery does not count.
    cross.ArterialParms.ForwardDirection = DirWest;
    artery->ArterialParms.OptimizeReference = 0;
    EXPECT_EQ(StableIntersection(network, *artery), 1);
    EXPECT_EQ(artery->ArterialParms.OptimizeReference, 1);
}

TEST_F(OptimizeOffsetsTest, KeyIsTheSmallestShareANearTieGoingToFewerAlternatives)
{
    struct Case
    {
        std::vector<float> Shares;
        std::vector<std::uint8_t> Lefts; // approach 0's sequence (left split 0)
        int Key;
    };
    // 60 s cycle: every share is above 60, yet the smallest one is taken.
    const Case cases[] = {
        {{70, 65, 80}, {LpNone, LpNone, LpNone}, 2},
        {{70, 70.3f, 69.8f}, {LpNone, LpNone, LpNone}, 1}, // within half a point: the earlier
        {{70, 70.3f, 69.8f}, {LpLead, LpNone, LpLead}, 2}, // ... unless fewer alternatives
        {{70, 69.4f}, {LpNone, LpLead}, 2}, // more than half a point smaller
        {{61}, {LpNone}, 1},
    };
    network.Parameters.CycleLength = 60.0f;
    for (const Case &c : cases) {
        while (count() > 0)
            artery->takeIntersection(0);
        for (std::size_t i = 0; i < c.Shares.size(); ++i) {
            IntersectionLink &x = Add(0.0f);
            Mv(x, 0, MvThrough).Split = c.Shares[i];
            Mv(x, 1, MvThrough).Split = c.Shares[i];
            x.Approaches[0].LeftPhaseSeq = c.Lefts[i];
        }
        EXPECT_EQ(KeyIntersection(*artery), c.Key) << testing::PrintToString(c.Shares);
    }
}

TEST_F(OptimizeOffsetsTest, ProgressionScoreByHand)
{
    // S1 green 0-50, S2 green 10-60, 10 s apart. Forward: the band from S1
    // (50 s) arrives at 10-60 whole: 50/100, counted twice at the last one.
    // Reverse: S2's band (10-60) reaches S1 at 20-70, cut to 20-50 at its
    // back (no front cut): 30/100, twice. Score 1.0 + 0.6 - |1.0 - 0.6|.
    Add(0.0f);
    Add(10.0f);
    TSaveThroughBandAction saved(*artery);
    EXPECT_NEAR(ProgressionScore(network, *artery, 2, layout), 1.2, 1e-6);
    // A weight of 3 counts the last intersection three times: 1.5 and 0.9.
    EXPECT_NEAR(ProgressionScore(network, *artery, 3, layout), 1.8, 1e-6);

    // S2 at 30: reverse band 30-80 reaches S1 at 40-90, cut to 40-50, with no
    // front cut; forward band 0-50 reaches S2 at 10-60, its front cut by 20 s
    // of red: -0.2 + 2 * 30/100 = 0.4 forward, 2 * 10/100 = 0.2 reverse.
    at(2).Offset = 30.0f;
    ResetBothBandOffsets(network, at(2));
    EXPECT_NEAR(ProgressionScore(network, *artery, 2, layout), 0.4, 1e-6);

    // One way (no reverse traffic): the forward direction alone, twice.
    artery->ArterialParms.OneWay = 1;
    EXPECT_NEAR(ProgressionScore(network, *artery, 2, layout), 0.8, 1e-6);
}

TEST_F(OptimizeOffsetsTest, ScoreBandActionsAreRestoredWhenTheHolderGoes)
{
    for (int i = 0; i < 3; ++i)
        Add(0.0f);
    at(2).Bands[0][0].BandAction = BAClip;
    at(3).Bands[1][0].BandAction = BAStop;
    {
        TSaveThroughBandAction saved(*artery);
        EXPECT_EQ(at(1).Bands[0][0].BandAction, BAStart);
        EXPECT_EQ(at(3).Bands[1][0].BandAction, BAStart);
        for (int i : {2, 3})
            EXPECT_EQ(at(i).Bands[0][0].BandAction, BATaper);
        EXPECT_EQ(at(1).Bands[1][0].BandAction, BATaper);
    }
    EXPECT_EQ(at(2).Bands[0][0].BandAction, BAClip);
    EXPECT_EQ(at(3).Bands[1][0].BandAction, BAStop);
    EXPECT_EQ(at(1).Bands[0][0].BandAction, BAContinue);
}

TEST_F(OptimizeOffsetsTest, SplitKeyTriesItsTwoOrdersAndKeepsTheBetter)
{
    for (int i = 0; i < 4; ++i)
        Add(static_cast<float>(17 * i));
    IntersectionLink &key = at(2);
    key.Approaches[0].LeftPhaseSeq = LpSplitLag;
    key.Approaches[1].LeftPhaseSeq = LpSplitLead;
    Mv(key, 0, MvLeft).Split = 15.0f;
    Mv(key, 1, MvLeft).Split = 15.0f;
    Mv(key, 0, MvThrough).Split = 35.0f;
    Mv(key, 1, MvThrough).Split = 35.0f;
    EXPECT_EQ(LeadLagCombinations(key),
              (std::vector<std::array<std::uint8_t, 2>> {{LpSplitLead, LpSplitLag},
                                                         {LpSplitLag, LpSplitLead}}));
    const TSequenceTable table = KeySequenceSearch(run({true, false, 10}), 2);
    int tried = 0;
    for (const auto &row : table)
        for (double score : row)
            tried += score != 0.0 ? 1 : 0;
    EXPECT_EQ(tried, 2);
    const double lead = table[LpSplitLead][LpSplitLag];
    const double lag = table[LpSplitLag][LpSplitLead];
    const bool leadWins = lead >= lag;
    EXPECT_EQ(key.Approaches[0].LeftPhaseSeq, leadWins ? LpSplitLead : LpSplitLag);
    EXPECT_EQ(key.Approaches[1].LeftPhaseSeq, leadWins ? LpSplitLag : LpSplitLead);
    // The band actions are back.
    EXPECT_EQ(at(1).Bands[0][0].BandAction, BAContinue);
}

TEST_F(OptimizeOffsetsTest, AKeyWithADamagedSequenceCodeKeepsTheLastCombinationTried)
{
    for (int i = 0; i < 3; ++i)
        Add(static_cast<float>(21 * i));
    at(2).Approaches[0].LeftPhaseSeq = LpLead;
    at(2).Approaches[1].LeftPhaseSeq = 9;
    const TSequenceTable table = KeySequenceSearch(run({true, false, 10}), 2);
    for (const auto &row : table)
        for (double score : row)
            EXPECT_EQ(score, 0.0);
    EXPECT_EQ(at(2).Approaches[0].LeftPhaseSeq, LpLag);
    EXPECT_EQ(at(2).Approaches[1].LeftPhaseSeq, 9);
}

TEST(BestCombinationTest, TheHighestEntryAboveZeroTheFirstAmongEquals)
{
    TSequenceTable table {};
    EXPECT_FALSE(BestCombination(table));
    table[1][2] = 0.5;
    table[2][1] = 0.7;
    table[2][2] = 0.7;
    EXPECT_EQ(BestCombination(table), (std::array<std::uint8_t, 2> {2, 1}));
}

TEST_F(OptimizeOffsetsTest, OneIntersectionKeepsItsOffset)
{
    Add(42.5f);
    for (bool fineTune : {false, true}) {
        const TOptimizeChoice choice = fineTune ? FineTuneOffsets(run()) : OptimizeOffsets(run());
        EXPECT_EQ(choice.Stable, 1);
        EXPECT_FLOAT_EQ(at(1).Offset, 42.5f);
    }
}

TEST_F(OptimizeOffsetsTest, StableOffsetIsKeptAndOneSectionOfAllIsLikeSectionsOff)
{
    TNetwork first, second;
    TDiagramArterial &a = AddRandomArtery(first, {12, 7});
    TDiagramArterial &b = AddRandomArtery(second, {12, 7});
    a.ArterialParms.OptimizeReference = b.ArterialParms.OptimizeReference = 5;
    const float stable = Nth(a, 5).Offset;
    TOptimizeSettings off;
    off.OptimizeSignalGroups = false;
    TOptimizeSettings wide;
    wide.SignalsPerGroup = 20;

    const TOptimizeChoice choice = OptimizeOffsets(TOptimizeRun {first, a, layout, off, nullptr});
    EXPECT_EQ(choice.Stable, 5);
    EXPECT_GT(choice.Key, 0);
    EXPECT_EQ(Nth(a, 5).Offset, stable);
    EXPECT_NE(Nth(a, 1).Offset, Nth(b, 1).Offset);
    OptimizeOffsets(TOptimizeRun {second, b, layout, wide, nullptr});
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(Nth(a, i).Offset, Nth(b, i).Offset) << i;
}

TEST_F(OptimizeOffsetsTest, OneWayReverseWalkAlignsEveryOtherIntersectionFirstIncluded)
{
    // Seed 10 has half and double cycles among its six.
    TDiagramArterial &a = AddRandomArtery(network, {6, 10});
    a.ArterialParms.OneWay = 0; // traffic runs in reverse only
    a.ArterialParms.OptimizeReference = 6;
    OptimizeOffsets(TOptimizeRun {network, a, layout, {}, nullptr});
    // Every green start is where the platoon leaving the last intersection
    // at its green start arrives.
    double arrival = OptGreenStart(network, Nth(a, 6), 1);
    for (int i = 5; i >= 1; --i) {
        arrival += TravelTime(Nth(a, i + 1), 1);
        const IntersectionLink &x = Nth(a, i);
        EXPECT_NEAR(HalfCycleWrap(OptGreenStart(network, x, 1) - arrival, OptCycle(network, x)),
                    0.0, 1e-3)
            << i;
    }
    // And the reverse band is the narrowest green.
    double narrowest = 1e9;
    for (const auto &x : a.intersections())
        narrowest =
            std::min(narrowest, EffectiveGreen(*x, EffectiveCycle(network, *x), 1, MvThrough));
    EXPECT_NEAR(*MeasureBandwidth(network, a).Reverse, narrowest, 1e-3);
}

TEST_F(OptimizeOffsetsTest, FineTuningNeverLowersTheScoreAndKeepsTheStableOffset)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        TNetwork random;
        TDiagramArterial &a = AddRandomArtery(random, {8, seed});
        a.ArterialParms.OptimizeReference = 3;
        const auto before = [&] {
            TSaveThroughBandAction saved(a);
            for (const auto &x : a.intersections())
                ResetBothBandOffsets(random, *x);
            return ProgressionScore(random, a, 8, layout);
        }();
        const float stable = Nth(a, 3).Offset;
        FineTuneOffsets(TOptimizeRun {random, a, layout, {}, nullptr});
        TSaveThroughBandAction saved(a);
        EXPECT_GE(ProgressionScore(random, a, 8, layout), before - 1e-9) << seed;
        EXPECT_EQ(Nth(a, 3).Offset, stable);
    }
}

TEST_F(OptimizeOffsetsTest, FineTuningAfterTheHalfCycleMethodSettles)
{
    // Nudges there and back that "raise" the score by rounding alone once
    // kept this search going for tens of thousands of passes.
    struct TCount : TOptimizeHooks
    {
        long Calls = 0;
        bool Progress(double) override { return ++Calls < 0; }
    } count;
    TDiagramArterial &a = AddRandomArtery(network, {8, 11});
    OptimizeOffsets(TOptimizeRun {network, a, layout, {false, false, 10}, nullptr});
    FineTuneOffsets(TOptimizeRun {network, a, layout, {}, &count});
    EXPECT_LT(count.Calls, 16 * 50);
}

TEST(BestPlanShiftTest, TheSmallestSumOfOffsetsInSeconds)
{
    TNetwork network;
    network.Parameters.CycleLength = 100.0f;
    TDiagramArterial &a = network.appendArtery(std::make_unique<TDiagramArterial>());
    for (float offset : {30.0f, 40.0f})
        AppendIntersection(network, a, "x", [&] {
            IntersectionRecord r = BlankIntersection();
            r.Offset = offset;
            return r;
        }());
    // 30 + s and 40 + s, each less 100 from 100 on: smallest (0 + 10) at s = 70.
    EXPECT_DOUBLE_EQ(BestPlanShift(network, 0), 70.0);
    EXPECT_DOUBLE_EQ(BestPlanShift(network, 2), 70.0);
    // Offsets that already give the smallest sum: no shift.
    for (const auto &x : a.intersections())
        x->Offset = 0.0f;
    EXPECT_EQ(BestPlanShift(network, 0), 0.0);
    // 0.5 s steps, or 0.05 s with decimals shown: 30.25 s and 40.25 s.
    a.intersections()[0]->Offset = 30.25f;
    a.intersections()[1]->Offset = 40.25f;
    EXPECT_DOUBLE_EQ(BestPlanShift(network, 0), 70.0);
    EXPECT_NEAR(BestPlanShift(network, 1), 69.75, 1e-9);
}

} // namespace
} // namespace korva::test
