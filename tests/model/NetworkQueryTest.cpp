/*
 * Exercises the lookup functions over a TNetwork: 1-based numbering of arteries, which clamps, and
 * of intersections, which does not; searching by ID; the effective direction and cycle of an
 * intersection; which movements exist on an approach; neighbours along an artery and the link
 * distance between them; and the order and owner kept when intersections and arteries are inserted
 * or taken. AddArtery appends an artery holding the given count of default intersections and
 * returns a reference, so a test can keep references while the network owns the objects.
 */
#include "model/Network.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

TDiagramArterial &AddArtery(TNetwork &network, int intersections)
{
    TDiagramArterial &artery = network.appendArtery(std::make_unique<TDiagramArterial>());
    for (int i = 0; i < intersections; ++i)
        artery.appendIntersection(std::make_unique<IntersectionLink>());
    return artery;
}

TEST(ArteryQueries, EmptyNetworkHasNoArtery)
{
    TNetwork network;
    // With no artery there is nothing to clamp to, so every number, valid or not, gives null.
    EXPECT_EQ(ArteryCount(network), 0);
    for (int n : {-1, 0, 1, 2})
        EXPECT_EQ(ArteryByNumber(network, n), nullptr) << n;
}

TEST(ArteryQueries, NumbersBelowOneGiveTheFirstAndBeyondTheCountTheLast)
{
    TNetwork network;
    TDiagramArterial *arteries[3] = {&AddArtery(network, 0), &AddArtery(network, 0),
                                     &AddArtery(network, 0)};
    ASSERT_EQ(ArteryCount(network), 3);
    const struct
    {
        int n;
        int index;
    } cases[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {100, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(ArteryByNumber(network, c.n), arteries[c.index]) << "n = " << c.n;
    // ArteryNumber is the inverse of the lookup and counts from 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ArteryNumber(network, arteries[i]), i + 1);
}

TEST(ArteryQueries, ArteryOutsideTheNetworkHasNumberZero)
{
    TNetwork network;
    AddArtery(network, 0);
    // An artery built outside the network and a null pointer both number 0, so 0 marks an artery
    // that was not found.
    TDiagramArterial stranger;
    EXPECT_EQ(ArteryNumber(network, &stranger), 0);
    EXPECT_EQ(ArteryNumber(network, nullptr), 0);
}

TEST(IntersectionQueries, NumbersOutOfRangeGiveNone)
{
    TNetwork network;
    TDiagramArterial &artery = AddArtery(network, 3);
    ASSERT_EQ(IntersectionCount(artery), 3);
    // Unlike arteries, intersection numbers are not clamped: 0, negatives and numbers past the
    // count all give null.
    for (int n : {-1, 0, 4, 100})
        EXPECT_EQ(IntersectionByNumber(artery, n), nullptr) << n;
    for (int n = 1; n <= 3; ++n) {
        IntersectionLink *x = IntersectionByNumber(artery, n);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x, artery.intersections()[static_cast<std::size_t>(n - 1)].get());
        EXPECT_EQ(IntersectionNumber(artery, x), n);
        // Appending an intersection also sets its back pointer to the artery that owns it.
        EXPECT_EQ(x->artery(), &artery);
    }
    TDiagramArterial &other = AddArtery(network, 1);
    // Numbers are per artery, so an intersection of another artery numbers 0 here, and an artery
    // with no intersections counts 0.
    EXPECT_EQ(IntersectionNumber(artery, IntersectionByNumber(other, 1)), 0);
    EXPECT_EQ(IntersectionCount(TDiagramArterial {}), 0);
}

TEST(IntersectionQueries, FindByIdSearchesArteriesThenIntersectionsInOrder)
{
    TNetwork network;
    TDiagramArterial &first = AddArtery(network, 3);
    TDiagramArterial &second = AddArtery(network, 2);
    // IDs 7 and 42 occur on both arteries, and first's 42 is assigned after second's; the search
    // still returns first's for both, so artery order decides, not the order of assignment.
    IntersectionByNumber(first, 1)->IDNumber = 11;
    IntersectionByNumber(first, 3)->IDNumber = 7;
    IntersectionByNumber(second, 1)->IDNumber = 7;
    IntersectionByNumber(second, 2)->IDNumber = 42;
    IntersectionByNumber(first, 2)->IDNumber = 42;

    const struct
    {
        int id;
        TDiagramArterial *artery;
        IntersectionLink *intersection;
    } cases[] = {
        {11, &first, IntersectionByNumber(first, 1)},
        {7, &first, IntersectionByNumber(first, 3)},
        {42, &first, IntersectionByNumber(first, 2)},
    };
    for (const auto &c : cases) {
        const auto found = FindIntersectionByID(network, c.id);
        ASSERT_TRUE(found.has_value()) << c.id;
        EXPECT_EQ(found->artery, c.artery) << c.id;
        EXPECT_EQ(found->intersection, c.intersection) << c.id;
    }
    // An ID found on no intersection gives an empty optional instead of a pair of nulls.
    EXPECT_FALSE(FindIntersectionByID(network, 99).has_value());
}

TEST(IntersectionQueries, EffectiveDirectionFollowsTheArteryUnlessOverridden)
{
    TNetwork network;
    TDiagramArterial &artery = AddArtery(network, 2);
    artery.ArterialParms.ForwardDirection = DirSouth;
    IntersectionLink &own = *IntersectionByNumber(artery, 1);
    IntersectionLink &same = *IntersectionByNumber(artery, 2);
    // Only own is given a direction of its own; same keeps its default and follows the artery, as
    // the later change of the artery to DirWest shows.
    own.ForwardDirection = DirEast;

    EXPECT_EQ(EffectiveDirection(artery, own), DirEast);
    EXPECT_EQ(EffectiveDirection(artery, same), DirSouth);
    artery.ArterialParms.ForwardDirection = DirWest;
    EXPECT_EQ(EffectiveDirection(artery, own), DirEast);
    EXPECT_EQ(EffectiveDirection(artery, same), DirWest);
}

TEST(IntersectionQueries, EffectiveCycleAppliesTheAdjustedCycleFactor)
{
    TNetwork network;
    network.Parameters.CycleLength = 90.0f;
    IntersectionRecord x;
    const struct
    {
        std::uint8_t adjusted;
        float cycle;
    } cases[] = {{AcFull, 90.0f}, {AcHalf, 45.0f}, {AcDouble, 180.0f}};
    for (const auto &c : cases) {
        x.AdjustedCycle = c.adjusted;
        // The effective cycle is the network cycle times AdjustedCycleFactor, e.g. 90 times 0.5
        // gives 45 and 90 times 2 gives 180.
        EXPECT_EQ(EffectiveCycle(network, x), c.cycle) << int(c.adjusted);
    }
}

// An approach with every movement possible: a through split, lead+lag lefts
// and a leading pedestrian phase.
IntersectionRecord EverythingPhased()
{
    IntersectionRecord x;
    for (ApproachRecord &a : x.Approaches) {
        a.Movements[MvThrough].Split = 40.0f;
        a.LeftPhaseSeq = LpLeadLag;
        // Any nonzero pedestrian sequence counts as a pedestrian phase; a later test shows 2 works
        // as well and only 0 removes the movement.
        a.PedPhaseSeq = 1;
    }
    return x;
}

TEST(MovementExists, PedestrianPhaseOnlyOnApproachesIntoAndForward)
{
    TDiagramArterial artery;
    const IntersectionRecord x = EverythingPhased();
    // Even with a pedestrian phase on all four approaches, only approaches 0 and 2 report one;
    // through and both lefts exist everywhere.
    const bool expected[4][4] = {// through, left, lag left, pedestrian
                                 {true, true, true, true},
                                 {true, true, true, false},
                                 {true, true, true, true},
                                 {true, true, true, false}};
    for (int a = 0; a < 4; ++a)
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(MovementExists(artery, x, a, m), expected[a][m])
                << "approach " << a << ", movement " << m;
}

TEST(MovementExists, ThroughNeedsASplit)
{
    TDiagramArterial artery;
    IntersectionRecord x = EverythingPhased();
    // Only the through movement depends on its split; zero removes it, and any positive split,
    // even 0.5, brings it back.
    x.Approaches[2].Movements[MvThrough].Split = 0.0f;
    EXPECT_FALSE(MovementExists(artery, x, 2, MvThrough));
    EXPECT_TRUE(MovementExists(artery, x, 2, MvLeft)); // the rest of the approach stays
    x.Approaches[2].Movements[MvThrough].Split = 0.5f;
    EXPECT_TRUE(MovementExists(artery, x, 2, MvThrough));
}

TEST(MovementExists, LeftTurnsByPhaseSequence)
{
    TDiagramArterial artery;
    IntersectionRecord x = EverythingPhased();
    const struct
    {
        std::uint8_t sequence;
        bool left;
        bool lagLeft;
    } cases[] = {{LpNone, false, false},  {LpLead, true, false},      {LpLag, true, false},
                 {LpLeadLag, true, true}, {LpSplitLead, true, false}, {LpSplitLag, true, false}};
    // Every sequence but LpNone gives a left turn; only LpLeadLag adds the lagging left.
    for (const auto &c : cases) {
        x.Approaches[1].LeftPhaseSeq = c.sequence;
        EXPECT_EQ(MovementExists(artery, x, 1, MvLeft), c.left) << int(c.sequence);
        EXPECT_EQ(MovementExists(artery, x, 1, MvLagLeft), c.lagLeft) << int(c.sequence);
    }
}

TEST(MovementExists, NoPedestrianWithoutPedestrianPhase)
{
    TDiagramArterial artery;
    IntersectionRecord x = EverythingPhased();
    x.Approaches[0].PedPhaseSeq = 0;
    x.Approaches[2].PedPhaseSeq = 2;
    EXPECT_FALSE(MovementExists(artery, x, 0, MvPedestrian));
    EXPECT_TRUE(MovementExists(artery, x, 2, MvPedestrian));
}

TEST(MovementExists, NothingMovesInTheDirectionWithoutTraffic)
{
    TDiagramArterial artery;
    const IntersectionRecord x = EverythingPhased();
    // OneWay 0 or 1 picks the approach without traffic: its through and both left movements vanish
    // while the other three approaches keep theirs.
    for (int noTraffic : {0, 1}) {
        artery.ArterialParms.OneWay = static_cast<std::uint8_t>(noTraffic);
        for (int a = 0; a < 4; ++a)
            for (int m = 0; m < 3; ++m)
                EXPECT_EQ(MovementExists(artery, x, a, m), a != noTraffic)
                    << "one-way " << noTraffic << ", approach " << a << ", movement " << m;
        // Approach 0 loses its pedestrian movement only when it is the approach without traffic;
        // approach 2 keeps its movement in both cases.
        EXPECT_EQ(MovementExists(artery, x, 0, MvPedestrian), noTraffic != 0);
        EXPECT_TRUE(MovementExists(artery, x, 2, MvPedestrian));
    }
}

TEST(NextIntersection, FollowingForwardPrecedingInReverse)
{
    TNetwork network;
    TDiagramArterial &artery = AddArtery(network, 3);
    IntersectionLink *x[3] = {IntersectionByNumber(artery, 1), IntersectionByNumber(artery, 2),
                              IntersectionByNumber(artery, 3)};
    // Direction 0 gives the following intersection and 1 the preceding one; past either end the
    // result is null.
    EXPECT_EQ(NextIntersection(*x[0], 0), x[1]);
    EXPECT_EQ(NextIntersection(*x[1], 0), x[2]);
    EXPECT_EQ(NextIntersection(*x[2], 0), nullptr);
    EXPECT_EQ(NextIntersection(*x[2], 1), x[1]);
    EXPECT_EQ(NextIntersection(*x[1], 1), x[0]);
    EXPECT_EQ(NextIntersection(*x[0], 1), nullptr);

    IntersectionLink unplaced;
    // An intersection that belongs to no artery has no neighbour in either direction.
    EXPECT_EQ(NextIntersection(unplaced, 0), nullptr);
    EXPECT_EQ(NextIntersection(unplaced, 1), nullptr);
}

TEST(NextIntersection, LinkLengthIsStoredOnItsForwardDownstreamEnd)
{
    TNetwork network;
    TDiagramArterial &artery = AddArtery(network, 3);
    const float distances[3] = {45.0f, 1000.0f, 700.0f}; // the first is the left allowance
    for (int n = 1; n <= 3; ++n)
        IntersectionByNumber(artery, n)->Distance = distances[n - 1];

    const struct
    {
        int n;
        int direction;
        float distance;
    } cases[] = {{1, 0, 1000.0f}, {2, 0, 700.0f},  {3, 0, 0.0f},
                 {3, 1, 700.0f},  {2, 1, 1000.0f}, {1, 1, 0.0f}};
    // Forward, the distance is read from the next intersection, e.g. from 1 it is the 1000 stored
    // on 2; in reverse it is the intersection's own, e.g. 700 on 3; with no neighbour it is 0, so
    // the 45 on 1 is never returned.
    for (const auto &c : cases)
        EXPECT_EQ(DistanceToNext(*IntersectionByNumber(artery, c.n), c.direction), c.distance)
            << "intersection " << c.n << ", direction " << c.direction;
}

TEST(NetworkLists, InsertAndTakeKeepTheOrderAndOwner)
{
    TNetwork network;
    TDiagramArterial &artery = AddArtery(network, 2);
    IntersectionLink *a = IntersectionByNumber(artery, 1);
    IntersectionLink *b = IntersectionByNumber(artery, 2);
    // Inserting at index 1 makes the new intersection number 2 and moves b up to 3 while a stays
    // 1.
    IntersectionLink &middle = artery.insertIntersection(1, std::make_unique<IntersectionLink>());
    EXPECT_EQ(IntersectionNumber(artery, a), 1);
    EXPECT_EQ(IntersectionNumber(artery, &middle), 2);
    EXPECT_EQ(IntersectionNumber(artery, b), 3);

    // Taking hands ownership back to the caller, clears the back pointer and renumbers the later
    // intersections down by one.
    std::unique_ptr<IntersectionLink> taken = artery.takeIntersection(0);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(taken->artery(), nullptr);
    EXPECT_EQ(IntersectionNumber(artery, b), 2);

    TDiagramArterial &second = AddArtery(network, 0);
    // Once the first artery is taken, the artery appended after it becomes number 1.
    std::unique_ptr<TDiagramArterial> first = network.takeArtery(0);
    EXPECT_EQ(first.get(), &artery);
    EXPECT_EQ(ArteryNumber(network, &second), 1);
}

} // namespace
} // namespace korva::test
