#pragma once

// Turning a UTDF node set into arteries: one diagram per street with at least
// two signalised nodes, one intersection per signalised node, timed by one of
// the plans the nodes share.

#include "files/UtdfExchange.h"
#include "files/UtdfFields.h"
#include "model/Network.h"
#include "model/Preferences.h"

#include <string>
#include <vector>

namespace korva {

inline constexpr const char *NoLayoutText =
    "No Layout file specified.\r\nAt present, Korvara requires a Layout file to interpret the "
    "data from the other UTDF files.";
inline constexpr const char *NoCommonPlanText =
    "Unable to import UTDF data.\r\nThere are no timing plans common to all intersections in "
    "this set of UTDF files.";
inline constexpr const char *NoArteryText =
    "Unable to import UTDF data.\r\nNo street of these UTDF files has two signalised nodes.";

struct TUtdfBuildResult
{
    int ArteriesBuilt = 0;
    std::vector<std::string> DanglingLegs; // the warning's lines, empty when none
};

// Replaces the network by the arteries built from the exchange's nodes with plan p.
TUtdfBuildResult BuildNetworkFromUtdf(TNetwork &network, TUtdfExchange &exchange,
                                      const std::string &plan, const TPreferences &prefs);

} // namespace korva
