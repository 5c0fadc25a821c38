#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "files/DiagramFile.h"

#include <iostream>
#include <memory>

namespace korva {

void AddDumpCommand(CLI::App &app, TCliContext &context)
{
    auto file = std::make_shared<std::string>();
    CLI::App *command = app.add_subcommand("dump", "Print a diagram file as JSON.");
    command
        ->add_option("FILE", *file,
                     "The diagram file (\".Dgm\" is added when no extension is given)")
        ->required();
    command->callback([file, &context] {
        TNetwork network;
        int version = 0;
        if (context.open(*file, network, &version))
            std::cout << DumpNetwork(network, version).dump(2) << '\n';
    });
}

} // namespace korva
