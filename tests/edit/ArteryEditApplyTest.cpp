/*
 * Tests ApplyArteryEdit and CheckArteryDirection on a document whose arteries are linked,
 * answering their confirmation prompts from a scripted list. The fixture links intersections in
 * two modes, resets the bands and clears Modified. Each test then edits one artery's dialog values
 * and checks the questions asked in order, the intersection records, the redraw list and the undo
 * list. The parameterised undo cases apply one kind of edit each, expect a single "Diagram Change"
 * entry, and require that undoing it restores the serialized network exactly.
 */
#include "edit/ArteryEditApply.h"

#include "UndoTestDocument.h"
#include "edit/LinkIntersections.h"
#include "timing/Offsets.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// The undo document with 1.2 and 3.2 (East and West) linked by "Everything"
// and 2.1 and 3.1 by "Offsets Only".
struct LinkedDocument : TUndoDocument
{
    LinkedDocument()
    {
        // A separate prompter is used so that anything linking asks does not show up in
        // Prompter.Asked, which the tests inspect.
        TScriptedPrompter quiet;
        EXPECT_TRUE(LinkIntersections(Network, Prefs, quiet, &artery(1), &at(1, 2), &artery(3),
                                      &at(3, 2), LinkEverything));
        EXPECT_TRUE(LinkIntersections(Network, Prefs, quiet, &artery(2), &at(2, 1), &artery(3),
                                      &at(3, 1), LinkOffsetsOnly));
        ResetAllBands(Network);
        // Cleared after all set-up, so a test's check of Modified reflects only the edit under
        // test.
        Network.Modified = false;
    }

    TArteryEditOutcome apply(int n, const TArteryEditValues &values)
    {
        // Routes through the fixture's own Prompter and List, so tests can script the answers and
        // count the undo entries.
        return ApplyArteryEdit(Network, artery(n), values, Prefs, Prompter, &List);
    }
};

// Artery is the artery number to edit and Forward its new forward direction. Answers are the
// scripted replies in order, Asked the prompt texts expected in order, and Passes the expected
// result of the check.
struct CheckCase
{
    const char *Name;
    int Artery;
    std::uint8_t Forward;
    std::vector<TAnswer> Answers;
    std::vector<std::string> Asked;
    bool Passes;
};

class ArteryDirectionCheck : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(ArteryDirectionCheck, AsksBeforeALinkedArteryLosesItsDirection)
{
    const CheckCase c = GetParam();
    LinkedDocument d;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    TArteryEditValues values = ArteryEditValuesOf(d.artery(c.Artery));
    values.Arterial.ForwardDirection = c.Forward;
    d.Prompter.Answers.assign(c.Answers.begin(), c.Answers.end());

    // The check only asks; the lines below require the network to be unchanged and the undo list
    // to be empty whatever the answers were.
    EXPECT_EQ(CheckArteryDirection(d.Network, d.artery(c.Artery), values, d.Prompter), c.Passes);
    std::vector<std::string> asked;
    for (const TAsked &a : d.Prompter.Asked) {
        asked.push_back(a.Text);
        EXPECT_EQ(a.Kind, TMessageKind::Confirmation);
    }
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(Stream(d.Network), before);
    EXPECT_TRUE(d.List.empty());
}

// Artery 1 is East-bound and shares "Everything" links. Choosing DirRight asks the
// unspecified-direction question first and then the changed-direction one, and a No to either
// fails the check. DirNorth asks only the second question. DirEast is no change and asks nothing.
// Artery 2 has only offsets-only links, so it asks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArteryDirectionCheck,
    ::testing::Values(
        CheckCase {"UnspecifiedNo", 1, DirRight, {TAnswer::No}, {UnspecifiedForwardText}, false},
        CheckCase {"UnspecifiedYesThenChangedNo",
                   1,
                   DirRight,
                   {TAnswer::Yes, TAnswer::No},
                   {UnspecifiedForwardText, ChangedForwardText},
                   false},
        CheckCase {"UnspecifiedYesThenChangedYes",
                   1,
                   DirRight,
                   {TAnswer::Yes, TAnswer::Yes},
                   {UnspecifiedForwardText, ChangedForwardText},
                   true},
        CheckCase {"ChangedNo", 1, DirNorth, {TAnswer::No}, {ChangedForwardText}, false},
        CheckCase {"Unchanged", 1, DirEast, {}, {}, true},
        CheckCase {"OffsetsOnlyLinksDoNotAsk", 2, DirRight, {}, {}, true}),
    [](const auto &info) { return std::string(info.param.Name); });

