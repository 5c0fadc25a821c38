#pragma once

// Running korva's command line: parsing, the chosen command, and the exit
// status of the run.

#include <CLI/CLI.hpp>

namespace korva {

class TCliContext;

// Exit statuses: the work was done, the work could not be done, or the
// command line itself was wrong (nothing was tried).
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// Parses the command line and runs the command it names; returns the exit
// status. Usage errors are told on the error stream with the command they
// belong to.
int RunCommandLine(CLI::App &app, TCliContext &context, int argc, char **argv);

} // namespace korva
