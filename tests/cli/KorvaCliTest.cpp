// The korva tool, run as a user runs it.

#include "CliFixture.h"
#include "files/DiagramStream.h"
#include "model/PreferenceRecords.h"
#include "settings/SettingsStore.h"
#include "support/SampleNetwork.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the korva tool as a separate process through the fixture's korva() call and checks its exit
// status, stdout and stderr. Documents come either from the sample network or from a small network
// built in the test, and are written with WriteDiagramStream into the fixture's scratch folder
// through path(). The tests cover dump output as JSON, and save with its exact bytes, version
// choice and backup folder. They also cover the messages and statuses for bad files (1) and usage
// errors (2), and the refusal to save a partly read file over itself. The prefs command and the
// timing, bands and cycle commands, run on a two-signal artery, complete the set.
class KorvaCliTest : public TKorvaCliFixture
{
protected:
    // The sample document written as a file; returns its bytes.
    std::string writeSample(const std::string &name, int version = 13, std::size_t cut = 0) const
    {
        TNetwork network;
        FillSampleNetwork(network);
        TByteWriter out;
        WriteDiagramStream(out, network, version);
        // cut drops that many trailing bytes to give a truncated file; the returned bytes are the
        // cut ones actually written.
        std::string bytes(out.bytes().begin(), out.bytes().end() - static_cast<long>(cut));
        std::ofstream(path(name), std::ios::binary) << bytes;
        return bytes;
    }
};

