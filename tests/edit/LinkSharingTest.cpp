/*
 * Tests how linking intersections on different arteries shares values. It checks how approaches
 * map between copies by compass direction and which items each link kind copies between parallel
 * and crossing copies. It also checks which copy's values win when the diagram types differ, and
 * how PropagateLinked passes timings and offsets around a ring afterwards. Each test builds a
 * fresh network from DirectedArteries, so the defaults it checks (speed 27.97, one through lane,
 * capacity 1900) are the ones that network starts with.
 */
#include "EditTestNetwork.h"
#include "edit/LinkIntersections.h"
#include "edit/LinkedCopies.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Marks approach a of an intersection with values that default intersections
// never have, without touching its splits.
void Mark(IntersectionLink &x, int a, float yellow)
{
    ApproachRecord &r = x.Approaches[a];
    r.Movements[MvThrough].SplitYellow = yellow;
    r.RightTurnOnRed = true;
    r.Speed = 40.0f;
    r.LaneGroups[LgThrough].NumOfLanes = 3;
    r.DownStreamCapacity = 1500;
}

// Links intersection i of artery a to intersection j of artery b by the given link kind and
// returns whether LinkIntersections linked them. Any question put to the scripted prompter fails
// the test, since these plain arteries should link without asking.
bool Link(TNetwork &network, int a, int i, int b, int j, int kind)
{
    TScriptedPrompter prompter;
    const bool linked =
        LinkIntersections(network, TPreferences {}, prompter, ArteryByNumber(network, a),
                          &At(network, a, i), ArteryByNumber(network, b), &At(network, b, j), kind);
    EXPECT_TRUE(prompter.Asked.empty());
    return linked;
}

TEST(CompassMapping, ApproachesMapByCompassDirection)
{
    // The fourth artery runs DirRight rather than a compass direction, so no approach of the
    // east-bound copy maps onto it.
    TNetwork network = DirectedArteries({DirEast, DirWest, DirNorth, DirRight});
    const IntersectionLink &east = At(network, 1, 1);
    // East-bound approaches: 0 East, 1 West, 2 North, 3 South.
    const int toWest[] = {1, 0, 3, 2}; // West-bound: 0 West, 1 East, 2 South, 3 North
    // Worked example: east-bound approach 0 faces East, and East is approach 3 of a north-bound
    // copy, so toNorth[0] is 3; approach 2 (North) becomes the north-bound approach 0.
    const int toNorth[] = {3, 2, 0, 1}; // North-bound: 0 North, 1 South, 2 West, 3 East
    for (int a = 0; a < ApproachCount; ++a) {
        EXPECT_EQ(MappedApproach(east, a, At(network, 2, 1)), toWest[a]) << a;
        EXPECT_EQ(MappedApproach(east, a, At(network, 3, 1)), toNorth[a]) << a;
    }
    EXPECT_EQ(MappedApproach(east, 0, At(network, 4, 1)), -1);
    // East- and west-bound copies lie on one line and count as parallel; an east-bound and a
    // north-bound copy cross.
    EXPECT_TRUE(ParallelCopies(east, At(network, 2, 1)));
    EXPECT_FALSE(ParallelCopies(east, At(network, 3, 1)));
    // An intersection's own direction counts before its artery's.
    At(network, 2, 1).ForwardDirection = DirSouth;
    EXPECT_FALSE(ParallelCopies(east, At(network, 2, 1)));
}

// "Everything" between parallel copies carries every marked item of east-bound approach 0 to the
// west-bound copy's approach 1 (its East approach), together with the ID number. Approach 0 of the
// target is left untouched.
TEST(LinkSharing, EverythingBetweenParallelArteriesSharesAllItems)
{
    TNetwork network = DirectedArteries({DirEast, DirWest});
    IntersectionLink &from = At(network, 1, 2);
    Mark(from, 0, 4.5f);
    from.IDNumber = 12;
    from.X = 10.0f;
    from.Y = 20.0f;

    ASSERT_TRUE(Link(network, 1, 2, 2, 2, LinkEverything));
    const IntersectionLink &to = At(network, 2, 2);
    const ApproachRecord &east = to.Approaches[1];
    EXPECT_EQ(east.Movements[MvThrough].SplitYellow, 4.5f);
    EXPECT_TRUE(east.RightTurnOnRed);
    EXPECT_EQ(east.Speed, 40.0f);
    EXPECT_EQ(east.LaneGroups[LgThrough].NumOfLanes, 3);
    EXPECT_EQ(east.DownStreamCapacity, 1500);
    EXPECT_FALSE(to.Approaches[0].RightTurnOnRed);
    EXPECT_EQ(to.IDNumber, 12);
    // RingNames starts at the intersection it is given, so the target comes before its source.
    EXPECT_EQ(RingNames(network, to, LinkEverything), (std::vector<std::string> {"2.2", "1.2"}));
}

