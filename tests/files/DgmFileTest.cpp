// Reading, checking and writing the diagram files of the parameter copy.

#include "DgmCopyFixture.h"
#include "files/Backup.h"
#include "files/DiagramFile.h"
#include "model/DriveRule.h"

#include <chrono>
#include <cstring>

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// One north-bound artery with IDs 1, 2 and 3, used on both sides when every intersection should
// match.
const std::vector<TArteryPlan> kMain = {{"Main Street", DirNorth, {1, 2, 3}}};

class DgmFileTest : public TDgmCopyTest
{
protected:
    // Copies everything; the run must refuse with exactly one error and
    // leave the To file as it was.
    void expectRefused(const std::string &text, int driveRule = 0)
    {
        // The snapshot taken before the copy shows any partial write, and a missing backup folder
        // shows the refusal came before the backup step.
        const std::vector<std::uint8_t> before = ReadBytes(path("To.Dgm"));
        const TCopyRun run = copy(All(), driveRule);
        EXPECT_FALSE(run.Written);
        ASSERT_EQ(prompter.Asked.size(), 1u);
        EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
        EXPECT_EQ(prompter.Asked[0].Buttons, unsigned {BtnOk});
        EXPECT_EQ(prompter.Asked[0].Text, text);
        EXPECT_EQ(ReadBytes(path("To.Dgm")), before);
        EXPECT_FALSE(fs::exists(path(BackupFolderName)));
    }

    // Formats a path the way the messages quote it: CR LF, three spaces, then the path in double
    // quotes.
    std::string q(const std::string &name) const
    {
        return "\r\n   \"" + path(name).string() + "\"";
    }
};

TEST_F(DgmFileTest, NoSharedIdRewritesTheFileUnchangedAndReportsNothingCopied)
{
    writePair(kMain, {{"Elm Avenue", DirEast, {7, 8}}});
    const std::vector<std::uint8_t> before = ReadBytes(path("To.Dgm"));

    // IDs 7 and 8 share none with 1, 2 and 3, so nothing matches, yet the file is still rewritten
    // and backed up; the unmatched counts 3 and 2 are the lengths of the two ID lists.
    const TCopyRun run = copy(All());

    ASSERT_TRUE(run.Written);
    EXPECT_EQ(ReadBytes(path("To.Dgm")), before);
    const fs::path backup = path(BackupFolderName) / "To.Dgm";
    EXPECT_EQ(ReadBytes(backup), before);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Information);
    EXPECT_EQ(prompter.Asked[0].Text,
              "A total of 0 parameters were successfully copied from a total of 0 intersections "
              "in 0 diagrams to the file"
                  + q("To.Dgm") + "\r\nA backup of the original is saved in the file\r\n   \""
                  + backup.string() + "\"");
    EXPECT_EQ(run.Transfer.Matches.size(), 0u);
    EXPECT_EQ(run.Transfer.UnmatchedFrom.size(), 3u);
    EXPECT_EQ(run.Transfer.UnmatchedTo.size(), 2u);
}

// Byte positions of a version-13 file the copy must never touch: the trip-log
// block, annotations and every pad and string tail of the intersections.
struct TLayoutWalk
{
    // Offset of each intersection record from the start of the file, in the order the walk reaches
    // them.
    std::vector<std::size_t> RecordStarts;
    // One flag per file byte: true inside some intersection record, false for everything the walk
    // steps over.
    std::vector<bool> InRecord;

