/*
 * Builds networks with BuildNetworkFromUtdf from small hand-made UTDF node sets and checks the
 * arteries, intersections and timing that come out. Each test fills a TUtdfExchange through the
 * helpers AddNode, Connect and AddStreetOfTwo, then builds with plan AM and default preferences.
 * The default AM plan has an 80 s cycle, an offset of 20 s and through splits of 50 and 30 s.
 * Expected percentages follow from those numbers, so a split of s seconds is expected as s × 100 /
 * 80. Most tests first assert that one artery was built before they index arteries()[0].
 */
#include "edit/UtdfImport.h"

#include "UtdfTestNodes.h"
#include "files/UtdfPlans.h"
#include "model/Enums.h"
#include "model/Scales.h"

#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace korva {
namespace {

using namespace test;

// Signalised nodes 1..count, 1000 ft apart on a northbound street.
void AddNorthStreet(TUtdfExchange &exchange, int count)
{
    // Each node sits 1000 ft north of the one before and is tied to it by its north leg, so node 1
    // is the southern end of the street.
    for (int id = 1; id <= count; ++id) {
        AddNode(exchange, id, 0, 1000.0f * (id - 1));
        if (id > 1)
            Connect(exchange, id - 1, N, id);
    }
}

TEST(BuildNetworkFromUtdf, WalksAStreetThroughAnUnsignalisedNode)
{
    TUtdfExchange exchange;
    AddNode(exchange, 1, 0, 0);
    AddNode(exchange, 2, 0, 1000);
    // Passing false for signal gives node 9 no plan and layout type 3, so the walk along the
    // street must pass through it without listing it as an intersection.
    AddNode(exchange, 9, 0, 1300, false);
    AddNode(exchange, 3, 400, 1600);
    AddNode(exchange, 4, 5000, 0); // one signal on its own street: no artery
    Connect(exchange, 1, N, 2);
    Connect(exchange, 2, N, 9);
    Connect(exchange, 9, N, 3);
    exchange.find(1)->Layout.LegNames[N] = "Main St";
    exchange.find(2)->Layout.LegNames[E] = "1st Ave";
    // Leg ID 77 names no node in the exchange, which is what produces the dangling-leg warning
    // checked below.
    exchange.find(3)->Layout.LegIDs[E] = 77; // missing
    TNetwork network;
    TPreferences prefs;
    const TUtdfBuildResult result = BuildNetworkFromUtdf(network, exchange, "AM", prefs);
    // Only the street of nodes 1, 2, 9 and 3 counts; node 4 has no neighbour and yields no artery.
    EXPECT_EQ(result.ArteriesBuilt, 1);
    EXPECT_EQ(result.DanglingLegs.Lines,
              (std::vector<std::string> {"Node #3 connects to missing nodes(s):", "\t#77"}));
    EXPECT_EQ(result.DanglingLegs.Caption, "Warning");
    EXPECT_EQ(result.DanglingLegs.Text,
              "The following nodes have dangling legs.\r\nThey reference connecting nodes that "
              "are missing from the UTDF Layout Data file.");
    EXPECT_EQ(result.DanglingLegs.HelpTopic, 147);
    ASSERT_EQ(network.arteries().size(), 1u);
    const TDiagramArterial &artery = *network.arteries()[0];
    EXPECT_EQ(artery.ArterialParms.DiagramName, "Main St, AM"); // arriving southbound
    EXPECT_EQ(artery.ArterialParms.ForwardDirection, DirNorth);
    // Three intersections, not four: the unsignalised node 9 is left out of the list.
    ASSERT_EQ(artery.intersections().size(), 3u);
    const IntersectionLink &first = *artery.intersections()[0];
    const IntersectionLink &second = *artery.intersections()[1];
    const IntersectionLink &third = *artery.intersections()[2];
    EXPECT_EQ(first.IDNumber, 1);
    EXPECT_EQ(third.IDNumber, 3);
    // The horizontal scale places the first intersection one side margin in.
    EXPECT_FLOAT_EQ(first.Distance,
                    static_cast<float>(SideMargin(artery, prefs, ApproximateTextWidthInches)
                                       * artery.DiagramParms.HScale));
    EXPECT_GT(first.Distance, 0);
    // Distances after the first one are feet from the previous intersection, here the 1000 ft from
    // node 1 to node 2.
    EXPECT_EQ(second.Distance, 1000);
    // Node 2 to node 9 is 300 ft due north, and node 9 at (0, 1300) to node 3 at (400, 1600) is
    // the hypotenuse of 400 and 300, which is 500.
    EXPECT_EQ(third.Distance, 300 + 500); // both straight segments
    EXPECT_EQ(second.IntersectName, "1st Ave"); // approach 2 heads west: from the east leg
    EXPECT_EQ(first.IntersectName, "Intersection #1");
    EXPECT_EQ(network.Parameters.CycleLength, 80);
    const MovementRecord &through = first.Approaches[0].Movements[MvThrough];
    EXPECT_EQ(through.SplitPhase, 2);
    // Phase 2's 50 s through split becomes a percentage of the 80 s cycle, which is 62.5.
    EXPECT_FLOAT_EQ(through.Split, 50 * 100.0f / 80);
    EXPECT_EQ(through.SplitYellow, 4);
    EXPECT_EQ(first.Approaches[0].LaneGroups[LgThrough].NumOfLanes, 2);
    // An offset of 20 s in an 80 s cycle is expected as 25 percent.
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
    // The two counts of 100 and 140 per 15-minute record average 120, and scaling by 60 / 15 gives
    // 480; averaging the zero record in as well would give 320 instead.
    EXPECT_EQ(first.Approaches[0].LaneGroups[LgThrough].Volume, 480);
}

TEST(BuildNetworkFromUtdf, EndsARingRoadWhereItStarted)
{
    // Every leg leads on north: walking either way never reaches an end.
    TUtdfExchange exchange;
    AddNorthStreet(exchange, 3);
    Connect(exchange, 3, N, 1);
    TNetwork network;
    TPreferences prefs;
    ASSERT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
    const auto &x = network.arteries()[0]->intersections();
    // Each of the three ring nodes appears once, and the expected order is 2, 3, 1.
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[0]->IDNumber, 2);
    EXPECT_EQ(x[1]->IDNumber, 3);
    EXPECT_EQ(x[2]->IDNumber, 1);
}

