// korva ttd: the travel time and delay report of a diagram file's trip logs
// along its arteries, as JSON, CSV or the report's text.

#include "cli/ArteryChoice.h"
#include "cli/DumpJson.h"
#include "gps/TravelTimeCsv.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

namespace korva {

namespace {

// A cell's text as the number it shows (whole where it shows no decimals);
// none for what is no finite number.
Json CellNumber(const std::string &text)
{
    // std::stod reads a leading number and ignores what follows, so "12 s" gives 12. Text with no
    // number at its start, or out of range, throws and yields null.
    double value = 0;
    try {
        value = std::stod(text);
    } catch (const std::exception &) {
        return nullptr;
    }
    // stod accepts inf and nan, which JSON can't hold, so they become null.
    if (!std::isfinite(value))
        return nullptr;
    // Text without a point becomes an integer: "42" and "1e3" give 42 and 1000, while "42.0" stays
    // a double. The 9e15 bound keeps the cast within the range where doubles hold whole numbers
    // exactly.
    if (text.find('.') == std::string::npos && std::fabs(value) < 9e15)
        return static_cast<long long>(value);
    return value;
}

// Node, count where asked, then every column by name unless nothing counted.
Json RowJson(const TReportRow &row, bool withCount)
{
    Json out {{"Node", row.Node}};
    if (withCount)
        out["Count"] = row.Count;
    if (!row.HasValues)
        return out;
    // Column 0 is written as its text; every later column goes through CellNumber.
    out[std::string(ReportColumnName(0))] = row.Cells[0];
    for (int k = 1; k < TripReportColumnCount; ++k)
        out[std::string(ReportColumnName(k))] = CellNumber(row.Cells[static_cast<std::size_t>(k)]);
    return out;
}

Json RowsJson(const std::vector<TReportRow> &rows, bool withCount)
{
    Json out = Json::array();
    for (const TReportRow &row : rows)
        out.push_back(RowJson(row, withCount));
    return out;
}

// Run rows are written without counts and summary rows with them. Summaries with a negative Type
// go under Differences with no type name; the rest go under Averages with their type's text.
Json ReportJson(const TTravelTimeReport &report, const TNetwork &network)
{
    Json logs = Json::array();
    for (const TReportLogSection &log : report.Logs) {
        Json runs = Json::array();
        for (const TReportRun &run : log.Runs)
            runs.push_back({{"Direction", run.DirectionName},
                            {"From", run.From},
                            {"Entered", run.Entered},
                            {"EntrySeconds", CellNumber(run.EntrySeconds)},
                            {"Averaged", run.Averaged},
                            {"Rows", RowsJson(run.Rows, false)}});
        // indexOf gives a 0-based place, so adding 1 matches the numbering that --logs uses.
        logs.push_back({{"TripLog", network.TripLogs.indexOf(log.Log).value_or(0) + 1},
                        {"Name", log.Name},
                        {"Type", std::string(TripLogTypeText(log.Type))},
                        {"Runs", std::move(runs)}});
    }
    Json averages = Json::array(), differences = Json::array();
    for (const TReportSummary &s : report.Summaries) {
        if (s.Type < 0)
            differences.push_back({{"Direction", s.DirectionName},
                                   {"From", s.From},
                                   {"Rows", RowsJson(s.Rows, true)}});
        else
            averages.push_back({{"Direction", s.DirectionName},
                                {"Type", std::string(TripLogTypeText(s.Type))},
                                {"From", s.From},
                                {"Rows", RowsJson(s.Rows, true)}});
    }
    return {{"Logs", std::move(logs)},
            {"Averages", std::move(averages)},
            {"Differences", std::move(differences)}};
}

// The defaults are artery 1 and json output; an empty Logs means every log.
struct TTtdOptions
{
    std::string File;
    std::string Artery = "1";
    std::string Format = "json";
    std::string Logs;
};

// The logs the --logs list numbers (from 1), or every log without one;
// none (the reason printed) when it names no log.
std::optional<std::vector<const TTripLog *>> ChosenLogs(const std::string &text,
                                                        const TNetwork &network)
{
    const int count = static_cast<int>(network.TripLogs.size());
    std::vector<const TTripLog *> logs;
    // An empty list selects every log, in stored order.
    if (text.empty()) {
        for (int i = 0; i < count; ++i)
            logs.push_back(&network.TripLogs.at(static_cast<std::size_t>(i)));
        return logs;
    }
    std::istringstream list(text);
    // The text is split on commas, and each item must be a whole number from 1 to count. With 3
    // logs, "1,3" picks the first and third and "1,4" fails. Repeats are kept, so "2,2" lists log
    // 2 twice.
    for (std::string item; std::getline(list, item, ',');) {
        const std::optional<int> n = WholeNumber(item);
        if (!n || *n < 1 || *n > count) {
            std::cerr << "korva ttd: --logs must be numbers from 1 to " << count
                      << " separated by commas: " << text << '\n';
            return std::nullopt;
        }
        logs.push_back(&network.TripLogs.at(static_cast<std::size_t>(*n - 1)));
    }
    return logs;
}

// Returns 1 when the file, the artery choice or the log list is refused, and 0 otherwise.
int RunTtd(const TTtdOptions &options, TCliContext &context)
{
    TNetwork network;
    if (!context.open(options.File, network))
        return 1;
    const std::optional<int> only = ChosenArtery(options.Artery, ArteryCount(network), "ttd");
    if (!only)
        return 1;
    const std::optional<std::vector<const TTripLog *>> logs = ChosenLogs(options.Logs, network);
    if (!logs)
        return 1;
    const TTripLogOptions tripOptions = StoredTripLogOptions(context);
    const TUnitsOfMeasure &units = context.prefs().Units;
    Json arteries = Json::array();
    for (int n = 1; n <= ArteryCount(network); ++n) {
        // A choice of 0 keeps every artery; any other value keeps only that number.
        if (*only != 0 && n != *only)
            continue;
        const TDiagramArterial &artery = *ArteryByNumber(network, n);
        TArteryRuns runs;
        const TTravelTimeReport report =
            BuildTravelTimeReport({network, artery, runs, *logs, tripOptions, units});
        // Text and CSV are printed per artery as the loop goes, and the JSON is built each time
        // but printed only for json. arteries.empty() is true only for the first artery reported,
        // so ReportCsv gets true once per run.
        if (options.Format == "text")
            std::cout << ReportText(ReportParagraphs(report));
        else if (options.Format == "csv")
            std::cout << ReportCsv(report, arteries.empty());
        Json one {{"Artery", n}, {"DiagramName", JsonText(artery.ArterialParms.DiagramName)}};
        // update adds the report's Logs, Averages and Differences after Artery and DiagramName.
        one.update(ReportJson(report, network));
        arteries.push_back(std::move(one));
    }
    if (options.Format == "json")
        std::cout << Json {{"Arteries", std::move(arteries)}}.dump(2) << '\n';
    return 0;
}

} // namespace

void AddTtdCommand(CLI::App &app, TCliContext &context)
{
    auto options = std::make_shared<TTtdOptions>();
    CLI::App *command = app.add_subcommand(
        "ttd",
        "Print the travel time and delay report of the trip logs along an artery: every run "
        "link by link, the averages by log type and direction and After minus Before, as JSON, "
        "CSV or text.");
    command->add_option("FILE", options->File, "The diagram file")->required();
    command->add_option("--artery", options->Artery,
                        "The artery's number (from 1), or all (default 1)");
    command->add_option("--format", options->Format, "json (default), csv or text")
        ->check(CLI::IsMember({"json", "csv", "text"}));
    command->add_option("--logs", options->Logs,
                        "The trip logs to report, by number from 1 separated by commas "
                        "(default every log)");
    command->callback([options, &context] {
        // Only a failing code is stored, so success leaves ExitCode as it was.
        const int code = RunTtd(*options, context);
        if (code != 0)
            context.ExitCode = code;
    });
}

} // namespace korva
