/*
 * Checks that ComputeCrossings reports, in travel order, each pass of a synthetic drive past an
 * artery node. It also checks that TArteryRuns keeps and drops its per-log classification as the
 * artery or the log changes, and that SplitRuns cuts a crossing sequence into runs. Each test lays
 * nodes on the x axis with TTestArtery and samples a drive with MakeLog, usually from AlongLegs.
 * It then compares node order, the step and fraction of each crossing, the closest distance and
 * the turnaround flag against what the geometry fixes.
 */
#include "SyntheticDrive.h"
#include "gps/ArteryRuns.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using namespace test;

// Headings as AlongLegs derives them, atan2(dx, dy): 0 is north (+y) and pi/2 is east (+x).
constexpr double East = std::numbers::pi / 2;
constexpr double West = 3 * std::numbers::pi / 2;

std::vector<TNodeCrossing> Crossings(const TTestArtery &artery, const TTripLog &log)
{
    return ComputeCrossings(TTripPath(log), ArteryNodes(*artery.Artery));
}

std::vector<int> Nodes(const std::vector<TNodeCrossing> &crossings)
{
    std::vector<int> nodes;
    for (const TNodeCrossing &c : crossings)
        nodes.push_back(c.Node);
    return nodes;
}

TEST(NodeCrossingsTest, ConstantSpeedCrossesEveryNodeOnTime)
{
    const TTestArtery artery({0, 1000, 2000, 3000, 4000});
    const double speed = 44.0; // ft/s, 30 mph
    for (const bool eastbound : {true, false}) {
        // The legs run 3 ft north of the axis and 150 ft beyond each end node, so every crossing's
        // Distance is 3 and none is a turnaround.
        const std::vector<TFeet> legs = eastbound ? std::vector<TFeet> {{-150, 3}, {4150, 3}}
                                                  : std::vector<TFeet> {{4150, 3}, {-150, 3}};
        const TTripLog log = MakeLog(AlongLegs(legs, speed));
        const TTripPath path(log);
        const std::vector<TNodeCrossing> crossings = Crossings(artery, log);
        ASSERT_EQ(crossings.size(), 5u);
        for (std::size_t k = 0; k < crossings.size(); ++k) {
            const int node = eastbound ? static_cast<int>(k) : 4 - static_cast<int>(k);
            EXPECT_EQ(crossings[k].Node, node);
            // Feet from the first reading to the node. For example, eastbound node 2 at x = 2000
            // is 2150 ft in, which is 2150 / 44 ≈ 48.86 s.
            const double travelled = eastbound ? 150.0 + 1000 * node : 4150.0 - 1000 * node;
            // CrossingTime is in days, like MakeLog's point times, so it is scaled to seconds for
            // a 0.05 s tolerance.
            EXPECT_NEAR(CrossingTime(path, crossings[k]) * 86400, travelled / speed, 0.05);
            EXPECT_NEAR(crossings[k].Distance, 3.0, 0.01);
            EXPECT_FALSE(crossings[k].Turnaround);
        }
    }
}

TEST(NodeCrossingsTest, TwoNodesInOneStepInTravelOrder)
{
    // Nodes 30 ft apart both lie in the step from x = -12 to x = 32.
    const TTestArtery artery({0, 30});
    for (const bool eastbound : {true, false}) {
        std::vector<TDriveReading> readings;
        for (int k = 0; k < 5; ++k) {
            // Eastbound x runs -100, -56, -12, 32, 76. Westbound, 30 - x gives 130, 86, 42, -2,
            // -46, so the step from 42 to -2 meets node 1 before node 0.
            const double x = -100 + 44.0 * k;
            readings.push_back(
                {double(k), {eastbound ? x : 30 - x, 0}, 13.4, eastbound ? East : West});
        }
        const std::vector<int> expected =
            eastbound ? std::vector<int> {0, 1} : std::vector<int> {1, 0};
        const std::vector<TNodeCrossing> crossings = Crossings(artery, MakeLog(readings));
        EXPECT_EQ(Nodes(crossings), expected) << eastbound;
        ASSERT_EQ(crossings.size(), 2u);
        // Both crossings fall in one step and are ordered only by Fraction. Eastbound that is (0 +
        // 12) / 44 ≈ 0.27, then (30 + 12) / 44 ≈ 0.95.
        EXPECT_EQ(crossings[0].Reading, crossings[1].Reading);
        EXPECT_LT(crossings[0].Fraction, crossings[1].Fraction);
    }
}

