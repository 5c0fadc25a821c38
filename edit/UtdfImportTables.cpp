/*
 * Resolves each UTDF table's path from the diagram file's record and reads the tables into a fresh
 * exchange. That exchange replaces the caller's only when its nodes share a timing plan, and the
 * network is then rebuilt from the first shared plan.
 */
#include "edit/UtdfImport.h"
#include "edit/UtdfPlanTiming.h"
#include "files/UtdfPlans.h"
#include "files/UtdfTable.h"

namespace korva {

namespace {

// An empty name gives the table kind's default file name. A relative name is taken from the
// diagram's folder, so "lanes.csv" beside "/work/d.txt" becomes "/work/lanes.csv".
std::filesystem::path TablePath(const std::filesystem::path &diagramPath, const std::string &name,
                                int kind)
{
    if (name.empty())
        return UtdfDefaultFileName(diagramPath, UtdfKindWords[kind]);
    const std::filesystem::path path(name);
    return path.is_absolute() ? path : diagramPath.parent_path() / path;
}

} // namespace

std::optional<TUtdfBuildResult> ImportUTDF(const std::filesystem::path &diagramPath,
                                           const TUtdfFileNames &names, TNetwork &network,
                                           TUtdfExchange &exchange, const TPreferences &prefs,
                                           TPrompter &prompter)
{
    std::error_code error;
    if (!std::filesystem::exists(TablePath(diagramPath, names.Names[UtdfLayout], UtdfLayout),
                                 error))
        return std::nullopt;
    // Reading into a separate exchange means a failed plan check leaves the caller's exchange
    // untouched. Only the count range is carried over.
    TUtdfExchange fresh;
    fresh.Counts.From = exchange.Counts.From;
    fresh.Counts.To = exchange.Counts.To;
    for (int kind = UtdfTiming; kind <= UtdfVolume; ++kind) {
        const std::filesystem::path path = TablePath(diagramPath, names.Names[kind], kind);
        if (kind == UtdfVolume && !std::filesystem::exists(path, error))
            continue;
        MakeUtdfTable(kind, fresh)->ReadFile(path, prompter);
    }
    if (CommonTimingPlans(fresh).empty()) {
        prompter.ask(TMessageKind::Error, NoCommonPlanText, BtnOk | BtnHelp, UtdfHelpTopic);
        return std::nullopt;
    }
    exchange = std::move(fresh);
    return BuildNetworkFromUtdf(network, exchange, exchange.CommonPlans.front(), prefs, &prompter);
}

} // namespace korva
