// korva runs: where each trip log crosses an artery's intersections and
// what its runs along the artery measured, link by link.

#include "cli/ArteryChoice.h"
#include "cli/DumpJson.h"
#include "gps/ArteryRuns.h"
#include "gps/CrossingCycles.h"
#include "timing/Bands.h"

#include <cmath>
#include <iostream>
#include <memory>

namespace korva {

namespace {

// Numbers with three decimals; none for what is not a number.
Json Rounded(double value)
{
    // Values that are not finite print as null. Adding 0.0 turns a negative zero from rounding
    // into plain 0, so -0.0001 prints 0 rather than -0.
    if (!std::isfinite(value))
        return nullptr;
    return std::round(value * 1000) / 1000 + 0.0;
}

// Crossing and link times are kept in days, and this converts them to seconds.
double Seconds(double days)
{
    return days * SecondsPerDay;
}

class TRunsReport
{
public:
    // The references must outlive the report. Refresh builds the artery's nodes once, and
    // intersections and log then both read them.
    TRunsReport(const TNetwork &network, TDiagramArterial &artery, const TTripLogOptions &options)
        : m_network(network)
        , m_artery(artery)
        , m_options(options)
    {
        m_runs.Refresh(artery);
    }

    Json intersections() const
    {
        Json out = Json::array();
        // Intersections are numbered from 1. NodeRadius is null for a node without a position.
        for (std::size_t i = 0; i < m_runs.Nodes().size(); ++i) {
            const TArteryNode &node = m_runs.Nodes().Nodes[i];
            out.push_back({{"Number", i + 1},
                           {"Name", JsonText(node.Intersection->IntersectName)},
                           {"NodeRadius",
                            node.Position ? Rounded(node.Position->NodeRadius) : Json(nullptr)}});
        }
        return out;
    }

    // This is non-const because ClassifyForDiagram updates m_runs, and it must come before
    // Included and Crossings. Runs are split only for included logs, while excluded logs still
    // list their crossings, with an empty Runs list.
    Json log(std::size_t index)
    {
        const TTripLog &log = m_network.TripLogs.at(index);
        m_runs.ClassifyForDiagram(log);
        const bool included = m_runs.Included(log);
        const std::vector<TNodeCrossing> &crossings = m_runs.Crossings(log);
        const TTripPath path(log);
        const std::vector<TArteryRun> runs =
            included ? SplitRuns(crossings, m_runs.Nodes().size()) : std::vector<TArteryRun> {};
        return {{"TripLog", index + 1},
                {"Name", JsonText(log.Header.Name)},
                {"Type", std::string(TripLogTypeText(log.Header.Type))},
                {"Included", included},
                {"Crossings",
                 crossingsJson(path, crossings, CrossingDirections(runs, crossings.size()))},
                {"Runs", runsJson(path, crossings, runs)}};
    }

private:
    Json crossingsJson(const TTripPath &path, const std::vector<TNodeCrossing> &crossings,
                       const std::vector<int> &directions) const
    {
        // A crossing's diagram time is the log's origin plus its time in seconds. The cycle time
        // comes from that and the intersection's effective cycle, and is null when CycleTime
        // yields none.
        const double origin = LogDiagramOrigin(path.Log.Header);
        Json out = Json::array();
        for (std::size_t j = 0; j < crossings.size(); ++j) {
            const TNodeCrossing &c = crossings[j];
            const double time = Seconds(CrossingTime(path, c));
            // c.Node indexes the artery's intersection list directly, the same index used for
            // InBandAt.
            const IntersectionLink &x = *m_artery.intersections()[static_cast<std::size_t>(c.Node)];
            const double cycle = EffectiveCycle(m_network, x);
            const double diagramTime = origin + time;
            const std::optional<double> cycleTime = CycleTime(diagramTime, cycle);
            out.push_back({{"Intersection", c.Node + 1},
                           {"Reading", c.Reading + 1},
                           {"Fraction", Rounded(c.Fraction)},
                           {"Distance", Rounded(c.Distance)},
                           {"Time", Rounded(time)},
                           {"Turnaround", c.Turnaround},
                           {"CycleTime", cycleTime ? Rounded(*cycleTime) : Json(nullptr)},
                           {"InBand",
                            directions[j] < 0
                                ? Json(nullptr)
                                : Json(InBandAt(m_artery, c.Node, directions[j], diagramTime))}});
        }
        return out;
    }

