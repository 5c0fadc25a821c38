/*
 * Tests the timing checks run on an intersection working copy before it is applied or the editor
 * exits. Each table case breaks one rule in the copy's record. With No, RunIntersectionChecks must
 * return the message, the timings page and the field to focus, and leave both copy and network
 * untouched. The last test breaks every rule except the cycle sum and lets the prompter's default
 * carry on through all the questions. It then checks their texts and order.
 */
#include "edit/IntersectionChecks.h"

#include "EditTestNetwork.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

MovementRecord &Movement(IntersectionRecord &x, int a, int m)
{
    return x.Approaches[a].Movements[m];
}

// Break alters the copy to trip one check; Focus names the field, the approach direction and the
// movement expected to receive focus.
struct TCheckCase
{
    const char *Name;
    std::function<void(IntersectionRecord &)> Break;
    std::string Text;
    TFieldId Focus;
};

// Lets GoogleTest print a failing case by its name.
void PrintTo(const TCheckCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Default intersections: leading lefts, all splits 25 percent of 80 seconds,
// 3 + 0.5 seconds of clearance.
const TCheckCase kCheckCases[] = {
    {"CycleSum",
     [](IntersectionRecord &x) { Movement(x, 0, MvThrough).Split = 30.0f; },
     "Splits' sum is not equal to cycle length.\r\nPhases of longer ring: #2 + #1 + #4 + #3 = "
     "84 seconds (105%)",
     {TEditField::Split, DirRight, MvThrough}},
    {"ClearanceOverSplit",
     [](IntersectionRecord &x) { Movement(x, 2, MvLeft).SplitYellow = 21.0f; },
     "The total Yellow + All Red clearance time (21.5 seconds) exceeds the split for the "
     "North-bound Left-Turn (Phase 7).",
     {TEditField::Split, DirInto, MvLeft}},
    {"MinimumSplit",
     [](IntersectionRecord &x) { Movement(x, 1, MvThrough).SplitMin = 25.0f; },
     "The split is less than the minimum split (25.0 seconds) for the West-bound Through "
     "(Phase 6).",
     {TEditField::Split, DirLeft, MvThrough}},
    {"ClearancesWithinAPhase",
     [](IntersectionRecord &x) {
         // Phase 4 is shared with the South-bound Through, which keeps its default red, so the two
         // clearances differ.
         Movement(x, 3, MvThrough).SplitPhase = 4;
         Movement(x, 3, MvThrough).SplitRed = 1.0f;
     },
     "There are different clearance times for the North-bound Through and the South-bound "
     "Through (Phase 4), but their phase numbers are the same.",
     {TEditField::Split, DirOutOf, MvThrough}},
    {"AllFixed",
     [](IntersectionRecord &x) {
         for (auto &a : x.Approaches)
             for (auto &m : a.Movements)
                 m.SplitFixed = true;
     },
     "All splits are fixed.\r\nIf you should change the cycle length, this is the same as "
     "having no splits fixed!",
     {TEditField::SplitFixed, DirRight, MvThrough}},
};

class EditorCheck : public ::testing::TestWithParam<TCheckCase>
{
protected:
    // A three-intersection east-bound artery; the tests edit its middle intersection.
    TNetwork Network = DirectedArteries({DirEast}, 3);
    TPreferences Prefs;
    TScriptedPrompter Prompter;
};

// The checks look at the copy, not at the stored intersection, and No leaves
// both as they were.
TEST_P(EditorCheck, NoSendsTheUserToTheFieldAndChangesNothing)
{
    const TCheckCase &c = GetParam();
    IntersectionLink &stored = At(Network, 1, 2);
    TIntersectionWorkingCopy copy(Network, stored, Prefs, Prompter);
    c.Break(copy.record());
    const std::vector<IntersectionRecord> network = Records(Network);
    const IntersectionRecord edited = copy.record();

    Prompter.Answers = {TAnswer::No};
    // The Exit suffix appends "Exit anyway?" to the question. A returned value means the user
    // chose to stop.
    const std::optional<TEditCheck> stop =
        RunIntersectionChecks(copy, TCheckSuffix::Exit, Prompter);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->Text, c.Text);
    EXPECT_EQ(stop->Page, TEditPage::Timings);
    EXPECT_EQ(stop->Focus, c.Focus);
    ASSERT_EQ(Prompter.Asked.size(), 1u);
    EXPECT_EQ(Prompter.Asked[0].Text, c.Text + "\r\nExit anyway?");
    EXPECT_EQ(Prompter.Asked[0].Buttons, BtnYes | BtnNo | BtnHelp);
    // Compares every stored record in the network, not only the edited one.
    EXPECT_EQ(Records(Network), network);
    // The cast compares only the IntersectionRecord part of the copy's record with the snapshot
    // taken after Break.
    EXPECT_EQ(static_cast<const IntersectionRecord &>(copy.record()), edited);
}

INSTANTIATE_TEST_SUITE_P(EachCheck, EditorCheck, ::testing::ValuesIn(kCheckCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(EditorChecks, YesGoesOnThroughEveryCheckInOrder)
{
    TNetwork network = DirectedArteries({DirEast}, 2);
    TPreferences prefs;
    TScriptedPrompter prompter;
    TIntersectionWorkingCopy copy(network, At(network, 1, 1), prefs, prompter);
    // An unbroken default copy produces no findings.
    EXPECT_TRUE(IntersectionChecks(copy).empty());
    for (const TCheckCase &c : kCheckCases)
        if (std::string(c.Name) != "CycleSum")
            c.Break(copy.record());

    // An empty result means no check stopped the apply, since every question was answered Yes.
    EXPECT_FALSE(RunIntersectionChecks(copy, TCheckSuffix::Apply, prompter));
    std::vector<std::string> asked;
    for (const TAsked &a : prompter.Asked)
        asked.push_back(a.Text);
    const std::string more = "\r\nApply changes anyway?";
    // Questions follow the checks' order rather than the table's: minimum split comes first. The
    // clearance-over-split case raises two questions, the second counting Flashing Don't Walk,
    // both at 21.5 seconds.
    const std::vector<std::string> expected {
        kCheckCases[2].Text + more,
        kCheckCases[1].Text + more,
        "The Flashing Don't Walk + Yellow + All Red clearance time (21.5 seconds) exceeds the "
        "split for the North-bound Left-Turn (Phase 7)."
            + more,
        kCheckCases[3].Text + more,
        kCheckCases[4].Text + more,
    };
    EXPECT_EQ(asked, expected);
}

} // namespace
} // namespace korva::test
