// korva copy, run as a user runs it.

#include "CliFixture.h"
#include "files/DiagramStream.h"
#include "support/CopyNetworks.h"

#include <nlohmann/json.hpp>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class CopyCliTest : public TKorvaCliFixture
{
protected:
    // Source and Target each hold a Main Street artery, one running north and the other south,
    // plus a second artery. The number lists reappear as IDNumber values in the copy report.
    // ToBytes keeps the original To file for later comparison.
    void SetUp() override
    {
        TKorvaCliFixture::SetUp();
        Source = CopyNetwork({{"Main Street", DirNorth, {1, 2, 3}}, {"Side", DirEast, {40}}}, 1);
        Target = TargetNetwork();
        write("From.Dgm", Source);
        ToBytes = write("To.Dgm", Target);
    }

    static TNetwork TargetNetwork()
    {
        return CopyNetwork({{"Main Street SB", DirSouth, {3, 2, 1}}, {"Oak", DirEast, {50}}}, 2);
    }

    std::string write(const std::string &name, const TNetwork &network) const
    {
        TByteWriter out;
        WriteDiagramStream(out, network, 13);
        std::string bytes(out.bytes().begin(), out.bytes().end());
        std::ofstream(path(name), std::ios::binary) << bytes;
        return bytes;
    }

    TRun copy(const std::string &items, std::vector<std::string> more = {}) const
    {
        // The paths are given without the .Dgm extension; the report shows that the tool adds it.
        std::vector<std::string> args = {"--default-prefs",   "copy",    path("From").string(),
                                         path("To").string(), "--items", items};
        args.insert(args.end(), more.begin(), more.end());
        return korva(args);
    }

    TNetwork Source, Target;
    std::string ToBytes;
};

TEST_F(CopyCliTest, PrintsWhatWasCopiedWhereAndRewritesTo)
{
    // Item 0 is a group header and expands to positions 1 to 6, which together with 18 gives the
    // Items list below.
    const TRun run = copy("0,18");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json doc = json::parse(run.out);

    const std::string to = path("To.Dgm").string();
    const std::string backup = (path("~Backup of last saved files~") / "To.Dgm").string();
    EXPECT_EQ(doc["From"], path("From.Dgm").string());
    EXPECT_EQ(doc["To"], to);
    EXPECT_EQ(doc["Out"], to);
    EXPECT_EQ(doc["Backup"], backup);
    EXPECT_EQ(doc["Items"], json::array({1, 2, 3, 4, 5, 6, 18}));
    // Per matched intersection: 2 + 1 + 1 + 2 + 1 for each of 12 existing
    // movements (4 through, 4 left, 2 pedestrian streets reached twice), a
    // right turn on red and a design speed per approach with traffic.
    EXPECT_EQ(doc["Parameters"], 3 * (12 * 7 + 4 + 4));
    EXPECT_EQ(doc["Intersections"], 3);
    EXPECT_EQ(doc["Diagrams"], 1);
    // The total in the message is the 276 computed above, 3 x 92.
    EXPECT_EQ(doc["Message"],
              "A total of 276 parameters were successfully copied from a total of 3 "
              "intersections in 1 diagrams to the file\r\n   \""
                  + to + "\"\r\nA backup of the original is saved in the file\r\n   \"" + backup
                  + "\"");

    // To's Main Street lists IDs 3, 2, 1, so From's first intersection, ID 1, matches To's third,
    // and the first match's To is [1, 3]. ID 2 sits second in both files.
    ASSERT_EQ(doc["Matches"].size(), 3u);
    const json &second = doc["Matches"][1];
    EXPECT_EQ(second["IDNumber"], 2);
    EXPECT_EQ(second["From"], json::array({1, 2}));
    EXPECT_EQ(second["To"], json::array({1, 2}));
    EXPECT_EQ(second["FromDirection"], DirNorth);
    EXPECT_EQ(second["ToDirection"], DirSouth);
    EXPECT_EQ(second["Parallel"], true);
    // Opposite directions swap the approaches in pairs: 0 with 1, and 2 with 3.
    EXPECT_EQ(second["Approaches"], json::array({1, 0, 3, 2}));
    EXPECT_EQ(second["Seen"], false);
    EXPECT_EQ(doc["Matches"][0]["To"], json::array({1, 3}));
    // IDs 40 and 50 each exist in only one file, so they are listed as unmatched rather than
    // copied.
    EXPECT_EQ(doc["UnmatchedFrom"],
              json::array({{{"IDNumber", 40},
                            {"Artery", 2},
                            {"Intersection", 1},
                            {"Name", "Street 40 of file 1"}}}));
    EXPECT_EQ(doc["UnmatchedTo"],
              json::array({{{"IDNumber", 50},
                            {"Artery", 2},
                            {"Intersection", 1},
                            {"Name", "Street 50 of file 2"}}}));

    // Without --out, To.Dgm is rewritten in place, and its former bytes survive in the backup
    // folder beside it.
    EXPECT_NE(Slurp(path("To.Dgm")), ToBytes);
    EXPECT_EQ(Slurp(backup), ToBytes);
}

TEST_F(CopyCliTest, TheDumpOfTheResultDiffersFromToOnlyInTheCopiedNames)
{
    ASSERT_EQ(copy("8", {"--out", path("Out.Dgm").string()}).exitCode, 0);
    const json source = json::parse(korva({"dump", path("From.Dgm").string()}).out);
    const json before = json::parse(korva({"dump", path("To.Dgm").string()}).out);
    json after = json::parse(korva({"dump", path("Out.Dgm").string()}).out);

    // The south-bound artery lists the north-bound one's intersections in reverse.
    for (int i = 0; i < 3; ++i) {
        // Reversing the index maps To's intersection i to From's 2 - i. Once To's own names are
        // restored, the dump must equal the untouched one.
        json &x = after["Arteries"][0]["Intersections"][i];
        EXPECT_EQ(x["IntersectName"],
                  source["Arteries"][0]["Intersections"][2 - i]["IntersectName"]);
        x["IntersectName"] = before["Arteries"][0]["Intersections"][i]["IntersectName"];
    }
    EXPECT_EQ(after, before);
}

