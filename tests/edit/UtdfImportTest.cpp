#include "edit/UtdfImport.h"

#include "files/UtdfPlans.h"
#include "model/Enums.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

constexpr int N = 0, S = 1, E = 2, W = 3;

// A node at (x, y) feet, signalised with plan AM (cycle 80) unless told otherwise.
TUtdfIntersection &AddNode(TUtdfExchange &exchange, int id, float x, float y, bool signal = true,
                           float cycle = 80)
{
    TUtdfIntersection &node = exchange.node(id);
    node.Layout.X = x;
    node.Layout.Y = y;
    if (signal) {
        TUtdfTimingPlan plan;
        plan.Name = "AM";
        plan.CycleLength = cycle;
        plan.Offset = 20;
        plan.Splits = {0, 50, 0, 30, 0, 50, 0, 30};
        node.Plans = {plan};
        for (int p = 1; p <= 8; ++p) {
            node.phase(p).BRP = {static_cast<std::uint8_t>(p <= 4 ? 1 : 2), 1,
                                 static_cast<std::uint8_t>(p), 0};
            node.phase(p).Yellow = 4;
            node.phase(p).AllRed = 1;
        }
        const std::uint8_t phases[] = {2, 6, 4, 8}; // N, S, E, W throughs
        for (int d = 0; d < 4; ++d) {
            node.group(UtdfT, d).Lanes = 2;
            node.group(UtdfT, d).Phases[0] = phases[d];
        }
    } else {
        node.Layout.Type = 3;
    }
    return node;
}

void Connect(TUtdfExchange &exchange, int from, int leg, int to)
{
    exchange.find(from)->Layout.LegIDs[leg] = to;
    exchange.find(to)->Layout.LegIDs[leg ^ 1] = from;
}

TEST(BuildNetworkFromUtdf, WalksAStreetThroughAnUnsignalisedNode)
{
    TUtdfExchange exchange;
    AddNode(exchange, 1, 0, 0);
    AddNode(exchange, 2, 0, 1000);
    AddNode(exchange, 9, 0, 1300, false);
    AddNode(exchange, 3, 400, 1600);
    AddNode(exchange, 4, 5000, 0); // one signal on its own street: no artery
    Connect(exchange, 1, N, 2);
    Connect(exchange, 2, N, 9);
    Connect(exchange, 9, N, 3);
    exchange.find(1)->Layout.LegNames[N] = "Main St";
    exchange.find(2)->Layout.LegNames[E] = "1st Ave";
    exchange.find(3)->Layout.LegIDs[E] = 77; // missing
    TNetwork network;
    TPreferences prefs;
    const TUtdfBuildResult result = BuildNetworkFromUtdf(network, exchange, "AM", prefs);
    EXPECT_EQ(result.ArteriesBuilt, 1);
    EXPECT_EQ(result.DanglingLegs,
              (std::vector<std::string> {"Node #3 connects to missing nodes(s):", "\t#77"}));
    ASSERT_EQ(network.arteries().size(), 1u);
    const TDiagramArterial &artery = *network.arteries()[0];
    EXPECT_EQ(artery.ArterialParms.DiagramName, "Main St, AM"); // arriving southbound
    EXPECT_EQ(artery.ArterialParms.ForwardDirection, DirNorth);
    ASSERT_EQ(artery.intersections().size(), 3u);
    const IntersectionLink &first = *artery.intersections()[0];
    const IntersectionLink &second = *artery.intersections()[1];
    const IntersectionLink &third = *artery.intersections()[2];
    EXPECT_EQ(first.IDNumber, 1);
    EXPECT_EQ(third.IDNumber, 3);
    EXPECT_EQ(first.Distance, 0);
    EXPECT_EQ(second.Distance, 1000);
    EXPECT_EQ(third.Distance, 300 + 500); // both straight segments
    EXPECT_EQ(second.IntersectName, "1st Ave"); // approach 2 heads west: from the east leg
    EXPECT_EQ(first.IntersectName, "Intersection #1");
    EXPECT_EQ(network.Parameters.CycleLength, 80);
    const MovementRecord &through = first.Approaches[0].Movements[MvThrough];
    EXPECT_EQ(through.SplitPhase, 2);
    EXPECT_FLOAT_EQ(through.Split, 50 * 100.0f / 80);
    EXPECT_EQ(through.SplitYellow, 4);
    EXPECT_EQ(first.Approaches[0].LaneGroups[LgThrough].NumOfLanes, 2);
    EXPECT_FLOAT_EQ(first.Offset, 25);
    EXPECT_EQ(first.OffsetReference, 5); // no reference phases
    (void)S;
    (void)W;
}

