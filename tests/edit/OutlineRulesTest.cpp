/*
 * Tests the outline rules, which decide from a selection which add, edit, delete and find-links
 * commands apply and which hint each one shows. They also test the list of links reached from one
 * intersection's rings. The first test checks a table of selections against every rule. The second
 * merges rings step by step and checks the order and the parts reported.
 */
#include "edit/OutlineRules.h"

#include "EditTestNetwork.h"
#include "edit/LinkIntersections.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

TEST(OutlineRules, AddDeleteAndTheirHintsFollowTheSelection)
{
    // The `DeleteEnabled` column expects artery 1 (held in `three`) to allow delete and artery 2,
    // after the call below, to refuse it.
    TNetwork network = DirectedArteries({DirEast, DirWest}, 3);
    ArteryByNumber(network, 2)->takeIntersection(2);
    TDiagramArterial *three = ArteryByNumber(network, 1);
    TDiagramArterial *two = ArteryByNumber(network, 2);
    struct Case
    {
        TOutlineSelection Selection;
        bool AddsArtery;
        const char *AddHint;
        const char *EditHint;
        bool DeleteEnabled;
        bool FindLinks;
    };
    const char *newArtery = "Add New Artery/Diagram";
    const char *newIntersection = "Add New Intersection after Selection";
    // The third field of a selection asks for an artery-level add. With it set, `AddsArtery` holds
    // even though an artery is selected. With it clear and an artery selected, the add hint
    // switches to a new intersection. Only rows naming an intersection enable find-links and get
    // the intersection edit hint.
    const Case cases[] = {
        {{}, true, newArtery, "Edit Selected Artery/Diagram", false, false},
        {{three, nullptr, true}, true, newArtery, "Edit Selected Artery/Diagram", true, false},
        {{three, nullptr, false},
         false,
         newIntersection,
         "Edit Selected Artery/Diagram",
         true,
         false},
        {{three, &At(network, 1, 2), false},
         false,
         newIntersection,
         "Edit Selected Intersection",
         true,
         true},
        {{two, &At(network, 2, 1), false},
         false,
         newIntersection,
         "Edit Selected Intersection",
         false,
         true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AddsArtery(c.Selection), c.AddsArtery);
        EXPECT_EQ(AddHint(c.Selection), c.AddHint);
        EXPECT_EQ(EditHint(c.Selection), c.EditHint);
        EXPECT_EQ(DeleteEnabled(c.Selection), c.DeleteEnabled);
        EXPECT_EQ(FindLinksEnabled(c.Selection), c.FindLinks);
    }
    // The delete hint names the intersection when one is selected.
    EXPECT_EQ(DeleteHint({three, &At(network, 1, 1), false}), "Delete Selected Intersection");
}

TEST(OutlineRules, TheLinksListHoldsEveryRingInOrder)
{
    TNetwork network = DirectedArteries({DirEast, DirWest, DirNorth}, 2);
    // Each merge links two intersections' rings. The later merges join (1,1) to artery 3, and
    // artery 3 to (2,2).
    MergeRings(network, At(network, 1, 1), At(network, 2, 1), LinkEverything);
    MergeRings(network, At(network, 1, 1), At(network, 3, 1), LinkOffsetsOnly);
    MergeRings(network, At(network, 3, 1), At(network, 2, 2), LinkOffsetsOnly);
    // Links come back in merge order. (2,2) is reached only through (3,1), so rings count as
    // joined through each other.
    const std::vector<TOutlineLink> links = OutlineLinks(network, At(network, 1, 1));
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].Intersection, &At(network, 2, 1));
    EXPECT_EQ(links[0].Kind, LinkEverything);
    // Intersections on artery 2 are reported as `Last` and those on artery 3 as `First`.
    EXPECT_EQ(links[0].Part, TConnectorPart::Last);
    EXPECT_EQ(links[1].Intersection, &At(network, 3, 1));
    EXPECT_EQ(links[1].Kind, LinkOffsetsOnly);
    EXPECT_EQ(links[1].Part, TConnectorPart::First);
    EXPECT_EQ(links[2].Intersection, &At(network, 2, 2));
    EXPECT_EQ(links[2].Part, TConnectorPart::Last);
    // An intersection that was never merged yields an empty list.
    EXPECT_TRUE(OutlineLinks(network, At(network, 1, 2)).empty());
}

} // namespace
} // namespace korva::test
