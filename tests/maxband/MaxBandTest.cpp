// The exact maximum-bandwidth optimiser against a search over every whole
// second, the cases without a two-way band, and the other methods.

#include "edit/UndoList.h"
#include "maxband/MaxBandCommand.h"
#include "support/RandomArtery.h"
#include "support/ScriptedProgress.h"
#include "timing/Bandwidth.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Pairs the optimiser's status with the optimum it reports, so one call returns both.
struct TExact
{
    TOptimizeOutcome Outcome;
    std::optional<TMaxBandOptimum> Optimum;
};

// The command is network, preferences, undo list, prompter and progress; here the last three are
// null, so the run has no undo entry and cannot be stopped. The offsets are still written to the
// artery, which the measurement after the run relies on.
TExact RunExact(TNetwork &network, TDiagramArterial &artery, bool sequences, bool equal = false)
{
    const TPreferences prefs;
    const TOptimizeCommand command {network, prefs, nullptr, nullptr, nullptr};
    TMaxBandOptions options;
    options.PhaseSequences = sequences;
    options.EqualBands = equal;
    TExact exact;
    exact.Outcome = OptimizeMaxBandwidth(command, artery, options, &exact.Optimum);
    return exact;
}

// The widest total over every whole-second offset of the intersections after
// the first (a common shift changes no band) and every lead/lag combination.
double BruteForce(const TNetwork &network, const TDiagramArterial &artery, bool sequences)
{
    const auto &list = artery.intersections();
    const std::size_t count = list.size();
    // Green windows per intersection and alternative, both directions.
    std::vector<std::vector<std::array<TGreenWindow, 2>>> choices(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Without sequences, only the intersection's current pair of left-phase sequences is
        // tried.
        std::vector<std::array<std::uint8_t, 2>> combos {
            {list[i]->Approaches[0].LeftPhaseSeq, list[i]->Approaches[1].LeftPhaseSeq}};
        if (sequences)
            combos = LeadLagCombinations(*list[i]);
        for (const auto &c : combos) {
            // Each alternative is measured on its own one-intersection network, so GreenWindows
            // sees only that signal with the sequences set, and the real artery is untouched.
            TNetwork single;
            single.Parameters = network.Parameters;
            TDiagramArterial &one = single.appendArtery(std::make_unique<TDiagramArterial>());
            auto x = std::make_unique<IntersectionLink>();
            static_cast<IntersectionRecord &>(*x) = *list[i];
            x->Approaches[0].LeftPhaseSeq = c[0];
            x->Approaches[1].LeftPhaseSeq = c[1];
            one.appendIntersection(std::move(x));
            choices[i].push_back(
                {GreenWindows(single, one, 0)[0], GreenWindows(single, one, 1)[0]});
        }
    }
    // The whole artery's windows, overwritten at each level of the search below.
    std::array<std::vector<TGreenWindow>, 2> windows {GreenWindows(network, artery, 0),
                                                      GreenWindows(network, artery, 1)};
    double best = 0.0;
    std::vector<int> alt(count, 0), shift(count, 0);
    // Depth first over the intersections: each alternative and each whole-second shift is tried,
    // and at the bottom the widest forward band is added to the widest reverse band.
    const std::function<void(std::size_t)> visit = [&](std::size_t i) {
        if (i == count) {
            const double total = WidestBand(windows[0]) + WidestBand(windows[1]);
            best = std::max(best, total);
            return;
        }
        for (std::size_t a = 0; a < choices[i].size(); ++a) {
            const int cycle = static_cast<int>(std::lround(choices[i][a][0].Cycle));
            // The first intersection keeps shift 0 because moving every signal together changes no
            // band; with a 40 s cycle and three signals that leaves 40 × 40 shift pairs for each
            // set of alternatives.
            for (int s = 0; s < (i == 0 ? 1 : cycle); ++s) {
                for (int d = 0; d < 2; ++d) {
                    TGreenWindow &w =
                        windows[static_cast<std::size_t>(d)][d == 0 ? i : count - 1 - i];
                    w.Start =
                        std::fmod(choices[i][a][static_cast<std::size_t>(d)].Start + s, w.Cycle);
                }
                visit(i + 1);
            }
        }
    };
    visit(0);
    return best;
}

