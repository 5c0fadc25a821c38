// korva flow: the platoon-progression model of each artery and direction,
// profile by profile, as the diagram draws it.

#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "timing/PlatoonFlows.h"

#include <iostream>
#include <memory>
#include <optional>

namespace korva {

namespace {

// Copies only the first n entries of a fixed-size flow array, so unused tail entries never appear.
// n must not exceed the array's size.
Json Steps(const TFlowArray &values, int n)
{
    return Json(std::vector<std::int32_t>(values.begin(), values.begin() + n));
}

// Adds the queue-start fields to an existing object, so whole profiles and lane groups carry the
// same three keys.
void AddQueueStart(Json &out, const TQueueStart &start)
{
    out["QueueStart"] = start.Step;
    out["Residual"] = start.Residual;
    out["LargestQueue"] = start.LargestQueue;
}

// When departures is false, Departures is still present but as an empty array, so every profile
// has the same keys; Stop passes stop.Departs here.
Json Profile(const TCycleFlowProfile &p, const TQueueStart &start, bool departures = true)
{
    Json out {{"Arrivals", Steps(p.Arrivals, p.Steps)},
              {"Capacity", Steps(p.Capacity, p.Steps)},
              {"Departures", departures ? Steps(p.Departures, p.Steps) : Json::array()}};
    AddQueueStart(out, start);
    return out;
}

Json Queue(const TFlowQueue &queue)
{
    Json groups = Json::array();
    for (const TLaneGroupQueue &g : queue.Groups) {
        Json group {{"Lanes", g.Lanes},
                    {"Arrivals", Steps(g.Profile.Arrivals, g.Profile.Steps)},
                    {"Capacity", Steps(g.Profile.Capacity, g.Profile.Steps)}};
        AddQueueStart(group, g.Start);
        group["Back"] = g.Back;
        group["Front"] = g.Front;
        groups.push_back(std::move(group));
    }
    // A negative LaneGroup means none and becomes null.
    return Json {{"Scale", queue.Scale},
                 {"LaneGroup", queue.LaneGroup < 0 ? Json() : Json(queue.LaneGroup)},
                 {"LaneGroups", std::move(groups)}};
}

Json Link(const TFlowLink &link)
{
    // To is shown 1-based. TravelSteps and F are computed only for a positive speed and are null
    // otherwise. Length and Speed are narrowed to float so JsonSingle can print them short.
    return Json {
        {"To", link.ToIndex + 1},
        {"Length", JsonSingle(static_cast<float>(link.Length))},
        {"Speed", JsonSingle(static_cast<float>(link.Speed))},
        {"TravelSteps", link.Speed > 0 ? Json(TravelSteps(link.Length, link.Dispersion)) : Json()},
        {"F", link.Speed > 0 ? Json(SmoothingFactor(link.Length, link.Dispersion)) : Json()},
        {"MaxDispersionDistance", MaxDispersionDistance(link.Dispersion)},
        {"Baseline", link.Classes.Baseline},
        {"Thresholds", link.Classes.Thresholds},
        {"Departures", Steps(link.Flow.Departures, link.Flow.Steps)},
        {"Arrivals", Steps(link.Flow.Arrivals, link.Flow.Steps)}};
}

Json Stop(const TDiagramArterial &artery, const TFlowStop &stop)
{
    Json inflows = Json::array();
    for (const TFlowInflow &turn : stop.Inflows) {
        Json p = Profile(turn.Profile, turn.Start);
        p["Approach"] = turn.Approach;
        p["Movement"] = turn.Movement;
        inflows.push_back(std::move(p));
    }
    const TFlowWindow &w = stop.Window;
    // Number is 1-based. Name is looked up by stop.Index in the artery's intersections, so that
    // index must be valid there. A missing queue or link becomes null.
    return Json {{"Number", stop.Index + 1},
                 {"Name", JsonText(artery.intersections()[stop.Index]->IntersectName)},
                 {"Steps", stop.Steps},
                 {"N", stop.N},
                 {"Window",
                  {{"First", w.First}, {"Last", w.Last}, {"Shift", w.Shift}, {"Repeat", w.Repeat}}},
                 {"Through", Profile(stop.Through, stop.ThroughStart, stop.Departs)},
                 {"Inflows", std::move(inflows)},
                 {"Queue", stop.Queue ? Queue(*stop.Queue) : Json()},
                 {"Link", stop.Link ? Link(*stop.Link) : Json()}};
}

Json Artery(const TNetwork &network, const TDiagramArterial &artery, int number,
            std::uint8_t driveRule)
{
    Json directions = Json::array();
    // Directions 0 and 1 are computed in turn. A direction whose flows come back empty is skipped,
    // so Directions holds zero, one or two entries, each tagged with its own Direction value.
    for (int d = 0; d < 2; ++d) {
        const auto flows = ComputeDirectionFlows(network, artery, d, driveRule);
        if (!flows)
            continue;
        Json stops = Json::array();
        for (const TFlowStop &stop : flows->Stops)
            stops.push_back(Stop(artery, stop));
        directions.push_back(Json {{"Direction", d},
                                   {"ShowFlowCycle", flows->ShowFlowCycle},
                                   {"Drawn", flows->Drawn},
                                   {"Intersections", std::move(stops)}});
    }
    return Json {{"Number", number},
                 {"DiagramName", JsonText(artery.ArterialParms.DiagramName)},
                 {"StepSeconds", network.Parameters.CycleLength / double(StepsPerNetworkCycle)},
                 {"SatFlowBase", network.GPSSync.SatFlowBase},
                 {"Directions", std::move(directions)}};
}

struct TFlowOptions
{
    std::string File;
    // When Artery is empty, every artery is printed.
    std::optional<int> Artery; // none: all
};

int RunFlow(const TFlowOptions &options, TCliContext &context)
{
    TNetwork network;
    if (!context.open(options.File, network))
        return 1;
    // Artery numbers run from 1 to count. The range check comes before the loop, so ArteryByNumber
    // is only dereferenced for a valid number.
    const int count = ArteryCount(network);
    if (options.Artery && (*options.Artery < 1 || *options.Artery > count)) {
        std::cerr << "korva flow: --artery must be a number from 1 to " << count << ": "
                  << *options.Artery << '\n';
        return 1;
    }
    // The drive rule comes from the preferences, not the file, and is applied to every artery.
    const std::uint8_t driveRule = context.prefs().Layout.DriveRule;
    Json arteries = Json::array();
    // Arteries are walked in number order, and only the requested one is kept when --artery is
    // given.
    for (int n = 1; n <= count; ++n)
        if (!options.Artery || *options.Artery == n)
            arteries.push_back(Artery(network, *ArteryByNumber(network, n), n, driveRule));
    std::cout << Json {{"Arteries", std::move(arteries)}}.dump(2) << '\n';
    return 0;
}

} // namespace

void AddFlowCommand(CLI::App &app, TCliContext &context)
{
    auto options = std::make_shared<TFlowOptions>();
    CLI::App *command = app.add_subcommand(
        "flow",
        "Print the platoon-progression model of every artery and direction (arrivals, "
        "capacity and departures of each signal, its queue and the flow along each link) "
        "as JSON.");
    command->add_option("FILE", options->File, "The diagram file")->required();
    command->add_option("--artery", options->Artery, "Only the artery with this number (from 1)");
    command->callback([options, &context] {
        const int code = RunFlow(*options, context);
        // A zero result leaves ExitCode as it was; only a failure is recorded.
        if (code != 0)
            context.ExitCode = code;
    });
}

} // namespace korva