    explicit TLayoutWalk(const std::vector<std::uint8_t> &b)
        : InRecord(b.size(), false)
    {
        // Skips the fixed-size blocks that come before the trip-log count.
        std::size_t p = 12 + NetworkParameters::Size + GPSSynchronization::Size;
        auto i32 = [&b](std::size_t at) {
            std::int32_t v;
            std::memcpy(&v, &b[at], 4);
            return v;
        };
        // Little-endian 16-bit count; i32 instead copies four bytes in host byte order.
        auto u16 = [&b](std::size_t at) {
            return std::size_t {b[at]} | std::size_t {b[at + 1]} << 8;
        };
        const std::int32_t logs = i32(p);
        p += 4;
        // Each trip log takes its header, 4 more bytes and 24 bytes per point, the point count
        // being the i32 at 124 bytes into the log; a point holds six floats, which gives the 24.
        for (int l = 0; l < logs; ++l)
            p += TTripLogHeader::Size + 4 + 24 * static_cast<std::size_t>(i32(p + 124));
        // Each remaining block is one artery: window placement, diagram parameters, annotations of
        // 40 bytes plus the length stored 36 bytes in, artery parameters, then the intersections.
        while (p < b.size()) {
            p += WindowPlacementRecord::Size + DiagramParmRecord::Size;
            const std::size_t notes = u16(p);
            p += 2;
            for (std::size_t a = 0; a < notes; ++a)
                p += 40 + static_cast<std::size_t>(i32(p + 36));
            p += ArterialParmRecord::Size;
            const std::size_t count = u16(p);
            p += 2;
            for (std::size_t x = 0; x < count; ++x) {
                RecordStarts.push_back(p);
                std::fill_n(InRecord.begin() + static_cast<long>(p), IntersectionRecord::Size,
                            true);
                p += IntersectionRecord::Size;
                // Each record is followed by a 16-bit count and 56 bytes per entry; these bytes
                // stay outside InRecord, so the test requires them unchanged.
                p += 2 + 56 * u16(p);
            }
        }
    }

    // Pads and the notes' string tail of one record.
    static std::vector<std::size_t> Untouchable(const std::vector<std::uint8_t> &b, std::size_t at)
    {
        std::vector<std::size_t> offsets;
        // The byte at 61 is the length of a string starting at 62, and everything after it up to
        // 122 is its unused tail; a length of 5 gives offsets 67 to 121.
        for (std::size_t i = 61 + 1 + b[at + 61]; i < 122; ++i)
            offsets.push_back(i);
        for (std::size_t i = 1390; i < 1408; ++i)
            offsets.push_back(i);
        for (std::size_t a = 0; a < 4; ++a) {
            // Approach blocks are 284 bytes long from offset 156; this list takes each block's
            // last byte, bytes 30 and 31 of the four 32-byte entries after its first 4 bytes, and
            // bytes 10, 11, 46 and 47 of its three 48-byte groups from 136.
            const std::size_t approach = 156 + 284 * a;
            offsets.push_back(approach + 283);
            for (std::size_t k = 0; k < 4; ++k)
                offsets.insert(offsets.end(),
                               {approach + 4 + 32 * k + 30, approach + 4 + 32 * k + 31});
            for (std::size_t g = 0; g < 3; ++g) {
                const std::size_t group = approach + 136 + 48 * g;
                offsets.insert(offsets.end(), {group + 10, group + 11, group + 46, group + 47});
            }
        }
        // Eight 12-byte entries from 1292, of which the last three bytes of each are kept.
        for (std::size_t e = 0; e < 8; ++e)
            offsets.insert(offsets.end(),
                           {1292 + 12 * e + 9, 1292 + 12 * e + 10, 1292 + 12 * e + 11});
        return offsets;
    }
};

TEST_F(DgmFileTest, KeepsEveryByteOutsideTheCopiedFields)
{
    // Two arteries share IDs with the source, one in reversed order, which gives 3 + 2 = 5
    // records, all of them receiving copies.
    writePair(kMain, {{"Main Street", DirSouth, {3, 2, 1}}, {"Oak Road", DirEast, {2, 9}}});
    Target.arteries()[0]->Annotations.push_back({10.0f, 20.0f, 1440, 720, 1, 1, "{\\rtf1 Note}"});
    auto log = std::make_unique<TTripLog>();
    log->Header.Name = "Run 1";
    log->Points.push_back({0.001f, 1e-6f, 2e-6f, 0.5f, 13.0f, 1.5f});
    Target.TripLogs.append(std::move(log));
    std::vector<std::uint8_t> before = Written(Target, 13);
    const TLayoutWalk walk(before);
    ASSERT_EQ(walk.RecordStarts.size(), 5u);
    // Filling the kept bytes with 0xA5 exposes any write that rebuilds them from defaults; the
    // change goes only to the file, not to Target.
    for (std::size_t start : walk.RecordStarts)
        for (std::size_t offset : TLayoutWalk::Untouchable(before, start))
            before[start + offset] = 0xA5;
    WriteBytes(path("To.Dgm"), before);

    TParameterSelection items = All();
    // With whole lists replaced, the file size and the bytes after the records would change, and
    // the exact size check below would fail for the wrong reason.
    items.reset(ItemCoordinates); // replaces whole measurement lists
    const TCopyRun run = copy(items);
    ASSERT_TRUE(run.Written);
    ASSERT_GT(run.Transfer.Counts.Parameters, 0);

    const std::vector<std::uint8_t> after = ReadBytes(path("To.Dgm"));
    ASSERT_EQ(after.size(), before.size());
    std::size_t changedInRecords = 0;
    // Outside the records no byte may differ; inside them at least one must, which proves the copy
    // really wrote something.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (walk.InRecord[i])
            changedInRecords += after[i] != before[i];
        else
            ASSERT_EQ(after[i], before[i]) << "byte " << i << " outside the intersections";
    }
    EXPECT_GT(changedInRecords, 0u);
    for (std::size_t start : walk.RecordStarts)
        for (std::size_t offset : TLayoutWalk::Untouchable(before, start))
            ASSERT_EQ(after[start + offset], 0xA5) << "record at " << start << " offset " << offset;
}

