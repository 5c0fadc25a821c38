/*
 * Registers the "dump" subcommand, which opens the named diagram file through the shared CLI
 * context and prints the whole loaded network as JSON indented by two spaces.
 */
#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "files/DiagramFile.h"

#include <iostream>
#include <memory>

namespace korva {

void AddDumpCommand(CLI::App &app, TCliContext &context)
{
    // The file name lives in a shared pointer so the callback, which runs after parsing and after
    // this function returns, still reaches the parsed value.
    auto file = std::make_shared<std::string>();
    CLI::App *command = app.add_subcommand("dump", "Print a diagram file as JSON.");
    command
        ->add_option("FILE", *file,
                     "The diagram file (\".Dgm\" is added when no extension is given)")
        ->required();
    command->callback([file, &context] {
        TNetwork network;
        TOpenResult opened;
        // If the open fails, nothing is printed here.
        if (context.open(*file, network, &opened))
            std::cout << DumpNetwork(network, opened.Kind.Version).dump(2) << '\n';
    });
}

} // namespace korva
