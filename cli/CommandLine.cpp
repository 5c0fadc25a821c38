/*
 * Parses korva's command line with CLI11 and runs the named command, whose callback runs inside
 * the parse. Parse failures become messages on the error stream and exit status 2. Other
 * exceptions give status 1, and a finished run returns the exit code the command left in the
 * context. Before parsing, required flags in every subcommand get a REQUIRED mark for --help.
 */
#include "cli/CommandLine.h"

#include "cli/Commands.h"

#include <algorithm>
#include <iostream>

namespace korva {

namespace {

// The first sentence of a command's description, for the list of commands.
std::string Summary(const std::string &description)
{
    // "Open a file. Then save it" gives "Open a file.". Text with no ". " is returned whole.
    const std::size_t end = description.find(". ");
    return end == std::string::npos ? description : description.substr(0, end + 1);
}

void PrintCommands(const CLI::App &app, std::ostream &out)
{
    out << "Commands:\n";
    for (const CLI::App *command : app.get_subcommands([](const CLI::App *) { return true; })) {
        std::string name = command->get_name();
        // Names are padded to 12 columns, with at least two spaces after them: "capacity" is
        // padded to 12 characters, and an 11-letter name to 13.
        name.resize(std::max<std::size_t>(name.size() + 2, 12), ' ');
        out << "  " << name << Summary(command->get_description()) << '\n';
    }
    out << "Run \"" << app.get_name() << " COMMAND --help\" for the options of a command.\n";
}

// The word that should have named a command, when the line names none.
std::string UnknownCommand(const CLI::App &app)
{
    // Applies only when no subcommand was recognised. The first leftover word that is not an
    // option is taken as the mistyped command.
    if (!app.get_subcommands().empty())
        return {};
    for (const std::string &word : app.remaining())
        if (!word.empty() && word.front() != '-')
            return word;
    return {};
}

int UsageError(const CLI::App &app, const CLI::ParseError &error)
{
    const std::string unknown = UnknownCommand(app);
    if (!unknown.empty()) {
        std::cerr << app.get_name() << ": unknown command '" << unknown << "'\n";
        PrintCommands(app, std::cerr);
        return ExitUsage;
    }
    const std::vector<CLI::App *> parsed = app.get_subcommands();
    if (parsed.empty()) {
        std::cerr << app.get_name() << ": " << error.what() << '\n';
        PrintCommands(app, std::cerr);
        return ExitUsage;
    }
    // The error is credited to the first parsed subcommand, and the hint names that command's own
    // --help.
    const std::string command = app.get_name() + " " + parsed.front()->get_name();
    std::cerr << command << ": " << error.what() << "\nRun \"" << command
              << " --help\" for its options.\n";
    return ExitUsage;
}

// --help marks required options "REQUIRED"; flags, which take no value,
// get the mark in the same column.
void MarkRequiredFlags(CLI::App &app)
{
    // Recurses first, so nested subcommands are marked as well.
    for (CLI::App *command : app.get_subcommands([](CLI::App *) { return true; }))
        MarkRequiredFlags(*command);
    // A type size of 0 picks out flags, which take no value; required options that take a value
    // already show the mark.
    for (CLI::Option *option : app.get_options(
             [](CLI::Option *o) { return o->get_required() && o->get_type_size() == 0; }))
        option->option_text("REQUIRED");
}

} // namespace

int RunCommandLine(CLI::App &app, TCliContext &context, int argc, char **argv)
{
    MarkRequiredFlags(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &done) {
        // app.exit prints the help or the version and returns CLI11's status for it.
        return app.exit(done); // --help and --version
    } catch (const CLI::ParseError &error) {
        return UsageError(app, error);
    } catch (const std::exception &error) {
        std::cerr << app.get_name() << ": " << error.what() << '\n';
        return ExitFailure;
    }
    // Reached only when parsing succeeded, so the status is whatever the command set (0 unless it
    // failed).
    return context.ExitCode;
}

} // namespace korva