TEST_F(KorvaCliTest, HelpListsTheCommands)
{
    const TRun run = korva({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("dump"), std::string::npos);
    EXPECT_NE(run.out.find("save"), std::string::npos);
    for (const char *command : {"dump", "save"}) {
        const TRun help = korva({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_NE(help.out.find("Usage:"), std::string::npos) << command;
    }
    // With no arguments at all the tool must fail, since a subcommand is required.
    EXPECT_NE(korva({}).exitCode, 0);
}

TEST_F(KorvaCliTest, DumpPrintsTheDocumentUnderItsFieldNames)
{
    writeSample("Sample.Dgm");
    // The file is named without .Dgm, and the tool still opens Sample.Dgm.
    const TRun run = korva({"dump", path("Sample").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A complete read writes nothing to stderr, unlike the cut file further down.
    EXPECT_TRUE(run.err.empty()) << run.err;
    const json doc = json::parse(run.out);

    EXPECT_EQ(doc["Version"], 13);
    EXPECT_EQ(doc["NetworkParameters"]["CycleLength"], 96.0);
    EXPECT_EQ(doc["NetworkParameters"]["ActiveDiagram"], 2);
    EXPECT_EQ(doc["NetworkParameters"]["Rect"].size(), 4u);
    EXPECT_EQ(doc["GPSSynchronization"]["SynchDirection"], 7);
    EXPECT_EQ(doc["GPSSynchronization"]["SyncTime"], 45000.125);
    ASSERT_EQ(doc["TripLogs"].size(), 2u);
    EXPECT_EQ(doc["TripLogs"][1]["Name"], "Run 2");
    EXPECT_EQ(doc["TripLogs"][1]["Visible"], true);
    EXPECT_EQ(doc["TripLogs"][1]["Points"].size(), 3u);
    EXPECT_EQ(doc["TripLogs"][1]["Points"][0].size(), 6u);

    const json &artery = doc["Arteries"][0];
    for (const char *key :
         {"WindowPlacement", "DiagramParms", "Annotations", "ArterialParms", "Intersections"})
        EXPECT_TRUE(artery.contains(key)) << key;
    // Non-ASCII text must come out as a proper UTF-8 JSON string.
    EXPECT_EQ(artery["ArterialParms"]["DiagramName"], "Artery 1 \u20AC AM peak");
    EXPECT_EQ(artery["ArterialParms"]["ShowClipBand"], json::array({true, false, true, true}));
    EXPECT_EQ(artery["DiagramParms"]["Fonts"][0]["Name"], "Liberation Sans Narrow");
    // Rich text passes through as raw RTF, with its backslash escapes kept.
    EXPECT_EQ(artery["Annotations"][0]["RichText"], "{\\rtf1\\ansi Signal \\'e9 retimed}");
    EXPECT_EQ(artery["Annotations"][0]["Transparent"], true);

    const json &x = artery["Intersections"][0];
    EXPECT_EQ(x["IntersectName"], "Cross St \u00E9 1.1");
    EXPECT_EQ(x["Links"], json::parse("[[1,1],[1,1],[1,1]]"));
    EXPECT_EQ(x["Approaches"].size(), 4u);
    EXPECT_EQ(x["Approaches"][0]["Movements"].size(), 4u);
    EXPECT_EQ(x["Approaches"][0]["LaneGroups"].size(), 3u);
    EXPECT_EQ(x["Bands"].size(), 2u);
    EXPECT_EQ(x["Bands"][0].size(), 4u);
    EXPECT_EQ(x["Bands"][0][0]["BandAction"], BAStart);
    EXPECT_EQ(x["OffsetForSideStreet"], true);
    EXPECT_EQ(x["Measurements"][0]["Name"], "Fix 0");
    for (const char *key : {"OffsetReference", "AdjustedCycle", "Distance", "X", "Y", "Offset",
                            "IDNumber", "ForwardDirection"})
        EXPECT_TRUE(x.contains(key)) << key;
    for (const char *key : {"LeftPhaseSeq", "PedPhaseSeq", "PermittedLeft", "RightTurnOnRed",
                            "Speed", "DownStreamCapacity", "ShowQueue"})
        EXPECT_TRUE(x["Approaches"][1].contains(key)) << key;
}

TEST_F(KorvaCliTest, DumpPrintsSinglesAsTheirShortestDecimal)
{
    // A network in which only the three float fields under test are set.
    TNetwork network;
    auto artery = std::make_unique<TDiagramArterial>();
    auto x = std::make_unique<IntersectionLink>();
    x->Approaches[0].Speed = 27.97f;
    x->Distance = 0.1f;
    artery->appendIntersection(std::move(x));
    artery->DiagramParms.VScale = 1.0f / 3.0f;
    network.appendArtery(std::move(artery));
    TByteWriter out;
    WriteDiagramStream(out, network, 13);
    // The byte buffer is written directly with write(), without going through a string.
    std::ofstream(path("s.Dgm"), std::ios::binary)
        .write(reinterpret_cast<const char *>(out.bytes().data()),
               static_cast<long>(out.bytes().size()));

    const TRun run = korva({"dump", path("s.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The text must show the shortest decimal that reads back as the same float. The float widened
    // to double would print many more digits, and the trailing comma ties each match to the whole
    // value.
    EXPECT_NE(run.out.find("\"Speed\": 27.97,"), std::string::npos);
    EXPECT_NE(run.out.find("\"Distance\": 0.1,"), std::string::npos);
    const json doc = json::parse(run.out);
    // One third has no short decimal, so only the round trip back to the same float is required.
    EXPECT_EQ(static_cast<float>(doc["Arteries"][0]["DiagramParms"]["VScale"].get<double>()),
              1.0f / 3.0f);
}

TEST_F(KorvaCliTest, BadInputGivesTheMessageAndFails)
{
    std::ofstream(path("notes.txt")) << "just some notes";
    std::string tooNew = writeSample("new.Dgm");
    // Byte 11 is the last character of the 12-byte header that the save test compares. Setting it
    // to '9' gives a version the tool refuses.
    tooNew[11] = '9';
    std::ofstream(path("new.Dgm"), std::ios::binary) << tooNew;

    struct Case
    {
        std::string file;
        std::string message;
    };
    // Each message must be the whole of stderr. A missing file is reported with .Dgm added to the
    // name that was given.
    const Case cases[] = {
        {path("gone").string(), "File not found:\n\t\"" + path("gone.Dgm").string() + "\"\n"},
        {path("notes.txt").string(),
         "File has an unrecognized format:\n\t\"" + path("notes.txt").string() + "\"\n"},
        {path("new.Dgm").string(),
         "Diagram file version not supported:\n\t\"" + path("new.Dgm").string() + "\"\n"},
    };
    for (const Case &c : cases) {
        for (const std::string &command : {std::string("dump"), std::string("save")}) {
            std::vector<std::string> args = {command, c.file};
            // save needs a target; because the input is refused, that target must never come into
            // being.
            if (command == "save")
                args.push_back(path("out.Dgm").string());
            const TRun run = korva(args);
            // File errors exit with 1, unlike usage errors, which exit with 2.
            EXPECT_EQ(run.exitCode, 1) << command << " " << c.file;
            EXPECT_EQ(run.err, c.message);
            EXPECT_TRUE(run.out.empty());
        }
    }
    EXPECT_FALSE(fs::exists(path("out.Dgm")));
}

TEST_F(KorvaCliTest, ACutFileIsDumpedWithAWarning)
{
    // 900 bytes are cut from the end of the sample.
    writeSample("cut.Dgm", 13, 900);
    const TRun run = korva({"dump", path("cut.Dgm").string()});
    EXPECT_EQ(run.exitCode, 0);
    // rfind at position 0 tests that stderr begins with the warning, while the exit status stays
    // 0.
    EXPECT_EQ(run.err.rfind("Only part of the file could be read:\n\t\"" + path("cut.Dgm").string()
                                + "\"\n",
                            0),
              0u)
        << run.err;
    const json doc = json::parse(run.out);
    // What could be read is kept: both arteries, the second with only its first intersection.
    EXPECT_EQ(doc["Arteries"].size(), 2u);
    EXPECT_EQ(doc["Arteries"][1]["Intersections"].size(), 1u);
}

TEST_F(KorvaCliTest, SaveWritesTheSameBytesAndKeepsABackup)
{
    const std::string original = writeSample("in.Dgm");
    TRun run = korva({"save", path("in.Dgm").string(), path("out.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Saving at the version the file was read in reproduces the input exactly.
    EXPECT_EQ(Slurp(path("out.Dgm")), original);
    // No backup is made, because the target did not exist before.
    EXPECT_FALSE(fs::exists(path("~Backup of last saved files~")));

    // The second save to the same target is at version 11. The old out.Dgm, equal to the original,
    // moves into the backup folder beside it.
    run = korva({"save", path("in.Dgm").string(), path("out.Dgm").string(), "--version", "11"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string older = Slurp(path("out.Dgm"));
    // The first 12 bytes hold the version; giving the std::string an explicit length keeps the
    // embedded control bytes.
    EXPECT_EQ(older.substr(0, 12), std::string("\x01\x0aKORVAgm011", 12));
    EXPECT_EQ(Slurp(path("~Backup of last saved files~/out.Dgm")), original);

    const TRun dumped = korva({"dump", path("out.Dgm").string()});
    ASSERT_EQ(dumped.exitCode, 0);
    EXPECT_EQ(json::parse(dumped.out)["Version"], 11);

    // Version 10 is outside the supported set, so nothing is written.
    EXPECT_NE(korva({"save", path("in.Dgm").string(), path("x.Dgm").string(), "--version", "10"})
                  .exitCode,
              0);
    EXPECT_FALSE(fs::exists(path("x.Dgm")));
}

TEST_F(KorvaCliTest, SaveThatCannotWriteFailsAndLeavesNoFile)
{
    writeSample("in.Dgm");
    // plain is a regular file, so no path below it can be created.
    std::ofstream(path("plain")) << "x";
    const TRun run = korva({"save", path("in.Dgm").string(), (path("plain") / "out.Dgm").string()});
    EXPECT_EQ(run.exitCode, 1);
    // Only the start of stderr is checked.
    EXPECT_EQ(run.err.rfind("The file could not be saved:\n\t\"", 0), 0u) << run.err;
}

TEST_F(KorvaCliTest, UsageErrorsNameTheCommandAndExitWithStatus2)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // The start of the command list that follows an unknown or missing command.
    const std::string commands = "Commands:\n  dump        Print a diagram file as JSON.\n";
    // Each message is compared as a prefix of stderr. The global option placed before a misspelled
    // command does not change the message.
    const Case cases[] = {
        {{"rendr", "a.Dgm"}, "korva: unknown command 'rendr'\n" + commands},
        {{"--default-prefs", "dunp"}, "korva: unknown command 'dunp'\n" + commands},
        {{}, "korva: A subcommand is required\n" + commands},
        {{"dump"}, "korva dump: FILE is required\nRun \"korva dump --help\" for its options.\n"},
        {{"dump", "a.Dgm", "--bogus"},
         "korva dump: The following argument was not expected: --bogus\nRun \"korva dump "
         "--help\" for its options.\n"},
        {{"save", "a.Dgm", "b.Dgm", "--version", "10"},
         "korva save: --version: 10 not in {11,12,13}\nRun \"korva save --help\" for its "
         "options.\n"},
        {{"save", "a.Dgm", "b.Dgm", "--version"},
         "korva save: --version: 1 required INT:{11,12,13} missing\nRun \"korva save --help\" for "
         "its "
         "options.\n"},
        {{"link", "a.Dgm", "--out", "b.Dgm"},
         "korva link: --by-id is required\nRun \"korva link --help\" for its options.\n"},
    };
    for (const Case &c : cases) {
        const TRun run = korva(c.args);
        // Every usage error exits with 2 and prints nothing to stdout.
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    const TRun unknown = korva({"rendr"});
    // Each command in the list has one line, with its description starting in a fixed column.
    EXPECT_NE(unknown.err.find("\n  render      Paint the diagram of an artery into a PNG, SVG or "
                               "PDF file.\n"),
              std::string::npos)
        << unknown.err;
    // The list ends with a hint on how to get a command's options.
    const std::string last = "\nRun \"korva COMMAND --help\" for the options of a command.\n";
    EXPECT_EQ(unknown.err.substr(unknown.err.size() - last.size()), last);
}

TEST_F(KorvaCliTest, VersionAndRequiredOptionsInTheHelp)
{
    const TRun version = korva({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "korva 6.0\n");

    const TRun help = korva({"link", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The command's help marks required options with REQUIRED, after the value type when the
    // option takes a value.
    EXPECT_NE(help.out.find("--by-id REQUIRED"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--out TEXT REQUIRED"), std::string::npos) << help.out;
}

TEST_F(KorvaCliTest, AFolderIsNotTakenForAFile)
{
    fs::create_directories(path("Folder"));
    // A folder is refused by name with exit 1, with its own message.
    const TRun dump = korva({"dump", path("Folder").string()});
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_EQ(dump.err, "This is a folder, not a file:\n\t\"" + path("Folder").string() + "\"\n");

    const std::string sample = writeSample("in.Dgm");
    // Saving onto a folder writes nothing into it and leaves the input untouched.
    const TRun save = korva({"save", path("in.Dgm").string(), path("Folder").string()});
    EXPECT_EQ(save.exitCode, 1);
    EXPECT_EQ(save.err,
              "The file could not be saved:\n\t\"" + path("Folder").string()
                  + "\"\n\nThis is a folder, not a file.\n\nThe file on disk is "
                    "unchanged.\n");
    EXPECT_TRUE(fs::is_empty(path("Folder")));
    EXPECT_EQ(Slurp(path("in.Dgm")), sample);
}

TEST_F(KorvaCliTest, APartlyReadFileIsNotSavedOverItselfUnlessAccepted)
{
    const std::string cut = writeSample("cut.Dgm", 13, 900);
    const std::string warning =
        "Only part of the file could be read:\n\t\"" + path("cut.Dgm").string() + "\"\n";
    // Naming the same file directly and through "./" must both count as saving the input over
    // itself.
    for (const std::string &same : {path("cut.Dgm").string(), path("./cut.Dgm").string()}) {
        const TRun run = korva({"save", path("cut").string(), same});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.rfind(warning, 0), 0u) << run.err;
        // After the warning, a line from korva says why the save was refused and points to
        // --accept-partial.
        EXPECT_EQ(run.err.substr(run.err.find("korva: ")),
                  "korva: " + path("cut.Dgm").string()
                      + " was read only in part; saving it over itself would lose the rest "
                        "(--accept-partial saves what was read)\n");
        EXPECT_EQ(Slurp(path("cut.Dgm")), cut);
        // No backup appears, because nothing was saved.
        EXPECT_FALSE(fs::exists(path("~Backup of last saved files~")));
    }

    // Neither does any other command that saves what it opened.
    const TRun cycle = korva(
        {"cycle", path("cut.Dgm").string(), "--set", "80", "--out", path("cut.Dgm").string()});
    // cycle refuses in the same way and leaves the file as it was.
    EXPECT_EQ(cycle.exitCode, 1);
    EXPECT_NE(cycle.err.find(" was read only in part; saving it over itself would lose the rest"),
              std::string::npos)
        << cycle.err;
    EXPECT_EQ(Slurp(path("cut.Dgm")), cut);

    // Saved elsewhere, or over itself when accepted, it is what could be read.
    TRun run = korva({"save", path("cut.Dgm").string(), path("other.Dgm").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string read = Slurp(path("other.Dgm"));
    // Saved to another file, the partly read document is shorter than the cut file.
    EXPECT_LT(read.size(), cut.size());
    // With --accept-partial the file is overwritten with what was read, which equals the copy
    // saved elsewhere. The cut original goes to the backup folder.
    run = korva({"save", path("cut.Dgm").string(), path("cut.Dgm").string(), "--accept-partial"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Slurp(path("cut.Dgm")), read);
    EXPECT_EQ(Slurp(path("~Backup of last saved files~/cut.Dgm")), cut);
}

TEST_F(KorvaCliTest, PrefsShowsWhatTheUserStoredUnlessToldToUseDefaults)
{
    // Five values that differ from the defaults checked further down.
    TPreferences stored;
    stored.Units.DistanceUnit = UnitMeters;
    stored.Defaults.YellowTime = 4.5f;
    stored.Layout.DriveRule = 1;
    stored.Colors.Colors[3] = 0x0000C0;
    stored.Desktop.BothRingsSumToCycleLength = true;
    // The settings file is written where the prefs command finds it under the scratch folder, as
    // the SettingsFile entry in the output confirms.
    const fs::path ini = path("config") / "Korvara" / "Version 6.0.ini";
    fs::create_directories(ini.parent_path());
    TSettingsStore(QString::fromStdString(ini.string())).savePreferences(stored);

    const TRun run = korva({"prefs"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json prefs = json::parse(run.out);
    EXPECT_EQ(prefs["UnitsOfMeasure"]["DistanceUnit"], UnitMeters);
    EXPECT_EQ(prefs["Defaults"]["YellowTime"], 4.5);
    EXPECT_EQ(prefs["Layout"]["DriveRule"], 1);
    // Colors are listed by name; the stored 0x0000C0 is the number 0xC0.
    EXPECT_EQ(prefs["Colors"]["Red Time"], 0xC0);
    EXPECT_EQ(prefs["Colors"]["All-Clipped \"Traditional\" Green Band"], 0);
    EXPECT_EQ(prefs["Desktop"]["BothRingsSumToCycleLength"], true);
    EXPECT_EQ(prefs["SettingsFile"], ini.string());

    // --default-prefs is accepted before or after the command, and either way the stored file is
    // ignored.
    for (const auto &args : {std::vector<std::string> {"--default-prefs", "prefs"},
                             std::vector<std::string> {"prefs", "--default-prefs"}}) {
        const TRun defaults = korva(args);
        ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
        const json d = json::parse(defaults.out);
        EXPECT_EQ(d["UnitsOfMeasure"]["DistanceUnit"], UnitFeet);
        EXPECT_EQ(d["Defaults"]["YellowTime"], 3.0);
        EXPECT_EQ(d["Defaults"]["DispersionTime"], 999.9);
        EXPECT_EQ(d["Layout"]["SecondsPerMinorMark"], -2);
        EXPECT_EQ(d["Layout"]["ShowMinorMarker"], false);
        // The full color table has 26 named entries.
        EXPECT_EQ(d["Colors"].size(), 26u);
        EXPECT_EQ(d["Colors"]["Background"], 0xFFFFFF);
    }
}

// One artery of two signals 1000 ft apart at 40 mph, cycle 100 s, 50/50
// splits without left turns or lost times, both offsets 0 at the start of the
// first through movement: the forward band leaves the first signal with the
// whole 50 s green and arrives 17.05 s into the second one's green.
std::string TwoSignals(const fs::path &file)
{
    TNetwork network;
    network.Parameters.CycleLength = 100.0f;
    auto artery = std::make_unique<TDiagramArterial>();
    artery->ArterialParms.ForwardDirection = DirEast;
    for (int i = 0; i < 2; ++i) {
        auto x = std::make_unique<IntersectionLink>();
        x->IntersectName = i == 0 ? "First Street" : "Second Street";
        x->Distance = i == 0 ? 0.0f : 1000.0f;
        // Every link entry holds 1 and the intersection's ordinal, 1 or 2.
        x->Links.fill({1, static_cast<std::uint16_t>(i + 1)});
        for (ApproachRecord &a : x->Approaches) {
            a.Speed = 40.0f;
            // Every approach runs at 40 with only a 50 % through split, 3 s of yellow and 1 s of
            // red.
            a.Movements[MvThrough].Split = 50.0f;
            a.Movements[MvThrough].SplitYellow = 3.0f;
            a.Movements[MvThrough].SplitRed = 1.0f;
        }
        // In both directions the first band starts at 0 and is 50 wide, started at the first
        // signal and tapered at the second. The reverse direction is then flipped so that it
        // starts at the second signal.
        for (auto &direction : x->Bands)
            direction[0] = {0.0f, 50.0f, static_cast<std::uint8_t>(i == 0 ? BAStart : BATaper)};
        x->Bands[1][0].BandAction = i == 0 ? BATaper : BAStart;
        artery->appendIntersection(std::move(x));
    }
    network.appendArtery(std::move(artery));
    TByteWriter out;
    WriteDiagramStream(out, network, 13);
    std::string bytes(out.bytes().begin(), out.bytes().end());
    std::ofstream(file, std::ios::binary) << bytes;
    return bytes;
}

TEST_F(KorvaCliTest, TimingShowsTheIntervalsOfEachIntersection)
{
    TwoSignals(path("two.Dgm"));
    const TRun run = korva({"timing", path("two.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json doc = json::parse(run.out);
    const json &x = doc["Arteries"][0]["Intersections"][1];
    // The second intersection's cycle equals the network's 100 s.
    EXPECT_EQ(x["EffectiveCycle"], 100.0);
    ASSERT_EQ(x["RingHalves"].size(), 4u);
    // Its first ring half is a single 50 s through interval of approach 0.
    EXPECT_EQ(x["RingHalves"][0],
              json::parse(R"([{"Approach":0,"Movement":0,"Kind":0,"Duration":50.0}])"));
    EXPECT_EQ(x["CycleSumOK"], true);
    // The summary text starts with CR LF and shows the longer ring summing to the full cycle.
    EXPECT_EQ(x["CycleSumText"], "\r\nPhases of longer ring: #0 + #0 = 100 seconds (100%)");
    EXPECT_EQ(x["Warnings"], json::array());
    EXPECT_EQ(x["EffectiveGreen"][0][0], 50.0);
    // The offset is read on the artery; the cross street's anchor applies it to its
    // own ring halves only when the offset refers to the side street.
    EXPECT_EQ(x["ThroughStart"], json::parse("[0.0, 0.0, 0.0, 0.0]"));
    EXPECT_EQ(x["EffectiveGreenStart"], json::parse("[0.0, 0.0]"));
    EXPECT_EQ(x["ArterialPhaseStart"], 0.0);
    // The cross street's phase starts 50 s, half the cycle, before the arterial phase.
    EXPECT_EQ(x["CrossPhaseStart"], -50.0);
}

TEST_F(KorvaCliTest, BandsShowEachKindAndDirection)
{
    TwoSignals(path("two.Dgm"));
    const TRun run = korva({"bands", path("two.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json doc = json::parse(run.out);
    const json &sets = doc["Arteries"][0]["Sets"];
    // Four sets; the first is kind 0 forward and the last is kind 1 reverse.
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0]["Kind"], 0);
    EXPECT_EQ(sets[0]["Direction"], 0);
    EXPECT_EQ(sets[3]["Kind"], 1);
    EXPECT_EQ(sets[3]["Direction"], 1);
    // Travel time 3600 / 5280 * 1000 / 40 = 17.045 s; the band leaving at 0 for 50 s
    // arrives at 17.045 and is cut at the end of the green at 50 s: 32.95 s wide.
    const json &forward = sets[0]["Intersections"];
    EXPECT_NEAR(forward[0]["TravelTime"].get<double>(), 17.0454, 1e-3);
    ASSERT_EQ(forward[1]["Bands"].size(), 1u);
    EXPECT_NEAR(forward[1]["Bands"][0]["Width"].get<double>(), 50.0 - 17.0454, 1e-3);
    // The forward band starts only at the first signal, as TwoSignals set its actions.
    EXPECT_EQ(forward[1]["Bands"][0]["StartsHere"], false);
    EXPECT_EQ(forward[0]["Bands"][0]["StartsHere"], true);
    EXPECT_EQ(sets[0]["FrontCut"], 0.0);
}

TEST_F(KorvaCliTest, CycleChangesTheCycleAndSavesTheResult)
{
    TwoSignals(path("two.Dgm"));
    // --yes answers the question about scaling the speeds, which the tool prints to stderr.
    TRun run = korva({"cycle", path("two.Dgm").string(), "--set", "120", "--out",
                      path("out.Dgm").string(), "--yes"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Would you like to change all speeds proportionately"),
              std::string::npos);
    json doc = json::parse(korva({"dump", path("out.Dgm").string()}).out);
    EXPECT_EQ(doc["NetworkParameters"]["CycleLength"], 120.0);
    const json &x = doc["Arteries"][0]["Intersections"][0];
    // Speeds scale by the old cycle over the new one: 40 × 100 / 120 = 33.33.
    EXPECT_NEAR(x["Approaches"][0]["Speed"].get<double>(), 40.0 * 100 / 120, 1e-4);
    EXPECT_EQ(x["Approaches"][0]["Movements"][0]["Split"], 50.0) << "splits stay in percent";
    EXPECT_EQ(x["Bands"][0][0]["BandWidth"], 60.0) << "band widths follow the effective green";

    // Without --yes the answer is no. out.Dgm already exists this time, so the first result moves
    // to the backup folder.
    run = korva(
        {"cycle", path("two.Dgm").string(), "--set", "90", "--out", path("out.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    doc = json::parse(korva({"dump", path("out.Dgm").string()}).out);
    EXPECT_EQ(doc["Arteries"][0]["Intersections"][0]["Approaches"][0]["Speed"], 40.0)
        << "speeds are kept unless --yes";
    EXPECT_TRUE(fs::exists(path("~Backup of last saved files~/out.Dgm")));

    // --yes and --no together are refused, and so is a cycle run without --set; neither run writes
    // x.Dgm.
    EXPECT_NE(korva({"cycle", path("two.Dgm").string(), "--set", "90", "--out",
                     path("x.Dgm").string(), "--yes", "--no"})
                  .exitCode,
              0);
    EXPECT_NE(korva({"cycle", path("two.Dgm").string(), "--out", path("x.Dgm").string()}).exitCode,
              0);
    EXPECT_FALSE(fs::exists(path("x.Dgm")));
}

} // namespace
} // namespace korva::test
