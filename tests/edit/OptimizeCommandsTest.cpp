// The optimisation commands on a document: one undo entry each that takes
// everything back to the byte, linked copies included; a stop that leaves
// no trace; and the cases that do nothing or refuse.

#include "edit/OptimizeCommands.h"

#include "UndoTestDocument.h"
#include "edit/LinkedCopies.h"
#include "support/ScriptedProgress.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// The undo document with artery 1's second intersection tied by an
// "Everything" link to artery 2's third (a crossing), and its third by an
// "Offsets Only" link to artery 3's first, which runs a double cycle.
struct TLinkedDocument : TUndoDocument
{
    TLinkedDocument()
    {
        at(1, 2).Links[LinkEverything] = {2, 3};
        at(2, 3).Links[LinkEverything] = {1, 2};
        at(1, 3).Links[LinkOffsetsOnly] = {3, 1};
        at(3, 1).Links[LinkOffsetsOnly] = {1, 3};
        at(3, 1).AdjustedCycle = AcDouble;
        for (const auto &x : artery(1).intersections()) {
            x->Approaches[0].LeftPhaseSeq = LpLead;
            x->Approaches[1].LeftPhaseSeq = LpLag;
            x->Approaches[0].Movements[MvLeft].Split = 10.0f;
            x->Approaches[1].Movements[MvLeft].Split = 12.0f;
        }
        Network.LinksStale = true;
        ResetAllBands(Network);
    }

    TOptimizeCommand command(TOptimizeProgress *progress = nullptr)
    {
        return {Network, Prefs, &List, &Prompter, progress};
    }
};

using TRun = std::function<TOptimizeOutcome(TLinkedDocument &, TOptimizeProgress *)>;

struct CommandCase
{
    const char *Name;
    const char *Caption;
    TRun Run;
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.Name;
}

TOptimizeSettings AllOptions()
{
    return {true, true, 2};
}

const CommandCase Commands[] = {
    {"HalfCycle", "Optimization",
     [](TLinkedDocument &d, TOptimizeProgress *p) {
         return OptimizeArteryOffsets(d.command(p), d.artery(1), AllOptions());
     }},
    {"FineTune", "Fine Tuning",
     [](TLinkedDocument &d, TOptimizeProgress *p) {
         return FineTuneArteryOffsets(d.command(p), d.artery(1));
     }},
};

class OptimizeCommandTest : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(OptimizeCommandTest, OneEntryThatTakesEveryCopyBackToTheByte)
{
    TLinkedDocument d;
    const auto before = Stream(d.Network);
    const TOptimizeOutcome outcome = GetParam().Run(d, nullptr);

    EXPECT_EQ(outcome.Status, TOptimizeStatus::Done);
    ASSERT_EQ(d.List.size(), 1u);
    EXPECT_EQ(d.List.newest()->Caption(), GetParam().Caption);
    EXPECT_TRUE(d.Network.Modified);
    EXPECT_NE(Stream(d.Network), before);
    // The artery and those of the moved copies are to be drawn again.
    const auto &redraw = outcome.Redraw;
    EXPECT_NE(std::find(redraw.begin(), redraw.end(), &d.artery(1)), redraw.end());
    EXPECT_NE(std::find(redraw.begin(), redraw.end(), &d.artery(3)), redraw.end());

    d.List.UndoLast();
    const auto after = Stream(d.Network);
    EXPECT_EQ(after, before) << Differences(before, after);
}

