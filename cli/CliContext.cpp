/*
 * Holds the state that a run's commands share: preferences loaded on first use, the exit code, and
 * the last file read only in part. open records that file and save checks it before writing, so a
 * save over a partly read file is refused only when the open came through this context.
 * AddReportCommand joins the two steps for commands that open a file and print JSON.
 */
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "files/DiagramFile.h"
#include "settings/SettingsStore.h"

#include <iostream>

namespace korva {

const TPreferences &TCliContext::prefs()
{
    // Loaded once and cached. DefaultPrefs counts only at the first call, so setting it later has
    // no effect.
    if (!m_prefs)
        m_prefs = DefaultPrefs ? TPreferences {} : TSettingsStore().loadPreferences();
    return *m_prefs;
}

bool TCliContext::open(const std::string &file, TNetwork &network, TOpenResult *opened)
{
    TOpenResult result = OpenDiagramFile(file, TReadMode::Open, network, Prompter, prefs());
    if (!result.Opened)
        ExitCode = ExitFailure;
    const bool read = result.Opened;
    // Every open replaces the mark. A full read or a failed open clears it, so only the latest
    // partial read blocks a save.
    m_partlyRead = result.Opened && result.Partial ? result.Path : std::filesystem::path();
    if (opened)
        *opened = std::move(result);
    return read;
}

bool TCliContext::save(const std::string &file, TNetwork &network, int version)
{
    // IsSameFile compares the actual files, so another spelling of the same path is still refused.
    // A target that does not exist yet never matches.
    if (!m_partlyRead.empty() && !AcceptPartial && IsSameFile(m_partlyRead, file)) {
        std::cerr << "korva: " << m_partlyRead.string()
                  << " was read only in part; saving it over itself would lose the rest "
                     "(--accept-partial saves what was read)\n";
        ExitCode = ExitFailure;
        return false;
    }
    const TSaveResult saved = SaveDiagramFile(file, network, version, Prompter);
    if (saved.Saved)
        return true;
    ExitCode = ExitFailure;
    // An empty Error is reported as a failed backup copy.
    const std::string reason = saved.Error.empty()
        ? "The backup copy could not be made, so nothing was saved."
        : saved.Error;
    std::cerr << TConsolePrompter::forTerminal(CannotSaveText(file, reason)) << '\n';
    return false;
}

void AddAcceptPartialFlag(CLI::App &command, TCliContext &context)
{
    command.add_flag("--accept-partial", context.AcceptPartial,
                     "Save a file that could be read only in part over itself with what was "
                     "read (otherwise refused)");
}

bool IsSameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    // The error_code form does not throw. A missing file or a failed check gives false.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

void AddReportCommand(
    CLI::App &app, TCliContext &context, const char *name, const char *description,
    std::function<nlohmann::ordered_json(TNetwork &, const TPreferences &)> report)
{
    // The option value lives in shared storage because CLI11 writes it during parsing and the
    // callback reads it after this function has returned.
    auto file = std::make_shared<std::string>();
    CLI::App *command = app.add_subcommand(name, description);
    command->add_option("FILE", *file, "The diagram file")->required();
    command->callback([file, &context, report] {
        TNetwork network;
        // When the open fails nothing is printed; open has already set the exit code and the
        // prompter has given the reason.
        if (context.open(*file, network))
            std::cout << report(network, context.prefs()).dump(2) << '\n';
    });
}

} // namespace korva
