#include "cli/CommandLine.h"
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
    int Version = CurrentDiagramVersion;
    bool AcceptPartial = false;
};

void Save(const TSaveOptions &options, TCliContext &context)
{
    TNetwork network;
    TOpenResult opened;
    if (!context.open(options.In, network, &opened))
        return;
    if (opened.Partial && !options.AcceptPartial && IsSameFile(opened.Path, options.Out)) {
        std::cerr << "korva save: " << opened.Path.string()
                  << " was read only in part; saving it over itself would lose the rest "
                     "(--accept-partial saves what was read)\n";
        context.ExitCode = ExitFailure;
        return;
    }
    context.save(options.Out, network, options.Version);
}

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
    command->add_flag("--accept-partial", options->AcceptPartial,
                      "Save a file that could be read only in part over itself with what was "
                      "read (otherwise refused)");
    command->callback([options, &context] { Save(*options, context); });
}

} // namespace korva
