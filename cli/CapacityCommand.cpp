// korva capacity: the assembled lane groups and saturation flows of every
// approach.

#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "files/DiagramFile.h"
#include "timing/Capacity.h"

#include <iostream>
#include <memory>

namespace korva {

namespace {

// The three lane-group values of an approach as a JSON array.
Json Words(const TLaneGroupCounts &values)
{
    return Json::array({values[0], values[1], values[2]});
}

Json DumpApproach(const TNetwork &network, const IntersectionLink &x, int approach)
{
    // Lanes and volumes come from the assembled lane groups. Saturation flows are computed twice,
    // once as the editor shows them and once with every left turn protected.
    const TAssembledApproach lanes = AssembleLaneGroups(x, approach);
    return Json {{"Lanes", Words(lanes.Lanes)},
                 {"Volumes", Words(lanes.Volumes)},
                 {"SatFlows", Words(AdjustedSaturationFlows(network, x, approach, EditorSatFlows))},
                 {"SatFlowsProtectedOnly",
                  Words(AdjustedSaturationFlows(network, x, approach, SimulationSatFlows))},
                 {"DownStreamCapacity",
                  x.Approaches[static_cast<std::size_t>(approach)].DownStreamCapacity}};
}

Json DumpCapacity(TNetwork &network)
{
    // Run first so that the network-wide MaxDownStreamSatFlow printed at the end is current. This
    // is why the network is taken as non-const.
    RecomputeMaxDownStreamSatFlow(network);
    Json arteries = Json::array();
    for (const auto &artery : network.arteries()) {
        Json intersections = Json::array();
        for (const auto &x : artery->intersections()) {
            Json approaches = Json::array();
            // Every intersection lists all ApproachCount approaches, in index order.
            for (int a = 0; a < ApproachCount; ++a)
                approaches.push_back(DumpApproach(network, *x, a));
            intersections.push_back(
                Json {{"Name", JsonText(x->IntersectName)}, {"Approaches", std::move(approaches)}});
        }
        arteries.push_back(Json {
            {"DiagramName", JsonText(artery->ArterialParms.DiagramName)},
            {"MaxDownStreamCapacity",
             Json::array({artery->MaxDownStreamCapacity[0], artery->MaxDownStreamCapacity[1]})},
            {"Intersections", std::move(intersections)}});
    }
    return Json {{"MaxDownStreamSatFlow", network.MaxDownStreamSatFlow},
                 {"Arteries", std::move(arteries)}};
}

} // namespace

void AddCapacityCommand(CLI::App &app, TCliContext &context)
{
    AddReportCommand(
        app, context, "capacity",
        "Print the lanes, volumes and adjusted saturation flows of every approach's lane "
        "groups (as the editor shows them, and with every left turn protected, as the "
        "platoon progression uses them) as JSON.",
        [](TNetwork &network, const TPreferences &) { return DumpCapacity(network); });
}

} // namespace korva
