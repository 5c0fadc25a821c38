/*
 * Checks LinkIntersections, which joins two intersections into a ring of one link kind:
 * Everything, All Timings or Offsets Only. Refused links must raise exactly one message and leave
 * the records and the Modified flag untouched. Accepted links must build and merge rings and carry
 * over timings or diagram positions where the kind asks for it. A ring that points to an
 * intersection that does not exist must be closed during the merge. RingNames reads a ring back in
 * link order from a given member, and the menu of link kinds is checked last.
 */
#include "edit/LinkIntersections.h"

#include "EditTestNetwork.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Arteries: 1 East, 2 West, 3 North, 4 without a direction, 5 without
// intersections. 1.2 and 3.2 already share an "Everything" ring; 1.1 and 2.1
// an "All Timings" ring; 1.3 and 2.3 an "Offsets Only" ring.
TNetwork RefusalNetwork()
{
    // DirRight leaves artery 4 without a direction of travel, and NewArtery adds artery 5 with no
    // intersections.
    TNetwork network = DirectedArteries({DirEast, DirWest, DirNorth, DirRight});
    NewArtery(network, TPreferences {});
    // Each member's link of a kind points at the next member, so a two-member ring is a pair
    // pointing at each other.
    At(network, 1, 2).Links[LinkEverything] = {3, 2};
    At(network, 3, 2).Links[LinkEverything] = {1, 2};
    At(network, 1, 1).Links[LinkAllTimings] = {2, 1};
    At(network, 2, 1).Links[LinkAllTimings] = {1, 1};
    At(network, 1, 3).Links[LinkOffsetsOnly] = {2, 3};
    At(network, 2, 3).Links[LinkOffsetsOnly] = {1, 3};
    return network;
}

struct Refusal
{
    const char *Name;
    // A 0 makes pick return null for the artery, or for the intersection.
    int FromArtery, FromIntersection, ToArtery, ToIntersection; // 0: missing
    int Kind;
    TMessageKind MessageKind;
    std::string Text;
};

class LinkRefusal : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(LinkRefusal, TellsWhyAndChangesNothing)
{
    const Refusal c = GetParam();
    TNetwork network = RefusalNetwork();
    // Cleared so a refusal can be shown to leave it false.
    network.Modified = false;
    const auto before = Records(network);
    const auto pick = [&network](int a,
                                 int i) -> std::pair<TDiagramArterial *, IntersectionLink *> {
        // An intersection is only looked up on an artery that was found.
        TDiagramArterial *artery = a ? ArteryByNumber(network, a) : nullptr;
        return {artery, artery && i ? IntersectionByNumber(*artery, i) : nullptr};
    };
    auto [fromArtery, from] = pick(c.FromArtery, c.FromIntersection);
    auto [toArtery, to] = pick(c.ToArtery, c.ToIntersection);
    TScriptedPrompter prompter;

    // Every refusal returns false after exactly one message, of the expected kind.
    EXPECT_FALSE(LinkIntersections(network, TPreferences {}, prompter, fromArtery, from, toArtery,
                                   to, c.Kind));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, c.Text);
    EXPECT_EQ(prompter.Asked[0].Kind, c.MessageKind);
    EXPECT_EQ(Records(network), before);
    EXPECT_FALSE(network.Modified);
}

const std::string linkPrefix = "Cannot link intersections.\r\n";
const std::string noDirection =
    "Cannot link everything or timings between intersections until you set the direction of "
    "travel for the ";

