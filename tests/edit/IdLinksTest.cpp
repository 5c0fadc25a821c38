/*
 * Tests two things. FindLinksByID ties intersections that share a nonzero ID number into
 * Everything rings and spreads timing from a source copy. CheckUnlinkedIDs asks before going on
 * when same-numbered intersections sit on arteries that no ring ties together. In SameIDs,
 * intersection 1.2 alone has a distinct offset reference and east-bound yellow. 2.1 has a distinct
 * north-bound yellow, so each test can tell which copy acted as source.
 */
#include "edit/IdLinks.h"

#include "EditTestNetwork.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// East, North and West arteries; 1.2, 2.1 and 3.3 carry ID number 5.
TNetwork SameIDs()
{
    TNetwork network = DirectedArteries({DirEast, DirNorth, DirWest});
    At(network, 1, 2).IDNumber = 5;
    At(network, 2, 1).IDNumber = 5;
    At(network, 3, 3).IDNumber = 5;
    At(network, 1, 2).OffsetReference = OrEndArterialPhaseGreen;
    At(network, 1, 2).Approaches[0].Movements[MvThrough].SplitYellow = 4.5f; // east-bound
    At(network, 2, 1).Approaches[0].Movements[MvThrough].SplitYellow = 3.5f; // north-bound
    return network;
}

float Yellow(const TNetwork &network, int a, int i, int approach)
{
    return At(network, a, i).Approaches[approach].Movements[MvThrough].SplitYellow;
}

// Without a callback the source is 1.2, the first copy in artery order. The ring order is 1.2,
// 3.3, 2.1.
TEST(FindLinksByID, TiesEqualNumbersToTheFirstCopy)
{
    TNetwork network = SameIDs();
    network.Modified = false;

    // Returns 2 when the three copies numbered 5 are tied, and 0 on the second call once all have
    // partners.
    EXPECT_EQ(FindLinksByID(network, TPreferences {}), 2);
    EXPECT_EQ(RingNames(network, At(network, 1, 2), LinkEverything),
              (std::vector<std::string> {"1.2", "3.3", "2.1"}));
    // The reference point goes with the source; the side-street flag is
    // inverted on the crossing artery.
    EXPECT_EQ(At(network, 2, 1).OffsetReference, OrEndArterialPhaseGreen);
    EXPECT_EQ(At(network, 3, 3).OffsetReference, OrEndArterialPhaseGreen);
    EXPECT_TRUE(At(network, 2, 1).OffsetForSideStreet);
    EXPECT_FALSE(At(network, 3, 3).OffsetForSideStreet);
    // The east-bound timing reaches approach 3 of the north-bound copy and
    // approach 1 of the west-bound one.
    EXPECT_EQ(Yellow(network, 2, 1, 3), 4.5f);
    EXPECT_EQ(Yellow(network, 3, 3, 1), 4.5f);
    EXPECT_TRUE(network.Modified);
    // Everything has a partner now.
    EXPECT_EQ(FindLinksByID(network, TPreferences {}), 0);
}

// The callback returns 1 for 1.2, marking it imported, so 2.1 becomes the source. Its yellow of
// 3.5 lands on approach 2 of 1.2 and approach 3 of 3.3, and 1.2's east-bound 4.5 is overwritten.
TEST(FindLinksByID, AnImportedCopyIsNotTheSource)
{
    TNetwork network = SameIDs();
    const IntersectionLink *imported = &At(network, 1, 2);
    FindLinksByID(network, TPreferences {},
                  [imported](const IntersectionLink &x) { return &x == imported ? 1 : 0; });
    // 2.1 is the source: its north-bound timing reaches the others.
    EXPECT_EQ(Yellow(network, 1, 2, 2), 3.5f);
    EXPECT_EQ(Yellow(network, 3, 3, 3), 3.5f);
    EXPECT_NE(Yellow(network, 1, 2, 0), 4.5f);
}

// An unlinked default intersection's Everything link refers to its own artery and number, {1, 1}.
TEST(FindLinksByID, IntersectionsWithoutANumberStayAlone)
{
    TNetwork network = DirectedArteries({DirEast, DirWest});
    EXPECT_EQ(FindLinksByID(network, TPreferences {}), 0);
    EXPECT_EQ(At(network, 1, 1).Links[LinkEverything], (LinkRef {1, 1}));
}

// Answering No makes the call return false. The text lists each copy as "name of artery", one per
// tab-indented line.
TEST(CheckUnlinkedIDs, ListsCopiesOnUntiedArteries)
{
    TNetwork network = DirectedArteries({DirEast, DirNorth});
    At(network, 1, 2).IDNumber = 5;
    At(network, 2, 1).IDNumber = 5;
    TScriptedPrompter prompter;
    prompter.Answers = {TAnswer::No};

    EXPECT_FALSE(CheckUnlinkedIDs(network, prompter));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(prompter.Asked[0].Buttons, unsigned {BtnYes | BtnNo | BtnHelp});
    EXPECT_EQ(prompter.Asked[0].Text,
              "These intersections have the same ID number, but their diagrams are not "
              "linked:\r\n\t1.2 of Artery 1\r\n\t2.1 of Artery 2\r\n\r\nThis isn't necessarily "
              "an error, but it can have unintended consequences if their parameters don't "
              "match.\r\nContinue anyway?.");
}

// The offset-only link between 1.3 and 2.3 is set on both ends. Any ring tying the two arteries
// suppresses the question, so the call returns true without asking.
TEST(CheckUnlinkedIDs, ArteriesTiedByAnyRingAreNotListed)
{
    TNetwork network = DirectedArteries({DirEast, DirNorth});
    At(network, 1, 2).IDNumber = 5;
    At(network, 2, 1).IDNumber = 5;
    At(network, 1, 3).Links[LinkOffsetsOnly] = {2, 3};
    At(network, 2, 3).Links[LinkOffsetsOnly] = {1, 3};
    TScriptedPrompter prompter;

    EXPECT_TRUE(CheckUnlinkedIDs(network, prompter));
    EXPECT_TRUE(prompter.Asked.empty());
}

} // namespace
} // namespace korva::test
