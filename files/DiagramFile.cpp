/*
 * Reads and writes whole diagram files and builds the messages about them. OpenDiagramFile settles
 * the path, loads all bytes with ReadWholeFile and checks the detected kind and version. It then
 * decodes the bytes into the network and recomputes its bands. SaveDiagramFile checks the version
 * and path, makes a backup and writes the encoded network over the file. Each failure ends the
 * call early, either with a message to the prompter or with the result's Error text.
 */
#include "DiagramFile.h"

#include "files/Backup.h"
#include "timing/Bands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace korva {

namespace fs = std::filesystem;

// Each text puts the quoted path on its own indented line after a carriage return.
std::string FileNotFoundText(const fs::path &path)
{
    return "File not found:\r\t\"" + path.string() + "\"";
}

std::string FolderNotFileText(const fs::path &path)
{
    return "This is a folder, not a file:\r\t\"" + path.string() + "\"";
}

std::string VersionNotSupportedText(const fs::path &path)
{
    return "Diagram file version not supported:\r\t\"" + path.string() + "\"";
}

std::string UnrecognizedFormatText(const fs::path &path)
{
    return "File has an unrecognized format:\r\t\"" + path.string() + "\"";
}

std::string PartlyReadText(const fs::path &path)
{
    return "Only part of the file could be read:\r\t\"" + path.string()
        + "\"\r\rThe file is cut short or damaged. The diagrams read so far are open; check "
          "them before you save, and save under a new name to keep the original file.";
}

std::string CannotReadText(const fs::path &path, const std::string &reason)
{
    return "The file could not be read:\r\t\"" + path.string() + "\"\r\r" + reason;
}

std::string CannotSaveText(const fs::path &path, const std::string &reason)
{
    return "The file could not be saved:\r\t\"" + path.string() + "\"\r\r" + reason
        + "\r\rThe file on disk is unchanged.";
}

// Opens at the end so tellg gives the size, then seeks back and reads everything in one call. An
// empty file succeeds with no bytes. Open and read errors are described with strerror(errno).
bool ReadWholeFile(const fs::path &path, std::vector<std::uint8_t> &bytes, std::string &error)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        error = "The file's size could not be determined.";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    if (size > 0 && !file.read(reinterpret_cast<char *>(bytes.data()), size)) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

namespace {

// Versions 11 through CurrentDiagramVersion; both opening and saving refuse any other version.
bool IsReadableDiagramVersion(int version)
{
    return version >= 11 && version <= CurrentDiagramVersion;
}

} // namespace

TOpenResult OpenDiagramFile(const fs::path &path, TReadMode mode, TNetwork &network,
                            TPrompter &prompter, const TPreferences &prefs, TUndoRecorder *recorder)
{
    TOpenResult result;
    result.Path = path;
    // A name without an extension gets .Dgm: "Plan" becomes "Plan.Dgm", while "Plan.txt" stays as
    // it is.
    if (!result.Path.has_extension())
        result.Path += ".Dgm";

    std::error_code ignored;
    if (!fs::is_regular_file(result.Path, ignored)) {
        // "Folder" names a folder even when "Folder.Dgm" is what was looked for.
        const fs::path &folder = fs::is_directory(path, ignored) ? path : result.Path;
        prompter.ask(TMessageKind::Error,
                     fs::is_directory(folder, ignored) ? FolderNotFileText(folder)
                                                       : FileNotFoundText(result.Path),
                     BtnOk | BtnHelp);
        return result;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(result.Path, bytes, error)) {
        prompter.ask(TMessageKind::Error, CannotReadText(result.Path, error), BtnOk | BtnHelp);
        return result;
    }

    result.Kind = DetectFileKind(bytes);
    // The version check comes first, so a diagram of an unsupported version gets the version
    // message rather than the format one.
    if (result.Kind.Kind == TFileKind::Diagram && !IsReadableDiagramVersion(result.Kind.Version)) {
        prompter.ask(TMessageKind::Error, VersionNotSupportedText(result.Path), BtnOk | BtnHelp);
        return result;
    }
    if (result.Kind.Kind != TFileKind::Diagram) {
        prompter.ask(TMessageKind::Error, UnrecognizedFormatText(result.Path), BtnOk | BtnHelp);
        return result;
    }

    TByteReader in(bytes);
    if (mode == TReadMode::Open) {
        // The open document is replaced only now that the new one can be read.
        TNetwork opened;
        result.Stream = ReadDiagramStream(in, result.Kind.Version, mode, opened, prompter, prefs);
        network = std::move(opened);
    } else {
        // Other modes decode straight into the open network, passing the undo recorder along.
        result.Stream =
            ReadDiagramStream(in, result.Kind.Version, mode, network, prompter, prefs, recorder);
    }
    result.Opened = true;
    result.Partial = !result.Stream.Complete;
    // Bands are recomputed for the whole network after every read, partial ones included.
    ComputeAllBands(network, prefs.Layout);
    if (result.Partial) {
        // Not saved over the original as if nothing had happened.
        network.Modified = true;
        prompter.ask(TMessageKind::Warning, PartlyReadText(result.Path), BtnOk | BtnHelp);
    }
    return result;
}

TSaveResult SaveDiagramFile(const fs::path &path, TNetwork &network, int version,
                            TPrompter &prompter, const TDiagramArterial *onlyArtery)
{
    TSaveResult result;
    if (!IsReadableDiagramVersion(version)) {
        result.Error = "Diagram file version not supported.";
        return result;
    }
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        result.Error = "This is a folder, not a file.";
        return result;
    }
    // A refused backup ends the save with Saved false and an empty Error, which lets callers tell
    // a refusal from a failure.
    const TBackupResult backup = MakeBackupCopy(path, prompter);
    if (!backup.GoOn)
        return result;
    result.BackupPath = backup.BackupPath;

    TByteWriter out;
    WriteDiagramStream(out, network, version, onlyArtery);
    result.Error = WriteFileReplacing(path, out.bytes());
    if (!result.Error.empty())
        return result;
    result.Saved = true;
    // Saving a single artery leaves Modified as it was; only a full save clears it.
    if (!onlyArtery)
        network.Modified = false;
    return result;
}

} // namespace korva
