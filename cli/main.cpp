// korva: the command-line tool for diagram files, for scripts and for work
// without a display.

#include "cli/CommandLine.h"
#include "cli/Commands.h"

#include <iostream>

int main(int argc, char **argv)
{
    // Every command registered below takes this context by reference, so options parsed here, such
    // as --default-prefs, are seen by whichever subcommand runs; error text goes to standard
    // error.
    korva::TCliContext context(std::cerr);

    CLI::App app("korva: diagram files of arterial signal timing, without a window.", "korva");
    // Exactly one subcommand must be given, so running with none, or with two, is a parse error.
    app.require_subcommand(1);
    app.set_version_flag("--version", "korva 6.0", "Print the version and exit");
    // With fallthrough, an option the chosen subcommand does not know, such as --default-prefs, is
    // passed up to this app, so it may come after the subcommand name.
    app.fallthrough();
    app.add_flag("--default-prefs", context.DefaultPrefs,
                 "Ignore the preferences stored for this user and use the defaults");
    korva::AddDumpCommand(app, context);
    korva::AddSaveCommand(app, context);
    korva::AddPrefsCommand(app, context);
    korva::AddTimingCommands(app, context);
    korva::AddRenderCommand(app, context);
    korva::AddCapacityCommand(app, context);
    korva::AddLinkCommand(app, context);
    korva::AddCopyCommand(app, context);
    korva::AddFlowCommand(app, context);
    korva::AddUtdfCommand(app, context);
    korva::AddGpsCommand(app, context);
    korva::AddOptimizeCommand(app, context);
    korva::AddTripLogCommand(app, context);
    korva::AddRunsCommand(app, context);
    korva::AddTtdCommand(app, context);

    // The value returned there becomes the process exit status.
    return korva::RunCommandLine(app, context, argc, argv);
}
