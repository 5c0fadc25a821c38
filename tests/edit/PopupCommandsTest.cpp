/*
 * Tests the popup-menu commands on an intersection. The step functions cycle each popup value
 * through its list. Phase-pair choices give captions and a next pair. Each setter changes one
 * value, records one undo entry with its caption and is taken back exactly by that entry. Setting
 * the value already held must change nothing and record nothing. The remaining tests cover a
 * reference-point change that keeps absolute timing, the downstream question a band action asks,
 * and which intersection counts as first in each direction.
 */
#include "edit/PopupCommands.h"

#include "UndoTestDocument.h"
#include "timing/Offsets.h"

#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

TEST(PopupSteps, EachValueStepsRoundItsList)
{
    std::vector<int> types, flows, queues, cycles, references;
    // Each step starts from the first value of its list, so the vectors show the whole cycle and
    // its wrap.
    std::uint8_t t = DtTimeSpace, f = SfAll, q = 0, c = AcFull, r = 0;
    for (int i = 0; i < 10; ++i) {
        types.push_back(t = NextDiagramType(t));
        flows.push_back(f = NextShowFlow(f));
        queues.push_back(q = NextQueueLaneGroup(q));
        cycles.push_back(c = NextAdjustedCycle(c));
        references.push_back(r = NextOffsetReference(r));
    }
    // Diagram type wraps after three values. Show flow and queue lane group wrap after four,
    // adjusted cycle after three, and offset reference after nine (0 to 8).
    EXPECT_EQ(types, (std::vector<int> {1, 2, 0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(flows, (std::vector<int> {1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(queues, (std::vector<int> {1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(cycles,
              (std::vector<int> {AcHalf, AcDouble, AcFull, AcHalf, AcDouble, AcFull, AcHalf,
                                 AcDouble, AcFull, AcHalf}));
    EXPECT_EQ(references, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
}

// Away from the first intersection, band actions step through seven values from `Continue` and
// wrap back to `Start`. At the first intersection they only alternate between `Start` and `Stop`.
TEST(PopupSteps, BandActionsStepAlongTheListButOnlyStartAndStopAtTheFirstIntersection)
{
    std::vector<int> inside, first;
    std::uint8_t a = BAContinue, b = BAContinue;
    for (int i = 0; i < 8; ++i) {
        inside.push_back(a = NextBandAction(a, false));
        first.push_back(b = NextBandAction(b, true));
    }
    EXPECT_EQ(inside,
              (std::vector<int> {BAStart, BAStop, BATaper, BATaperStart, BAClip, BAClipStart,
                                 BAContinue, BAStart}));
    EXPECT_EQ(
        first,
        (std::vector<int> {BAStart, BAStop, BAStart, BAStop, BAStart, BAStop, BAStart, BAStop}));
}

struct PhaseCase
{
    TPhasePair Now;
    std::vector<std::string> Captions; // empty: the pair does not vary
    TPhasePair Next;
};

class PhaseChoices : public ::testing::TestWithParam<PhaseCase>
{
};

TEST_P(PhaseChoices, CaptionsAndStep)
{
    const PhaseCase &c = GetParam();
    // Approaches 2 and 3 of the middle intersection hold the pair that `PhaseSequenceChoices(x,
    // 1)` reads for direction 1.
    TNetwork network = DirectedArteries({DirEast}, 3);
    IntersectionLink &x = At(network, 1, 2);
    x.Approaches[2].LeftPhaseSeq = c.Now[0];
    x.Approaches[3].LeftPhaseSeq = c.Now[1];
    std::vector<std::string> captions;
    for (const TPhaseChoice &choice : PhaseSequenceChoices(x, 1)) {
        captions.push_back(choice.Caption);
        // Captions use " - " with spaces exactly when one side is "None" or "Lead+Lag". Plain and
        // split pairs are joined by hyphens alone.
        EXPECT_EQ(choice.Caption.find(' ') == std::string::npos,
                  choice.Caption.find("None") == std::string::npos
                      && choice.Caption.find('+') == std::string::npos);
    }
    EXPECT_EQ(captions, c.Captions);
    // A pair varies exactly when it offers at least one choice. {None, Lead+Lag} offers none.
    EXPECT_EQ(PhasePairVaries(x, 1), !c.Captions.empty());
    // Plain pairs step Lead-Lead, Lead-Lag, Lag-Lead, Lag-Lag and back. A None or Lead+Lag side
    // stays fixed while the other side toggles. A split pair swaps its sides. A pair with no
    // choices steps to itself.
    EXPECT_EQ(NextPhasePair(c.Now), c.Next);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PhaseChoices,
    ::testing::Values(
        PhaseCase {
            {LpLead, LpLead}, {"Lead-Lead", "Lead-Lag", "Lag-Lead", "Lag-Lag"}, {LpLead, LpLag}},
        PhaseCase {
            {LpLead, LpLag}, {"Lead-Lead", "Lead-Lag", "Lag-Lead", "Lag-Lag"}, {LpLag, LpLead}},
        PhaseCase {
            {LpLag, LpLead}, {"Lead-Lead", "Lead-Lag", "Lag-Lead", "Lag-Lag"}, {LpLag, LpLag}},
        PhaseCase {
            {LpLag, LpLag}, {"Lead-Lead", "Lead-Lag", "Lag-Lead", "Lag-Lag"}, {LpLead, LpLead}},
        PhaseCase {{LpNone, LpLead}, {"None - Lead", "None - Lag"}, {LpNone, LpLag}},
        PhaseCase {{LpLeadLag, LpLag}, {"Lead+Lag - Lead", "Lead+Lag - Lag"}, {LpLeadLag, LpLead}},
        PhaseCase {{LpLag, LpNone}, {"Lead - None", "Lag - None"}, {LpLead, LpNone}},
        PhaseCase {{LpSplitLead, LpSplitLag},
                   {"Split-Lead-Split-Lag", "Split-Lag-Split-Lead"},
                   {LpSplitLag, LpSplitLead}},
        PhaseCase {{LpNone, LpLeadLag}, {}, {LpNone, LpLeadLag}}));

// Every setter records the entry of its kind, which puts back exactly what
// the change touched.
struct SetterCase
{
    const char *Name;
    const char *Caption;
    // Returns whether the call changed the document.
    std::function<bool(TUndoDocument &, IntersectionLink &)> Set;
};

class PopupSetters : public ::testing::TestWithParam<SetterCase>
{
};

TEST_P(PopupSetters, RecordTheirEntryAndUndoRestoresTheDocument)
{
    const SetterCase &c = GetParam();
    TUndoDocument doc;
    // Byte image of the whole network, compared after undo.
    const std::vector<std::uint8_t> before = Stream(doc.Network);
    IntersectionLink &x = At(doc.Network, 1, 2);
    // Asserted, because the checks below only make sense after a recorded change.
    ASSERT_TRUE(c.Set(doc, x));
    EXPECT_TRUE(doc.Network.Modified);
    // Exactly one entry is expected, so setters that ask a downstream question are answered No in
    // their rows.
    ASSERT_EQ(doc.List.size(), 1u);
    EXPECT_EQ(doc.List.newest()->Caption(), c.Caption);
    EXPECT_NE(Stream(doc.Network), before);
    doc.List.UndoLast();
    const std::vector<std::uint8_t> after = Stream(doc.Network);
    // `Differences` is streamed only on failure, to show which bytes stayed changed.
    EXPECT_EQ(after, before) << Differences(after, before);
}

TEST_P(PopupSetters, SettingTheValueItHasChangesNothing)
{
    const SetterCase &c = GetParam();
    TUndoDocument doc;
    IntersectionLink &x = At(doc.Network, 1, 2);
    ASSERT_TRUE(c.Set(doc, x));
    const std::vector<std::uint8_t> once = Stream(doc.Network);
    // Cleared so the check below sees whether the second call sets it again.
    doc.Network.Modified = false;
    // The second call asks for the value the first one set, so it must return false without
    // recording.
    EXPECT_FALSE(c.Set(doc, x));
    EXPECT_EQ(Stream(doc.Network), once);
    EXPECT_FALSE(doc.Network.Modified);
    EXPECT_EQ(doc.List.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PopupSetters,
    ::testing::Values(
        SetterCase {"DiagramType", "Diagram Type Toggle",
                    [](TUndoDocument &d, IntersectionLink &x) {
                        return SetDiagramType(d.Network, *x.artery(), DtPlatoonProgression, d.Prefs,
                                              &d.List);
                    }},
        SetterCase {"ShowFlow", "Show Flow Change",
                    [](TUndoDocument &d, IntersectionLink &x) {
                        return SetShowFlow(d.Network, *x.artery(), 1, SfNo, &d.List);
                    }},
        SetterCase {"BandAction", "Band Action Change",
                    [](TUndoDocument &d, IntersectionLink &x) {
                        // Declines the downstream offer, so only the single entry for this
                        // intersection is recorded.
                        d.Prompter.Answers = {TAnswer::No};
                        return SetBandAction(d.Network, x, 0, BAClip, d.Prompter, &d.List);
                    }},
        SetterCase {"QueueLaneGroup", "Queue Lane Group Change",
                    [](TUndoDocument &d, IntersectionLink &x) {
                        // Also declines the downstream offer, keeping one entry.
                        d.Prompter.Answers = {TAnswer::No};
                        return SetQueueLaneGroup(d.Network, x, 1, 0, d.Prompter, &d.List);
                    }},
        SetterCase {"CycleLength", "Cycle Length Change",
                    [](TUndoDocument &d, IntersectionLink &x) {
                        return SetAdjustedCycle(d.Network, d.Prefs, x, AcDouble, &d.List);
                    }},
        SetterCase {"OffsetReference", "Offset Reference Point Change",
                    [](TUndoDocument &d, IntersectionLink &x) {
                        return SetOffsetReference(d.Network, d.Prefs, x, OrEndArterialPhaseGreen,
                                                  &d.List);
                    }},
        SetterCase {"PhaseSequence", "Phase Sequence Change",
                    [](TUndoDocument &d, IntersectionLink &x) {
                        return SetPhaseSequence(d.Network, d.Prefs, x, 0, {LpLag, LpLag}, &d.List);
                    }}),
    [](const ::testing::TestParamInfo<SetterCase> &info) { return std::string(info.param.Name); });

TEST(PopupSetters, ANewReferencePointKeepsTheTimingInPlace)
{
    TUndoDocument doc;
    IntersectionLink &x = At(doc.Network, 1, 2);
    // The cycle is read once and reused, so both anchors use the same cycle length.
    const float cycle = EffectiveCycle(doc.Network, x);
    // Where ring half 0 starts, in absolute time.
    const auto start = [&] {
        // `RingAnchor` gives the absolute start of ring half 0. Changing the reference point must
        // move the offset so this value stays within 1e-3.
        return RingAnchor(x, cycle, 0);
    };
    const float before = start();
    ASSERT_TRUE(SetOffsetReference(doc.Network, doc.Prefs, x, OrEndLastThroughGreen, &doc.List));
    EXPECT_EQ(x.OffsetReference, OrEndLastThroughGreen);
    EXPECT_NEAR(start(), before, 1e-3);
}

TEST(PopupSetters, BandActionOffersTheDownstreamChangeAndBothUndo)
{
    TUndoDocument doc;
    const std::vector<std::uint8_t> before = Stream(doc.Network);
    IntersectionLink &x = At(doc.Network, 1, 2);
    // Yes accepts the downstream change, which `SetBandAction` records as a second entry.
    doc.Prompter.Answers = {TAnswer::Yes};
    ASSERT_TRUE(SetBandAction(doc.Network, x, 0, BATaper, doc.Prompter, &doc.List));
    ASSERT_EQ(doc.Prompter.Asked.size(), 1u);
    // The question names the direction and the new action in text.
    EXPECT_EQ(doc.Prompter.Asked[0].Text,
              "You have changed the East-bound through band action to Taper.\r\nWould you like "
              "to set all through band actions further downstream to match?");
    // Intersection 4 of artery 1, downstream of the edited intersection 2, now carries Taper on
    // band [0][0].
    EXPECT_EQ(At(doc.Network, 1, 4).Bands[0][0].BandAction, BATaper);
    ASSERT_EQ(doc.List.size(), 2u);
    // Two undos take back the downstream entry and then the setter's own entry.
    doc.List.UndoLast();
    doc.List.UndoLast();
    EXPECT_EQ(Stream(doc.Network), before);
}

TEST(PopupSetters, TheFirstIntersectionIsKnownPerDirection)
{
    TNetwork network = DirectedArteries({DirEast}, 3);
    // Direction 0 starts at intersection 1 and direction 1 at the far end (1,3), so the middle
    // intersection is first in neither direction.
    EXPECT_TRUE(IsFirstInDirection(At(network, 1, 1), 0));
    EXPECT_FALSE(IsFirstInDirection(At(network, 1, 1), 1));
    EXPECT_TRUE(IsFirstInDirection(At(network, 1, 3), 1));
    EXPECT_FALSE(IsFirstInDirection(At(network, 1, 2), 0));
}

} // namespace
} // namespace korva::test
