#pragma once

// Turning a UTDF node set into arteries: one diagram per street with at least
// two signalised nodes, one intersection per signalised node, timed by one of
// the plans the nodes share.

#include "files/UtdfExchange.h"
#include "files/UtdfFields.h"
#include "files/UtdfFileNames.h"
#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/ScrollableWarning.h"

#include <filesystem>
#include <optional>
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

inline constexpr const char *DanglingLegsText =
    "The following nodes have dangling legs.\r\nThey reference connecting nodes that are "
    "missing from the UTDF Layout Data file.";

struct TUtdfBuildResult
{
    int ArteriesBuilt = 0;
    TScrollableWarning DanglingLegs; // empty when every leg names a node
};

// Replaces the network by the arteries built from the exchange's nodes with plan p:
// one artery per street with two signalised nodes, linked by ID numbers and by
// controllers. Nodes without any plan are reported through the prompter.
TUtdfBuildResult BuildNetworkFromUtdf(TNetwork &network, TUtdfExchange &exchange,
                                      const std::string &plan, const TPreferences &prefs,
                                      TPrompter *prompter = nullptr);

// Imports the tables a diagram text file names: each table from its name in the
// record (beside the diagram file when relative; an empty name: the table's
// default name), the volume table only when it exists, and rebuilds the network
// from the first common plan. Nothing happens without a layout file; without a
// common plan the prompter is told and network and exchange stay as they were.
// nullopt when the network was not rebuilt; EColumnInvalid passes through.
std::optional<TUtdfBuildResult> ImportUTDF(const std::filesystem::path &diagramPath,
                                           const TUtdfFileNames &names, TNetwork &network,
                                           TUtdfExchange &exchange, const TPreferences &prefs,
                                           TPrompter &prompter);

} // namespace korva
