/*
 * Registers the save subcommand, which opens a diagram file into a fresh network and writes it to
 * another path at a chosen file version. The parser fills a shared options struct that the
 * callback also holds, so the values are still there when the callback runs after this function
 * has returned.
 */
#include "cli/Commands.h"
#include "files/DiagramFile.h"

#include <iostream>
#include <memory>

namespace korva {

namespace {

struct TSaveOptions
{
    std::string In;
    std::string Out;
    // Starts at the current diagram version; the check on --version lets only 11, 12 or 13
    // through.
    int Version = CurrentDiagramVersion;
};

} // namespace

void AddSaveCommand(CLI::App &app, TCliContext &context)
{
    auto options = std::make_shared<TSaveOptions>();
    CLI::App *command = app.add_subcommand(
        "save",
        "Open a diagram file and save it under another name or version. The file "
        "saved over is first copied into the folder \"~Backup of last saved files~\" "
        "beside it.");
    command->add_option("IN", options->In, "The diagram file to open")->required();
    command->add_option("OUT", options->Out, "The diagram file to write")->required();
    command->add_option("--version", options->Version, "Diagram file version to write")
        ->check(CLI::IsMember({11, 12, 13}))
        ->capture_default_str();
    AddAcceptPartialFlag(*command, context);
    command->callback([options, &context] {
        TNetwork network;
        // The file is saved only when opening succeeded, so a failed open never writes OUT.
        if (context.open(options->In, network))
            context.save(options->Out, network, options->Version);
    });
}

} // namespace korva
