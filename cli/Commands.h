#pragma once

// The subcommands of korva. Each registers itself on the application and
// sets the exit code of the run.

#include "cli/ConsolePrompter.h"
#include "model/Network.h"
#include "model/Preferences.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace korva {

class TCliContext
{
public:
    explicit TCliContext(std::ostream &messages)
        : Prompter(messages)
    { }

    // The user's stored preferences, or the defaults with --default-prefs;
    // read when a command first needs them.
    const TPreferences &prefs();

    // Opens a diagram file; false (and exit code 1) when it could not be read
    // at all, the reason told by the prompter.
    bool open(const std::string &file, TNetwork &network, int *version = nullptr);
    // Saves with the backup copy; false (exit code 1, reason printed) when
    // nothing was written.
    bool save(const std::string &file, TNetwork &network, int version);

    bool DefaultPrefs = false;
    TConsolePrompter Prompter;
    int ExitCode = 0;

private:
    std::optional<TPreferences> m_prefs;
};

// A command that opens FILE and prints what report makes of it.
void AddReportCommand(
    CLI::App &app, TCliContext &context, const char *name, const char *description,
    std::function<nlohmann::ordered_json(TNetwork &, const TPreferences &)> report);

void AddDumpCommand(CLI::App &app, TCliContext &context);
void AddSaveCommand(CLI::App &app, TCliContext &context);
void AddPrefsCommand(CLI::App &app, TCliContext &context);
void AddTimingCommands(CLI::App &app, TCliContext &context);
void AddRenderCommand(CLI::App &app, TCliContext &context);
void AddCapacityCommand(CLI::App &app, TCliContext &context);
void AddLinkCommand(CLI::App &app, TCliContext &context);
void AddGpsCommand(CLI::App &app, TCliContext &context);

} // namespace korva
