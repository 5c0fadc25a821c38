// korva utdf: reads UTDF data (a combined UTDF file, or the separate tables)
// and reports what it holds.

#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "edit/UtdfImport.h"
#include "files/FileKind.h"
#include "files/UtdfDate.h"
#include "files/UtdfPlans.h"
#include "files/UtdfSource.h"

#include <iostream>
#include <memory>

namespace korva {

namespace {

// Empty text becomes JSON null, so a missing section or column shows as null.
Json OrNull(const std::string &text)
{
    return text.empty() ? Json(nullptr) : Json(text);
}

// A Line of 0 or less is written as null, as are empty Section and Column.
Json WarningsJson(const std::vector<TUtdfWarning> &warnings)
{
    Json list = Json::array();
    for (const TUtdfWarning &w : warnings)
        list.push_back(Json {{"File", w.File},
                             {"Line", w.Line > 0 ? Json(w.Line) : Json(nullptr)},
                             {"Section", OrNull(w.Section)},
                             {"Column", OrNull(w.Column)},
                             {"Text", JsonText(w.Text)}});
    return list;
}

// Every plan name of the nodes, the common ones first.
std::vector<std::string> AllPlanNames(const TUtdfExchange &exchange)
{
    // Starts from the common plans and then adds each node's plans in the order first met.
    // Comparing with UtdfSameText means names it treats as equal appear only once.
    std::vector<std::string> names = exchange.CommonPlans;
    for (const auto &node : exchange.nodes())
        for (const TUtdfTimingPlan &plan : node->Plans)
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string &n) { return UtdfSameText(n, plan.Name); }))
                names.push_back(plan.Name);
    return names;
}

Json PlansJson(TUtdfExchange &exchange, const TUtdfSourceRead &read)
{
    // Runs before the names are collected, and CommonPlans is read right after it for ordering and
    // for the Common flag.
    CommonTimingPlans(exchange);
    Json plans = Json::array();
    for (const std::string &name : AllPlanNames(exchange)) {
        int nodes = 0;
        for (const auto &node : exchange.nodes())
            nodes += IsUtdfSignalised(exchange, *node) && node->findPlan(name);
        const std::optional<float> cycle = NetworkCycleFromPlans(exchange, name);
        const bool common = std::any_of(exchange.CommonPlans.begin(), exchange.CommonPlans.end(),
                                        [&](const std::string &n) { return n == name; });
        plans.push_back(Json {{"Name", JsonText(name)},
                              {"Common", common},
                              {"Nodes", nodes},
                              {"CycleLength", cycle ? JsonSingle(*cycle) : Json(nullptr)}});
    }
    return Json {{"Source", read.Combined ? "combined" : "tables"},
                 {"Plans", std::move(plans)},
                 {"Warnings", WarningsJson(read.Warnings)}};
}

std::string OneLine(std::string text)
{
    // CRLF is replaced before lone LF, each with one space, so "a\r\nb" becomes "a b" and not "a
    // b".
    for (const char *breaks : {"\r\n", "\n"})
        for (std::size_t at; (at = text.find(breaks)) != std::string::npos;)
            text.replace(at, std::string_view(breaks).size(), " ");
    return text;
}

// "YYYY-MM-DD hh:mm" or "MM/DD/YYYY hh:mm" (the time may be left off).
TUtdfDateTime ParseDateTime(const std::string &text)
{
    // Date and time are split at the first blank; with no blank the time is 0, so a date alone
    // means its start.
    const std::size_t blank = text.find(' ');
    const auto date = ParseUtdfDate(text.substr(0, blank));
    const auto time = blank == std::string::npos ? std::optional<double>(0.0)
                                                 : ParseUtdfTime(text.substr(blank + 1));
    // An unreadable date or time throws, which Guarded prints as one line with exit code 1.
    if (!date || !time)
        throw std::runtime_error("\"" + text + "\" is not a date and time.");
    return *date + *time;
}

