/*
 * Loads UTDF data from one of three kinds of path: a combined UTDF file, one table file whose name
 * leads to its sibling tables, or a folder holding the tables. Everything is read into a fresh
 * exchange that keeps only the caller's count settings. That exchange replaces the caller's only
 * at the end, so a thrown error leaves the caller's exchange unchanged. TWarningPrompter turns
 * table messages into warnings tagged with the file being read.
 */
#include "files/UtdfSource.h"

#include "files/UtdfCombined.h"
#include "files/UtdfTables.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace korva {

namespace {

std::string ReadAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty file fails here too, since inserting a stream buffer that yields no characters sets
    // failbit.
    if (!in || !(text << in.rdbuf()))
        throw std::runtime_error("Cannot open the UTDF file \"" + path.string() + "\".");
    return text.str();
}

// A prompter that turns the tables' messages into warnings.
class TWarningPrompter : public TPrompter
{
public:
    explicit TWarningPrompter(std::vector<TUtdfWarning> &warnings)
        : m_warnings(warnings)
    { }
    TAnswer ask(TMessageKind, const std::string &text, unsigned buttons, int) override
    {
        // Each message becomes a warning carrying only the file and text. The answer is Yes when
        // that button is offered, otherwise Ok.
        m_warnings.push_back({File, 0, {}, {}, text});
        return (buttons & BtnYes) ? TAnswer::Yes : TAnswer::Ok;
    }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
    // Set before each table is read, so each warning names the file it came from.
    std::string File;

private:
    // Refers to the caller's list, which must outlive the prompter.
    std::vector<TUtdfWarning> &m_warnings;
};

// The file of one of these names in a folder, compared without regard to case.
std::filesystem::path FileInFolder(const std::filesystem::path &folder,
                                   const std::vector<std::string> &names)
{
    std::error_code error;
    // A folder that cannot be listed gives no entries, and so an empty path. Entries are scanned
    // in directory order, so if both .csv and .dat exist, whichever the directory lists first
    // wins.
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        for (const std::string &wanted : names)
            if (UtdfSameText(name, wanted))
                return entry.path();
    }
    return {};
}

// The table of a kind in a folder: "Layout.CSV" or "Layout.Dat", any case.
std::filesystem::path TableInFolder(const std::filesystem::path &folder, const char *word)
{
    return FileInFolder(folder, {std::string(word) + ".csv", std::string(word) + ".dat"});
}

// The other table a table's name leads to, its name in any case.
std::filesystem::path AutoSetTable(const std::filesystem::path &table, const char *word)
{
    const std::filesystem::path name = AutoSetUtdfName(table, word);
    std::error_code error;
    if (name.empty() || std::filesystem::exists(name, error))
        return name;
    const std::filesystem::path folder = name.has_parent_path() ? name.parent_path() : ".";
    const std::filesystem::path found = FileInFolder(folder, {name.filename().string()});
    // When the derived name does not exist as spelled, a case-insensitive match in its folder is
    // used; failing that, the derived name is returned unchanged.
    return found.empty() ? name : found;
}

} // namespace

std::unique_ptr<TUtdfBasicTable> MakeUtdfTable(int kind, TUtdfExchange &exchange)
{
    switch (kind) {
    case UtdfTiming:
        return std::make_unique<TUtdfTimingsTable>(exchange);
    case UtdfPhasing:
        return std::make_unique<TUtdfPhasingsTable>(exchange);
    case UtdfLanes:
        return std::make_unique<TUtdfLanesTable>(exchange);
    case UtdfLayout:
        return std::make_unique<TUtdfLayoutTable>(exchange);
    default:
        // Any kind not listed, not only UtdfVolume, gets the volume table.
        return std::make_unique<TUtdfVolumeTable>(exchange);
    }
}

std::filesystem::path AutoSetUtdfName(const std::filesystem::path &name, const char *kindWord)
{
    const std::string file = name.filename().string();
    for (const char *word : UtdfKindWords) {
        const std::string_view w(word);
        // Kind words are tried in UtdfKindWords order, and each one at every position of the file
        // name. The first hit is replaced by kindWord, keeping the folder and the rest of the
        // name. No hit gives an empty path.
        for (std::size_t at = 0; at + w.size() <= file.size(); ++at)
            if (UtdfContains(std::string_view(file).substr(at, w.size()), w)) {
                std::string replaced = file;
                replaced.replace(at, w.size(), kindWord);
                return name.parent_path() / replaced;
            }
    }
    return {};
}

TUtdfSourceRead ReadUtdfSource(const std::filesystem::path &source, TUtdfExchange &exchange)
{
    std::error_code error;
    if (!std::filesystem::exists(source, error))
        throw std::runtime_error("Cannot find the UTDF source \"" + source.string() + "\".");
    TUtdfSourceRead read;
    TUtdfExchange fresh;
    fresh.Counts = exchange.Counts;
    // Earliest, Latest and InRange are cleared, so only this read sets them.
    fresh.Counts.Earliest = fresh.Counts.Latest = 0;
    fresh.Counts.InRange = false;

    const bool folder = std::filesystem::is_directory(source, error);
    // A folder is never read as text, so only a single file can be combined.
    const std::string text = folder ? std::string() : ReadAll(source);
    if (!folder && IsCombinedUtdf(text)) {
        read.Combined = true;
        read.Files.push_back(source.string());
        ReadCombinedUtdf(text, source.string(), UtdfPlanNameOfFile(source.string()), fresh,
                         read.Warnings);
        // A combined file counts as having layout only when it has a Nodes section.
        read.HasLayout = HasCombinedSection(text, "Nodes");
        exchange = std::move(fresh);
        return read;
    }
    TWarningPrompter prompter(read.Warnings);
    for (int kind = UtdfTiming; kind <= UtdfVolume; ++kind) {
        // For a single file, each kind's table name is derived from the given name.
        const std::filesystem::path path = folder ? TableInFolder(source, UtdfKindWords[kind])
                                                  : AutoSetTable(source, UtdfKindWords[kind]);
        if (path.empty())
            continue;
        prompter.File = path.string();
        // Only tables that read successfully are listed; a failed read leaves no entry.
        if (MakeUtdfTable(kind, fresh)->ReadFile(path, prompter)) {
            read.Files.push_back(path.string());
            read.HasLayout = read.HasLayout || kind == UtdfLayout;
        }
    }
    // A single file whose name yields no readable table gets its own message, distinct from the
    // one for an empty folder.
    if (read.Files.empty() && !folder)
        throw std::runtime_error("The name of \"" + source.string()
                                 + "\" does not say which UTDF table it is.");
    if (read.Files.empty())
        throw std::runtime_error("No UTDF tables in \"" + source.string() + "\".");
    exchange = std::move(fresh);
    return read;
}

} // namespace korva