TEST(BuildNetworkFromUtdf, NamesCrossStreetsAndHourlyVolumes)
{
    TUtdfExchange exchange;
    AddNode(exchange, 1, 0, 0);
    AddNode(exchange, 2, 1000, 0);
    Connect(exchange, 1, E, 2);
    exchange.find(1)->Layout.LegNames[N] = "Oak St";
    exchange.find(1)->Layout.LegNames[W] = "Elm Rd";
    exchange.CountDuration = 15;
    TUtdfCount count;
    count.Volumes[UtdfT][E] = 100;
    exchange.find(1)->Counts.push_back(count);
    count.Volumes[UtdfT][E] = 140;
    exchange.find(1)->Counts.push_back(count);
    count.Volumes[UtdfT][E] = 0;
    exchange.find(1)->Counts.push_back(count); // a record without a count there
    TNetwork network;
    TPreferences prefs;
    ASSERT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
    const TDiagramArterial &artery = *network.arteries()[0];
    EXPECT_EQ(artery.ArterialParms.ForwardDirection, DirEast);
    const IntersectionLink &first = *artery.intersections()[0];
    EXPECT_EQ(first.IntersectName, "Oak St");
    EXPECT_EQ(artery.ArterialParms.DiagramName, "Elm Rd, AM"); // the street arriving eastbound
    EXPECT_EQ(first.Approaches[0].LaneGroups[LgThrough].Volume, 480);
}

TEST(BuildNetworkFromUtdf, EndsARingRoadWhereItStarted)
{
    // Every leg leads on north: walking either way never reaches an end.
    TUtdfExchange exchange;
    AddNode(exchange, 1, 0, 0);
    AddNode(exchange, 2, 0, 1000);
    AddNode(exchange, 3, 0, 2000);
    Connect(exchange, 1, N, 2);
    Connect(exchange, 2, N, 3);
    Connect(exchange, 3, N, 1);
    TNetwork network;
    TPreferences prefs;
    ASSERT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
    const auto &x = network.arteries()[0]->intersections();
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[0]->IDNumber, 2);
    EXPECT_EQ(x[1]->IDNumber, 3);
    EXPECT_EQ(x[2]->IDNumber, 1);
}

TEST(BuildNetworkFromUtdf, OrdersLeftTurnsByTheirPhases)
{
    TUtdfExchange exchange;
    AddNode(exchange, 1, 0, 0);
    AddNode(exchange, 2, 0, 1000);
    Connect(exchange, 1, N, 2);
    TUtdfIntersection &node = *exchange.find(1);
    node.group(UtdfL, N).Lanes = 1;
    node.group(UtdfL, N).Phases[0] = 1; // barrier 1: before the southbound through (barrier 2)
    node.group(UtdfL, S).Lanes = 1;
    node.group(UtdfL, S).Phases[0] = 7; // barrier 2: after the northbound through
    node.Plans[0].Splits[0] = 12;
    TNetwork network;
    TPreferences prefs;
    ASSERT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
    const IntersectionLink &x = *network.arteries()[0]->intersections()[0];
    EXPECT_EQ(x.Approaches[0].LeftPhaseSeq, LpLead);
    EXPECT_FLOAT_EQ(x.Approaches[0].Movements[MvLeft].Split, 12 * 100.0f / 80);
    EXPECT_EQ(x.Approaches[1].LeftPhaseSeq, LpLag);
    // Eastbound (approach 3): no left phases, its through (barrier 1) runs before the
    // westbound one, so it leads and the left movement copies the through movement.
    EXPECT_EQ(x.Approaches[3].LeftPhaseSeq, LpLead);
    EXPECT_EQ(x.Approaches[3].Movements[MvLeft].SplitPhase, 4);
    EXPECT_EQ(x.Approaches[2].LeftPhaseSeq, LpLag);
}

TEST(BuildNetworkFromUtdf, GivesPlanCyclesTheirAdjustedCycle)
{
    TUtdfExchange exchange;
    AddNode(exchange, 1, 0, 0, true, 80);
    AddNode(exchange, 2, 0, 1000, true, 80);
    AddNode(exchange, 3, 0, 2000, true, 40);
    AddNode(exchange, 4, 0, 3000, true, 120);
    Connect(exchange, 1, N, 2);
    Connect(exchange, 2, N, 3);
    Connect(exchange, 3, N, 4);
    TNetwork network;
    TPreferences prefs;
    ASSERT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
    const auto &x = network.arteries()[0]->intersections();
    EXPECT_EQ(network.Parameters.CycleLength, 80);
    EXPECT_EQ(x[1]->AdjustedCycle, AcFull);
    EXPECT_EQ(x[2]->AdjustedCycle, AcHalf);
    EXPECT_EQ(x[3]->AdjustedCycle, AcDouble);
}

} // namespace
} // namespace korva