// FromWithoutDirectionOrIntersection gives no intersection yet still gets the direction message,
// so for that kind the direction is tested first. Relinking 2.3 and 1.3, already in an offsets
// ring, only warns. The pair 2.1 and 1.1, already in an all-timings ring, cannot take another
// kind.
INSTANTIATE_TEST_SUITE_P(
    Checks, LinkRefusal,
    ::testing::Values(
        Refusal {"NoFromArtery", 0, 0, 2, 1, 1, TMessageKind::Error,
                 linkPrefix + "Invalid \"From\" artery."},
        Refusal {"EmptyFromArtery", 5, 0, 2, 1, 1, TMessageKind::Error,
                 linkPrefix + "No intersections along the \"From\" artery."},
        Refusal {"FromWithoutDirection", 4, 1, 2, 2, 1, TMessageKind::Error,
                 noDirection + "\"From\" artery."},
        Refusal {"FromWithoutDirectionOrIntersection", 4, 0, 2, 2, 0, TMessageKind::Error,
                 noDirection + "\"From\" artery."},
        Refusal {"NoFromIntersection", 1, 0, 2, 2, 2, TMessageKind::Error,
                 linkPrefix + "Invalid \"From\" intersection."},
        Refusal {"NoToArtery", 1, 2, 0, 0, 2, TMessageKind::Error,
                 linkPrefix + "Invalid \"To\" artery."},
        Refusal {"EmptyToArtery", 1, 2, 5, 0, 2, TMessageKind::Error,
                 linkPrefix + "No intersections along the \"To\" artery."},
        Refusal {"ToWithoutDirection", 2, 2, 4, 2, 0, TMessageKind::Error,
                 noDirection + "\"To\" artery."},
        Refusal {"NoToIntersection", 1, 2, 2, 0, 1, TMessageKind::Error,
                 linkPrefix + "Invalid \"To\" intersection."},
        Refusal {"SameKindAgain", 2, 3, 1, 3, 2, TMessageKind::Warning,
                 "Those intersections are already linked."},
        Refusal {"OtherKind", 2, 1, 1, 1, 2, TMessageKind::Error,
                 "Those intersections are already linked.\r\nBreak the existing link first to "
                 "change the link type."},
        Refusal {"EverythingAlongOneArtery", 2, 1, 2, 2, 0, TMessageKind::Error,
                 "Cannot link everything between intersections along the same artery."},
        Refusal {"EverythingWhenAlreadyCrossing", 2, 2, 1, 2, 0, TMessageKind::Error,
                 "Cannot link everything between intersections along arteries which already "
                 "intersect."}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(LinkIntersections, OffsetsOnlyNeedsNoDirection)
{
    // Two arteries without a direction can still be linked offsets only, without any message.
    TNetwork network = DirectedArteries({DirRight, DirRight});
    TScriptedPrompter prompter;
    ASSERT_TRUE(LinkIntersections(network, TPreferences {}, prompter, ArteryByNumber(network, 1),
                                  &At(network, 1, 2), ArteryByNumber(network, 2),
                                  &At(network, 2, 3), LinkOffsetsOnly));
    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_EQ(RingNames(network, At(network, 1, 2), LinkOffsetsOnly),
              (std::vector<std::string> {"1.2", "2.3"}));
    // The other kinds of 1.2 still point at 1.2 itself, as an unlinked intersection does.
    EXPECT_EQ(At(network, 1, 2).Links[LinkEverything], (LinkRef {1, 2}));
    EXPECT_EQ(At(network, 1, 2).Links[LinkAllTimings], (LinkRef {1, 2}));
}

TEST(LinkIntersections, AllTimingsAlongOneArteryIsAllowed)
{
    TNetwork network = DirectedArteries({DirEast});
    // A yellow set on 1.1 that the all-timings link must carry over to 1.3.
    At(network, 1, 1).Approaches[0].Movements[MvThrough].SplitYellow = 4.5f;
    TScriptedPrompter prompter;
    TDiagramArterial *artery = ArteryByNumber(network, 1);
    ASSERT_TRUE(LinkIntersections(network, TPreferences {}, prompter, artery, &At(network, 1, 1),
                                  artery, &At(network, 1, 3), LinkAllTimings));
    // Read from 1.3 the ring is 1.3, 1.1, and 1.3 has taken the timings of the "From"
    // intersection.
    EXPECT_EQ(RingNames(network, At(network, 1, 3), LinkAllTimings),
              (std::vector<std::string> {"1.3", "1.1"}));
    EXPECT_EQ(At(network, 1, 3).Approaches[0].Movements[MvThrough].SplitYellow, 4.5f);
}

TEST(LinkIntersections, MergesTwoRingsIntoOne)
{
    TNetwork network = DirectedArteries({DirEast, DirWest, DirEast, DirWest});
    TScriptedPrompter prompter;
    const auto link = [&](int a, int b) {
        return LinkIntersections(network, TPreferences {}, prompter, ArteryByNumber(network, a),
                                 &At(network, a, 1), ArteryByNumber(network, b), &At(network, b, 1),
                                 LinkOffsetsOnly);
    };
    // Rings {1.1, 2.1} and {3.1, 4.1}; linking 1.1 with 3.1 splices the second ring in after 1.1,
    // giving 1.1, 3.1, 4.1, 2.1.
    ASSERT_TRUE(link(1, 2));
    ASSERT_TRUE(link(3, 4));
    ASSERT_TRUE(link(1, 3));
    EXPECT_EQ(RingNames(network, At(network, 1, 1), LinkOffsetsOnly),
              (std::vector<std::string> {"1.1", "3.1", "4.1", "2.1"}));
}

TEST(LinkIntersections, EverythingMovesTheOtherGroupOntoTheFirstCopy)
{
    TNetwork network = DirectedArteries({DirEast, DirWest});
    At(network, 1, 2).X = 10.0f;
    At(network, 1, 2).Y = 20.0f;
    At(network, 2, 2).X = 100.0f;
    At(network, 2, 2).Y = 200.0f;
    At(network, 2, 1).X = 150.0f;
    At(network, 2, 1).Y = 210.0f;
    TScriptedPrompter prompter;

    // Everything shifts artery 2's placed intersections so 2.2 lands on 1.2: (10 - 100, 20 - 200)
    // = (-90, -180). So 2.1 moves from (150, 210) to (60, 30) while 1.2 stays put. 2.3, which was
    // never placed, keeps its marker.
    ASSERT_TRUE(LinkIntersections(network, TPreferences {}, prompter, ArteryByNumber(network, 1),
                                  &At(network, 1, 2), ArteryByNumber(network, 2),
                                  &At(network, 2, 2), LinkEverything));
    EXPECT_EQ(At(network, 2, 2).X, 10.0f);
    EXPECT_EQ(At(network, 2, 2).Y, 20.0f);
    EXPECT_EQ(At(network, 2, 1).X, 60.0f);
    EXPECT_EQ(At(network, 2, 1).Y, 30.0f);
    EXPECT_EQ(At(network, 1, 2).X, 10.0f);
    EXPECT_EQ(At(network, 2, 3).X, NotPlacedMarker);
}

TEST(LinkIntersections, OffsetsOnlyLeavesTheTimings)
{
    TNetwork network = DirectedArteries({DirEast, DirWest});
    At(network, 1, 2).Approaches[0].Movements[MvThrough].SplitYellow = 4.5f;
    const IntersectionRecord before = At(network, 2, 2);
    TScriptedPrompter prompter;

    ASSERT_TRUE(LinkIntersections(network, TPreferences {}, prompter, ArteryByNumber(network, 1),
                                  &At(network, 1, 2), ArteryByNumber(network, 2),
                                  &At(network, 2, 2), LinkOffsetsOnly));
    // Apart from its offsets link, 2.2 must equal its earlier state, so the yellow of 1.2 was not
    // copied.
    IntersectionRecord after = At(network, 2, 2);
    EXPECT_EQ(after.Links[LinkOffsetsOnly], (LinkRef {1, 2}));
    after.Links = before.Links;
    EXPECT_EQ(after, before);
}

TEST(LinkIntersections, ADamagedRingIsClosedBeforeTheMerge)
{
    TNetwork network = DirectedArteries({DirEast, DirWest, DirEast});
    // 2.1 -> 3.1 -> an intersection that does not exist.
    At(network, 2, 1).Links[LinkOffsetsOnly] = {3, 1};
    At(network, 3, 1).Links[LinkOffsetsOnly] = {3, 9};
    TScriptedPrompter prompter;

    // The merge first closes the link of 3.1 to the intersection that does not exist. The ring
    // then reads 1.1, 2.1, 3.1, and 3.1 points back to 1.1.
    ASSERT_TRUE(LinkIntersections(network, TPreferences {}, prompter, ArteryByNumber(network, 1),
                                  &At(network, 1, 1), ArteryByNumber(network, 2),
                                  &At(network, 2, 1), LinkOffsetsOnly));
    EXPECT_EQ(RingNames(network, At(network, 1, 1), LinkOffsetsOnly),
              (std::vector<std::string> {"1.1", "2.1", "3.1"}));
    EXPECT_EQ(At(network, 3, 1).Links[LinkOffsetsOnly], (LinkRef {1, 1}));
}

TEST(LinkKindChoice, OffersTheKindsLastToFirst)
{
    // Options run offsets, timings, everything, and LinkKindOfOption turns an option index into
    // its link kind.
    const TChoice choice = LinkKindChoice();
    EXPECT_EQ(choice.Title, "Link Intersections");
    EXPECT_EQ(choice.Options,
              (std::vector<std::string> {"&Offsets Only", "&All Timings", "&Everything"}));
    EXPECT_EQ(LinkKindOfOption(0), LinkOffsetsOnly);
    EXPECT_EQ(LinkKindOfOption(1), LinkAllTimings);
    EXPECT_EQ(LinkKindOfOption(2), LinkEverything);
}

} // namespace
} // namespace korva::test