    Json runsJson(const TTripPath &path, const std::vector<TNodeCrossing> &crossings,
                  const std::vector<TArteryRun> &runs) const
    {
        // The inputs gather the path, the nodes, the crossings, the network and the trip-log
        // options that each link's values are computed from.
        const TRunInputs in {path, m_runs.Nodes(), crossings, m_network, m_options};
        Json out = Json::array();
        for (const TArteryRun &run : runs) {
            Json links = Json::array();
            // Each entry of run.Links is the first node index of a link. LinkPairValues measures
            // the link in the run's direction.
            for (std::size_t first : run.Links) {
                const TLinkRun r = LinkPairValues(in, first, run.Direction);
                links.push_back(
                    {{"From", r.From + 1},
                     {"To", r.To + 1},
                     {"EntryTime", Rounded(Seconds(r.EntryTime))},
                     {"ExitTime", Rounded(Seconds(r.ExitTime))},
                     {"TravelTime", Rounded(Seconds(r.TravelTime))},
                     {"Distance", Rounded(r.Distance)},
                     {"MaxSpeed", Rounded(r.MaxSpeed)},
                     {"Stops", r.StopCount},
                     {"StoppedTime", Rounded(r.StoppedTime)},
                     {"BelowSpeedTime",
                      {Rounded(r.BelowSpeedTime[0]), Rounded(r.BelowSpeedTime[1])}},
                     {"DesignSpeedDistance", Rounded(r.DesignSpeedDistance)},
                     {"FirstBlockageDistance", Rounded(r.FirstBlockageDistance)},
                     {"StartUpLostTime",
                      r.StartUpLostTime ? Rounded(*r.StartUpLostTime) : Json(nullptr)}});
            }
            out.push_back({{"Direction", run.Direction},
                           {"Averaged", run.Averaged},
                           {"Links", std::move(links)}});
        }
        return out;
    }

    const TNetwork &m_network;
    TDiagramArterial &m_artery;
    const TTripLogOptions &m_options;
    TArteryRuns m_runs;
};

struct TRunsOptions
{
    std::string File;
    std::string Artery = "1";
};

// Returns 1 when the file cannot be opened or the artery choice is invalid, and 0 after printing.
int RunRuns(const TRunsOptions &options, TCliContext &context)
{
    TNetwork network;
    if (!context.open(options.File, network))
        return 1;
    const int count = ArteryCount(network);
    // A chosen artery of 0 means all of them, as the filter in the loop shows. An empty result
    // means the choice was rejected.
    const std::optional<int> only = ChosenArtery(options.Artery, count, "runs");
    if (!only)
        return 1;
    const TTripLogOptions tripOptions = StoredTripLogOptions(context);
    const TPreferences &prefs = context.prefs();
    Json arteries = Json::array();
    for (int n = 1; n <= count; ++n) {
        if (*only != 0 && n != *only)
            continue;
        TDiagramArterial &artery = *ArteryByNumber(network, n);
        // Ordinary bands are computed for both directions, 0 and 1, before any crossing of this
        // artery is reported.
        for (int d = 0; d < 2; ++d)
            ComputeBandSet(network, artery, d, OrdinaryBand, prefs.Layout);
        TRunsReport report(network, artery, tripOptions);
        Json logs = Json::array();
        // Every trip log is listed for each artery, numbered from 1, whether it is included or
        // not.
        for (std::size_t i = 0; i < network.TripLogs.size(); ++i)
            logs.push_back(report.log(i));
        arteries.push_back({{"Artery", n},
                            {"DiagramName", JsonText(artery.ArterialParms.DiagramName)},
                            {"Intersections", report.intersections()},
                            {"TripLogs", std::move(logs)}});
    }
    // The JSON holds one entry per artery processed, indented by two spaces.
    std::cout << Json {{"Arteries", std::move(arteries)}}.dump(2) << '\n';
    return 0;
}

} // namespace

void AddRunsCommand(CLI::App &app, TCliContext &context)
{
    auto options = std::make_shared<TRunsOptions>();
    CLI::App *command = app.add_subcommand(
        "runs",
        "Print where each trip log crosses the intersections of an artery and, for the logs "
        "that run along it, each run's links: times, distance, speeds, stops and start-up lost "
        "time, as JSON.");
    command->add_option("FILE", options->File, "The diagram file")->required();
    command->add_option("--artery", options->Artery,
                        "The artery's number (from 1), or all (default 1)");
    command->callback([options, &context] {
        const int code = RunRuns(*options, context);
        // The exit code is set only on failure, so success leaves whatever code the context
        // already holds.
        if (code != 0)
            context.ExitCode = code;
    });
}

} // namespace korva
