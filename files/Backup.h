#pragma once

// The copy of a file that is kept before the file is overwritten.

#include "model/Prompter.h"

#include <filesystem>

namespace korva {

inline constexpr const char *BackupFolderName = "~Backup of last saved files~";

struct TBackupResult
{
    bool GoOn = true;
    std::filesystem::path BackupPath; // empty when no copy was made
};

// Copies the file about to be written into the backup folder beside it.
TBackupResult MakeBackupCopy(const std::filesystem::path &path, TPrompter &prompter);

} // namespace korva
