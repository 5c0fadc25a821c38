#pragma once

// What the targets that read through the file system share: a scratch folder
// of this run (removed at exit) and a fault that stops the run.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace korva::fuzz {

inline const std::filesystem::path &ScratchFolder()
{
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        const fs::path made =
            fs::temp_directory_path() / ("korva-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

// The unit's bytes as a file of the scratch folder.
inline std::filesystem::path WriteUnit(const std::uint8_t *data, std::size_t size, const char *name)
{
    const std::filesystem::path file = ScratchFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return file;
}

[[noreturn]] inline void Fail(const char *target, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

} // namespace korva::fuzz