TEST(NodeCrossingsTest, WaitingAtANodeLeavesTheClosestCrossing)
{
    const TTestArtery artery({0, 1000});
    // Arrives slowly, then 40 s of readings hopping across the node at
    // 0.2 m/s, the closest pass 4 ft from it, and leaves east from past it.
    std::vector<TDriveReading> readings {{0, {-60, 20}, 3.0, East}, {5, {-10, 20}, 0.2, East}};
    for (int k = 1; k <= 41; ++k) {
        // Readings k = 22 and 23 both sit 4 ft off the axis. Every other hop is at least 10 ft
        // off, so the step between them is the closest pass.
        const double y = k == 22 || k == 23 ? 4.0 : 10.0 + (k % 5) * 0.5;
        readings.push_back({5.0 + k, {k % 2 ? 15.0 : -15.0, y}, 0.2, k % 2 ? East : West});
    }
    for (int k = 1; k <= 3; ++k)
        readings.push_back({46.0 + k, {15.0 + 40 * k, 10}, 12.0, East});
    const TTripLog log = MakeLog(readings);
    const std::vector<TNodeCrossing> crossings = Crossings(artery, log);
    // Many steps straddle x = 0 while hopping, yet only one crossing of node 0 is kept.
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0].Node, 0);
    EXPECT_NEAR(crossings[0].Distance, 4.0, 0.01);
    // The step between the two hops 4 ft from it.
    EXPECT_EQ(crossings[0].Reading, 23);
}

TEST(NodeCrossingsTest, UTurnsAtANode)
{
    const TTestArtery artery({0, 1000, 2000});
    // East through node 1, a U-turn past it, back west.
    const std::vector<TFeet> uTurn {{1060, 0}, {1060, 20}, {1040, 20}};
    struct TCase
    {
        TFeet Start;
        TFeet End;
        std::vector<int> Expected;
    } cases[] = {
        // From node 0 back to node 0: both crossings of node 1 remain.
        {{-100, 0}, {-100, 20}, {0, 1, 1, 0}},
        // Starting after node 0 and ending before it: one crossing.
        {{700, 0}, {700, 20}, {1}},
        // Entering at node 1 and going on to node 0: merged into one.
        {{900, 0}, {-100, 20}, {1, 0}},
    };
    for (const TCase &c : cases) {
        std::vector<TFeet> legs {c.Start};
        legs.insert(legs.end(), uTurn.begin(), uTurn.end());
        legs.push_back(c.End);
        const std::vector<TNodeCrossing> crossings =
            Crossings(artery, MakeLog(AlongLegs(legs, 30.0)));
        EXPECT_EQ(Nodes(crossings), c.Expected) << c.Start.X << " " << c.End.X;
        // Only in the full there-and-back case is the return pass of node 1, the third crossing,
        // flagged.
        if (c.Expected.size() == 4)
            EXPECT_TRUE(crossings[2].Turnaround);
    }
}

TEST(NodeCrossingsTest, CirclingTheBlockCrossesAgainOnlyWhenLongEnough)
{
    const TTestArtery artery({0, 1000, 2000});
    // A square of 80 ft sides round node 1's east side, back through node 1.
    const std::vector<TFeet> legs {{700, 0}, {1080, 0}, {1080, 80}, {920, 80}, {920, 0}, {1300, 0}};
    struct TCase
    {
        double FeetPerSecond;
        std::size_t Crossings;
    } cases[] = {{30.0, 2}, {60.0, 1}};
    for (const TCase &c : cases) {
        const std::vector<TNodeCrossing> crossings =
            Crossings(artery, MakeLog(AlongLegs(legs, c.FeetPerSecond)));
        EXPECT_EQ(crossings.size(), c.Crossings) << c.FeetPerSecond;
        for (const TNodeCrossing &crossing : crossings) {
            EXPECT_EQ(crossing.Node, 1);
            EXPECT_FALSE(crossing.Turnaround);
        }
    }
}

