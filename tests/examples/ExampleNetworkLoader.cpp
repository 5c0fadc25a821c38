/*
 * Finds the committed example diagrams below the source directory, reads a file's raw bytes, and
 * opens an example into one heap object that holds the network, the open result and the recording
 * prompter.
 */
#include "ExampleNetworkLoader.h"

#include <fstream>
#include <iterator>

namespace korva::testing {

std::filesystem::path ExamplePath(std::string_view fileName)
{
    return std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / std::string(fileName);
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::unique_ptr<TOpenedExample> OpenExample(std::string_view fileName)
{
    auto opened = std::make_unique<TOpenedExample>();
    const TPreferences prefs;
    // Uses default preferences and stores the result without checking it, so callers assert on
    // Result themselves.
    opened->Result = OpenDiagramFile(ExamplePath(fileName), TReadMode::Open, opened->Network,
                                     opened->Prompter, prefs);
    return opened;
}

} // namespace korva::testing
