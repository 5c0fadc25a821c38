#pragma once

// Opening the committed example files for the tests.

#include "files/DiagramFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korva::testing {

// Answers OK (or the default choice) and keeps every text it was shown.
class TRecordingPrompter : public TPrompter
{
public:
    std::vector<std::string> Texts;

    TAnswer ask(TMessageKind, const std::string &text, unsigned, int) override
    {
        Texts.push_back(text);
        return TAnswer::Ok;
    }
    int choose(const TChoice &choice) override
    {
        Texts.push_back(choice.Text);
        return choice.DefaultIndex;
    }
};

std::filesystem::path ExamplePath(std::string_view fileName);

// The whole file; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path &path);

struct TOpenedExample
{
    TNetwork Network;
    TOpenResult Result;
    TRecordingPrompter Prompter;
};

std::unique_ptr<TOpenedExample> OpenExample(std::string_view fileName);

} // namespace korva::testing