// Through starts of both arterial approaches, percent of the cycle.
std::vector<std::array<float, 2>> ThroughStarts(const TNetwork &network,
                                                const TDiagramArterial &artery)
{
    // One pair per intersection, for approaches 0 and 1, each computed at that intersection's
    // effective cycle so the values before and after the edit can be compared.
    std::vector<std::array<float, 2>> starts;
    for (const auto &x : artery.intersections()) {
        const float cycle = EffectiveCycle(network, *x);
        starts.push_back({ThroughStart(*x, cycle, 0), ThroughStart(*x, cycle, 1)});
    }
    return starts;
}

TEST(ArteryReferencePoint, YesTwiceKeepsTheTimingYesThenNoMovesIt)
{
    // Frozen answers Yes to both questions; moved answers Yes and then No to the freeze question.
    for (const bool freeze : {true, false}) {
        SCOPED_TRACE(freeze ? "frozen" : "moved");
        LinkedDocument d;
        TDiagramArterial &a = d.artery(2);
        const auto starts = ThroughStarts(d.Network, a);
        const auto offsets = EachOf(d.Network, [](const IntersectionLink &x) { return x.Offset; });
        TArteryEditValues values = ArteryEditValuesOf(a);
        values.Arterial.OffsetReference = OrEndArterialPhaseGreen;
        // Changing the reference point asks first whether to apply it to all intersections and
        // then whether to freeze the timing.
        d.Prompter.Answers = {TAnswer::Yes, freeze ? TAnswer::Yes : TAnswer::No};

        ASSERT_TRUE(d.apply(2, values).Applied);
        ASSERT_EQ(d.Prompter.Asked.size(), 2u);
        EXPECT_EQ(d.Prompter.Asked[0].Text, ApplyReferenceToAllText);
        EXPECT_EQ(d.Prompter.Asked[1].Text, FreezeReferenceText);
        const auto after = ThroughStarts(d.Network, a);
        int moved = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            EXPECT_EQ(a.intersections()[i]->OffsetReference, OrEndArterialPhaseGreen);
            for (int k = 0; k < 2; ++k) {
                const float shift = std::abs(after[i][k] - starts[i][k]);
                if (freeze) {
                    // Starts are percentages of the cycle, so 0 and 100 are the same instant. A
                    // start may wrap from about 0 to about 100 and still count as unchanged.
                    EXPECT_TRUE(shift < 1e-3f || shift > 100.0f - 1e-3f) << i << "/" << k;
                } else {
                    // Counts the starts that moved; when the timing is not frozen at least one
                    // must move.
                    moved += shift > 1e-3f;
                }
            }
        }
        if (!freeze) {
            EXPECT_GT(moved, 0);
        }
        // The offset numbers change only where the timing stays.
        const auto offsetsAfter =
            EachOf(d.Network, [](const IntersectionLink &x) { return x.Offset; });
        // Frozen timing needs new offset numbers to keep the starts in place, while moved timing
        // keeps the old numbers. So the offsets change exactly when freeze is true.
        EXPECT_EQ(freeze, offsetsAfter != offsets);
    }
}

TEST(ArteryReferencePoint, NoKeepsTheIntersections)
{
    LinkedDocument d;
    const auto records = Records(d.Network);
    TArteryEditValues values = ArteryEditValuesOf(d.artery(1));
    values.Arterial.OffsetReference = OrEndArterialPhaseGreen;
    // A single No to the first question leaves every intersection record as it was, while the
    // artery's own reference is still set.
    d.Prompter.Answers = {TAnswer::No};
    ASSERT_TRUE(d.apply(1, values).Applied);
    EXPECT_EQ(d.Prompter.Asked.size(), 1u);
    EXPECT_EQ(Records(d.Network), records);
    EXPECT_EQ(d.artery(1).ArterialParms.OffsetReference, OrEndArterialPhaseGreen);
}

