/*
 * Tests the rings that link intersections of different arteries through one link slot kind at a
 * time, each slot holding an artery number and an intersection number. Arteries() builds a network
 * in which every slot points at its own intersection, so only the slots a test rewrites form a
 * real ring. RingMembers walks from a start through the chosen slot and returns the intersections
 * met before the walk returns, stopping on a loop elsewhere or a number that does not resolve.
 * FindCrossingCopy returns the first ring member whose direction is not parallel to the start's.
 */
#include "model/LinkRings.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// A network of arteries with the given forward directions, three intersections
// each, every slot naming its own intersection.
TNetwork Arteries(std::initializer_list<std::uint8_t> directions)
{
    TNetwork network;
    std::uint16_t n = 0;
    for (std::uint8_t direction : directions) {
        // Artery numbers start at 1, matching ArteryByNumber and ResolveLink.
        ++n;
        TDiagramArterial &artery = network.appendArtery(std::make_unique<TDiagramArterial>());
        artery.ArterialParms.ForwardDirection = direction;
        for (std::uint16_t i = 1; i <= 3; ++i) {
            auto x = std::make_unique<IntersectionLink>();
            // A slot naming its own intersection is a ring with no other member, which is why an
            // untouched slot walks to an empty list.
            x->Links.fill({n, i});
            artery.appendIntersection(std::move(x));
        }
    }
    return network;
}

IntersectionLink &At(const TNetwork &network, int artery, int intersection)
{
    return *IntersectionByNumber(*ArteryByNumber(network, artery), intersection);
}

TEST(LinkRings, AWalkFollowsTheSlotsUntilTheRingCloses)
{
    TNetwork network = Arteries({DirEast, DirNorth, DirEast});
    // Ring 1.2 to 2.3 to 3.1 and back to 1.2: the walk yields 2.3 then 3.1, in slot order, and
    // stops on reaching the start.
    At(network, 1, 2).Links[LinkAllTimings] = {2, 3};
    At(network, 2, 3).Links[LinkAllTimings] = {3, 1};
    At(network, 3, 1).Links[LinkAllTimings] = {1, 2};

    const auto members = RingMembers(network, At(network, 1, 2), LinkAllTimings);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], &At(network, 2, 3));
    EXPECT_EQ(members[1], &At(network, 3, 1));
    // The everything slot was not rewritten, so 1.2 still points at itself there.
    EXPECT_TRUE(RingMembers(network, At(network, 1, 2), LinkEverything).empty());
    EXPECT_TRUE(RingMembers(network, At(network, 1, 1), LinkAllTimings).empty());
}

TEST(LinkRings, ADamagedRingEndsTheWalk)
{
    TNetwork network = Arteries({DirEast, DirNorth});
    // 1.1 -> 2.1 -> 2.2 -> 2.1: the ring never comes back to 1.1.
    At(network, 1, 1).Links[LinkEverything] = {2, 1};
    At(network, 2, 1).Links[LinkEverything] = {2, 2};
    At(network, 2, 2).Links[LinkEverything] = {2, 1};
    // The walk meets 2.1 and 2.2, then 2.1 again, and stops with those two instead of looping
    // forever.
    EXPECT_EQ(RingMembers(network, At(network, 1, 1), LinkEverything).size(), 2u);

    // Numbers that do not resolve end it too; ArteryByNumber's clamping must not apply.
    At(network, 1, 1).Links[LinkOffsetsOnly] = {9, 1};
    At(network, 1, 2).Links[LinkOffsetsOnly] = {1, 7};
    At(network, 1, 3).Links[LinkOffsetsOnly] = {0, 1};
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(RingMembers(network, At(network, 1, i), LinkOffsetsOnly).empty()) << i;
    EXPECT_EQ(ResolveLink(network, {2, 3}), &At(network, 2, 3));
    // The network has only two arteries, so artery 3 resolves to null instead of being clamped to
    // the last artery.
    EXPECT_EQ(ResolveLink(network, {3, 1}), nullptr);
}

TEST(LinkRings, TheCrossingCopyIsTheFirstOnAnArteryThatIsNotParallel)
{
    // East and West share an axis, so artery 2 is parallel to artery 1 and only the north artery
    // crosses it.
    TNetwork network = Arteries({DirEast, DirWest, DirNorth});
    At(network, 1, 2).Links[LinkEverything] = {2, 2};
    At(network, 2, 2).Links[LinkEverything] = {3, 1};
    At(network, 3, 1).Links[LinkEverything] = {1, 2};
    // From 1.2 the ring gives 2.2, which is parallel and skipped, then 3.1, which crosses; from
    // 3.1 the first member, 1.2, already crosses.
    EXPECT_EQ(FindCrossingCopy(network, At(network, 1, 2)), &At(network, 3, 1));
    EXPECT_EQ(FindCrossingCopy(network, At(network, 3, 1)), &At(network, 1, 2));
    EXPECT_EQ(FindCrossingCopy(network, At(network, 1, 1)), nullptr);

    // A copy turned to the same axis by its own direction is parallel, not crossing.
    At(network, 3, 1).ForwardDirection = DirWest;
    // With 3.1 turned west, every other member of 1.2's ring runs east-west, so no crossing copy
    // is left.
    EXPECT_EQ(FindCrossingCopy(network, At(network, 1, 2)), nullptr);
}

} // namespace
} // namespace korva
