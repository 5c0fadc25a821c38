#pragma once

// Keeping several timing plans with one imported network: storing what an
// intersection shows into a node's plan, and switching the network to another
// of the plans all nodes share.

#include "files/UtdfExchange.h"
#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"

#include <string>

namespace korva {

// Writes the timing x shows (cycle, offset and its reference phases when x owns
// the offset, lead phases, splits) into node's plan named p, else its first plan;
// a node without plans gets one named p ("DEFAULT" when p is empty).
void StoreTimingPlan(const TNetwork &network, const IntersectionLink &x, TUtdfIntersection &node,
                     const std::string &plan);

// Keeps the shown timing under the current plan and shows plan q instead.
// False when nothing was done: no nodes, no arteries, or q already shown.
bool ApplyTimingPlan(TNetwork &network, TUtdfExchange &exchange, const std::string &plan,
                     const TPreferences &prefs, TPrompter *prompter = nullptr);

} // namespace korva
