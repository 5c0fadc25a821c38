#pragma once

// Writing files so that a failure (a full disk, a power cut) never leaves a
// file half written: the new bytes go to a temporary file beside the target,
// are flushed to disk, and only then is the temporary renamed over the target
// (and the folder flushed, so that the rename itself lasts).

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korva {

// Writes bytes over path; on any failure the existing file is untouched, no
// temporary is left behind and the reason is returned (empty on success).
std::string WriteFileReplacing(const std::filesystem::path &path,
                               const std::vector<std::uint8_t> &bytes);

// Copies a file over another the same way, keeping its modification time.
std::string CopyFileReplacing(const std::filesystem::path &from, const std::filesystem::path &to);

// Several files put in place together, every one or none: each is written
// under the temporary name stage() gives, and commit() renames them all.
// Temporaries not committed are removed.
class TStagedFiles
{
public:
    TStagedFiles() = default;
    TStagedFiles(const TStagedFiles &) = delete;
    TStagedFiles &operator=(const TStagedFiles &) = delete;
    ~TStagedFiles();

    // The name to write target's bytes under until commit().
    std::filesystem::path stage(const std::filesystem::path &target);
    // Flushes the staged files and renames them over their targets; the
    // reason of the first failure (the files after it stay as they were).
    std::string commit();

private:
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>>
        m_staged; // temporary, target
};

} // namespace korva
