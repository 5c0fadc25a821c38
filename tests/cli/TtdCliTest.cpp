// korva ttd: the travel time and delay report as JSON, CSV and text.

#include "CliFixture.h"
#include "DriveDocument.h"
#include "support/TZone.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace korva::test {
namespace {

using json = nlohmann::ordered_json;

// Runs korva ttd on a small drive document and checks its JSON, CSV and text outputs against each
// other. Split cuts text at every separator and keeps the piece after the last one, so
// "a\r\nb\r\n" split at CR LF gives "a", "b" and an empty string. SetUp writes the document before
// each test, and ttd() puts the default-preferences flag, the command and the document path before
// the given arguments. The JSON test parses the text report into tables keyed by their title line
// and matches each JSON row to its cells; the CSV test checks counts, quoting and columns; the
// last test checks the errors of --logs, --artery and --format.
std::vector<std::string> Split(const std::string &text, const std::string &by)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

class TtdCliTest : public TKorvaCliFixture
{
protected:
    // Three intersections 1000 ft apart; a Before log there and back at
    // 40 ft/s, an After log east at 50 ft/s, a log across the artery.
    void SetUp() override
    {
        TKorvaCliFixture::SetUp();
        TNetwork network = DriveNetwork(3, 3);
        // With east as the forward direction the reports name the outbound runs East and the
        // return West, as the checks below expect.
        ArteryByNumber(network, 1)->ArterialParms.ForwardDirection = DirEast;
        // The name holds a comma and quotes so the CSV test can check quoting and doubled quotes.
        AddDrive(network, "There, and \"back\"", TripBefore,
                 AlongLegs({{-190, 0}, {2200, 0}, {2200, 20}, {-190, 20}}, 40));
        // A TripNeither log running across the artery; the reports must leave it out.
        AddDrive(network, "Across", TripNeither, AlongLegs({{1000, -500}, {1000, 500}}, 40));
        AddDrive(network, "Faster", TripAfter, AlongLegs({{-190, 0}, {2200, 0}}, 50));
        WriteDriveDocument(network, path("drive.Dgm"));
    }

    TRun ttd(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--default-prefs", "ttd", path("drive.Dgm").string()});
        return korva(args);
    }