std::string ChoosePlan(const std::vector<std::string> &common, const std::string &wanted)
{
    // All-digit text is first tried as a 1-based place among the common plans, so "2" picks the
    // second. Only its first nine digits are parsed, which keeps stoul from overflowing.
    if (!wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t place = std::stoul(wanted.substr(0, 9));
        if (place >= 1 && place <= common.size())
            return common[place - 1];
    }
    // A place out of range, such as "0", or any other text is then matched by name with
    // UtdfSameText; no match throws.
    for (const std::string &name : common)
        if (UtdfSameText(name, wanted))
            return name;
    throw std::runtime_error("\"" + wanted + "\" is not one of the common timing plans.");
}

struct TImportOptions
{
    // Plan defaults to "1", the first common plan; with From and To both empty, no count window is
    // set.
    std::string Source, Out, Plan = "1", From, To;
};

// Keeps what the import would show in message boxes, for the JSON's warnings.
class TCollectingPrompter : public TPrompter
{
public:
    // Records the message and answers Yes when Yes is among the buttons, otherwise Ok, so the
    // import never stops for input.
    TAnswer ask(TMessageKind, const std::string &text, unsigned buttons, int) override
    {
        Texts.push_back(text);
        return (buttons & BtnYes) ? TAnswer::Yes : TAnswer::Ok;
    }
    // Always takes the choice's default.
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
    // The messages in the order they were asked; ImportJson adds each as a warning.
    std::vector<std::string> Texts;
};

// Summarises the import: node counts, the common plans, the chosen plan and cycle, each built
// artery's intersection IDs, and one warnings list.
Json ImportJson(const TUtdfExchange &exchange, const TUtdfSourceRead &read,
                const TUtdfBuildResult &built, const std::vector<std::string> &messages,
                const TNetwork &network)
{
    int signalised = 0;
    for (const auto &node : exchange.nodes())
        signalised += IsUtdfSignalised(exchange, *node);
    Json arteries = Json::array();
    std::size_t intersections = 0;
    for (const auto &artery : network.arteries()) {
        Json ids = Json::array();
        for (const auto &x : artery->intersections())
            ids.push_back(x->IDNumber);
        intersections += artery->intersections().size();
        arteries.push_back(Json {{"Name", JsonText(artery->ArterialParms.DiagramName)},
                                 {"Intersections", std::move(ids)}});
    }
    std::vector<TUtdfWarning> warnings = read.Warnings;
    // A dangling-leg line that starts with a tab continues the previous warning, and its text
    // after the tab is appended with a space. Any other line becomes a new warning on the first
    // file, with no line, section or column.
    for (const std::string &line : built.DanglingLegs.Lines)
        if (line.front() == '\t')
            warnings.back().Text += " " + line.substr(1);
        else
            warnings.push_back({read.Files.front(), 0, {}, {}, line});
    // Collected prompter messages come last, each flattened to one line.
    for (const std::string &text : messages)
        warnings.push_back({read.Files.front(), 0, {}, {}, OneLine(text)});
    Json plans = Json::array();
    for (const std::string &name : exchange.CommonPlans)
        plans.push_back(JsonText(name));
    Json files = Json::array();
    for (const std::string &file : read.Files)
        files.push_back(file);
    return Json {{"Source", read.Combined ? "combined" : "tables"},
                 {"Files", std::move(files)},
                 {"Nodes", exchange.nodes().size()},
                 {"SignalisedNodes", signalised},
                 {"Plans", std::move(plans)},
                 {"Plan", JsonText(exchange.CurrentPlan)},
                 {"CycleLength", JsonSingle(network.Parameters.CycleLength)},
                 {"ArteriesBuilt", built.ArteriesBuilt},
                 {"Intersections", intersections},
                 {"Arteries", std::move(arteries)},
                 {"Warnings", WarningsJson(warnings)}};
}