TEST_P(OptimizeCommandTest, AStopPutsEverythingBackAndLeavesNoEntry)
{
    TLinkedDocument d;
    const auto before = Stream(d.Network);
    TScriptedProgress stop(2);
    const TOptimizeOutcome outcome = GetParam().Run(d, &stop);
    EXPECT_EQ(outcome.Status, TOptimizeStatus::Stopped);
    ASSERT_EQ(stop.Steps.size(), 2u);
    EXPECT_LE(stop.Steps[0], stop.Steps[1]);
    EXPECT_TRUE(d.List.empty());
    const auto after = Stream(d.Network);
    EXPECT_EQ(after, before) << Differences(before, after);
    // Band actions are back in place too (they are in the stream), and so
    // are the bands computed from them.
    TNetwork fresh;
    TByteReader in(before);
    TScriptedPrompter quiet;
    ReadDiagramStream(in, CurrentDiagramVersion, TReadMode::Open, fresh, quiet, TPreferences());
    ComputeAllBands(fresh, d.Prefs.Layout);
    const auto bands = [](const TNetwork &network) {
        return EachOf(network, [](const IntersectionLink &x) {
            std::vector<TBandSetArray> sets;
            for (const auto &kind : x.BandSets)
                for (const BandSetParmRecord &set : kind)
                    sets.push_back(set.Bands);
            return sets;
        });
    };
    EXPECT_EQ(bands(d.Network), bands(fresh));
}

TEST_P(OptimizeCommandTest, AnEmptyArteryIsLeftAloneAndAZeroSpeedRefused)
{
    TLinkedDocument d;
    d.Network.appendArtery(std::make_unique<TDiagramArterial>());
    const auto before = Stream(d.Network);
    const TOptimizeOutcome nothing = GetParam().Name == std::string("HalfCycle")
        ? OptimizeArteryOffsets(d.command(), d.artery(4), AllOptions())
        : FineTuneArteryOffsets(d.command(), d.artery(4));
    EXPECT_EQ(nothing.Status, TOptimizeStatus::Nothing);
    EXPECT_TRUE(d.List.empty());
    EXPECT_FALSE(d.Network.Modified);

    d.at(1, 4).Approaches[1].Speed = 0.0f;
    const auto zeroSpeed = Stream(d.Network);
    EXPECT_EQ(GetParam().Run(d, nullptr).Status, TOptimizeStatus::Refused);
    ASSERT_EQ(d.Prompter.Asked.size(), 1u);
    EXPECT_EQ(d.Prompter.Asked[0].Text, ZeroCycleOrSpeedText);
    EXPECT_EQ(d.Prompter.Asked[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(d.List.empty());
    EXPECT_EQ(Stream(d.Network), zeroSpeed);
    (void)before;
}

INSTANTIATE_TEST_SUITE_P(Commands, OptimizeCommandTest, ::testing::ValuesIn(Commands),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(OptimizeSequencesTest, ChangedSequencesReachTheLinkedCopies)
{
    TLinkedDocument d;
    OptimizeArteryOffsets(d.command(), d.artery(1), AllOptions());
    // The copies are in step: passing the values on again changes nothing.
    const auto records = Records(d.Network);
    PropagateLinked(d.Network, d.Prefs, d.at(1, 2));
    EXPECT_EQ(Records(d.Network), records);
}

TEST(MinimizePlanTransitionTest, OneShiftOfEveryOffsetTakenBackToTheByte)
{
    TLinkedDocument d;
    const auto before = Stream(d.Network);
    const TOptimizeOutcome outcome = MinimizePlanTransition(d.command());
    ASSERT_EQ(outcome.Status, TOptimizeStatus::Done);
    EXPECT_GT(outcome.Shift, 0.0);
    EXPECT_EQ(outcome.Redraw.size(), 3u);
    ASSERT_EQ(d.List.size(), 1u);
    EXPECT_EQ(d.List.newest()->Caption(), "Overall Offset Shift");
    EXPECT_TRUE(d.Network.Modified);
    // Already the smallest sum: nothing more to do, and no entry.
    const auto shifted = Stream(d.Network);
    d.Network.Modified = false;
    EXPECT_EQ(MinimizePlanTransition(d.command()).Status, TOptimizeStatus::Nothing);
    EXPECT_EQ(d.List.size(), 1u);
    EXPECT_EQ(Stream(d.Network), shifted);
    EXPECT_FALSE(d.Network.Modified);

    d.List.UndoLast();
    const auto after = Stream(d.Network);
    EXPECT_EQ(after, before) << Differences(before, after);
}

} // namespace
} // namespace korva::test
