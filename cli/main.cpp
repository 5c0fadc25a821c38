// korva: the command-line tool for diagram files, for scripts and for work
// without a display.

#include "cli/Commands.h"

#include <iostream>

int main(int argc, char **argv)
{
    korva::TCliContext context(std::cerr);

    CLI::App app("korva: diagram files of arterial signal timing, without a window.", "korva");
    app.require_subcommand(1);
    app.set_version_flag("--version-info", "korva 6.0");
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
    korva::AddGpsCommand(app, context);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        return app.exit(error);
    } catch (const std::exception &error) {
        std::cerr << "korva: " << error.what() << '\n';
        return 1;
    }
    return context.ExitCode;
}
