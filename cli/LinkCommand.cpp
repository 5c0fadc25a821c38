// korva link: ties the copies of an intersection on several arteries
// together and saves the result.

#include "cli/Commands.h"
#include "edit/IdLinks.h"
#include "files/DiagramFile.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace korva {

namespace {

struct TLinkOptions
{
    std::string In;
    std::string Out;
    bool ById = false;
};

} // namespace

void AddLinkCommand(CLI::App &app, TCliContext &context)
{
    // The options sit in a shared_ptr that the callback captures, because CLI11 fills them while
    // parsing, after this function has returned.
    auto options = std::make_shared<TLinkOptions>();
    CLI::App *command = app.add_subcommand(
        "link",
        "Open a diagram file, link intersections and save the result. With --by-id every "
        "group of intersections with the same ID number is tied by \"Everything\" links and "
        "takes the values of its first copy. Prints the number of intersections that joined "
        "a link as JSON.");
    command->add_option("FILE", options->In, "The diagram file to open")->required();
    // Because --by-id is marked required, the command runs only with it, and linking by equal ID
    // numbers is the only mode it offers.
    command->add_flag("--by-id", options->ById, "Link all intersections with equal ID numbers")
        ->required();
    command->add_option("--out", options->Out, "The diagram file to write")->required();
    AddAcceptPartialFlag(*command, context);
    // The steps are open, check unlinked IDs through the prompter, link, then save. Each failing
    // step returns before anything is printed, so the JSON count appears only after the output
    // file was saved.
    command->callback([options, &context] {
        TNetwork network;
        if (!context.open(options->In, network))
            return;
        if (!CheckUnlinkedIDs(network, context.Prompter))
            return;
        const int joined = FindLinksByID(network, context.prefs());
        if (!context.save(options->Out, network, CurrentDiagramVersion))
            return;
        std::cout << nlohmann::json {{"Linked", joined}}.dump() << '\n';
    });
}

} // namespace korva
