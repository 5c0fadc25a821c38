/*
 * Opens and saves diagram files in a fresh temporary folder per test, checking what
 * OpenDiagramFile, SaveDiagramFile and WriteFileReplacing return and what they put to a scripted
 * prompter. Expected file contents come from Written on the sample network, so saves are compared
 * byte for byte. Failure cases check that the open document, its Modified flag, the target file
 * and any backup stay as they were. TFileSizeLimit makes writes fail part way, so a save can be
 * stopped at its backup step or at its new-file step.
 */
#include "files/DiagramFile.h"

#include "StreamTestUtil.h"
#include "files/Backup.h"
#include "support/SampleNetwork.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// A disk that fills up: while it lives, no file this process writes grows
// beyond the given size (the write fails with EFBIG instead of a signal).
class TFileSizeLimit
{
public:
    // Ignoring SIGXFSZ is what turns a write past the limit into an EFBIG error rather than a
    // signal that ends the process; the previous handler is kept for the destructor.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        // Only the soft limit changes; the rest is copied from the current setting, so the
        // destructor can restore it whole.
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the handler, so no write can pass the limit while SIGXFSZ is
    // back at its earlier handling.
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before {};
    void (*m_signal)(int) = nullptr;
};

class DiagramFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep each test's folder apart from other tests and
        // other runs; removing it first clears anything an aborted run left there.
        m_dir = fs::temp_directory_path()
            / ("korva-files-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path path(const std::string &name) const { return m_dir / name; }

    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the test reads or time-stamps the file.
    static void WriteFile(const fs::path &p, const std::vector<std::uint8_t> &bytes)
    {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<long>(bytes.size()));
    }

    static std::vector<std::uint8_t> ReadFile(const fs::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // A document already open, which a failed open must leave alone.
    static void FillOpenDocument(TNetwork &network)
    {
        FillSampleNetwork(network);
        // Marked modified so each failure case can check that the flag survives a failed open.
        network.Modified = true;
    }

    // Records each message it is asked to show and answers from its scripted lists; tests needing
    // a fresh record per case make their own.
    TScriptedPrompter prompter;
    fs::path m_dir;
};

TEST_F(DiagramFileTest, OpensAFileAndAddsTheExtensionWhenNoneIsGiven)
{
    TNetwork sample;
    FillSampleNetwork(sample);
    // Written under the full name; the open below is given the name without the extension.
    WriteFile(path("Main.Dgm"), Written(sample, 13));

    TNetwork network;
    // Set beforehand so the check below shows that a successful open clears it.
    network.Modified = true;
    const TOpenResult result =
        OpenDiagramFile(path("Main"), TReadMode::Open, network, prompter, TPreferences {});
    EXPECT_TRUE(result.Opened);
    EXPECT_FALSE(result.Partial);
    EXPECT_EQ(result.Path, path("Main.Dgm"));
    EXPECT_EQ(result.Kind.Version, 13);
    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_FALSE(network.Modified);
    ExpectSameDocument(sample, network);
}

TEST_F(DiagramFileTest, FailuresAreToldAndLeaveTheOpenDocumentAlone)
{
    // The ten signature bytes with version digits 1 and 4, a version the reader rejects, then zero
    // padding up to 200 bytes.
    std::vector<std::uint8_t> tooNew = {1, 10, 'K', 'O', 'R', 'V', 'A', 'g', 'm', '0', '1', '4'};
    tooNew.resize(200, 0);
    WriteFile(path("new.Dgm"), tooNew);
    WriteFile(path("notes.txt"), {'h', 'e', 'l', 'l', 'o'});
    // A folder reached only by adding the extension to the name "Folder".
    fs::create_directories(path("Folder.Dgm"));

    struct Case
    {
        fs::path file;
        std::string text;
    };
    // Each message names the path actually tried, with the extension already added, after a \r\t
    // break and in quotes.
    const Case cases[] = {
        {path("missing.Dgm"), "File not found:\r\t\"" + path("missing.Dgm").string() + "\""},
        {path("missing"), "File not found:\r\t\"" + path("missing.Dgm").string() + "\""},
        {path("new.Dgm"),
         "Diagram file version not supported:\r\t\"" + path("new.Dgm").string() + "\""},
        {path("notes.txt"),
         "File has an unrecognized format:\r\t\"" + path("notes.txt").string() + "\""},
        {m_dir, "This is a folder, not a file:\r\t\"" + m_dir.string() + "\""},
        {path("Folder"),
         "This is a folder, not a file:\r\t\"" + path("Folder.Dgm").string() + "\""},
    };
    // Each case gets a freshly filled document and its own prompter, so exactly one message per
    // failure is counted.
    for (const Case &c : cases) {
        TNetwork network;
        FillOpenDocument(network);
        TScriptedPrompter told;
        const TOpenResult result =
            OpenDiagramFile(c.file, TReadMode::Open, network, told, TPreferences {});
        EXPECT_FALSE(result.Opened) << c.file;
        ASSERT_EQ(told.Asked.size(), 1u) << c.file;
        EXPECT_EQ(told.Asked[0].Text, c.text);
        EXPECT_EQ(told.Asked[0].Kind, TMessageKind::Error);
        EXPECT_EQ(told.Asked[0].Buttons, BtnOk | BtnHelp);
        // A second document filled the same way is the reference for what must be left unchanged.
        TNetwork untouched;
        FillOpenDocument(untouched);
        ExpectSameDocument(untouched, network);
        EXPECT_TRUE(network.Modified);
    }
}