TEST_F(CopyCliTest, ItemsAreListPositionsWithHeadersForTheirGroups)
{
    const std::pair<const char *, json> cases[] = {
        {"all", json::array({1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20})},
        {"7", json::array({8, 9, 10, 11, 12, 13, 14, 15, 16})},
        {"17,1", json::array({1, 18, 19, 20})},
        {"20,3,3", json::array({3, 20})},
    };
    // Each bad item makes the command fail with exit 1 and nothing on stdout. Ranges, spaces,
    // upper case and leading zeros are refused alike. For 1,,2 the empty piece between the commas
    // is what gets reported, so the expected quote is empty.
    for (const char *items : {"21", "x", "-1", "1-6", "1,,2", " 1", "ALL", "010"}) {
        const TRun run = copy(items);
        EXPECT_EQ(run.exitCode, 1) << items;
        EXPECT_TRUE(run.out.empty()) << items;
        std::string unknown = items;
        if (unknown == "1,,2")
            unknown.clear();
        EXPECT_EQ(run.err, "korva copy: unknown parameter item '" + unknown + "'\n") << items;
    }
    // After all these refusals, To.Dgm is unchanged and no backup folder was created.
    EXPECT_EQ(Slurp(path("To.Dgm")), ToBytes);
    EXPECT_FALSE(fs::exists(path("~Backup of last saved files~")));
    // Valid lists come back sorted and without duplicates, and headers 7 and 17 expand to their
    // groups, so 17,1 gives 1, 18, 19, 20. The list for all leaves out the header positions 0, 7
    // and 17.
    for (const auto &[items, expected] : cases) {
        const TRun run = copy(items, {"--out", path("Out.Dgm").string()});
        ASSERT_EQ(run.exitCode, 0) << items << run.err;
        EXPECT_EQ(json::parse(run.out)["Items"], expected) << items;
    }
}

TEST_F(CopyCliTest, OutReceivesTheResultAndLeavesToAlone)
{
    const TRun run = copy("all", {"--out", path("Out.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["Out"], path("Out.Dgm").string());
    // With --out, the To file is only read, so there is nothing to back up and Backup is null.
    EXPECT_EQ(doc["Backup"], nullptr);
    EXPECT_EQ(Slurp(path("To.Dgm")), ToBytes);
    const std::string result = Slurp(path("Out.Dgm"));
    EXPECT_NE(result, ToBytes);

    // An existing OUT is backed up first.
    const TRun again = copy("1", {"--out", path("Out.Dgm").string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(json::parse(again.out)["Backup"],
              (path("~Backup of last saved files~") / "Out.Dgm").string());
    // The backup holds the first run's result, taken before the second run overwrote Out.Dgm.
    EXPECT_EQ(Slurp(path("~Backup of last saved files~") / "Out.Dgm"), result);
}

TEST_F(CopyCliTest, AFileNameThatIsNotUtf8IsReportedToo)
{
    // The lone byte E9 is not valid UTF-8, and the report prints it as the replacement character
    // U+FFFD, whose UTF-8 bytes are EF BF BD.
    write("Plan \xE9.Dgm", Target);
    const TRun run = korva({"--default-prefs", "copy", path("From").string(),
                            path("Plan \xE9").string(), "--items", "8"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["To"], path("Plan \xEF\xBF\xBD.Dgm").string());
    // Item 8 on the three matched intersections counts 3 parameters.
    EXPECT_EQ(doc["Parameters"], 3);
}

TEST_F(CopyCliTest, FailuresPrintTheMessageAndWriteNothing)
{
    TNetwork noDirection = TargetNetwork();
    // Clearing the second artery's ForwardDirection produces the direction error. Dropping the
    // last 7 bytes makes Cut.Dgm end mid-record. A plain file named like the backup folder keeps
    // the backup from being made.
    noDirection.arteries()[1]->ArterialParms.ForwardDirection = 0;
    write("NoDirection.Dgm", noDirection);
    std::string cutBytes = write("Cut.Dgm", Target);
    cutBytes.resize(cutBytes.size() - 7);
    std::ofstream(path("Cut.Dgm"), std::ios::binary | std::ios::trunc) << cutBytes;
    std::ofstream(path("~Backup of last saved files~")) << "in the way";

    // Each case fails with exit 1, nothing on stdout and its message somewhere in stderr. The last
    // case gets as far as saving and stops there because of the blocking file.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{path("Missing").string(), path("To").string()}, "File not found:"},
        {{path("From").string(), path("NoDirection").string()}, "needs a \"Forward\" Direction"},
        {{path("From").string(), path("Cut").string()}, "The file ends before its last record."},
        {{path("From").string(), path("To").string()},
         "The backup copy could not be made, so nothing was saved."},
    };
    for (const auto &[files, message] : cases) {
        const TRun run = korva({"--default-prefs", "copy", files[0], files[1], "--items", "all"});
        EXPECT_EQ(run.exitCode, 1) << message;
        EXPECT_TRUE(run.out.empty()) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    // No failure wrote anything: To.Dgm and the truncated Cut.Dgm keep their bytes.
    EXPECT_EQ(Slurp(path("To.Dgm")), ToBytes);
    EXPECT_EQ(Slurp(path("Cut.Dgm")), cutBytes);
}

} // namespace
} // namespace korva::test