TEST(BuildNetworkFromUtdf, OrdersLeftTurnsByTheirPhases)
{
    TUtdfExchange exchange;
    AddNorthStreet(exchange, 2);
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
    // Phase 1's 12 s left split is 15 percent of the 80 s cycle.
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
    // The last argument is the plan cycle: nodes 1 and 2 run 80 s, node 3 runs 40 s and node 4
    // runs 120 s.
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
    // The network cycle is expected to be 80 s. Against it, node 3's 40 s is expected as half and
    // node 4's 120 s as double.
    EXPECT_EQ(network.Parameters.CycleLength, 80);
    EXPECT_EQ(x[1]->AdjustedCycle, AcFull);
    EXPECT_EQ(x[2]->AdjustedCycle, AcHalf);
    EXPECT_EQ(x[3]->AdjustedCycle, AcDouble);
}

// Builds the two-node street with optional per-node changes, checks that plan AM yields exactly
// one artery, and returns the network by value.
TNetwork BuildStreetOfTwo(TUtdfExchange &exchange,
                          const std::function<void(TUtdfIntersection &)> &change = nullptr)
{
    AddStreetOfTwo(exchange, change);
    TNetwork network;
    TPreferences prefs;
    EXPECT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
    return network;
}

TEST(BuildNetworkFromUtdf, FindsTheReferencePointFromTheReferencePhases)
{
    struct TCase
    {
        TUtdfPhaseDigits Phases;
        int Type;
        int Reference;
        bool SideStreet;
    };
    // Each case gives the plan's reference phases and reference type, then the offset reference
    // code and side-street flag expected on the first intersection.
    const TCase cases[] = {
        {{1, 5}, 0, 2, false},
        {{1, 5}, 1, 5, false},
        {{1, 5}, 2, 2, false},
        {{1, 5}, 3, 2, false}, // both lefts
        {{2, 6}, 0, 2, false},
        {{2, 6}, 1, 4, false},
        {{2, 6}, 2, 0, false},
        {{2, 6}, 3, 1, false}, // both throughs
        {{2}, 0, 0, false},
        {{2}, 1, 4, false}, // southbound left lags
        {{6}, 0, 1, false},
        {{6}, 3, 1, false},
        {{6}, 1, 3, false}, // northbound leads
        // The cross street: its lefts run with their throughs, so R holds both lefts.
        {{4, 8}, 2, 2, true},
        {{4, 8}, 1, 5, true},
        {{3}, 0, 5, false}, // no through: end of the arterial phase
    };
    for (const TCase &c : cases) {
        TUtdfExchange exchange;
        // The lambda runs on both nodes before they are connected, so both carry the same
        // reference settings.
        const TNetwork network = BuildStreetOfTwo(exchange, [&](TUtdfIntersection &node) {
            node.Plans[0].ReferencePhases = c.Phases;
            node.Plans[0].ReferenceType = static_cast<std::uint8_t>(c.Type);
        });
        const IntersectionLink &x = *network.arteries()[0]->intersections()[0];
        const int first = c.Phases[0];
        EXPECT_EQ(x.OffsetReference, c.Reference) << first << " type " << c.Type;
        EXPECT_EQ(x.OffsetForSideStreet, c.SideStreet) << first << " type " << c.Type;
        // The artery's offset reference is expected to equal the first intersection's in every
        // case.
        EXPECT_EQ(network.arteries()[0]->ArterialParms.OffsetReference, c.Reference);
    }
}

