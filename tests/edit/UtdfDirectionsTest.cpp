#include "edit/UtdfDirections.h"

#include <gtest/gtest.h>
#include <set>

namespace korva {
namespace {

enum { N, S, E, W, NE, SW, SE, NW };
enum { North, South, East, West };

// A node at the origin with legs to neighbours at the given positions.
struct TNodeWithLegs
{
    TUtdfExchange Exchange;
    TUtdfIntersection &Node = Exchange.node(1);

    void leg(int direction, float x, float y)
    {
        const int id = 10 + direction;
        TUtdfIntersection &other = Exchange.node(id);
        other.Layout.X = x;
        other.Layout.Y = y;
        Node.Layout.LegIDs[direction] = id;
    }

    // Legs north, east and south-west; the north and south-west legs are nearly straight.
    void threeLegs()
    {
        leg(N, 0, 1000);
        leg(E, 1000, 0);
        leg(SW, -100, -1000);
    }

    std::array<int, 4> directions() const
    {
        return {Node.DirectionMap[North].Direction, Node.DirectionMap[South].Direction,
                Node.DirectionMap[East].Direction, Node.DirectionMap[West].Direction};
    }
};

TEST(AnalyseDirections, KeepsTheCompassOrTurnsDiagonalNodes)
{
    TNodeWithLegs main;
    main.leg(N, 0, 100);
    main.leg(E, 100, 0);
    AnalyseDirections(main.Exchange, main.Node);
    EXPECT_EQ(main.directions(), (std::array<int, 4> {N, S, E, W}));
    EXPECT_TRUE(main.Node.MapFixed);

    TNodeWithLegs diagonal;
    diagonal.leg(NE, 100, 100);
    diagonal.leg(SW, -100, -100);
    AnalyseDirections(diagonal.Exchange, diagonal.Node);
    EXPECT_EQ(diagonal.directions(), (std::array<int, 4> {NE, SW, SE, NW}));
}

TEST(AnalyseDirections, PutsTheStraightestLegsOfAnUnsignalisedNodeOnOneStreet)
{
    TNodeWithLegs t;
    t.threeLegs();
    t.Node.Layout.Type = 3;
    AnalyseDirections(t.Exchange, t.Node);
    // Traffic heading south (from the north leg) and north-east (from the south-west
    // leg) share the east-west compass street; westbound traffic keeps its side.
    EXPECT_EQ(t.directions(), (std::array<int, 4> {E, W, S, NE}));
}

TEST(AnalyseDirections, PairsTheLegsOfASignalisedNodeByTheirPhases)
{
    TNodeWithLegs t;
    t.threeLegs();
    TUtdfTimingPlan plan;
    plan.Name = "AM";
    t.Node.Plans = {plan};
    t.Node.phase(1).BRP = {1, 1, 1, 0};
    t.Node.phase(2).BRP = {1, 1, 2, 0};
    t.Node.phase(4).BRP = {2, 1, 2, 0};
    t.Node.phase(6).BRP = {1, 2, 2, 0};
    t.Node.group(UtdfT, S).Phases[0] = 2; // from the north leg
    t.Node.group(UtdfT, W).Phases[0] = 4; // from the east leg
    t.Node.group(UtdfL, W).Phases[0] = 1; // beside phase 2 in its ring: one street
    t.Node.group(UtdfT, NE).Phases[0] = 6; // from the south-west leg, runs with nothing
    AnalyseDirections(t.Exchange, t.Node);
    EXPECT_EQ(t.directions(), (std::array<int, 4> {NE, E, S, W}));
    EXPECT_TRUE(PhasesPairStreet(t.Node, S, W));
    EXPECT_FALSE(PhasesPairStreet(t.Node, S, NE));
}

TEST(AnalyseDirections, GivesEveryLeggedCompassDirectionItsOwnUtdfDirection)
{
    // Every combination of three or four legs, main and diagonal mixed.
    for (int mask = 0; mask < 256; ++mask) {
        if (__builtin_popcount(mask) < 2 || (mask & 0x0f) == 0 || (mask & 0xf0) == 0)
            continue;
        TNodeWithLegs node;
        static constexpr float X[8] = {0, 0, 1, -1, 0.7f, -0.7f, 0.7f, -0.7f};
        static constexpr float Y[8] = {1, -1, 0, 0, 0.7f, -0.7f, -0.7f, 0.7f};
        for (int d = 0; d < 8; ++d)
            if (mask & (1 << d))
                node.leg(d, 500 * X[d], 500 * Y[d]);
        AnalyseDirections(node.Exchange, node.Node);
        const std::array<int, 4> map = node.directions();
        EXPECT_EQ(std::set<int>(map.begin(), map.end()).size(), 4u) << "legs " << mask;
        int onCompass = 0;
        for (int u : map)
            onCompass += HasUpstreamLeg(node.Node, u);
        EXPECT_EQ(onCompass, std::min(4, __builtin_popcount(mask))) << "legs " << mask;
    }
}

TEST(AnalyseDirections, TakesTheModelGroupsFromTheServedMovements)
{
    struct TCase
    {
        std::vector<int> Served;
        int Through, Left, Right;
    };
    const TCase cases[] = {
        {{UtdfL2, UtdfT, UtdfR}, UtdfT, UtdfL2, UtdfR}, // three: left, through, right
        {{UtdfR2}, UtdfR2, UtdfL, UtdfR}, // one: the through
        {{UtdfT, UtdfR2, UtdfL}, UtdfT, UtdfL, UtdfR2},
        {{UtdfT, UtdfR2, UtdfL2, UtdfU}, UtdfT, UtdfL2, UtdfR2},
        {{UtdfR, UtdfR2, UtdfL2, UtdfU}, UtdfR, UtdfL2, UtdfR2},
        {{UtdfL, UtdfL2, UtdfR2, UtdfU}, UtdfL, UtdfL2, UtdfR2},
    };
    for (const TCase &c : cases) {
        TNodeWithLegs node;
        node.leg(S, 0, -100); // northbound traffic arrives
        node.leg(N, 0, 100);
        for (int m : c.Served)
            node.Node.group(m, N).Lanes = 1;
        AnalyseDirections(node.Exchange, node.Node);
        const TUtdfDirectionMapEntry &entry = node.Node.DirectionMap[North];
        EXPECT_EQ(entry.Through, c.Through) << c.Served.size();
        EXPECT_EQ(entry.Left, c.Left) << c.Served.size();
        EXPECT_EQ(entry.Right, c.Right) << c.Served.size();
    }
}

} // namespace
} // namespace korva
