#pragma once

// The subcommands of korva. Each registers itself on the application and
// sets the exit code of the run.

#include "cli/ConsolePrompter.h"
#include "model/Preferences.h"

#include <CLI/CLI.hpp>

namespace korva {

struct TCliContext
{
    TPreferences Prefs;
    TConsolePrompter Prompter;
    int ExitCode = 0;
};

void AddDumpCommand(CLI::App &app, TCliContext &context);
void AddSaveCommand(CLI::App &app, TCliContext &context);

} // namespace korva
