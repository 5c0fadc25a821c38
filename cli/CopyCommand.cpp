// korva copy: copies chosen intersection parameters from one diagram file
// into another, as KorvaCopy does.

#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "files/DgmTransfer.h"
#include "files/DiagramFile.h"

#include <iostream>
#include <memory>
#include <optional>

namespace korva {

namespace {

namespace fs = std::filesystem;

// Filled by CLI11 while parsing, and read by RunCopy from the command's callback.
struct TCopyOptions
{
    std::string From;
    std::string To;
    std::string Items;
    std::string Out;
};

// "net" becomes "net.Dgm", while "net.dgm" and "a.b" are kept as they are.
fs::path WithExtension(const std::string &file)
{
    fs::path path = file;
    if (!path.has_extension())
        path += ".Dgm";
    return path;
}

// A position of the list, or a header standing for its group.
std::optional<TParameterSelection> ParseItem(const std::string &token)
{
    TParameterSelection items;
    // "all" sets every bit, then clears the header positions, so only real items are chosen.
    if (token == "all") {
        items.set();
        for (int i = 0; i < ParameterItemCount; ++i)
            if (IsParameterHeader(i))
                items.reset(static_cast<std::size_t>(i));
        return items;
    }
    // Only one or two digits are accepted. "-1", "+3" and "100" are refused before stoi, which
    // therefore cannot throw here.
    if (token.empty() || token.size() > 2
        || token.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int position = std::stoi(token);
    if (position >= ParameterItemCount)
        return std::nullopt;
    // A header position selects every item of its group instead of itself.
    if (IsParameterHeader(position)) {
        for (int item : ParameterGroup(position))
            items.set(static_cast<std::size_t>(item));
    } else {
        items.set(static_cast<std::size_t>(position));
    }
    return items;
}

// The selection of a comma-separated list; the first token that is no item
// otherwise.
TParameterSelection ParseItems(const std::string &list, std::string &unknown)
{
    TParameterSelection items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // The last token has no comma after it. npos - start exceeds what remains, so substr takes
        // the rest. "1,7,all" gives the tokens 1, 7 and all, while an empty list or a trailing
        // comma gives an empty token, which is refused.
        const std::string token = list.substr(start, comma - start);
        const std::optional<TParameterSelection> item = ParseItem(token);
        if (!item) {
            unknown = token;
            return {};
        }
        // Tokens are combined by union, so repeated or overlapping items are harmless.
        items |= *item;
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

Json PlaceJson(const TIntersectionPlace &place)
{
    return Json {{"IDNumber", place.IDNumber},
                 {"Artery", place.Artery},
                 {"Intersection", place.Intersection},
                 {"Name", JsonText(place.Name)}};
}

Json PlacesJson(const std::vector<TIntersectionPlace> &places)
{
    Json list = Json::array();
    for (const TIntersectionPlace &place : places)
        list.push_back(PlaceJson(place));
    return list;
}

Json MatchJson(const TTransferMatch &match)
{
    return Json {{"IDNumber", match.IDNumber},
                 {"From", {match.From.Artery, match.From.Intersection}},
                 {"To", {match.To.Artery, match.To.Intersection}},
                 {"FromDirection", match.FromDirection},
                 {"ToDirection", match.ToDirection},
                 {"Parallel", match.Parallel},
                 {"Approaches", match.Approaches},
                 {"Seen", match.Seen}};
}

Json CopyJson(const fs::path &from, const fs::path &to, const fs::path &out,
              const TParameterSelection &items, const TCopyRun &run)
{
    Json selected = Json::array();
    // The selection is printed as the positions of its set bits, in ascending order.
    for (int i = 0; i < ParameterItemCount; ++i)
        if (items.test(static_cast<std::size_t>(i)))
            selected.push_back(i);
    Json matches = Json::array();
    for (const TTransferMatch &match : run.Transfer.Matches)
        matches.push_back(MatchJson(match));
    const TTransferCounts &counts = run.Transfer.Counts;
    return Json {
        {"From", from.string()},
        {"To", to.string()},
        {"Out", out.string()},
        {"Backup",
         run.Write.BackupPath.empty() ? Json(nullptr) : Json(run.Write.BackupPath.string())},
        {"Items", selected},
        {"Parameters", counts.Parameters},
        {"Intersections", counts.Intersections},
        {"Diagrams", counts.Diagrams},
        {"Message", run.Write.Message},
        {"Matches", matches},
        {"UnmatchedFrom", PlacesJson(run.Transfer.UnmatchedFrom)},
        {"UnmatchedTo", PlacesJson(run.Transfer.UnmatchedTo)}};
}

void RunCopy(const TCopyOptions &options, TCliContext &context)
{
    std::string unknown;
    const TParameterSelection items = ParseItems(options.Items, unknown);
    // An unknown token returns an empty selection, so none() is the failure test, and unknown
    // names the token.
    if (items.none()) {
        std::cerr << "korva copy: unknown parameter item '" << unknown << "'\n";
        context.ExitCode = 1;
        return;
    }
    const fs::path from = WithExtension(options.From);
    const fs::path to = WithExtension(options.To);
    // Without --out the result is written over TO.
    const fs::path out = options.Out.empty() ? to : fs::path(options.Out);
    const TCopyRun run =
        CopyParameters(from, to, items, context.Prompter, context.prefs().Layout.DriveRule, out);
    if (!run.Written) {
        context.ExitCode = 1;
        // Only a failed backup copy is explained here. The exit code is 1 for any unwritten
        // result.
        if (run.Write.BackupFailed)
            std::cerr << TConsolePrompter::forTerminal(
                CannotSaveText(out, "The backup copy could not be made, so nothing was saved."))
                      << '\n';
        return;
    }
    // The file is written by now: a path that is not UTF-8 must not fail the report.
    std::cout
        << CopyJson(from, to, out, items, run).dump(2, ' ', false, Json::error_handler_t::replace)
        << '\n';
}

} // namespace

void AddCopyCommand(CLI::App &app, TCliContext &context)
{
    // Shared so that the option storage outlives this function until the callback runs.
    auto options = std::make_shared<TCopyOptions>();
    CLI::App *command = app.add_subcommand(
        "copy",
        "Copy chosen intersection parameters from one diagram file into another, matching "
        "intersections by ID number and approaches by compass direction. TO is rewritten "
        "after a backup copy into the folder \"~Backup of last saved files~\" beside it; with "
        "--out the result goes to OUT instead. Prints what was copied as JSON.");
    command
        ->add_option("FROM", options->From,
                     "The diagram file to copy from (\".Dgm\" is added when no extension is given)")
        ->required();
    command
        ->add_option("TO", options->To,
                     "The diagram file to copy into (\".Dgm\" is added when no extension is given)")
        ->required();
    // --items is required; an empty value fails as an unknown, empty item.
    command
        ->add_option("--items", options->Items,
                     "Comma-separated positions of the parameter list: 1-6, 8-16, 18-20; the "
                     "headers 0, 7 and 17 stand for their group; \"all\" for every item")
        ->required();
    command->add_option("--out", options->Out, "Write the result here and leave TO untouched");
    command->callback([options, &context] { RunCopy(*options, context); });
}

} // namespace korva
