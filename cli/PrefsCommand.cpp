/*
 * Adds the prefs subcommand, which prints the preferences in effect as indented JSON. The JSON
 * also carries the settings store's file name, an empty string when default preferences are in
 * use.
 */
#include "cli/Commands.h"
#include "cli/PrefsJson.h"
#include "settings/SettingsStore.h"

#include <iostream>

namespace korva {

void AddPrefsCommand(CLI::App &app, TCliContext &context)
{
    CLI::App *command = app.add_subcommand(
        "prefs",
        "Print the preferences in effect (units, defaults, layout, colours, desktop) "
        "as JSON.");
    command->callback([&context] {
        Json out = DumpPreferences(context.prefs());
        out["SettingsFile"] =
            context.DefaultPrefs ? std::string() : TSettingsStore().fileName().toStdString();
        std::cout << out.dump(2) << '\n';
    });
}

} // namespace korva