TEST(NodeCrossingsTest, TurningACornerAtANode)
{
    const TTestArtery artery({0, 1000, 2000});
    // The readings straddle node 1: one before it on the artery, the next
    // already up the side street.
    const TTripLog log = MakeLog({{0, {900, 0}, 13.0, East},
                                  {1, {980, 0}, 13.0, East},
                                  {2, {970, 80}, 13.0, 0.0},
                                  {3, {965, 160}, 13.0, 0.0}});
    const std::vector<TNodeCrossing> crossings = Crossings(artery, log);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0].Node, 1);
    // The last reading on the artery, at x = 980, is the closest point. The crossing sits on it
    // with Fraction 0 and Distance 20.
    EXPECT_EQ(crossings[0].Reading, 1);
    EXPECT_EQ(crossings[0].Fraction, 0.0f);
    EXPECT_NEAR(crossings[0].Distance, 20.0, 0.01);
}

TEST(NodeCrossingsTest, ZeroLengthStepsAndShortLogsCrossNothing)
{
    const TTestArtery artery({0, 1000});
    // Two readings at one place form a zero-length step, and a single reading forms no step at
    // all.
    EXPECT_TRUE(Crossings(artery, MakeLog({{0, {0, 0}, 0, 0}, {1, {0, 0}, 0, 0}})).empty());
    EXPECT_TRUE(Crossings(artery, MakeLog({{0, {0, 0}, 0, 0}})).empty());
}

TEST(ArteryRunsTest, ClassifiesAndForgetsWhenTheArteryOrReadingsChange)
{
    TTestArtery artery({0, 1000, 2000});
    TTripLog along = MakeLog(AlongLegs({{-100, 0}, {2100, 0}}, 44.0));
    const TTripLog across = MakeLog(AlongLegs({{1000, -500}, {1000, 500}}, 44.0));
    TArteryRuns runs;
    runs.Refresh(*artery.Artery);
    // ClassifyForDiagram returns true only when it newly includes a log. It returns false for an
    // excluded log and for one already known.
    EXPECT_TRUE(runs.ClassifyForDiagram(along));
    EXPECT_FALSE(runs.ClassifyForDiagram(across));
    EXPECT_FALSE(runs.ClassifyForDiagram(along)); // already known
    EXPECT_TRUE(runs.Included(along));
    EXPECT_TRUE(runs.Excluded(across));
    EXPECT_EQ(runs.Crossings(along).size(), 3u);

    // Moving node 2 away leaves links 0-1 only; the lists start again.
    artery.Artery->intersections()[2]->Measurements[0].Latitude += 0.01;
    // After Refresh with a changed artery, the earlier included list no longer holds, so the log
    // must be classified again.
    runs.Refresh(*artery.Artery);
    EXPECT_FALSE(runs.Included(along));
    EXPECT_TRUE(runs.ClassifyForDiagram(along));
    EXPECT_EQ(runs.Crossings(along).size(), 2u);

    // Cut to one reading: no crossings, not the old list.
    along.Points.resize(1);
    EXPECT_FALSE(runs.Included(along));
    EXPECT_TRUE(runs.Crossings(along).empty());
    EXPECT_FALSE(runs.ClassifyForDiagram(along));
    EXPECT_TRUE(runs.Excluded(along));
    // Forget takes the log's address and removes it from the excluded list.
    runs.Forget(&along);
    EXPECT_FALSE(runs.Excluded(along));
}

TEST(ArteryRunsTest, RunsSplitWhereTheCarTurnsOrLeaves)
{
    auto c = [](int node) {
        return TNodeCrossing {node};
    };
    // In at node 1, back from node 2 to 0, away, then from node 2 again.
    const std::vector<TNodeCrossing> crossings {c(1), c(2), c(1), c(0), c(2), c(1)};
    const std::vector<TArteryRun> runs = SplitRuns(crossings, 3);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].Direction, 0);
    // Of the three runs, only run 0, which enters at node 1 rather than at an end node, is
    // expected to be unaveraged.
    EXPECT_FALSE(runs[0].Averaged);
    EXPECT_EQ(runs[0].Links, (std::vector<std::size_t> {0}));
    EXPECT_EQ(runs[1].Direction, 1);
    EXPECT_TRUE(runs[1].Averaged);
    EXPECT_EQ(runs[1].Links, (std::vector<std::size_t> {1, 2}));
    EXPECT_EQ(runs[2].Direction, 1);
    EXPECT_TRUE(runs[2].Averaged);
    EXPECT_EQ(runs[2].Links, (std::vector<std::size_t> {4}));
}

} // namespace
} // namespace korva
