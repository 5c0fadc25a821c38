/*
 * Registers three subcommands: timing and bands print JSON reports through the shared report
 * helper, and cycle rewrites a diagram's cycle length. The cycle callback opens the file and
 * presets the prompter's yes/no answer from the flags. It then changes the cycle, recomputes every
 * artery's bands against the new timing and saves at the current version. The options struct is
 * shared with the callback, so it outlives this function.
 */
#include "cli/Commands.h"
#include "cli/TimingJson.h"
#include "files/DiagramFile.h"
#include "timing/Bands.h"
#include "timing/CycleChange.h"

#include <iostream>
#include <memory>

namespace korva {

namespace {

// No is bound only so that --no can be parsed and refused together with --yes; the callback reads
// Yes alone.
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
    AddReportCommand(
        app, context, "timing",
        "Print the signal intervals, ring halves, checks and reference points of every "
        "intersection as JSON.",
        DumpTiming);
    AddReportCommand(
        app, context, "bands",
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
    // The option pointer is kept so that --no can exclude it: giving both flags is a parse error.
    CLI::Option *yes = cycle->add_flag("--yes", options->Yes,
                                       "Change the speeds in proportion to keep coordination");
    cycle->add_flag("--no", options->No, "Keep the speeds (the default)")->excludes(yes);
    AddAcceptPartialFlag(*cycle, context);
    cycle->callback([options, &context] {
        TNetwork network;
        if (!context.open(options->File, network))
            return;
        // The answer is preset so ChangeCycleLength never waits for input; without --yes it is No,
        // which keeps the speeds.
        context.Prompter.setYesNoAnswer(options->Yes ? TAnswer::Yes : TAnswer::No);
        ChangeCycleLength(network, options->Seconds, context.Prompter, context.prefs());
        // Bands depend on the timing, so they are recomputed after the cycle change and before
        // saving.
        ComputeAllBands(network, context.prefs().Layout);
        context.save(options->Out, network, CurrentDiagramVersion);
    });
}

} // namespace korva
