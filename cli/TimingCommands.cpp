#include "cli/Commands.h"
#include "cli/TimingJson.h"
#include "files/DiagramFile.h"
#include "timing/Bands.h"
#include "timing/CycleChange.h"

#include <iostream>
#include <memory>

namespace korva {

namespace {

// Adds a command that opens a file and prints what print makes of it.
void AddReport(CLI::App &app, TCliContext &context, const char *name, const char *description,
               Json (*print)(const TNetwork &, const TPreferences &))
{
    auto file = std::make_shared<std::string>();
    CLI::App *command = app.add_subcommand(name, description);
    command->add_option("FILE", *file, "The diagram file")->required();
    command->callback([file, &context, print] {
        TNetwork network;
        if (!OpenDiagramFile(*file, TReadMode::Open, network, context.Prompter, context.prefs())
                 .Opened) {
            context.ExitCode = 1;
            return;
        }
        std::cout << print(network, context.prefs()).dump(2) << '\n';
    });
}

struct TCycleOptions
{
    std::string File;
    std::string Out;
    float Seconds = 0.0f;
    bool Yes = false;
    bool No = false;
};

} // namespace

void AddTimingCommands(CLI::App &app, TCliContext &context)
{
    AddReport(app, context, "timing",
              "Print the signal intervals, ring halves, checks and reference points of every "
              "intersection as JSON.",
              DumpTiming);
    AddReport(app, context, "bands",
              "Print the green bands of every artery (both kinds, each direction with traffic) "
              "as JSON.",
              DumpBands);

    auto options = std::make_shared<TCycleOptions>();
    CLI::App *cycle = app.add_subcommand(
        "cycle",
        "Change the network cycle length (fixed splits are held in seconds) and save "
        "the result.");
    cycle->add_option("FILE", options->File, "The diagram file")->required();
    cycle->add_option("--set", options->Seconds, "The new cycle length, seconds")
        ->required()
        ->check(CLI::Range(1.0f, 10000.0f));
    cycle->add_option("--out", options->Out, "The diagram file to write")->required();
    CLI::Option *yes = cycle->add_flag("--yes", options->Yes,
                                       "Change the speeds in proportion to keep coordination");
    cycle->add_flag("--no", options->No, "Keep the speeds (the default)")->excludes(yes);
    cycle->callback([options, &context] {
        TNetwork network;
        if (!OpenDiagramFile(options->File, TReadMode::Open, network, context.Prompter,
                             context.prefs())
                 .Opened) {
            context.ExitCode = 1;
            return;
        }
        context.Prompter.setYesNoAnswer(options->Yes ? TAnswer::Yes : TAnswer::No);
        ChangeCycleLength(network, options->Seconds, context.Prompter, context.prefs());
        ComputeAllBands(network, context.prefs().Layout);
        const TSaveResult saved =
            SaveDiagramFile(options->Out, network, CurrentDiagramVersion, context.Prompter);
        if (saved.Saved)
            return;
        context.ExitCode = 1;
        std::cerr << TConsolePrompter::forTerminal(
            CannotSaveText(options->Out,
                           saved.Error.empty() ? "The backup copy could not be made, "
                                                 "so nothing was saved."
                                               : saved.Error))
                  << '\n';
    });
}

} // namespace korva