TEST(MaxBandTest, EqualsTheBestOverEveryWholeSecondAndIsWhatIsMeasuredAfter)
{
    struct Case
    {
        int Count;
        bool Sequences;
    };
    // Two sizes without sequences and three signals with them, three seeds each; whole-second
    // timings make the one-second search a full check of the optimum.
    for (const Case c : {Case {3, false}, Case {4, false}, Case {3, true}}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            TNetwork network;
            TRandomArteryPlan plan;
            plan.Count = c.Count;
            plan.Seed = seed;
            plan.WholeSeconds = true;
            plan.Cycle = 40.0f;
            // Left turns are present when sequences are tried, and for seed 2 otherwise.
            plan.Lefts = c.Sequences || seed == 2;
            TDiagramArterial &artery = AddRandomArtery(network, plan);
            const double brute = BruteForce(network, artery, c.Sequences);
            const TExact exact = RunExact(network, artery, c.Sequences);
            SCOPED_TRACE(testing::Message() << c.Count << " signals, seed " << seed
                                            << (c.Sequences ? ", sequences" : ""));
            ASSERT_EQ(exact.Outcome.Status, TOptimizeStatus::Done);
            ASSERT_TRUE(exact.Optimum);
            EXPECT_TRUE(exact.Optimum->Proven);
            EXPECT_NEAR(exact.Optimum->Total(), brute, 0.01);
            // The offsets left on the artery must give the band the optimiser reported.
            EXPECT_NEAR(MeasureBandwidth(network, artery).Total(), exact.Optimum->Total(), 0.01);
        }
    }
}

TEST(MaxBandTest, WithoutATwoWayBandTheWidestOneWayBandIsLaid)
{
    // 100 s cycle, arterial throughs of 20 % starting together, 25 s apart:
    // the two bands' moments at the two signals are 50 s apart in every
    // arrangement, more than the 40 s the greens can absorb.
    TNetwork network;
    TRandomArteryPlan plan;
    plan.Count = 2;
    plan.Lefts = false;
    plan.WholeSeconds = true;
    plan.Cycle = 100.0f;
    TDiagramArterial &artery = AddRandomArtery(network, plan);
    for (const auto &x : artery.intersections())
        for (ApproachRecord &a : x->Approaches) {
            a.Movements[MvThrough].Split = 20.0f;
            a.Movements[MvThrough].StartUpLostTime = 0.0f;
            a.Movements[MvThrough].ClearanceLostTime = 0.0f;
        }
    // 44 × 25 places the second signal the 25 s of travel the comment above describes.
    artery.intersections()[1]->Distance = 44.0f * 25.0f;
    const TExact exact = RunExact(network, artery, false);
    ASSERT_TRUE(exact.Optimum);
    EXPECT_FALSE(exact.Optimum->TwoWay);
    // With no two-way band, the result is one green of 20 % of 100 s, a 20 s band in one
    // direction.
    EXPECT_NEAR(exact.Optimum->Total(), 20.0, 1e-6);
    const TBandwidth after = MeasureBandwidth(network, artery);
    EXPECT_NEAR(after.Total(), 20.0, 1e-3);
    EXPECT_NEAR(BruteForce(network, artery, false), 20.0, 1e-6);
}