    TZone m_zone {"UTC0"};
};

TEST_F(TtdCliTest, JsonNumbersAreTheTextsCells)
{
    const TRun text = ttd({"--format", "text"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::string> lines = Split(text.out, "\r\n");
    EXPECT_EQ(lines.front(), "Travel Time & Delay Report for Main");
    EXPECT_EQ(lines.back(), ""); // every line ends in CR LF
    // Every newline must belong to a CR LF; a bare LF inside a line would raise the count without
    // adding a line.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), std::ssize(lines) - 1);
    // The text's tables by the line that opens them.
    std::map<std::string, std::vector<std::vector<std::string>>> tables;
    std::string title;
    // A line starting "Node\t" is a header and names its table by the line above it; an empty line
    // ends the table; lines between are rows split at tabs. The header itself never becomes a row,
    // since the first branch catches it.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].starts_with("Node\t"))
            title = lines[i - 1];
        else if (lines[i].empty())
            title.clear();
        else if (!title.empty())
            tables[title].push_back(Split(lines[i], "\t"));
    }

    const TRun run = ttd({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    const json &artery = out["Arteries"].at(0);
    EXPECT_EQ(
        JsonKeys(artery),
        (std::vector<std::string> {"Artery", "DiagramName", "Logs", "Averages", "Differences"}));
    // Every row of the JSON against the text's line: names, counts, cells.
    int rows = 0;
    const auto compare = [&](const std::string &opening, const json &jsonRows) {
        const auto table = tables.find(opening);
        ASSERT_NE(table, tables.end()) << opening;
        ASSERT_EQ(table->second.size(), jsonRows.size()) << opening;
        for (std::size_t r = 0; r < jsonRows.size(); ++r) {
            const json &row = jsonRows[r];
            const std::vector<std::string> &cells = table->second[r];
            EXPECT_EQ(row["Node"], cells[0]);
            // A single-cell row is a node without data: its JSON must carry only Node and a Count
            // below 1, and it is not counted in rows.
            if (cells.size() == 1) {
                EXPECT_EQ(JsonKeys(row), (std::vector<std::string> {"Node", "Count"}));
                EXPECT_LT(row["Count"].get<int>(), 1);
                continue;
            }
            ASSERT_EQ(cells.size(), 32u);
            EXPECT_EQ(row["CT"], cells[1]);
            const std::vector<std::string> keys = JsonKeys(row);
            EXPECT_EQ(keys.back(), "TV");
            // The 30 numeric cells after Node and CT pair with the row's last 30 keys; with 34
            // keys, cell 2 pairs with key 4 and cell 31 with the final TV.
            for (std::size_t k = 2; k < 32; ++k) {
                const std::string &name = keys[keys.size() - 32 + k];
                EXPECT_DOUBLE_EQ(row[name].get<double>(), std::stod(cells[k]))
                    << opening << " " << cells[0] << " " << name;
            }
            ++rows;
        }
    };
    const json &logs = artery["Logs"];
    ASSERT_EQ(logs.size(), 2u); // not the log across the artery
    EXPECT_EQ(JsonKeys(logs[0]), (std::vector<std::string> {"TripLog", "Name", "Type", "Runs"}));
    EXPECT_EQ(logs[0]["Type"], "Before");
    // Faster keeps its document number 3 although it is listed second.
    EXPECT_EQ(logs[1]["TripLog"], 3);
    for (const json &log : logs)
        for (const json &r : log["Runs"]) {
            EXPECT_EQ(JsonKeys(r),
                      (std::vector<std::string> {"Direction", "From", "Entered", "EntrySeconds",
                                                 "Averaged", "Rows"}));
            // Each run's table title is rebuilt from its JSON fields, so a mismatched field fails
            // the lookup inside compare.
            compare("Entered artery " + r["Entered"].get<std::string>() + " ("
                        + std::to_string(r["EntrySeconds"].get<int>()) + " seconds) traveling "
                        + r["Direction"].get<std::string>() + "-bound from "
                        + r["From"].get<std::string>(),
                    r["Rows"]);
        }
    EXPECT_EQ(logs[0]["Runs"][1]["Direction"], "West");
    EXPECT_EQ(logs[0]["Runs"][1]["Entered"], "12:01:05 pm");
    ASSERT_EQ(artery["Averages"].size(), 3u); // East Before and After, West Before
    for (const json &a : artery["Averages"])
        compare("Average of " + a["Type"].get<std::string>() + "-type runs "
                    + a["Direction"].get<std::string>() + "-bound from "
                    + a["From"].get<std::string>(),
                a["Rows"]);
    ASSERT_EQ(artery["Differences"].size(), 1u);
    const json &difference = artery["Differences"][0];
    compare("Difference between average of Before-type and average of After-type runs East-bound "
            "from Street 1",
            difference["Rows"]);
    // Each link is 1000 ft, driven in 25 s at 40 ft/s and 20 s at 50 ft/s, so the difference is 20
    // less 25, -5, from a single run.
    EXPECT_EQ(difference["Rows"][0]["TT"], -5);
    EXPECT_EQ(difference["Rows"][0]["Count"], 1);
    // Seven tables, three runs, three averages and one difference, of two full rows each.
    EXPECT_EQ(rows, 2 + 2 + 2 + 2 + 2 + 2 + 2);
}

TEST_F(TtdCliTest, CsvHasARowPerNodeLine)
{
    // 1 + 4 + 2 + 2 + 1 counts the header, two rows for each of the Before log's two runs, two for
    // each of its East and West averages, and the empty piece after the last CR LF.
    const TRun run = ttd({"--format", "csv", "--logs", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Split(run.out, "\r\n");
    ASSERT_EQ(lines.size(), 1u + 4 + 2 + 2 + 1);
    EXPECT_EQ(lines[0],
              "Section,Trip Log,Run,Direction,From,Node,CT,TT,CTT,TL,CTL,DSL,Delay,CD,RT,CRT,MxSD,"
              "CMxSD,StopD,CStopD,BS1T,CBS1T,AS1T,CAS1T,BS2T,CBS2T,AS2T,CAS2T,AS,CAS,DS,MxS,"
              "Stops,CStops,TBL,BQL,TV");
    // The comma forces the name into quotes, and each inner quote is doubled.
    EXPECT_TRUE(lines[1].starts_with(
        "Trip Log,\"There, and \"\"back\"\"\",1,East,Street 1,Street 2,12:00:29 pm,25,25,1000,"))
        << lines[1];
    EXPECT_TRUE(lines[3].starts_with(
        "Trip Log,\"There, and \"\"back\"\"\",2,West,Street 3,Street 2,12:01:30 pm,25,25,"))
        << lines[3];
    // An average row leaves Run empty and shows N/A in CT, where a run shows a clock time.
    EXPECT_TRUE(lines[5].starts_with("Average,Before,,East,Street 1,Street 2,N/A,25,25,"))
        << lines[5];
    // Rows 1 to 4 carry the quoted log name, so a plain split at commas gives them 38 pieces
    // against the header's 37.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_EQ(Split(lines[i], ",").size(), 37u + (i < 5)) << lines[i]; // one comma quoted
    EXPECT_EQ(lines.back(), "");
}

TEST_F(TtdCliTest, ChosenLogsAndErrors)
{
    const TRun only = ttd({"--logs", "2,3"});
    ASSERT_EQ(only.exitCode, 0) << only.err;
    const json logs = json::parse(only.out)["Arteries"][0]["Logs"];
    ASSERT_EQ(logs.size(), 1u); // log 2 does not run along the artery
    EXPECT_EQ(logs[0]["Name"], "Faster");
    // 4 lies past the three logs, 0 below 1 and x is no number; each must fail with exit 1 and
    // print nothing on standard output.
    for (const std::string bad : {"4", "0", "1,x"}) {
        const TRun run = ttd({"--logs", bad});
        EXPECT_EQ(run.exitCode, 1) << bad;
        EXPECT_EQ(run.err,
                  "korva ttd: --logs must be numbers from 1 to 3 separated by commas: " + bad
                      + "\n");
        EXPECT_TRUE(run.out.empty());
    }
    // The document has one artery, so 2 is out of range.
    const TRun artery = ttd({"--artery", "2"});
    EXPECT_EQ(artery.exitCode, 1);
    EXPECT_EQ(artery.err, "korva ttd: --artery must be all or a number from 1 to 1: 2\n");
    // An unknown format exits 2, unlike the value errors above.
    EXPECT_EQ(ttd({"--format", "xml"}).exitCode, 2);
}

} // namespace
} // namespace korva::test
