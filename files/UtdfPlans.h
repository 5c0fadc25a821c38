#pragma once

// The timing plans a UTDF node set offers: the names every signalised node
// shares, and the network cycle length a plan gives.

#include "files/UtdfExchange.h"

#include <optional>
#include <string>
#include <vector>

namespace korva {

// A node whose type is 0 and that has a plan, or whose controller node has one.
bool IsUtdfSignalised(const TUtdfExchange &exchange, const TUtdfIntersection &node);

// Gives controlled nodes their controller's plans (and phases when they have none), then
// stores and returns the plan names common to all nodes that have plans.
const std::vector<std::string> &CommonTimingPlans(TUtdfExchange &exchange);

// The network cycle length plan p gives: the most frequent cycle length of the signalised
// nodes (the smaller on a tie), the mean when all differ; nullopt when no node has one.
// Plans without a cycle length get the longest ring of their splits first.
std::optional<float> NetworkCycleFromPlans(TUtdfExchange &exchange, const std::string &plan);

} // namespace korva