TEST(MaxBandTest, NeverBelowTheOtherMethodsAndEqualBandsWhenAsked)
{
    const TPreferences prefs;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        TRandomArteryPlan plan;
        plan.Count = 8;
        plan.Seed = 10 + seed;
        double other = 0.0;
        for (int method = 0; method < 3; ++method) {
            TNetwork network;
            TDiagramArterial &artery = AddRandomArtery(network, plan);
            const TOptimizeCommand command {network, prefs, nullptr, nullptr, nullptr};
            // Method 0 only optimises offsets, method 1 only fine-tunes, and method 2 does both;
            // the best total of the three is kept.
            if (method != 1)
                OptimizeArteryOffsets(command, artery, {false, false, 10});
            if (method != 0)
                FineTuneArteryOffsets(command, artery);
            other = std::max(other, MeasureBandwidth(network, artery).Total());
        }
        TNetwork network;
        // A fresh artery from the same plan, so the exact run starts where the other methods
        // started.
        TDiagramArterial &artery = AddRandomArtery(network, plan);
        const TExact exact = RunExact(network, artery, false);
        ASSERT_TRUE(exact.Optimum);
        EXPECT_GE(MeasureBandwidth(network, artery).Total(), other - 1e-6) << seed;
        EXPECT_NEAR(MeasureBandwidth(network, artery).Total(), exact.Optimum->Total(), 0.01)
            << seed;

        TNetwork equal;
        TDiagramArterial &same = AddRandomArtery(equal, plan);
        // With equal bands asked, forward and reverse match, and the total can be no more than the
        // unconstrained optimum.
        const TExact balanced = RunExact(equal, same, false, true);
        ASSERT_TRUE(balanced.Optimum);
        EXPECT_NEAR(balanced.Optimum->Forward, balanced.Optimum->Reverse, 1e-6);
        EXPECT_LE(balanced.Optimum->Total(), exact.Optimum->Total() + 1e-6);
    }
}

TEST(MaxBandTest, OneUndoEntryAndAStopThatLeavesNoTrace)
{
    TNetwork network;
    TDiagramArterial &artery = AddRandomArtery(network, {6, 21});
    const auto records = [&network] {
        std::vector<IntersectionRecord> all;
        for (const auto &x : network.arteries()[0]->intersections())
            all.push_back(*x);
        return all;
    };
    const auto before = records();
    const TPreferences prefs;
    TDocumentObserver observer;
    TUndoList list(TUndoContext {network, prefs, nullptr, &observer});
    // The progress stops the run, which must report Stopped and leave neither an undo entry nor a
    // changed record.
    TScriptedProgress stop(1);

    TMaxBandOptions options;
    options.PhaseSequences = true;
    EXPECT_EQ(OptimizeMaxBandwidth({network, prefs, &list, nullptr, &stop}, artery, options).Status,
              TOptimizeStatus::Stopped);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(records(), before);

    EXPECT_EQ(
        OptimizeMaxBandwidth({network, prefs, &list, nullptr, nullptr}, artery, options).Status,
        TOptimizeStatus::Done);
    ASSERT_EQ(list.size(), 1u);
    // A run that finishes is one undo entry, and undoing it restores every record.
    EXPECT_EQ(list.newest()->Caption(), "Optimization");
    EXPECT_NE(records(), before);
    list.UndoLast();
    EXPECT_EQ(records(), before);
}

TEST(MaxBandTest, RefusesAnArteryLinkedToItself)
{
    TNetwork network;
    TDiagramArterial &artery = AddRandomArtery(network, {3, 5});
    // Slots are artery and intersection numbers: intersections 1 and 3 of the same artery name
    // each other, a ring inside one artery.
    artery.intersections()[0]->Links[LinkOffsetsOnly] = {1, 3};
    artery.intersections()[2]->Links[LinkOffsetsOnly] = {1, 1};
    // Marks the links as needing to be read again, so the optimiser sees the new ring.
    network.LinksStale = true;
    const TPreferences prefs;
    struct TTold : TPrompter
    {
        std::string Text;
        TAnswer ask(TMessageKind, const std::string &text, unsigned, int) override
        {
            Text = text;
            return TAnswer::Ok;
        }
        int choose(const TChoice &) override { return 0; }
    } told;
    const TOptimizeCommand command {network, prefs, nullptr, &told, nullptr};
    const float offset = artery.intersections()[1]->Offset;
    // The refusal is reported through the prompter with that text, and the middle offset is left
    // unchanged.
    EXPECT_EQ(OptimizeMaxBandwidth(command, artery, {}).Status, TOptimizeStatus::Refused);
    EXPECT_EQ(told.Text, LinkedWithinArteryText);
    EXPECT_EQ(artery.intersections()[1]->Offset, offset);
}

} // namespace
} // namespace korva::test
