// korva flow, run as a user runs it, on the example files; and the flows
// korva render draws.

#include "CliFixture.h"

#include <QImage>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class FlowCliTest : public TKorvaCliFixture
{
protected:
    // Example files are read from the examples folder under the KORVA_SOURCE_DIR macro.
    static std::string Example(const std::string &name)
    {
        return (fs::path(KORVA_SOURCE_DIR) / "examples" / name).string();
    }

    // Runs korva flow with default preferences, expects success with nothing on stderr, and
    // returns stdout parsed as JSON. Output that is not JSON makes json::parse throw, which fails
    // the test.
    json flow(const std::vector<std::string> &args)
    {
        std::vector<std::string> all = {"--default-prefs", "flow"};
        all.insert(all.end(), args.begin(), args.end());
        const TRun run = korva(all);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        return json::parse(run.out);
    }
};

// Uses EXPECT rather than ASSERT, so a wrong size is recorded without stopping the caller.
void ExpectSteps(const json &values, std::size_t n, const char *what)
{
    EXPECT_TRUE(values.is_array()) << what;
    EXPECT_EQ(values.size(), n) << what;
}

// What each signal of a direction hands on to the next.
void CheckDirection(const json &direction)
{
    // The first signal has no queue from upstream. The last hands nothing on: it has no link, no
    // inflows and no through departures.
    const json &stops = direction["Intersections"];
    ASSERT_FALSE(stops.empty());
    EXPECT_TRUE(stops.front()["Queue"].is_null());
    const json &last = stops.back();
    EXPECT_TRUE(last["Link"].is_null());
    EXPECT_TRUE(last["Inflows"].empty());
    EXPECT_TRUE(last["Through"]["Departures"].empty());
    // Each signal but the last is checked against its successor, so the last is seen only as a
    // successor.
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "intersection " << stops[i]["Number"]);
        const json &stop = stops[i];
        const json &next = stops[i + 1];
        const std::size_t n = stop["N"];
        ExpectSteps(stop["Through"]["Arrivals"], n, "arrivals");
        ExpectSteps(stop["Through"]["Departures"], n, "departures");
        ASSERT_EQ(stop["Inflows"].size(), 2u);
        const json &link = stop["Link"];
        EXPECT_EQ(link["To"], next["Number"]);
        ExpectSteps(link["Thresholds"], 5, "thresholds");
        // The link carries the through departures and both turns entering.
        for (std::size_t j = 0; j < n; ++j) {
            // For example, a step with 12 through departures and inflows of 3 and 2 must give 17
            // link departures.
            const int sum = stop["Through"]["Departures"][j].get<int>()
                + stop["Inflows"][0]["Departures"][j].get<int>()
                + stop["Inflows"][1]["Departures"][j].get<int>();
            EXPECT_EQ(link["Departures"][j].get<int>(), sum);
        }
        // The next signal's arrivals are the link's, scaled to its volume.
        const double scale = next["Queue"]["Scale"];
        const json &arrivals = next["Through"]["Arrivals"];
        // The next signal may have more steps than this one, so its list is as long as the larger
        // of the two N values, and only the first n are compared.
        ASSERT_EQ(arrivals.size(), std::max<std::size_t>(n, next["N"].get<std::size_t>()));
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_EQ(arrivals[j].get<int>(),
                      static_cast<int>(std::nearbyint(link["Arrivals"][j].get<int>() * scale)));
        // A lane group with lanes has one queue-back value per arrival step; a group without lanes
        // has none.
        for (const json &group : next["Queue"]["LaneGroups"])
            if (group["Lanes"].get<int>() > 0)
                ExpectSteps(group["Back"], arrivals.size(), "queue back");
            else
                EXPECT_TRUE(group["Back"].empty());
    }
}

TEST_F(FlowCliTest, EachSignalHandsItsDispersedFlowToTheNext)
{
    // Every artery of each example must have two directions, and each direction is checked by
    // CheckDirection.
    for (const char *name :
         {"Main Street.Dgm", "Crossing Arteries.Dgm", "Platoon Progression.Dgm"}) {
        SCOPED_TRACE(name);
        const json out = flow({Example(name)});
        ASSERT_FALSE(out["Arteries"].empty());
        for (const json &artery : out["Arteries"]) {
            EXPECT_EQ(artery["Directions"].size(), 2u);
            for (const json &direction : artery["Directions"]) {
                SCOPED_TRACE(testing::Message() << "direction " << direction["Direction"]);
                CheckDirection(direction);
            }
        }
    }
}

