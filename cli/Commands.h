#pragma once

// The subcommands of korva. Each registers itself on the application and
// sets the exit code of the run.

#include "cli/ConsolePrompter.h"
#include "files/DiagramFile.h"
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
    // at all, the reason told by the prompter. What was read, in opened.
    bool open(const std::string &file, TNetwork &network, TOpenResult *opened = nullptr);
    // Saves with the backup copy; false (exit code 1, reason printed) when
    // nothing was written. A file opened only in part is not saved over
    // itself unless AcceptPartial.
    bool save(const std::string &file, TNetwork &network, int version);

    bool DefaultPrefs = false;
    bool AcceptPartial = false;
    TConsolePrompter Prompter;
    int ExitCode = 0;

private:
    std::optional<TPreferences> m_prefs;
    std::filesystem::path m_partlyRead; // the last file opened, when read only in part
};

// The --accept-partial flag of a command that saves what it opened.
void AddAcceptPartialFlag(CLI::App &command, TCliContext &context);

// Whether two names lead to the same existing file.
bool IsSameFile(const std::filesystem::path &a, const std::filesystem::path &b);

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
void AddCopyCommand(CLI::App &app, TCliContext &context);
void AddFlowCommand(CLI::App &app, TCliContext &context);
void AddUtdfCommand(CLI::App &app, TCliContext &context);
void AddGpsCommand(CLI::App &app, TCliContext &context);
void AddOptimizeCommand(CLI::App &app, TCliContext &context);
void AddTripLogCommand(CLI::App &app, TCliContext &context);
void AddRunsCommand(CLI::App &app, TCliContext &context);
void AddTtdCommand(CLI::App &app, TCliContext &context);

} // namespace korva
