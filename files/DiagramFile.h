#pragma once

// Opening, merging and saving diagram files by name.

#include "files/DiagramStream.h"
#include "files/FileKind.h"
#include "files/ReplaceFile.h"

#include <filesystem>
#include <string>

namespace korva {

struct TOpenResult
{
    bool Opened = false; // something was read into the network
    bool Partial = false; // the file was cut or damaged: only part of it was read
    TDetectedKind Kind;
    std::filesystem::path Path; // the name as resolved (".Dgm" added)
    TStreamReadResult Stream;
};

// Reads a file into the network: Open replaces the document (only once the
// file could be read at all), Merge appends its arteries. Failures are told
// through the prompter with the file's name.
TOpenResult OpenDiagramFile(const std::filesystem::path &path, TReadMode mode, TNetwork &network,
                            TPrompter &prompter, const TPreferences &prefs,
                            TUndoRecorder *recorder = nullptr);

struct TSaveResult
{
    bool Saved = false;
    std::string Error; // why a save failed; empty when it was refused or succeeded
    std::filesystem::path BackupPath;
};

// Makes the backup copy, then writes the whole network in a version 11..13
// (or only one of its arteries, which leaves the document unsaved). The
// file is replaced only when all of it was written.
TSaveResult SaveDiagramFile(const std::filesystem::path &path, TNetwork &network, int version,
                            TPrompter &prompter, const TDiagramArterial *onlyArtery = nullptr);

// Reads a whole file; the reason of a failure in error.
bool ReadWholeFile(const std::filesystem::path &path, std::vector<std::uint8_t> &bytes,
                   std::string &error);

// The texts of the messages about files.
std::string FileNotFoundText(const std::filesystem::path &path);
std::string FolderNotFileText(const std::filesystem::path &path);
std::string VersionNotSupportedText(const std::filesystem::path &path);
std::string UnrecognizedFormatText(const std::filesystem::path &path);
std::string PartlyReadText(const std::filesystem::path &path);
std::string CannotReadText(const std::filesystem::path &path, const std::string &reason);
std::string CannotSaveText(const std::filesystem::path &path, const std::string &reason);

} // namespace korva