TEST(BuildNetworkFromUtdf, GivesExclusivePedestrianPhasesToTheirStreet)
{
    TUtdfExchange exchange;
    const TNetwork network = BuildStreetOfTwo(exchange, [](TUtdfIntersection &node) {
        // Splits is indexed by phase minus one, so it is grown to ten entries before phases 9 and
        // 10 can be given splits.
        node.Plans[0].Splits.resize(10);
        node.Plans[0].Splits[8] = 12; // phase 9: after the northbound through, in its ring
        node.Plans[0].Splits[9] = 8; // phase 10: no street runs beside it
        // Phase 9 is reset first, so only the BRP, DontWalk and MinSplit values set next apply to
        // it.
        node.phase(9) = {};
        node.phase(9).BRP = {1, 1, 3, 0};
        node.phase(9).DontWalk = 11;
        node.phase(9).MinSplit = 7;
        node.phase(10).BRP = {2, 2, 1, 0};
    });
    const IntersectionLink &x = *network.arteries()[0]->intersections()[0];
    const ApproachRecord &artery = x.Approaches[0];
    EXPECT_EQ(artery.PedPhaseSeq, LpLag);
    const MovementRecord &walk = artery.Movements[MvPedestrian];
    EXPECT_EQ(walk.SplitPhase, 9);
    // Phase 9's 12 s split is 15 percent of the 80 s cycle.
    EXPECT_FLOAT_EQ(walk.Split, 12 * 100.0f / 80);
    EXPECT_EQ(walk.FlashingDontWalkTime, 11);
    EXPECT_EQ(walk.SplitMin, 7);
    const ApproachRecord &cross = x.Approaches[2];
    EXPECT_EQ(cross.PedPhaseSeq, LpLead); // the east street, first
    EXPECT_EQ(cross.Movements[MvPedestrian].SplitPhase, 10);
    // Phase 10's 8 s split is 10 percent of the 80 s cycle.
    EXPECT_FLOAT_EQ(cross.Movements[MvPedestrian].Split, 10);
}

