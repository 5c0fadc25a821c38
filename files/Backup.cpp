/*
 * Before a file is overwritten, copies it into a fixed-name folder that sits beside it. The result
 * tells the caller whether to go on with the save and where the copy went. A backup that is newer
 * than the file is not overwritten: the user is told, and can only go on or cancel. Errors from
 * the filesystem calls are collected in an error_code rather than thrown.
 */
#include "Backup.h"

#include "files/ReplaceFile.h"

#include <system_error>

namespace korva {

namespace fs = std::filesystem;

namespace {

std::string SkippingBackupText(const fs::path &backup)
{
    return "Skipping backup file.\r\rThe backup file\r\t\"" + backup.string()
        + "\"\ralready exists and has a newer date than the file to be saved!\r\r"
          "If you previously opened the backup file by mistake, made some changes, and "
          "saved the file, then rename the backup file to preserve those changes.";
}

} // namespace

TBackupResult MakeBackupCopy(const fs::path &path, TPrompter &prompter)
{
    TBackupResult result;
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, needs no backup. GoOn stays true
    // and the path stays empty.
    if (!fs::exists(path, error))
        return result;

    const fs::path folder = path.parent_path() / BackupFolderName;
    fs::create_directories(folder, error);
    // If the folder cannot be made, the save stops without any message to the user.
    if (error || !fs::is_directory(folder, error)) {
        result.GoOn = false;
        return result;
    }
    result.BackupPath = folder / path.filename();

    // Answering Ok goes on with the save, leaves the newer backup untouched and leaves its path
    // set. Cancel stops the save and clears the path.
    if (fs::exists(result.BackupPath, error)
        && fs::last_write_time(path, error) < fs::last_write_time(result.BackupPath, error)) {
        const TAnswer answer = prompter.ask(
            TMessageKind::Information, SkippingBackupText(result.BackupPath), BtnOk | BtnCancel);
        if (answer == TAnswer::Cancel) {
            result.GoOn = false;
            result.BackupPath.clear();
        }
        return result;
    }

    // The copy keeps the file's bytes and its modification time; a copy that
    // fails leaves the previous backup as it was.
    if (!CopyFileReplacing(path, result.BackupPath).empty()) {
        // A failed copy also stops the save without a message here.
        result.GoOn = false;
        result.BackupPath.clear();
    }
    return result;
}

} // namespace korva