// "All Timings" copies the marked yellow but leaves right turn on red, speed, lanes, capacity and
// the ID number at the target's own defaults.
TEST(LinkSharing, AllTimingsSharesTimingsOnly)
{
    TNetwork network = DirectedArteries({DirEast, DirWest});
    IntersectionLink &from = At(network, 1, 2);
    Mark(from, 0, 4.5f);
    from.IDNumber = 12;

    ASSERT_TRUE(Link(network, 1, 2, 2, 2, LinkAllTimings));
    const IntersectionLink &to = At(network, 2, 2);
    const ApproachRecord &east = to.Approaches[1];
    EXPECT_EQ(east.Movements[MvThrough].SplitYellow, 4.5f);
    EXPECT_FALSE(east.RightTurnOnRed);
    EXPECT_EQ(east.Speed, 27.97f);
    EXPECT_EQ(east.LaneGroups[LgThrough].NumOfLanes, 1);
    EXPECT_EQ(east.DownStreamCapacity, 1900);
    EXPECT_EQ(to.IDNumber, 0);
}

// Each crossing copy sends its arterial street to the approach that faces the same way on the
// other copy. This is approach 3 for the east-bound street on the north-bound copy, and approach 2
// for the north-bound street on the east-bound copy.
TEST(LinkSharing, CrossingCopiesGiveEachOtherTheirArterialStreets)
{
    TNetwork network = DirectedArteries({DirEast, DirNorth});
    Mark(At(network, 1, 2), 0, 4.5f); // the east-bound approach
    Mark(At(network, 2, 2), 0, 3.5f); // the north-bound approach

    ASSERT_TRUE(Link(network, 1, 2, 2, 2, LinkEverything));
    const IntersectionLink &east = At(network, 1, 2);
    const IntersectionLink &north = At(network, 2, 2);
    // The east-bound street reaches the north-bound artery's approach 3 ...
    EXPECT_EQ(north.Approaches[3].Movements[MvThrough].SplitYellow, 4.5f);
    EXPECT_TRUE(north.Approaches[3].RightTurnOnRed);
    EXPECT_EQ(north.Approaches[3].LaneGroups[LgThrough].NumOfLanes, 3);
    // ... without the design speed and capacity, which belong to parallel links.
    EXPECT_EQ(north.Approaches[3].Speed, 27.97f);
    EXPECT_EQ(north.Approaches[3].DownStreamCapacity, 0);
    // The north-bound street reaches the east-bound artery's approach 2.
    EXPECT_EQ(east.Approaches[2].Movements[MvThrough].SplitYellow, 3.5f);
    EXPECT_TRUE(east.Approaches[2].RightTurnOnRed);
    // The arterial streets keep their own values.
    EXPECT_EQ(east.Approaches[0].Movements[MvThrough].SplitYellow, 4.5f);
    EXPECT_EQ(north.Approaches[0].Movements[MvThrough].SplitYellow, 3.5f);
    // Both forward throughs are phase 2, which would make a cross-street
    // through phase 2 as well: the phase numbers stay as they were.
    EXPECT_EQ(north.Approaches[3].Movements[MvThrough].SplitPhase, 8);
    EXPECT_EQ(east.Approaches[2].Movements[MvThrough].SplitPhase, 4);
}

