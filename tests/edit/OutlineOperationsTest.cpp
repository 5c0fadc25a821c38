/*
 * Tests the outline's editing commands: adding an intersection with a distance prompt, duplicating
 * an artery together with its link rings, breaking and dragging links, and renaming. Most tests
 * save the network stream first and check that undo brings it back byte for byte. Cancelled or
 * refused commands must leave the stream unchanged, add no undo entry and leave Modified unset.
 * RingDocument supplies rings of each link kind that cross arteries, and EveryRingClosed checks
 * that they stay consistent.
 */
#include "edit/OutlineOperations.h"

#include "UndoTestDocument.h"
#include "edit/LinkIntersections.h"
#include "model/LinkRings.h"
#include "model/LinkSlots.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Answers the distance dialog from a list, recording the requests.
struct DistanceScript
{
    std::vector<std::optional<double>> Answers;
    std::vector<TDistanceRequest> Requests;

    // Each call records the request and hands out the next scripted answer from the front;
    // std::nullopt stands for a cancelled dialog.
    TAskDistance asker()
    {
        return [this](const TDistanceRequest &request) {
            Requests.push_back(request);
            const std::optional<double> answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        };
    }
};

// 1.3 stands 800 ft after 1.2. A new intersection 300 ft after 1.2 becomes number 3, and the old
// 1.3 moves to position 4 with the remaining 500 ft. It keeps its name "1.3". The dialog's Below
// of 800 is that link length.
TEST(OutlineAddIntersection, SplitsTheLinkBetweenItsNeighbours)
{
    TUndoDocument d;
    d.at(1, 3).Distance = 800.0f;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    DistanceScript script {{300.0}, {}};

    IntersectionLink *added =
        AddIntersectionAfter(d.Network, d.artery(1), &d.at(1, 2), d.Prefs, script.asker(), &d.List);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(script.Requests.size(), 1u);
    EXPECT_EQ(script.Requests[0].Title, "Enter Distance");
    EXPECT_EQ(script.Requests[0].Prompt, "Distance (feet) from \"1.2\":");
    EXPECT_EQ(script.Requests[0].Below, 800.0);
    EXPECT_EQ(IntersectionNumber(d.artery(1), added), 3);
    EXPECT_EQ(added->Distance, 300.0f);
    EXPECT_EQ(d.at(1, 4).Distance, 500.0f);
    EXPECT_EQ(d.at(1, 4).IntersectName, "1.3");
    EXPECT_TRUE(d.Network.Modified);

    ASSERT_EQ(d.List.size(), 1u);
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

TEST(OutlineAddIntersection, CancelOrADistanceOutsideTheLinkAddsNothing)
{
    // Cancel, the link's full length, more than it, zero and a negative distance are each refused:
    // an accepted distance lies strictly between 0 and 800.
    const std::vector<std::optional<double>> refused = {std::nullopt, 800.0, 900.0, 0.0, -5.0};
    for (const std::optional<double> &answer : refused) {
        TUndoDocument d;
        d.at(1, 3).Distance = 800.0f;
        const std::vector<std::uint8_t> before = Stream(d.Network);
        DistanceScript script {{answer}, {}};
        EXPECT_EQ(AddIntersectionAfter(d.Network, d.artery(1), &d.at(1, 2), d.Prefs, script.asker(),
                                       &d.List),
                  nullptr);
        EXPECT_EQ(Stream(d.Network), before);
        EXPECT_TRUE(d.List.empty());
        EXPECT_FALSE(d.Network.Modified);
    }
}

TEST(OutlineAddIntersection, AtTheEndsNoDistanceIsAsked)
{
    TUndoDocument d;
    DistanceScript script;
    // First: the old first one stands 500 ft after it; its bands run on.
    IntersectionLink *first =
        AddIntersectionAfter(d.Network, d.artery(2), nullptr, d.Prefs, script.asker(), &d.List);
    ASSERT_EQ(first, &d.at(2, 1));
    EXPECT_EQ(d.at(2, 2).Distance, 500.0f);
    EXPECT_EQ(first->Bands[0][0].BandAction, BAContinue);
    // Last.
    IntersectionLink *last =
        AddIntersectionAfter(d.Network, d.artery(2), &d.at(2, 5), d.Prefs, script.asker(), &d.List);
    ASSERT_EQ(last, &d.at(2, 6));
    EXPECT_EQ(last->Bands[1][0].BandAction, BAContinue);
    EXPECT_TRUE(script.Requests.empty());
    // The first of an artery without intersections has no neighbour to touch.
    TDiagramArterial &empty = NewArtery(d.Network, d.Prefs);
    IntersectionLink *only =
        AddIntersectionAfter(d.Network, empty, nullptr, d.Prefs, script.asker(), &d.List);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(IntersectionCount(empty), 1);
    EXPECT_EQ(only->Bands[0][0].BandAction, BAContinue);
    EXPECT_EQ(only->Bands[1][0].BandAction, BAContinue);
}

// True when every slot of every intersection resolves and each ring walk
// comes back to where it started.
bool EveryRingClosed(const TNetwork &network)
{
    // Follows each link slot of each kind through ResolveLink until it returns to the start. A
    // slot that does not resolve, or a walk longer than 64 steps, counts as open. An unlinked
    // intersection must therefore resolve to itself.
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            for (int k = 0; k < LinkKindCount; ++k) {
                const IntersectionLink *at = x.get();
                int steps = 0;
                do {
                    at = ResolveLink(network, at->Links[static_cast<std::size_t>(k)]);
                    if (!at || ++steps > 64)
                        return false;
                } while (at != x.get());
            }
    return true;
}

// Artery 1 (East, 1.1 .. 1.3): an "All Timings" ring 1.1, 2.1, 1.3 that
// leaves the artery and comes back, an "Everything" ring 1.2, 2.2 and an
// "Offsets Only" ring 1.1, 1.2 within it.
struct RingDocument : TUndoDocument
{
    RingDocument()
    {
        Network = DirectedArteries({DirEast, DirWest, DirNorth});
        MergeRings(Network, at(1, 1), at(2, 1), LinkAllTimings);
        MergeRings(Network, at(2, 1), at(1, 3), LinkAllTimings);
        MergeRings(Network, at(1, 2), at(2, 2), LinkEverything);
        MergeRings(Network, at(1, 1), at(1, 2), LinkOffsetsOnly);
        // Cleared so tests can see whether their own command sets it again.
        Network.Modified = false;
    }
    std::vector<std::string> ring(int a, int i, int kind)
    {
        return RingNames(Network, at(a, i), kind);
    }
};

using Names = std::vector<std::string>;

// Answers holds the replies to "link all copies?" and, after a No, "copy external links?".
struct DuplicateCase
{
    const char *Name;
    std::vector<TAnswer> Answers;
    // The rings of 1.1 by kind, then of the copies 4.1 and 4.2, after the
    // copies were renamed "c1" .. "c3".
    std::array<Names, 3> Source;
    std::array<Names, 3> FirstCopy;
    std::array<Names, 3> SecondCopy;
};

class OutlineDuplicate : public ::testing::TestWithParam<DuplicateCase>
{
};

TEST_P(OutlineDuplicate, EveryRingStaysClosedAndUndoRemovesTheCopy)
{
    const DuplicateCase c = GetParam();
    RingDocument d;
    ASSERT_TRUE(EveryRingClosed(d.Network));
    const std::vector<std::uint8_t> before = Stream(d.Network);
    d.Prompter.Answers.assign(c.Answers.begin(), c.Answers.end());

    TDiagramArterial *copy = DuplicateArtery(d.Network, &d.artery(1), d.Prefs, d.Prompter, &d.List);
    ASSERT_EQ(copy, &d.artery(4));
    ASSERT_EQ(IntersectionCount(*copy), 3);
    EXPECT_EQ(copy->DiagramParms, d.artery(1).DiagramParms);
    EXPECT_EQ(copy->ArterialParms, d.artery(1).ArterialParms);
    // The copies are renamed so that rings show them apart from their sources, whose names they
    // were given.
    for (int i = 1; i <= 3; ++i)
        d.at(4, i).IntersectName = "c" + std::to_string(i);
    EXPECT_TRUE(EveryRingClosed(d.Network));
    for (int k = 0; k < LinkKindCount; ++k) {
        SCOPED_TRACE(k);
        // Example, "ExternalLinks": 1.1 and 1.3 were both in the outside "All Timings" ring, so c1
        // and c3 join it too. The "Offsets Only" pair 1.1, 1.2 inside the artery is repeated as
        // c1, c2 among the copies.
        EXPECT_EQ(d.ring(1, 1, k), c.Source[static_cast<std::size_t>(k)]);
        EXPECT_EQ(d.ring(4, 1, k), c.FirstCopy[static_cast<std::size_t>(k)]);
        EXPECT_EQ(d.ring(4, 2, k), c.SecondCopy[static_cast<std::size_t>(k)]);
    }

    ASSERT_EQ(d.List.size(), 1u);
    EXPECT_EQ(d.List.CommandText(), "&Undo New Diagram");
    d.List.UndoLast();
    EXPECT_EQ(ArteryCount(d.Network), 3);
    EXPECT_TRUE(EveryRingClosed(d.Network));
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OutlineDuplicate,
    ::testing::Values(
        DuplicateCase {"LinkAll",
                       {TAnswer::Yes},
                       {Names {"1.1", "c1"}, Names {"1.1", "2.1", "1.3"}, Names {"1.1", "1.2"}},
                       {Names {"c1", "1.1"}, Names {"c1"}, Names {"c1"}},
                       {Names {"c2", "2.2", "1.2"}, Names {"c2"}, Names {"c2"}}},
        DuplicateCase {
            "ExternalLinks",
            {TAnswer::No, TAnswer::Yes},
            {Names {"1.1"}, Names {"1.1", "c1", "2.1", "1.3", "c3"}, Names {"1.1", "1.2"}},
            {Names {"c1"}, Names {"c1", "2.1", "1.3", "c3", "1.1"}, Names {"c1", "c2"}},
            {Names {"c2", "2.2", "1.2"}, Names {"c2"}, Names {"c2", "c1"}}},
        DuplicateCase {"OwnLinksOnly",
                       {TAnswer::No, TAnswer::No},
                       {Names {"1.1"}, Names {"1.1", "2.1", "1.3"}, Names {"1.1", "1.2"}},
                       {Names {"c1"}, Names {"c1", "c3"}, Names {"c1", "c2"}},
                       {Names {"c2"}, Names {"c2"}, Names {"c2", "c1"}}}),
    [](const auto &info) { return std::string(info.param.Name); });

// Without an artery only an information message is shown. Cancel at either question stops the
// duplication with no change and no undo entry.
TEST(OutlineDuplicate, QuestionsCancelAndTheMissingArtery)
{
    RingDocument d;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    EXPECT_EQ(DuplicateArtery(d.Network, nullptr, d.Prefs, d.Prompter, &d.List), nullptr);
    ASSERT_EQ(d.Prompter.Asked.size(), 1u);
    EXPECT_EQ(d.Prompter.Asked[0].Text, NoArteryToDuplicateText);
    EXPECT_EQ(d.Prompter.Asked[0].Kind, TMessageKind::Information);

    for (const std::vector<TAnswer> &answers :
         {std::vector<TAnswer> {TAnswer::Cancel}, {TAnswer::No, TAnswer::Cancel}}) {
        d.Prompter.Asked.clear();
        d.Prompter.Answers.assign(answers.begin(), answers.end());
        EXPECT_EQ(DuplicateArtery(d.Network, &d.artery(1), d.Prefs, d.Prompter, &d.List), nullptr);
        ASSERT_EQ(d.Prompter.Asked.size(), answers.size());
        EXPECT_EQ(d.Prompter.Asked[0].Text, LinkAllCopiesText);
        EXPECT_EQ(d.Prompter.Asked[0].Buttons, BtnYes | BtnNo | BtnCancel | BtnHelp);
        EXPECT_EQ(d.Prompter.Asked.back().Text,
                  answers.size() == 1 ? LinkAllCopiesText : CopyExternalLinksText);
    }
    EXPECT_EQ(Stream(d.Network), before);
    EXPECT_TRUE(d.List.empty());
}

// Artery 3 has no links, so only the first question is asked. A No then leaves every copy alone in
// each of its rings.
TEST(OutlineDuplicate, AnUnlinkedArteryWithNoGivesUnlinkedCopies)
{
    RingDocument d;
    d.Prompter.Answers = {TAnswer::No};
    TDiagramArterial *copy = DuplicateArtery(d.Network, &d.artery(3), d.Prefs, d.Prompter, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(d.Prompter.Asked.size(), 1u);
    for (int i = 1; i <= 3; ++i)
        for (int k = 0; k < LinkKindCount; ++k)
            EXPECT_EQ(RingNames(d.Network, d.at(4, i), k).size(), 1u);
}

// With Yes each copy of artery 3 joins an "Everything" ring with its source. Breaking 4.1's link
// asks about 3.1, the other member, and leaves 4.2 and 4.3 linked. 3.2's ring lists "3.2" twice
// because its copy kept that name.
TEST(OutlineDuplicate, BreakingOneCopysLinkLeavesTheOthersLinked)
{
    RingDocument d;
    d.Prompter.Answers = {TAnswer::Yes};
    ASSERT_NE(DuplicateArtery(d.Network, &d.artery(3), d.Prefs, d.Prompter, nullptr), nullptr);
    d.Prompter.Asked.clear();
    ASSERT_TRUE(BreakOutlineLink(d.Network, d.at(4, 1), LinkEverything, d.Prompter, &d.List));
    ASSERT_EQ(d.Prompter.Asked.size(), 1u);
    EXPECT_EQ(d.Prompter.Asked[0].Text, "Break the link to\n   3.1\n of\n   Artery 3\n?");
    EXPECT_EQ(d.ring(4, 1, LinkEverything), Names {"3.1"});
    EXPECT_EQ(d.ring(3, 1, LinkEverything), Names {"3.1"});
    EXPECT_EQ(d.ring(3, 2, LinkEverything), (Names {"3.2", "3.2"}));
    EXPECT_EQ(RingMembers(d.Network, d.at(3, 3), LinkEverything),
              std::vector<IntersectionLink *> {&d.at(4, 3)});
}

// A 75-character artery name is cut to 60. Renaming an intersection to the name it already has
// returns false and adds no entry.
TEST(OutlineRename, CutsTheNameAndUndoPutsItBack)
{
    TUndoDocument d;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    const std::string longName(75, 'x');
    ASSERT_TRUE(RenameArtery(d.Network, d.artery(2), longName, &d.List));
    EXPECT_EQ(d.artery(2).ArterialParms.DiagramName, std::string(60, 'x'));
    EXPECT_EQ(d.List.CommandText(), "&Undo Diagram Rename");
    ASSERT_TRUE(RenameIntersection(d.Network, d.at(2, 3), "Elm & 5th", &d.List));
    EXPECT_EQ(d.at(2, 3).IntersectName, "Elm & 5th");
    EXPECT_EQ(d.List.CommandText(), "&Undo Intersection Rename");
    EXPECT_FALSE(RenameIntersection(d.Network, d.at(2, 3), "Elm & 5th", &d.List));
    EXPECT_EQ(d.List.size(), 2u);

    d.List.UndoLast();
    EXPECT_EQ(d.at(2, 3).IntersectName, "2.3");
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before);
}

// Refused are linking to itself, to another intersection of its own artery, and to one it already
// shares a ring with (1.1 and 2.1 through "All Timings", 2.2 and 1.2 through "Everything").
TEST(OutlineDragLink, RefusesItselfItsArteryAndARingAlreadyHoldingIt)
{
    RingDocument d;
    EXPECT_FALSE(CanDropLink(d.Network, d.at(1, 1), d.at(1, 1)));
    EXPECT_FALSE(CanDropLink(d.Network, d.at(1, 1), d.at(1, 3)));
    EXPECT_FALSE(CanDropLink(d.Network, d.at(1, 1), d.at(2, 1)));
    EXPECT_FALSE(CanDropLink(d.Network, d.at(2, 2), d.at(1, 2)));
    EXPECT_TRUE(CanDropLink(d.Network, d.at(1, 1), d.at(3, 1)));
    EXPECT_TRUE(CanDropLink(d.Network, d.at(1, 2), d.at(2, 3)));
}

TEST(OutlineDragLink, LinksByTheChosenKindAndBothStepsUndo)
{
    RingDocument d;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    // Choice 0 picks "Offsets Only".
    d.Prompter.ChoiceAnswers = {0}; // "&Offsets Only"
    ASSERT_TRUE(LinkByDrag(d.Network, d.Prefs, d.Prompter, d.at(1, 3), d.at(3, 2), &d.List));
    ASSERT_EQ(d.Prompter.Choices.size(), 1u);
    EXPECT_EQ(d.Prompter.Choices[0].Title, "Link Intersections");
    EXPECT_EQ(d.ring(1, 3, LinkOffsetsOnly), (Names {"1.3", "3.2"}));
    const std::vector<std::uint8_t> linked = Stream(d.Network);

    // The first break gets a No and returns false without adding an entry; the next call breaks
    // the link. Two undos then take back the break and the link in that order.
    d.Prompter.Answers = {TAnswer::No};
    EXPECT_FALSE(BreakOutlineLink(d.Network, d.at(3, 2), LinkOffsetsOnly, d.Prompter, &d.List));
    EXPECT_EQ(d.List.size(), 1u);
    ASSERT_TRUE(BreakOutlineLink(d.Network, d.at(3, 2), LinkOffsetsOnly, d.Prompter, &d.List));
    EXPECT_EQ(d.Prompter.Asked.back().Text, "Break the link to\n   3.2\n of\n   Artery 3\n?");
    EXPECT_EQ(d.ring(1, 3, LinkOffsetsOnly), Names {"1.3"});
    EXPECT_EQ(d.List.CommandText(), "&Undo Intersection Link");

    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), linked);
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before);

    // A cancelled choice links nothing.
    d.Prompter.ChoiceAnswers = {-1};
    EXPECT_FALSE(LinkByDrag(d.Network, d.Prefs, d.Prompter, d.at(1, 3), d.at(3, 2), &d.List));
    EXPECT_EQ(Stream(d.Network), before);
}

} // namespace
} // namespace korva::test