TEST(ArteryOneWay, TheDirectionLeftWithoutTrafficIsClearedAtEveryIntersection)
{
    LinkedDocument d;
    for (const auto &x : d.artery(1).intersections())
        for (int a = 0; a < 2; ++a)
            for (LaneGroupRecord &g : x->Approaches[a].LaneGroups) {
                // Traffic on every lane group of both approaches makes it visible which direction
                // gets cleared and which keeps its volume.
                g.Volume = 300;
                g.ConflictingPeds = 20;
            }
    const auto before = Records(d.Network);
    TArteryEditValues values = ArteryEditValuesOf(d.artery(1));
    // Checking the forward box on a two-way artery (2) gives 1, so approach 1, the reverse
    // direction, is left without traffic.
    values.Arterial.OneWay = OneWayAfterBox(values.Arterial.OneWay, 0, true);
    ASSERT_EQ(values.Arterial.OneWay, 1);

    const TArteryEditOutcome outcome = d.apply(1, values);
    ASSERT_TRUE(outcome.Applied);
    EXPECT_TRUE(d.Prompter.Asked.empty());
    for (const auto &x : d.artery(1).intersections()) {
        SCOPED_TRACE(x->IntersectName);
        EXPECT_EQ(x->Approaches[0].LeftPhaseSeq, LpNone);
        EXPECT_EQ(x->Approaches[1].LeftPhaseSeq, LpNone);
        // The reverse through split is set equal to the forward one.
        EXPECT_EQ(x->Approaches[1].Movements[MvThrough].Split,
                  x->Approaches[0].Movements[MvThrough].Split);
        for (const LaneGroupRecord &g : x->Approaches[1].LaneGroups) {
            EXPECT_EQ(g.Volume, 0);
            EXPECT_EQ(g.ConflictingPeds, 0);
            EXPECT_EQ(g.IdealSatFlow, 0);
        }
        EXPECT_EQ(x->Approaches[0].LaneGroups[LgThrough].Volume, 300);
        // The band of the cleared direction is set to continue.
        EXPECT_EQ(x->Bands[1][0].BandAction, BAContinue);
    }
    // The linked copy on the West-bound artery follows: its approaches are
    // the other way round.
    EXPECT_EQ(d.at(3, 2).Approaches[0].LeftPhaseSeq, LpNone);
    EXPECT_EQ(d.at(3, 2).Approaches[1].LeftPhaseSeq, LpNone);
    // Only the other artery sharing the changed intersections needs a redraw; the edited artery is
    // not listed.
    EXPECT_EQ(outcome.Redraw, std::vector<TDiagramArterial *> {&d.artery(3)});
    EXPECT_NE(Records(d.Network), before);
}

TEST(ArteryEditApply, RefusesValuesTheFieldsDoNotTake)
{
    LinkedDocument d;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    TArteryEditValues values = ArteryEditValuesOf(d.artery(1));
    values.Diagram.Height = 0.0f;
    // A height of zero fails validation, so nothing is applied, serialized bytes stay equal and no
    // undo entry is made.
    EXPECT_FALSE(d.apply(1, values).Applied);
    EXPECT_EQ(Stream(d.Network), before);
    EXPECT_TRUE(d.List.empty());
}

struct UndoCase
{
    const char *Name;
    // Edit changes the dialog values for one case, and Answers scripts the prompts that edit
    // triggers.
    void (*Edit)(TArteryEditValues &);
    std::vector<TAnswer> Answers;
};

class ArteryEditUndo : public ::testing::TestWithParam<UndoCase>
{
};

TEST_P(ArteryEditUndo, PutsBackEveryByte)
{
    const UndoCase c = GetParam();
    LinkedDocument d;
    // Set before the snapshot, so the byte comparison also covers arteries that a synchronised
    // horizontal scale reaches.
    d.Network.Parameters.SyncHScales = true;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    TArteryEditValues values = ArteryEditValuesOf(d.artery(1));
    c.Edit(values);
    d.Prompter.Answers.assign(c.Answers.begin(), c.Answers.end());

    ASSERT_TRUE(d.apply(1, values).Applied);
    EXPECT_TRUE(d.Network.Modified);
    ASSERT_NE(Stream(d.Network), before);
    // The whole edit, including changes to linked copies, must form one undo entry.
    ASSERT_EQ(d.List.size(), 1u);
    EXPECT_EQ(d.List.CommandText(), "&Undo Diagram Change");
    d.List.UndoLast();
    // On failure Differences reports which bytes of the stream do not match.
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

// Only the reference-point cases ask questions and need two answers; the one-way, direction, scale
// and text cases ask nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArteryEditUndo,
    ::testing::Values(
        UndoCase {
            "ReferenceFrozen",
            [](TArteryEditValues &v) { v.Arterial.OffsetReference = OrEndArterialPhaseGreen; },
            {TAnswer::Yes, TAnswer::Yes}},
        UndoCase {"ReferenceMoved",
                  [](TArteryEditValues &v) { v.Arterial.OffsetReference = OrStartArterialPhase; },
                  {TAnswer::Yes, TAnswer::No}},
        UndoCase {"ReverseWithoutTraffic", [](TArteryEditValues &v) { v.Arterial.OneWay = 1; }, {}},
        UndoCase {"ForwardWithoutTraffic", [](TArteryEditValues &v) { v.Arterial.OneWay = 0; }, {}},
        UndoCase {
            "Direction", [](TArteryEditValues &v) { v.Arterial.ForwardDirection = DirNorth; }, {}},
        UndoCase {"HorizontalScale",
                  [](TArteryEditValues &v) {
                      v.Diagram.AutoHScale = false;
                      v.Diagram.HScale = 1234.0f;
                  },
                  {}},
        UndoCase {"NameAndNotes",
                  [](TArteryEditValues &v) {
                      v.Arterial.DiagramName = "Main Street";
                      v.Arterial.ArterialNotes = "AM peak";
                  },
                  {}}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
} // namespace korva::test