TEST_F(FlowCliTest, TheSteppingAndTheWalkingOrder)
{
    const json out = flow({Example("Platoon Progression.Dgm")});
    const json &artery = out["Arteries"][0];
    EXPECT_EQ(artery["Number"], 1);
    EXPECT_EQ(artery["DiagramName"], "Main Street");
    EXPECT_DOUBLE_EQ(artery["StepSeconds"].get<double>(), 110.0 / 60.0);
    const json &forward = artery["Directions"][0]["Intersections"];
    const json &reverse = artery["Directions"][1]["Intersections"];
    ASSERT_EQ(forward.size(), 10u);
    EXPECT_EQ(forward[0]["Number"], 1);
    EXPECT_EQ(reverse[0]["Number"], 10);
    // "Alternating": the reverse direction one cycle higher.
    EXPECT_EQ(forward[0]["Window"],
              (json {{"First", 1}, {"Last", 60}, {"Shift", -1}, {"Repeat", 120}}));
    // The reverse window differs from the forward one only in Shift, which is 60 higher than the
    // forward's -1.
    EXPECT_EQ(reverse[0]["Window"],
              (json {{"First", 1}, {"Last", 60}, {"Shift", 59}, {"Repeat", 120}}));
    // The first signal's arrivals are uniform: its through volume.
    for (const json &a : forward[0]["Through"]["Arrivals"])
        EXPECT_EQ(a, 820);
}

TEST_F(FlowCliTest, OneArteryOrARefusal)
{
    // --artery selects one artery by number, and 2 is in range for this file.
    const json out = flow({Example("Crossing Arteries.Dgm"), "--artery", "2"});
    ASSERT_EQ(out["Arteries"].size(), 1u);
    EXPECT_EQ(out["Arteries"][0]["Number"], 2);
    EXPECT_EQ(out["Arteries"][0]["DiagramName"], "Oak Street");

    const TRun run =
        korva({"--default-prefs", "flow", Example("Crossing Arteries.Dgm"), "--artery", "3"});
    // The file has two arteries, so 3 is refused with the allowed range in stderr and nothing on
    // stdout.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "korva flow: --artery must be a number from 1 to 2: 3\n");
    EXPECT_TRUE(run.out.empty());
}

TEST_F(FlowCliTest, RenderDrawsTheFlowsOfAnyArteryAskedTo)
{
    const std::string png = path("flows.png").string();
    const std::string geometry = path("flows.json").string();
    const TRun run = korva({"--default-prefs", "render", Example("Main Street.Dgm"), "--out", png,
                            "--type", "platoon", "--flow-fills", "solid", "--geometry", geometry});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The file written through --geometry gives the plot rectangle, the flow rectangles and the
    // scale that the image is checked against.
    const json g = json::parse(Slurp(geometry));
    ASSERT_EQ(g["flowRects"].size(), 2u);
    const json &forward = g["flowRects"][0];
    const json &plot = g["plot"];
    // "Alternating": the forward flows fill the first cycle above the plot's bottom.
    EXPECT_EQ(forward["bottom"], plot["bottom"]);
    EXPECT_EQ(forward["left"], plot["left"]);
    // The forward rectangle's height must equal 110 seconds at the drawn scale, within one pixel
    // of rounding.
    EXPECT_NEAR(forward["bottom"].get<int>() - forward["top"].get<int>(),
                110.0 * g["pixelsPerSecond"].get<double>(), 1.0);
    // Flow colours (default: yellow, maroon, red, cyan, blue for classes 1 to
    // 5) show in the plot.
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    int cyanOrBlue = 0;
    for (int y = plot["top"]; y < plot["bottom"].get<int>(); ++y)
        for (int x = plot["left"]; x < plot["right"].get<int>(); ++x) {
            // Forcing the alpha byte to full makes the comparison ignore transparency, so only the
            // colour counts.
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            cyanOrBlue += c == 0xFF00FFFFu || c == 0xFF0000FFu;
        }
    // More than 1000 such pixels inside the plot show that the class 4 and 5 colours were drawn.
    EXPECT_GT(cyanOrBlue, 1000);

    // This call, with stripes fills and no --type, must exit non-zero.
    const TRun refused = korva({"--default-prefs", "render", Example("Main Street.Dgm"), "--out",
                                png, "--flow-fills", "stripes"});
    EXPECT_NE(refused.exitCode, 0);
}

} // namespace
} // namespace korva::test