TEST_F(DgmFileTest, RefusesAnythingButVersion13)
{
    writePair(kMain, kMain);
    // Rewrites the To file in version 12 over the version-13 file from writePair.
    writeNetwork("To.Dgm", Target, 12);
    expectRefused("Cannot read file.  The file" + q("To.Dgm")
                  + "\r\nis not a valid Korvara 6.0 file.");
}

TEST_F(DgmFileTest, RefusesAFileCutInsideARecord)
{
    writePair(kMain, kMain);
    std::vector<std::uint8_t> bytes = Written(Source, 13);
    // Only the From file is shortened; the run must still refuse before it touches To.
    bytes.resize(bytes.size() - 30);
    WriteBytes(path("From.Dgm"), bytes);
    expectRefused(CannotReadText(path("From.Dgm"), "The file ends before its last record."));
}

TEST_F(DgmFileTest, RefusesAnArteryWithoutCompassDirection)
{
    // DirRight is not one of the four compass directions, and the refusal names the To file's
    // diagram.
    writePair(kMain, {{"Elm Avenue", DirRight, {1}}});
    expectRefused("Cannot transfer parameters.  The diagram \r\n   \"Elm Avenue\"\r\nin the file"
                  + q("To.Dgm") + "\r\nneeds a \"Forward\" Direction (N,S,E, or W).");
}

TEST_F(DgmFileTest, RefusesAnIntersectionWithoutIdNumber)
{
    // The ID 0 sits in the From file, so its path is the one quoted.
    writePair({{"Main Street", DirNorth, {1, 0, 3}}}, kMain);
    expectRefused("Cannot transfer parameters.  The intersection \r\n   \"Street 0 of file 1\"\r\n"
                  "in the diagram \r\n   \"Main Street\"\r\nin the file"
                  + q("From.Dgm") + "\r\nneeds a nonzero ID Number.");
}

TEST_F(DgmFileTest, RefusesAMovementWithoutPhaseNamedForTheDriveRule)
{
    writePair(kMain, kMain);
    // Zeroes the left-turn phase on approach 2 of the middle target intersection and writes the
    // file again; the same field is named Right-Turn under left-hand traffic and Left-Turn under
    // right-hand traffic.
    Target.arteries()[0]->intersections()[1]->Approaches[2].Movements[MvLeft].SplitPhase = 0;
    writeNetwork("To.Dgm", Target);
    const std::string rest = " of the intersection \r\n   \"Street 2 of file 2\"\r\nin the diagram "
                             "\r\n   \"Main Street\"\r\nin the file"
        + q("To.Dgm") + "\r\nneeds a nonzero Phase Number.";
    // Approach 2 of a north-bound artery carries west-bound traffic.
    expectRefused("Cannot transfer parameters.  The West-bound Right-Turn" + rest, LeftHandTraffic);
    // expectRefused requires exactly one message, so the first run's message is cleared before the
    // second run.
    prompter.Asked.clear();
    expectRefused("Cannot transfer parameters.  The West-bound Left-Turn" + rest, RightHandTraffic);
}