TEST_F(DiagramFileTest, ACutFileOpensWithAWarningAndCountsAsModified)
{
    TNetwork sample;
    FillSampleNetwork(sample);
    std::vector<std::uint8_t> bytes = Written(sample, 13);
    // Dropping the last 700 bytes cuts into the second artery's last intersection; as checked
    // below, that artery keeps only one.
    bytes.resize(bytes.size() - 700);
    WriteFile(path("cut.Dgm"), bytes);

    TNetwork network;
    const TOpenResult result =
        OpenDiagramFile(path("cut.Dgm"), TReadMode::Open, network, prompter, TPreferences {});
    EXPECT_TRUE(result.Opened);
    EXPECT_TRUE(result.Partial);
    // Unlike a complete open, a partial one leaves the document marked modified.
    EXPECT_TRUE(network.Modified);
    EXPECT_EQ(ArteryCount(network), 2);
    EXPECT_EQ(IntersectionCount(*ArteryByNumber(network, 2)), 1);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Warning);
    // rfind at position 0 can only match at the start, so this checks that the text begins with
    // the warning and path; more may follow.
    EXPECT_EQ(prompter.Asked[0].Text.rfind("Only part of the file could be read:\r\t\""
                                               + path("cut.Dgm").string() + "\"",
                                           0),
              0u)
        << prompter.Asked[0].Text;
}

