/*
 * Checks the timing-plan helpers and the node store of TUtdfExchange. node(id) creates a node on
 * first use and find(id) returns null for a number never created. CommonTimingPlans keeps the plan
 * names shared by every signalised node and records them in CommonPlans. NetworkCycleFromPlans
 * picks one cycle length for a named plan across those nodes.
 */
#include "files/UtdfPlans.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>

namespace korva {
namespace {

TUtdfTimingPlan Plan(const char *name, float cycle)
{
    TUtdfTimingPlan plan;
    plan.Name = name;
    plan.CycleLength = cycle;
    return plan;
}

TEST(CommonTimingPlans, KeepsThePlansEverySignalisedNodeHas)
{
    TUtdfExchange exchange;
    exchange.node(1).Layout.Type = 1; // an external node first, as combined files have
    exchange.node(2).Plans = {Plan("AM", 80), Plan("PM", 90), Plan("Sat", 60)};
    exchange.node(3).Plans = {Plan("pm", 90), Plan("AM", 80)};
    exchange.node(4).Controller = 3; // gets 3's plans and phases
    exchange.node(3).phase(2).Yellow = 4;
    EXPECT_EQ(CommonTimingPlans(exchange), (std::vector<std::string> {"AM", "PM"}));
    EXPECT_EQ(exchange.CommonPlans, (std::vector<std::string> {"AM", "PM"}));
    ASSERT_EQ(exchange.find(4)->Plans.size(), 2u);
    EXPECT_EQ(exchange.find(4)->Phases.at(1).Yellow, 4);
    EXPECT_TRUE(IsUtdfSignalised(exchange, *exchange.find(4)));
    EXPECT_FALSE(IsUtdfSignalised(exchange, *exchange.find(1)));

    // Adding nodes narrows the result: a node with only "AM" leaves one name, and one with only
    // "Night" leaves none.
    exchange.node(5).Plans = {Plan("AM", 80)};
    EXPECT_EQ(CommonTimingPlans(exchange), (std::vector<std::string> {"AM"}));
    exchange.node(6).Plans = {Plan("Night", 60)};
    EXPECT_TRUE(CommonTimingPlans(exchange).empty());
}

TEST(NetworkCycleFromPlans, TakesTheMostFrequentCycleOrTheMean)
{
    struct Case
    {
        std::vector<float> cycles;
        std::optional<float> network;
    };
    // The most frequent cycle wins, as 80 in {80, 80, 100}. With no repeat the mean is taken, so
    // {80, 90, 100} gives 90. The tie of 100 and 80, two each, gives 80. No nodes, or a zero
    // cycle, gives nullopt.
    const Case cases[] = {
        {{80, 80, 100}, 80.0f},      {{80, 90, 100}, 90.0f}, {{60}, 60.0f},
        {{100, 80, 100, 80}, 80.0f}, {{}, std::nullopt},     {{0}, std::nullopt},
    };
    for (const Case &c : cases) {
        TUtdfExchange exchange;
        int id = 1;
        for (float cycle : c.cycles)
            exchange.node(id++).Plans = {Plan("Other", 999), Plan("AM", cycle)};
        exchange.node(id).Layout.Type = 1;
        exchange.node(id).Plans = {Plan("AM", 150)}; // not signalised
        EXPECT_EQ(NetworkCycleFromPlans(exchange, "am"), c.network) << c.cycles.size();
    }
}

TEST(NetworkCycleFromPlans, GivesAPlanWithoutCycleItsLongestRing)
{
    TUtdfExchange exchange;
    TUtdfIntersection &node = exchange.node(1);
    // The splits are grouped by the second BRP digit. Phases 1 and 2 give 20 + 40 = 60, and phases
    // 3 and 4 give 30, since the missing split adds nothing. The longer group, 60, becomes the
    // cycle.
    const TUtdfPhaseDigits brp[] = {{1, 1, 1, 0}, {1, 1, 2, 0}, {1, 2, 1, 0}, {1, 2, 2, 0}};
    for (int p = 0; p < 4; ++p)
        node.phase(p + 1).BRP = brp[p];
    TUtdfTimingPlan plan = Plan("AM", 0);
    plan.Splits = {20, 40, 30, UtdfMissing};
    node.Plans = {plan};
    EXPECT_EQ(NetworkCycleFromPlans(exchange, "AM"), 60.0f);
    // The derived cycle is also written into the plan itself.
    EXPECT_EQ(node.Plans[0].CycleLength, 60.0f);
    // A plan of another name falls back on the node's first plan.
    exchange.node(2).Plans = {Plan("PM", 60)};
    EXPECT_EQ(NetworkCycleFromPlans(exchange, "AM"), 60.0f);
}

TEST(UtdfExchange, FindsNodesOfAnyNumberInCreationOrder)
{
    TUtdfExchange exchange;
    // The ids include zero, negatives, numbers above 16 bits and INT32_MIN. Setting Controller to
    // id / 2 lets each lookup check that it reached the right node.
    const std::int32_t ids[] = {5, 0, -7, 65535, 65536, 2000000000, 1, INT32_MIN};
    for (const std::int32_t id : ids)
        exchange.node(id).Controller = id / 2;
    ASSERT_EQ(exchange.nodes().size(), std::size(ids));
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_EQ(exchange.nodes()[i]->IntID, ids[i]);
        EXPECT_EQ(&exchange.node(ids[i]), exchange.nodes()[i].get());
    }
    EXPECT_EQ(exchange.find(2), nullptr);
    EXPECT_EQ(exchange.find(65534), nullptr);
    EXPECT_EQ(exchange.find(70000), nullptr);
    EXPECT_EQ(exchange.find(-8), nullptr);
    // A moved-from exchange hands over its lookup along with its nodes.
    const TUtdfExchange moved(std::move(exchange));
    EXPECT_EQ(moved.find(65536)->Controller, 32768);
    EXPECT_EQ(moved.find(-7)->IntID, -7);
}

TEST(UtdfExchange, ClearUtdfDataForgetsNodesAndPlans)
{
    TUtdfExchange exchange;
    exchange.node(9).Plans = {Plan("AM", 80)};
    CommonTimingPlans(exchange);
    exchange.CurrentPlan = "AM";
    exchange.CountDuration = 15;
    exchange.Collector = "Ann";
    exchange.Counts.From = 5;
    // Clearing drops the nodes and resets the current plan, common plans, duration and collector,
    // but keeps the requested count range. A node made afresh afterwards has its own id as
    // Controller, four phases and a Parking of -1.
    exchange.ClearUtdfData();
    EXPECT_TRUE(exchange.nodes().empty());
    EXPECT_EQ(exchange.find(9), nullptr);
    EXPECT_EQ(exchange.CurrentPlan, "DEFAULT");
    EXPECT_TRUE(exchange.CommonPlans.empty());
    EXPECT_EQ(exchange.CountDuration, 0);
    EXPECT_EQ(exchange.Collector, "");
    EXPECT_EQ(exchange.Counts.From, 5); // the requested range stays
    EXPECT_EQ(exchange.node(9).Controller, 9);
    EXPECT_EQ(exchange.node(9).Phases.size(), 4u);
    EXPECT_EQ(exchange.node(9).group(UtdfR, 3).Parking, -1);
}

} // namespace
} // namespace korva