TEST(BuildNetworkFromUtdf, FinishesArteriesDirectionByDirection)
{
    TUtdfExchange exchange;
    AddNorthStreet(exchange, 3);
    exchange.find(1)->group(UtdfT, N).Speed = 30;
    exchange.find(2)->group(UtdfT, N).Speed = 35;
    exchange.find(3)->group(UtdfT, N).Speed = 40;
    exchange.find(2)->group(UtdfT, S).Lanes = 0; // the southbound band stops here
    exchange.find(1)->Layout.Latitude = 33.5;
    exchange.find(1)->Layout.Longitude = -112.25;
    TNetwork network;
    TPreferences prefs;
    ASSERT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
    const TDiagramArterial &artery = *network.arteries()[0];
    const auto &x = artery.intersections();
    // Each takes the arriving speed of the next one downstream.
    EXPECT_EQ(x[0]->Approaches[0].Speed, 35);
    EXPECT_EQ(x[1]->Approaches[0].Speed, 40);
    // The last node has nothing downstream, so it keeps its own arriving speed of 40.
    EXPECT_EQ(x[2]->Approaches[0].Speed, 40);
    EXPECT_FLOAT_EQ(x[0]->Approaches[1].Speed, 27.97f);
    // Bands are expected to start at the first node northbound and at the last node southbound.
    // The southbound band stops at node 2, where its through group has no lanes.
    EXPECT_EQ(x[0]->Bands[0][0].BandAction, BAStart);
    EXPECT_EQ(x[2]->Bands[1][0].BandAction, BAStart);
    EXPECT_EQ(x[1]->Bands[1][0].BandAction, BAStop);
    EXPECT_EQ(x[1]->ForwardDirection, 0);
    EXPECT_EQ(artery.ArterialParms.OneWay, 2);
    ASSERT_EQ(x[0]->Measurements.size(), 1u);
    EXPECT_EQ(x[0]->Measurements[0].Name, "From UTDF File");
    // Coordinates given in degrees are expected to be stored in radians.
    EXPECT_DOUBLE_EQ(x[0]->Measurements[0].Latitude, 33.5 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(x[0]->Measurements[0].Longitude, -112.25 * std::numbers::pi / 180);
    EXPECT_EQ(x[0]->Measurements[0].Altitude, 0);
    // Only node 1 was given coordinates, so only it gets a measurement.
    EXPECT_TRUE(x[1]->Measurements.empty());
    EXPECT_GT(x[0]->Bands[0][0].BandWidth, 0); // bands were reset to the timing
}

TEST(BuildNetworkFromUtdf, MakesAStreetWithoutLanesOneWayTheOtherWay)
{
    TUtdfExchange exchange;
    AddNorthStreet(exchange, 2);
    // With no southbound through lanes at either node, OneWay is expected as 1, not the 2 seen
    // when only one node lacked them.
    for (int id : {1, 2})
        exchange.find(id)->group(UtdfT, S).Lanes = 0;
    TNetwork network;
    TPreferences prefs;
    ASSERT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
    EXPECT_EQ(network.arteries()[0]->ArterialParms.OneWay, 1);
}

TEST(BuildNetworkFromUtdf, LinksNodesToTheirControllers)
{
    struct TCase
    {
        bool SamePhases;
        int Kind;
    };
    // Each case builds a three-node street in which node 3 names controller 1. With matching
    // phases a LinkAllTimings link is expected; with a phase that runs only at node 1, a
    // LinkOffsetsOnly link is expected.
    for (const TCase c : {TCase {true, LinkAllTimings}, TCase {false, LinkOffsetsOnly}}) {
        TUtdfExchange exchange;
        AddNorthStreet(exchange, 3);
        exchange.find(3)->Controller = 1;
        if (!c.SamePhases)
            exchange.find(3)->group(UtdfT, E).Phases[0] = 0; // phase 4 runs only at node 1
        TNetwork network;
        TPreferences prefs;
        ASSERT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", prefs).ArteriesBuilt, 1);
        const auto &x = network.arteries()[0]->intersections();
        // Nodes 3, 1 and 2 are expected to get links that differ only in their second field: 1, 3
        // and 2.
        EXPECT_EQ(x[2]->Links[c.Kind], (LinkRef {1, 1})) << c.Kind;
        EXPECT_EQ(x[0]->Links[c.Kind], (LinkRef {1, 3})) << c.Kind;
        EXPECT_EQ(x[1]->Links[c.Kind], (LinkRef {1, 2})) << c.Kind;
    }
}

} // namespace
} // namespace korva