TEST_F(DiagramFileTest, SavingANewFileMakesNoBackup)
{
    TNetwork network;
    FillSampleNetwork(network);
    network.Modified = true;
    const TSaveResult result = SaveDiagramFile(path("new.Dgm"), network, 13, prompter);
    EXPECT_TRUE(result.Saved);
    EXPECT_TRUE(result.BackupPath.empty());
    EXPECT_FALSE(network.Modified);
    EXPECT_EQ(ReadFile(path("new.Dgm")), Written(network, 13));
    // With no earlier file there is nothing to back up, and the backup folder is not even created.
    EXPECT_FALSE(fs::exists(path(BackupFolderName)));
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST_F(DiagramFileTest, SavingOverAFileKeepsItsBytesInTheBackupFolder)
{
    const std::vector<std::uint8_t> old = {1, 2, 3, 4, 5};
    WriteFile(path("a.Dgm"), old);
    TNetwork network;
    FillSampleNetwork(network);

    // The backup goes into BackupFolderName beside the file, under the same file name, holding the
    // bytes that were there before.
    const TSaveResult result = SaveDiagramFile(path("a.Dgm"), network, 12, prompter);
    ASSERT_TRUE(result.Saved);
    const fs::path backup = path(BackupFolderName) / "a.Dgm";
    EXPECT_EQ(result.BackupPath, backup);
    EXPECT_EQ(ReadFile(backup), old);
    EXPECT_EQ(ReadFile(path("a.Dgm")), Written(network, 12));
    EXPECT_TRUE(prompter.Asked.empty());

    // The next save renews the backup with what the first save wrote.
    ASSERT_TRUE(SaveDiagramFile(path("a.Dgm"), network, 13, prompter).Saved);
    // The backup now holds the version-12 bytes the first save wrote, not the five bytes from
    // before.
    EXPECT_EQ(ReadFile(backup), Written(network, 12));
}

TEST_F(DiagramFileTest, ANewerBackupAsksBeforeItIsSkipped)
{
    const std::vector<std::uint8_t> current = {9, 9, 9};
    const std::vector<std::uint8_t> newerBackup = {7, 7};
    WriteFile(path("b.Dgm"), current);
    fs::create_directories(path(BackupFolderName));
    const fs::path backup = path(BackupFolderName) / "b.Dgm";
    WriteFile(backup, newerBackup);
    // Making the backup one hour newer than the file it would replace is what brings the question
    // below.
    fs::last_write_time(backup, fs::last_write_time(path("b.Dgm")) + std::chrono::hours(1));
    const std::string question = "Skipping backup file.\r\rThe backup file\r\t\"" + backup.string()
        + "\"\ralready exists and has a newer date than the file to be saved!\r\rIf you "
          "previously opened the backup file by mistake, made some changes, and saved the "
          "file, then rename the backup file to preserve those changes.";
    TNetwork network;
    FillSampleNetwork(network);
    network.Modified = true;

    // Cancel stops the save with no error text, leaving the file and the Modified flag as they
    // were.
    prompter.Answers = {TAnswer::Cancel};
    TSaveResult result = SaveDiagramFile(path("b.Dgm"), network, 13, prompter);
    EXPECT_FALSE(result.Saved);
    EXPECT_TRUE(result.Error.empty());
    EXPECT_EQ(ReadFile(path("b.Dgm")), current);
    EXPECT_TRUE(network.Modified);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, question);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Information);
    EXPECT_EQ(prompter.Asked[0].Buttons, BtnOk | BtnCancel);

    // Ok goes on with the save but skips the backup: the newer backup keeps its bytes, though its
    // path is still reported.
    prompter.Answers = {TAnswer::Ok};
    result = SaveDiagramFile(path("b.Dgm"), network, 13, prompter);
    EXPECT_TRUE(result.Saved);
    EXPECT_EQ(result.BackupPath, backup);
    EXPECT_EQ(ReadFile(path("b.Dgm")), Written(network, 13));
    EXPECT_EQ(ReadFile(backup), newerBackup) << "the newer backup must not be renewed";
}

TEST_F(DiagramFileTest, AFailedSaveLeavesTheFileAndTheDocumentAsTheyWere)
{
    TNetwork network;
    FillSampleNetwork(network);
    network.Modified = true;

    // A folder that is a file: nothing can be created in it.
    WriteFile(path("plain"), {1});
    // A path below a regular file; the save must fail with an error text and leave the document
    // modified.
    TSaveResult result = SaveDiagramFile(path("plain") / "x.Dgm", network, 13, prompter);
    EXPECT_FALSE(result.Saved);
    EXPECT_FALSE(result.Error.empty());
    EXPECT_TRUE(network.Modified);

    // A target that cannot be replaced (its backup copy fails first).
    fs::create_directories(path("folder.Dgm") / "inside");
    // A non-empty folder under the target name; the save fails and the folder keeps its content.
    result = SaveDiagramFile(path("folder.Dgm"), network, 13, prompter);
    EXPECT_FALSE(result.Saved);
    EXPECT_TRUE(fs::is_directory(path("folder.Dgm") / "inside"));
    EXPECT_TRUE(network.Modified);

    // Replacing it fails at the last step: what is there stays, and no temporary file is left.
    const std::string error = WriteFileReplacing(path("folder.Dgm"), Written(network, 13));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(path("folder.Dgm") / "inside"));
    int entries = 0;
    // The comparison's bool adds 0 or 1 for each name.
    for (const auto &entry : fs::directory_iterator(m_dir))
        entries += entry.path().filename().string().find(".saving-") != std::string::npos;
    EXPECT_EQ(entries, 0);
}