TEST_F(DgmFileTest, AMovementThatDoesNotExistNeedsNoPhase)
{
    writePair(kMain, kMain);
    TDiagramArterial &artery = *Target.arteries()[0];
    // On a one-way artery the copy accepts zero phases for the through movement of approach 1 and
    // the pedestrian movement of approach 3.
    artery.ArterialParms.OneWay = 1; // no reverse traffic
    artery.intersections()[0]->Approaches[1].Movements[MvThrough].SplitPhase = 0;
    artery.intersections()[0]->Approaches[3].Movements[MvPedestrian].SplitPhase = 0;
    writeNetwork("To.Dgm", Target);
    EXPECT_TRUE(copy(All()).Written);
}

TEST_F(DgmFileTest, RefusesArteriesOfInconsistentDirections)
{
    // Both arteries are north-bound yet list the shared IDs in opposite orders, which the copy
    // reports as inconsistent; the same order reversed under DirSouth is accepted.
    writePair(kMain, {{"Main Street NB", DirNorth, {3, 2, 1}}});
    expectRefused(
        "Parameters not transfered.  The diagrams \r\n   \"Main Street\" (North-bound)\r\n"
        "in the file"
        + q("From.Dgm") + "\r\nand\r\n   \"Main Street NB\" (North-bound)\r\nin the file"
        + q("To.Dgm") + "\r\nappear to have inconsistent \"Forward\" Directions.");
}

TEST_F(DgmFileTest, ABackupNewerThanTheFileIsAskedAboutAndCancelWritesNothing)
{
    writePair(kMain, kMain);
    const std::vector<std::uint8_t> before = ReadBytes(path("To.Dgm"));
    fs::create_directories(path(BackupFolderName));
    const fs::path backup = path(BackupFolderName) / "To.Dgm";
    WriteBytes(backup, {1, 2, 3});
    // A backup one hour newer than the file triggers the question; Cancel stops the run without
    // counting as a failed backup.
    fs::last_write_time(backup, fs::last_write_time(path("To.Dgm")) + std::chrono::hours(1));
    prompter.Answers = {TAnswer::Cancel};

    const TCopyRun run = copy(All());

    EXPECT_FALSE(run.Written);
    EXPECT_FALSE(run.Write.BackupFailed);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    // rfind at position 0 checks only that the text begins with this prefix, which uses bare CR
    // and a tab.
    EXPECT_EQ(prompter.Asked[0].Text.rfind("Skipping backup file.\r\rThe backup file\r\t\"", 0),
              0u);
    EXPECT_EQ(ReadBytes(path("To.Dgm")), before);
    EXPECT_EQ(ReadBytes(backup), (std::vector<std::uint8_t> {1, 2, 3}));
}

TEST_F(DgmFileTest, ABackupThatCannotBeMadeWritesNothingAndSaysNothing)
{
    writePair(kMain, kMain);
    const std::vector<std::uint8_t> before = ReadBytes(path("To.Dgm"));
    // A plain file where the folder belongs makes creating the backup folder fail, and the run
    // stops with no message.
    WriteBytes(path(BackupFolderName), {0}); // a file where the backup folder belongs

    const TCopyRun run = copy(All());

    EXPECT_FALSE(run.Written);
    EXPECT_TRUE(run.Write.BackupFailed);
    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_EQ(ReadBytes(path("To.Dgm")), before);
}

TEST_F(DgmFileTest, AFailedWriteIsReportedAndNeverFollowedByTheSuccessText)
{
    writePair(kMain, kMain);
    // Reads, transfers and writes step by step, so that write alone gets a path under /proc, where
    // no file can be created.
    TDgmFile from(path("From.Dgm")), to(path("To.Dgm"));
    ASSERT_TRUE(from.read(prompter, 0) && to.read(prompter, 0));
    const TTransferResult transfer = TransferParameters(from, to, All(), prompter);
    ASSERT_TRUE(transfer.Transferred);
    const fs::path nowhere = "/proc/korva-copy-cannot-write.Dgm";

    const TDgmWriteResult written = to.write(prompter, transfer.Counts, nowhere);

    EXPECT_FALSE(written.Written);
    EXPECT_FALSE(written.Error.empty());
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    // The error is the only message, so the success text never follows a failed write.
    EXPECT_EQ(prompter.Asked[0].Text, CannotSaveText(nowhere, written.Error));
}

} // namespace
} // namespace korva::test
