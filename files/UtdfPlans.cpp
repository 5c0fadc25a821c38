/*
 * Derives network-wide timing facts from the exchange's nodes: whether a node is signalised, the
 * plan names every node with plans shares, and a network cycle length. NetworkCycleFromPlans looks
 * only at a node's own plans, so a controlled node takes part only after CommonTimingPlans has
 * copied its controller's plans in. Cycles it has to work out are written back into the plans.
 */
#include "files/UtdfPlans.h"

#include <algorithm>
#include <numeric>

namespace korva {

namespace {

const TUtdfIntersection *ControllerOf(const TUtdfExchange &exchange, const TUtdfIntersection &node)
{
    // Null for a node that is its own controller; otherwise whatever find returns for the
    // controller number.
    return node.ownController() ? nullptr : exchange.find(node.Controller);
}

TUtdfTimingPlan *PlanOf(TUtdfIntersection &node, const std::string &name)
{
    if (TUtdfTimingPlan *plan = node.findPlan(name))
        return plan;
    // Falls back to the node's first plan when no plan has the name, so null comes only from a
    // node without plans.
    return node.Plans.empty() ? nullptr : &node.Plans.front();
}

// The longest ring: ring by ring, the sum of the splits of its phases, until a ring sums to 0.
float LongestRing(const TUtdfIntersection &node, const TUtdfTimingPlan &plan)
{
    float longest = 0;
    // The ring is the second BRP digit, and split p pairs with phase p. Example: ring 1 splits 20
    // + 30 = 50, ring 2 splits 25 + 30 = 55, ring 3 has none, so the result is 55. If ring 1 sums
    // to 0, the loop stops at once and returns 0.
    for (int ring = 1; ring <= 9; ++ring) {
        float sum = 0;
        for (std::size_t p = 0; p < node.Phases.size() && p < plan.Splits.size(); ++p)
            if (node.Phases[p].BRP[1] == ring && !IsUtdfMissing(plan.Splits[p]))
                sum += plan.Splits[p];
        if (sum == 0)
            break;
        longest = std::max(longest, sum);
    }
    return longest;
}

} // namespace

bool IsUtdfSignalised(const TUtdfExchange &exchange, const TUtdfIntersection &node)
{
    // The type-0 test applies only to the node's own plans; a controller with plans makes a node
    // of any type signalised.
    if (node.Layout.Type == 0 && !node.Plans.empty())
        return true;
    const TUtdfIntersection *controller = ControllerOf(exchange, node);
    return controller && !controller->Plans.empty();
}

const std::vector<std::string> &CommonTimingPlans(TUtdfExchange &exchange)
{
    for (const auto &node : exchange.nodes()) {
        const TUtdfIntersection *controller = ControllerOf(exchange, *node);
        // Nodes with their own plans, without a found controller, or controlling themselves keep
        // what they have. Phases are copied only over an all-empty phase list.
        if (!node->Plans.empty() || !controller || controller == node.get())
            continue;
        node->Plans = controller->Plans;
        if (node->hasOnlyEmptyPhases())
            node->Phases = controller->Phases;
    }
    std::vector<std::string> names;
    bool started = false;
    for (const auto &node : exchange.nodes()) {
        if (node->Plans.empty())
            continue;
        // The first node with plans seeds the list, dropping case-insensitive duplicates. Later
        // nodes narrow it only if they are their own controller.
        if (!started) {
            for (const TUtdfTimingPlan &plan : node->Plans)
                if (std::none_of(names.begin(), names.end(),
                                 [&](const std::string &n) { return UtdfSameText(n, plan.Name); }))
                    names.push_back(plan.Name);
            started = true;
            continue;
        }
        if (!node->ownController())
            continue;
        std::erase_if(names, [&](const std::string &name) { return !node->findPlan(name); });
    }
    exchange.CommonPlans = std::move(names);
    return exchange.CommonPlans;
}

std::optional<float> NetworkCycleFromPlans(TUtdfExchange &exchange, const std::string &planName)
{
    std::vector<float> cycles;
    for (const auto &node : exchange.nodes()) {
        if (!IsUtdfSignalised(exchange, *node))
            continue;
        TUtdfTimingPlan *plan = PlanOf(*node, planName);
        if (!plan)
            continue;
        // A zero or missing cycle is replaced, in the plan itself, by the longest ring; a plan
        // still at 0 adds nothing.
        if (plan->CycleLength == 0 || IsUtdfMissing(plan->CycleLength))
            plan->CycleLength = LongestRing(*node, *plan);
        if (plan->CycleLength > 0)
            cycles.push_back(plan->CycleLength);
    }
    if (cycles.empty())
        return std::nullopt;
    std::sort(cycles.begin(), cycles.end());
    float best = cycles.front();
    std::size_t bestCount = 0;
    // Counts runs of equal cycles in sorted order, and the strict > keeps the smaller value on a
    // tie. So 60, 60, 90, 90 gives 60, and 90, 90, 120 gives 90.
    for (std::size_t i = 0; i < cycles.size();) {
        std::size_t j = i;
        while (j < cycles.size() && cycles[j] == cycles[i])
            ++j;
        if (j - i > bestCount) {
            bestCount = j - i;
            best = cycles[i];
        }
        i = j;
    }
    // When all cycles differ, the mean is used, so 80 and 100 give 90. A single cycle is returned
    // as it is.
    if (bestCount == 1 && cycles.size() >= 2)
        return static_cast<float>(std::accumulate(cycles.begin(), cycles.end(), 0.0)
                                  / static_cast<double>(cycles.size()));
    return best;
}

} // namespace korva