// Names in a folder that a failed write might have left behind.
std::vector<std::string> Leftovers(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".saving-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(DiagramFileTest, ABackupThatCannotBeWrittenLeavesThePreviousBackup)
{
    TNetwork network;
    FillSampleNetwork(network);
    const std::vector<std::uint8_t> current = Written(network, 13);
    WriteFile(path("c.Dgm"), current);
    fs::create_directories(path(BackupFolderName));
    const fs::path backup = path(BackupFolderName) / "c.Dgm";
    const std::vector<std::uint8_t> previous = {5, 4, 3, 2, 1};
    WriteFile(backup, previous);
    // One hour older than the file, so no newer-backup question is asked and the save goes
    // straight to renewing the backup.
    fs::last_write_time(backup, fs::last_write_time(path("c.Dgm")) - std::chrono::hours(1));

    TSaveResult result;
    {
        // Half the file's size is too small for copying the current file into the backup, so the
        // save fails at that step; the limit is lifted when the block ends, before any file is
        // read back.
        const TFileSizeLimit full(current.size() / 2);
        result = SaveDiagramFile(path("c.Dgm"), network, 13, prompter);
    }
    EXPECT_FALSE(result.Saved);
    EXPECT_TRUE(result.BackupPath.empty());
    EXPECT_EQ(ReadFile(backup), previous);
    EXPECT_EQ(ReadFile(path("c.Dgm")), current);
    // Neither the backup folder nor the file's folder may keep a partly written file.
    EXPECT_TRUE(Leftovers(path(BackupFolderName)).empty());
    EXPECT_TRUE(Leftovers(m_dir).empty());
}

TEST_F(DiagramFileTest, ANewFileThatCannotBeWrittenLeavesTheOldOneWithItsBackup)
{
    // Version 11 is shorter than 13: its backup fits where the new file does not.
    TNetwork network;
    FillSampleNetwork(network);
    const std::vector<std::uint8_t> older = Written(network, 11);
    const std::vector<std::uint8_t> newer = Written(network, 13);
    // The test depends on this order: only if version 11 is shorter can one limit let the backup
    // through and stop the new file.
    ASSERT_LT(older.size(), newer.size());
    WriteFile(path("d.Dgm"), older);

    TSaveResult result;
    {
        // A limit of exactly the old file's size lets its backup copy through but stops the longer
        // version-13 stream, so the failure comes from writing the new file.
        const TFileSizeLimit full(older.size());
        result = SaveDiagramFile(path("d.Dgm"), network, 13, prompter);
    }
    EXPECT_FALSE(result.Saved);
    // The error text is the system's text for EFBIG, passed on from the failed write.
    EXPECT_EQ(result.Error, std::strerror(EFBIG));
    EXPECT_EQ(ReadFile(path("d.Dgm")), older);
    EXPECT_EQ(ReadFile(path(BackupFolderName) / "d.Dgm"), older);
    EXPECT_TRUE(Leftovers(m_dir).empty());

    // With room again the same save goes through.
    ASSERT_TRUE(SaveDiagramFile(path("d.Dgm"), network, 13, prompter).Saved);
    // With the limit gone, the same save writes the full version-13 stream.
    EXPECT_EQ(ReadFile(path("d.Dgm")), newer);
}

TEST_F(DiagramFileTest, SavingOverAFolderSaysSo)
{
    TNetwork network;
    FillSampleNetwork(network);
    fs::create_directories(path("Folder.Dgm"));
    // Saving over a folder fails with this fixed text before any backup step, so no backup folder
    // appears and the folder stays empty.
    const TSaveResult result = SaveDiagramFile(path("Folder.Dgm"), network, 13, prompter);
    EXPECT_FALSE(result.Saved);
    EXPECT_EQ(result.Error, "This is a folder, not a file.");
    EXPECT_FALSE(fs::exists(path(BackupFolderName)));
    EXPECT_TRUE(fs::is_empty(path("Folder.Dgm")));
}

TEST_F(DiagramFileTest, MergeByNameAppendsTheArteries)
{
    TNetwork sample;
    FillSampleNetwork(sample);
    WriteFile(path("m.Dgm"), Written(sample, 12));
    TNetwork network;
    FillSampleNetwork(network);
    // Cleared so the check below shows that merging sets it.
    network.Modified = false;
    const TOpenResult result =
        OpenDiagramFile(path("m.Dgm"), TReadMode::Merge, network, prompter, TPreferences {});
    EXPECT_TRUE(result.Opened);
    // The file's two arteries are appended after the document's own two.
    EXPECT_EQ(ArteryCount(network), 4);
    EXPECT_TRUE(network.Modified);
    // Trip logs from the file are appended as well: two plus two.
    EXPECT_EQ(network.TripLogs.size(), 4u);
}

} // namespace
} // namespace korva::test