void RunImport(const TImportOptions &options, TCliContext &context)
{
    TUtdfExchange exchange;
    // The count window is set on the exchange before it is read. Giving only --from leaves To at
    // 1e7, and giving only --to leaves From at 0.
    if (!options.From.empty() || !options.To.empty()) {
        exchange.Counts.From = options.From.empty() ? 0 : ParseDateTime(options.From);
        exchange.Counts.To = options.To.empty() ? 1e7 : ParseDateTime(options.To);
    }
    const TUtdfSourceRead read = ReadUtdfSource(options.Source, exchange);
    // Each of these failures throws a one-line text, so Guarded reports it and no diagram is
    // written.
    if (!read.HasLayout)
        throw std::runtime_error(OneLine(NoLayoutText));
    if (CommonTimingPlans(exchange).empty())
        throw std::runtime_error(OneLine(NoCommonPlanText));
    // ChoosePlan reads exchange.CommonPlans after CommonTimingPlans has run on the exchange.
    const std::string plan = ChoosePlan(exchange.CommonPlans, options.Plan);
    TNetwork network;
    TCollectingPrompter messages;
    const TUtdfBuildResult built =
        BuildNetworkFromUtdf(network, exchange, plan, context.prefs(), &messages);
    // A build with no artery is an error, not a saved empty diagram.
    if (built.ArteriesBuilt == 0)
        throw std::runtime_error(OneLine(NoArteryText));
    network.Modified = true;
    // The JSON is printed only when the save succeeded. The replace handler turns invalid UTF-8
    // into replacement characters instead of throwing.
    if (context.save(options.Out, network, CurrentDiagramVersion))
        std::cout << ImportJson(exchange, read, built, messages.Texts, network)
                         .dump(2, ' ', false, Json::error_handler_t::replace)
                  << '\n';
}

// Runs a command, turning its errors into one line and exit code 1.
void Guarded(TCliContext &context, const std::function<void()> &run)
{
    // Only EColumnInvalid and runtime_error are caught; any other exception passes on to the
    // caller.
    try {
        run();
    } catch (const EColumnInvalid &error) {
        std::cerr << "korva: " << error.describe() << '\n';
        context.ExitCode = 1;
    } catch (const std::runtime_error &error) {
        std::cerr << "korva: " << error.what() << '\n';
        context.ExitCode = 1;
    }
}

} // namespace

void AddUtdfCommand(CLI::App &app, TCliContext &context)
{
    CLI::App *utdf = app.add_subcommand(
        "utdf",
        "Read UTDF data: a combined UTDF file, one of the UTDF tables (the others "
        "found by their names), or a folder holding the tables.");
    // Exactly one of plans and import must be given.
    utdf->require_subcommand(1);
    // The source string is shared so that the callback reads the value the parser stored.
    auto source = std::make_shared<std::string>();
    CLI::App *plans = utdf->add_subcommand(
        "plans",
        "Print the timing plans of the UTDF data as JSON: the plans common to all "
        "signalised nodes first, each with its node count and network cycle length.");
    plans->add_option("SOURCE", *source, "Combined UTDF file, UTDF table or folder")->required();
    plans->callback([source, &context] {
        Guarded(context, [&] {
            TUtdfExchange exchange;
            const TUtdfSourceRead read = ReadUtdfSource(*source, exchange);
            std::cout
                << PlansJson(exchange, read).dump(2, ' ', false, Json::error_handler_t::replace)
                << '\n';
        });
    });

    auto options = std::make_shared<TImportOptions>();
    CLI::App *import = utdf->add_subcommand(
        "import",
        "Build a diagram file from UTDF data: one artery per street with two or more "
        "signalised nodes, timed by one of the plans all nodes share; prints what was "
        "built as JSON.");
    import->add_option("SOURCE", options->Source, "Combined UTDF file, UTDF table or folder")
        ->required();
    import->add_option("--out", options->Out, "The diagram file to write")->required();
    import->add_option("--plan", options->Plan,
                       "Timing plan: its name, or its place among the common plans (default 1)");
    import->add_option("--from", options->From,
                       "Use volume counts from this date and time (YYYY-MM-DD hh:mm)");
    import->add_option("--to", options->To, "Use volume counts up to this date and time");
    // The import runs inside Guarded, so its thrown errors become one message and exit code 1.
    const auto runImport = [options, &context] { RunImport(*options, context); };
    import->callback([runImport, &context] { Guarded(context, runImport); });
}

} // namespace korva
