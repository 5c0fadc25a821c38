// Writes the example diagram files into a folder, then checks that each one
// opens again and saves to the same bytes.

#include "ExampleNetworks.h"
#include "files/DiagramFile.h"
#include "files/DiagramStream.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using namespace korva;

namespace {

// Nothing here needs an answer; should a question come, it is answered OK.
class TOkPrompter : public TPrompter
{
public:
    // Each question raised while a file is reopened is echoed to stderr, so it shows up in the
    // tool's output instead of blocking it.
    TAnswer ask(TMessageKind, const std::string &text, unsigned, int) override
    {
        std::cerr << text << '\n';
        return TAnswer::Ok;
    }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

// The file is reopened through the normal open path and written again in memory at the example
// version. This passes only if the open succeeded, was not partial, and produced exactly the bytes
// just written.
bool ResavesIdentically(const fs::path &path, const std::vector<std::uint8_t> &bytes)
{
    TOkPrompter prompter;
    const TPreferences prefs;
    TNetwork reopened;
    const TOpenResult opened = OpenDiagramFile(path, TReadMode::Open, reopened, prompter, prefs);
    if (!opened.Opened || opened.Partial)
        return false;
    TByteWriter resaved;
    WriteDiagramStream(resaved, reopened, examples::ExampleFileVersion);
    return resaved.bytes() == bytes;
}

bool WriteExample(const examples::TExample &example, const fs::path &folder)
{
    const std::vector<std::uint8_t> bytes = examples::ExampleFileBytes(example);
    const fs::path path = folder / std::string(example.FileName);
    // An empty error string means the write succeeded.
    const std::string error = WriteFileReplacing(path, bytes);
    if (!error.empty()) {
        std::cerr << CannotSaveText(path, error) << '\n';
        return false;
    }
    if (!ResavesIdentically(path, bytes)) {
        std::cerr << path.string() << ": does not open and save again to the same bytes\n";
        return false;
    }
    // Success is reported on stdout, failures on stderr.
    std::cout << path.string() << ": " << bytes.size() << " bytes\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: korva_make_examples FOLDER\n";
        // Exit code 2 means a bad argument, and 1 means at least one example failed.
        return 2;
    }
    const fs::path folder = argv[1];
    if (!fs::is_directory(folder)) {
        std::cerr << folder.string() << ": not a folder\n";
        return 2;
    }
    bool ok = true;
    for (const examples::TExample &example : examples::Examples())
        ok = WriteExample(example, folder) && ok;
    return ok ? 0 : 1;
}
