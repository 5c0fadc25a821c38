// korva runs, and the trip logs korva render draws.

#include "CliFixture.h"
#include "DriveDocument.h"

#include <QImage>
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace korva::test {
namespace {

using json = nlohmann::ordered_json;
// Tests korva runs, which reports for each artery its intersections and, for each trip log, where
// it crosses them and the runs between them. It also tests how korva render draws the logs.
// writeDocument builds a one-artery drive document with two logs, the first coloured magenta so
// that MagentaPixels can find its marks in a rendered picture. The tests check the report's keys
// and order, crossings and runs against distances at a steady 45 ft/s, the refusal of a bad
// --artery, and drawing with and without --fold-runs.
constexpr auto Keys = JsonKeys;

// The colour is stored without alpha; pixels are compared as 0xFFFF00FF after their alpha is
// forced to full.
constexpr std::uint32_t Magenta = 0x00FF00FF;
constexpr double FeetPerSecond = 45.0; // 30.7 mph

// The pixels of the logs' colour in a picture.
std::vector<QPoint> MagentaPixels(const std::filesystem::path &file)
{
    // An unreadable file gives a null QImage of size zero, so the list comes back empty.
    const QImage image(QString::fromStdString(file.string()));
    std::vector<QPoint> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == 0xFFFF00FFu)
                pixels.emplace_back(x, y);
    return pixels;
}

class RunsCliTest : public TKorvaCliFixture
{
protected:
    // Four intersections 1000 ft apart, the last without a position; log 1
    // drives east at 30.7 mph from 200 ft before the first to past the third,
    // turns and comes back; log 2 crosses the artery at the second.
    void writeDocument(const std::string &name) const
    {
        TNetwork network = DriveNetwork(4, 3);
        TDiagramArterial &artery = *ArteryByNumber(network, 1);
        // intersections() counts from 0, so this is the third intersection, Street 3; its widened
        // approach is what gives it a NodeRadius of 61 in the report, against 39 for the others.
        LaneGroupRecord &through = artery.intersections()[2]->Approaches[0].LaneGroups[LgThrough];
        through.NumOfLanes = 2;
        through.AverageWidth = 12;
        LaneGroupRecord &left = artery.intersections()[2]->Approaches[0].LaneGroups[LgLeftTurn];
        left.NumOfLanes = 1;
        left.AverageWidth = 11;

        // The legs run from 200 ft before the first intersection to 2200 ft, 200 ft past the
        // third, step 20 ft aside and return.
        AddDrive(network, "There and back", TripBefore,
                 AlongLegs({{-200, 0}, {2200, 0}, {2200, 20}, {-200, 20}}, FeetPerSecond));
        TTripLog &there = network.TripLogs.at(0);
        // Both fields are set so that this log is drawn in Magenta.
        there.Header.CustomColor = 1;
        there.Header.Color = Magenta;
        // This log crosses the artery at x = 1000, which is intersection 2, and has type Neither.
        AddDrive(network, "Across", TripNeither,
                 AlongLegs({{1000, -500}, {1000, 500}}, FeetPerSecond));
        WriteDriveDocument(network, path(name));
    }
};

TEST_F(RunsCliTest, CrossingsAndRunsOfEachLog)
{
    writeDocument("drive.Dgm");
    const TRun run = korva({"--default-prefs", "runs", path("drive.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    // json is ordered_json, which keeps each object's keys in the order parsed, so Keys checks
    // both the names and the order korva wrote them in.
    EXPECT_EQ(Keys(out), (std::vector<std::string> {"Arteries"}));
    ASSERT_EQ(out["Arteries"].size(), 1u);
    const json &artery = out["Arteries"][0];
    EXPECT_EQ(Keys(artery),
              (std::vector<std::string> {"Artery", "DiagramName", "Intersections", "TripLogs"}));
    EXPECT_EQ(artery["Artery"], 1);
    EXPECT_EQ(artery["DiagramName"], "Main");
    // Street 4 has no position, so its NodeRadius is null.
    EXPECT_EQ(artery["Intersections"],
              json::parse(R"([{"Number":1,"Name":"Street 1","NodeRadius":39.0},
                              {"Number":2,"Name":"Street 2","NodeRadius":39.0},
                              {"Number":3,"Name":"Street 3","NodeRadius":61.0},
                              {"Number":4,"Name":"Street 4","NodeRadius":null}])"));

    const json &logs = artery["TripLogs"];
    ASSERT_EQ(logs.size(), 2u);
    const json &there = logs[0];
    EXPECT_EQ(
        Keys(there),
        (std::vector<std::string> {"TripLog", "Name", "Type", "Included", "Crossings", "Runs"}));
    EXPECT_EQ(there["Name"], "There and back");
    EXPECT_EQ(there["Type"], "Before");
    EXPECT_EQ(there["Included"], true);
    const json &crossings = there["Crossings"];
    ASSERT_EQ(crossings.size(), 6u);
    EXPECT_EQ(Keys(crossings[0]),
              (std::vector<std::string> {"Intersection", "Reading", "Fraction", "Distance", "Time",
                                         "Turnaround", "CycleTime", "InBand"}));
    // The log goes east through 1, 2 and 3, turns beyond 3, then comes back through 3, 2 and 1;
    // intersection 4 is never crossed.
    const int nodes[] = {1, 2, 3, 3, 2, 1};
    for (std::size_t j = 0; j < 6; ++j)
        EXPECT_EQ(crossings[j]["Intersection"], nodes[j]) << j;
    // Times count from the log's start: 200 / 45 ≈ 4.44 s at the first intersection and 1200 / 45
    // ≈ 26.67 s at the second.
    EXPECT_NEAR(crossings[0]["Time"].get<double>(), 200 / FeetPerSecond, 0.01);
    EXPECT_NEAR(crossings[1]["Time"].get<double>(), 1200 / FeetPerSecond, 0.01);
    EXPECT_EQ(crossings[0]["Reading"], 5); // the reading 20 ft before it, numbered from 1
    // The fourth crossing, the first after the turn, is marked as the turnaround.
    EXPECT_EQ(crossings[3]["Turnaround"], true);
    EXPECT_TRUE(crossings[0]["InBand"].is_boolean());
    // The signals' clock is the log's: within the first cycle.
    EXPECT_NEAR(crossings[1]["CycleTime"].get<double>(), 1200 / FeetPerSecond, 0.01);

    const json &runs = there["Runs"];
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(Keys(runs[0]), (std::vector<std::string> {"Direction", "Averaged", "Links"}));
    // Direction 0 is the eastward run and direction 1 is the return.
    EXPECT_EQ(runs[0]["Direction"], 0);
    EXPECT_EQ(runs[0]["Averaged"], true);
    EXPECT_EQ(runs[1]["Direction"], 1);
    EXPECT_EQ(runs[1]["Averaged"], false); // entered at Street 3, not the last intersection
    const json &link = runs[0]["Links"][0];
    EXPECT_EQ(Keys(link),
              (std::vector<std::string> {"From", "To", "EntryTime", "ExitTime", "TravelTime",
                                         "Distance", "MaxSpeed", "Stops", "StoppedTime",
                                         "BelowSpeedTime", "DesignSpeedDistance",
                                         "FirstBlockageDistance", "StartUpLostTime"}));
    EXPECT_EQ(link["From"], 1);
    EXPECT_EQ(link["To"], 2);
    // 1000 ft at 45 ft/s takes about 22.22 s; MaxSpeed is in mph, 45 x 0.681818 ≈ 30.68.
    EXPECT_NEAR(link["TravelTime"].get<double>(), 1000 / FeetPerSecond, 0.01);
    EXPECT_NEAR(link["Distance"].get<double>(), 1000.0, 0.05);
    EXPECT_NEAR(link["MaxSpeed"].get<double>(), FeetPerSecond * 0.681818, 0.01);
    EXPECT_EQ(link["Stops"], 0);
    // A steady drive gives zero time below speed in both entries and a null StartUpLostTime.
    EXPECT_EQ(link["BelowSpeedTime"], json::parse("[0.0, 0.0]"));
    EXPECT_TRUE(link["StartUpLostTime"].is_null());
    // The return run's first link goes from 3 to 2, because it starts at the turn past Street 3.
    EXPECT_EQ(runs[1]["Links"][0]["From"], 3);
    EXPECT_EQ(runs[1]["Links"][0]["To"], 2);

    // The Neither log is not included and has no runs; its one crossing, at intersection 2, has
    // InBand null rather than a boolean.
    EXPECT_EQ(logs[1]["Included"], false);
    EXPECT_EQ(logs[1]["Runs"], json::array());
    ASSERT_EQ(logs[1]["Crossings"].size(), 1u);
    EXPECT_TRUE(logs[1]["Crossings"][0]["InBand"].is_null());
}

TEST_F(RunsCliTest, ArteryChoiceAndItsErrors)
{
    writeDocument("drive.Dgm");
    const TRun all =
        korva({"--default-prefs", "runs", path("drive.Dgm").string(), "--artery", "all"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    // all gives the document's one artery.
    EXPECT_EQ(json::parse(all.out)["Arteries"].size(), 1u);
    // With one artery, 2 and 0 are out of range and x is not a number; each gets the same message
    // naming 1 to 1 and writes nothing to stdout.
    for (const std::string bad : {"2", "0", "x"}) {
        const TRun run =
            korva({"--default-prefs", "runs", path("drive.Dgm").string(), "--artery", bad});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  "korva runs: --artery must be all or a number from 1 to 1: " + bad + "\n");
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(RunsCliTest, RenderDrawsTheLogsOnTheDiagram)
{
    writeDocument("drive.Dgm");
    const TRun run = korva({"--default-prefs", "render", path("drive.Dgm").string(), "--out",
                            path("drive.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // More than 100 magenta pixels show that the first log is drawn in its own colour.
    EXPECT_GT(MagentaPixels(path("drive.png")).size(), 100u);
}

TEST_F(RunsCliTest, RenderFoldsTheRunsIntoTicksAtTheIntersections)
{
    writeDocument("drive.Dgm");
    const TRun run =
        korva({"--default-prefs", "render", path("drive.Dgm").string(), "--out",
               path("folded.png").string(), "--fold-runs", "--geometry", path("g.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json g = json::parse(std::ifstream(path("g.json")));
    // Ticks may reach this far from a line: twice a gap plus a bar, so with barGap 1 and barWidth
    // 2 that is 6 px.
    const int reach = 2 * (g["barGap"].get<int>() + g["barWidth"].get<int>());
    const std::vector<int> lines = g["intersectionX"].get<std::vector<int>>();
    const std::vector<QPoint> ticks = MagentaPixels(path("folded.png"));
    // Crossings of the positioned intersections the plot shows, there and back.
    std::set<int> shown;
    // Only the first three intersections have positions; those left of the plot's right edge are
    // the lines expected to get ticks.
    for (std::size_t i = 0; i < 3; ++i)
        if (lines[i] < g["plot"]["right"].get<int>())
            shown.insert(lines[i]);
    // At least two lines must be in view, or the column check below would prove little.
    ASSERT_GE(shown.size(), 2u);
    std::set<int> columns;
    for (const QPoint &p : ticks) {
        int nearest = INT_MAX;
        // Each magenta pixel is assigned to the intersection line nearest to it.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (std::abs(p.x() - lines[i]) < std::abs(p.x() - nearest))
                nearest = lines[i];
        // When folded, every mark of the log lies within reach of a line.
        EXPECT_LE(std::abs(p.x() - nearest), reach) << p.x() << "," << p.y();
        columns.insert(nearest);
    }
    // The marks must sit beside every shown line and no other, so the set of nearest lines must
    // equal the shown set.
    EXPECT_EQ(columns, shown);
    // A tick in every cycle shown: rows at the first line, one per crossing and cycle.
    std::set<int> rows;
    for (const QPoint &p : ticks)
        if (p.x() == lines[0] + reach - 1)
            rows.insert(p.y());
    // Two or more rows show that the first intersection has a tick in more than one cycle or
    // crossing.
    EXPECT_GE(rows.size(), 2u);
}

} // namespace
} // namespace korva::test