TEST(CopyLinkedValues, CrossingCopiesShareLanesButNotSpeedOrCapacity)
{
    TNetwork network = DirectedArteries({DirEast, DirNorth});
    IntersectionLink &east = At(network, 1, 1);
    Mark(east, 0, 4.5f);
    IntersectionLink &north = At(network, 2, 1);

    EXPECT_TRUE(CopyLinkedValues(network, TPreferences {}, east, north, LinkEverything));
    const ApproachRecord &eastBound = north.Approaches[3];
    EXPECT_EQ(eastBound.Movements[MvThrough].SplitYellow, 4.5f);
    EXPECT_TRUE(eastBound.RightTurnOnRed);
    EXPECT_EQ(eastBound.LaneGroups[LgThrough].NumOfLanes, 3);
    EXPECT_EQ(eastBound.Speed, 27.97f);
    EXPECT_EQ(eastBound.DownStreamCapacity, 0);
    // The east-bound copy's approach 2 is the north-bound street.
    EXPECT_EQ(north.Approaches[0].DownStreamCapacity, 1900);
}

TEST(LinkSharing, ACopyOnAnotherKindOfDiagramIsAuthoritative)
{
    TNetwork network = DirectedArteries({DirEast, DirWest});
    ArteryByNumber(network, 2)->DiagramParms.DiagramType = DtTimeLocation;
    Mark(At(network, 1, 2), 0, 4.5f);
    Mark(At(network, 2, 2), 0, 3.5f);

    ASSERT_TRUE(Link(network, 1, 2, 2, 2, LinkAllTimings));
    // The time-location copy's west-bound approach 0 reaches the east-bound copy's approach 1.
    EXPECT_EQ(At(network, 1, 2).Approaches[1].Movements[MvThrough].SplitYellow, 3.5f);
    // Its east-bound approach 1 replaces the mark of the other copy's approach 0.
    EXPECT_NE(At(network, 1, 2).Approaches[0].Movements[MvThrough].SplitYellow, 4.5f);
    EXPECT_EQ(At(network, 1, 2).Approaches[0].Movements[MvThrough].SplitYellow,
              At(network, 2, 2).Approaches[1].Movements[MvThrough].SplitYellow);
}

// 1.1 sits in an "All Timings" ring with 2.1 and an "Offsets Only" ring with 3.1. A yellow change
// reaches 2.1's matching approach 1 but not 3.1.
TEST(PropagateLinked, ReachesEveryMemberOfTheTimingRingsOnly)
{
    TNetwork network = DirectedArteries({DirEast, DirWest, DirEast});
    ASSERT_TRUE(Link(network, 1, 1, 2, 1, LinkAllTimings));
    ASSERT_TRUE(Link(network, 1, 1, 3, 1, LinkOffsetsOnly));
    IntersectionLink &source = At(network, 1, 1);
    source.Approaches[0].Movements[MvThrough].SplitYellow = 4.5f;

    PropagateLinked(network, TPreferences {}, source);
    EXPECT_EQ(At(network, 2, 1).Approaches[1].Movements[MvThrough].SplitYellow, 4.5f);
    EXPECT_NE(At(network, 3, 1).Approaches[0].Movements[MvThrough].SplitYellow, 4.5f);
}

// 2.1's offset of 10 is overwritten by 1.1's 30.
TEST(PropagateLinked, AParallelCopyWithTheSameTimingTakesTheOffset)
{
    TNetwork network = DirectedArteries({DirEast, DirWest});
    ASSERT_TRUE(Link(network, 1, 1, 2, 1, LinkAllTimings));
    At(network, 1, 1).Offset = 30.0f;
    At(network, 2, 1).Offset = 10.0f;

    PropagateLinked(network, TPreferences {}, At(network, 1, 1));
    // Default timings are the same both ways, so the arterial phases start together.
    EXPECT_FLOAT_EQ(At(network, 2, 1).Offset, 30.0f);
}

// Only the target counts offsets for the side street, yet offset and reference still arrive
// unchanged: 42 and end of arterial green.
TEST(PropagateLinked, DifferentSideStreetFlagsCopyOffsetAndReference)
{
    TNetwork network = DirectedArteries({DirEast, DirNorth});
    ASSERT_TRUE(Link(network, 1, 1, 2, 1, LinkAllTimings));
    IntersectionLink &source = At(network, 1, 1);
    source.Offset = 42.0f;
    source.OffsetReference = OrEndArterialPhaseGreen;
    At(network, 2, 1).OffsetForSideStreet = true;

    PropagateLinked(network, TPreferences {}, source);
    EXPECT_EQ(At(network, 2, 1).Offset, 42.0f);
    EXPECT_EQ(At(network, 2, 1).OffsetReference, OrEndArterialPhaseGreen);
}

} // namespace
} // namespace korva::test
