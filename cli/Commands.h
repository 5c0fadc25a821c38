#pragma once

// The subcommands of korva. Each registers itself on the application and
// sets the exit code of the run.

#include "cli/ConsolePrompter.h"
#include "model/Preferences.h"

#include <CLI/CLI.hpp>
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

    bool DefaultPrefs = false;
    TConsolePrompter Prompter;
    int ExitCode = 0;

private:
    std::optional<TPreferences> m_prefs;
};

void AddDumpCommand(CLI::App &app, TCliContext &context);
void AddSaveCommand(CLI::App &app, TCliContext &context);
void AddPrefsCommand(CLI::App &app, TCliContext &context);
void AddTimingCommands(CLI::App &app, TCliContext &context);
void AddRenderCommand(CLI::App &app, TCliContext &context);
void AddCapacityCommand(CLI::App &app, TCliContext &context);
void AddLinkCommand(CLI::App &app, TCliContext &context);

} // namespace korva
