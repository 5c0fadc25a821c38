// korva runs on the travel-time study example: both logs run along Main
// Street both ways, with every link driven and the stops at red lights.

#include "CliFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace korva::test {
namespace {

using json = nlohmann::json;

// Runs korva runs with default preferences on the study diagram shipped among the examples and
// walks the JSON it prints. The first artery must have ten intersections, each with a NodeRadius,
// and two included logs, Before then After. Each log must hold exactly two averaged runs,
// direction 0 then 1, each with one link per pair of neighbouring intersections and a positive
// travel time.
class StudyExampleCliTest : public TKorvaCliFixture
{
};

TEST_F(StudyExampleCliTest, BothLogsRunTheWholeArteryBothWaysAndStopAtReds)
{
    const TRun run = korva({"--default-prefs", "runs",
                            std::string(KORVA_SOURCE_DIR) + "/examples/Main Street Study.Dgm"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json artery = json::parse(run.out)["Arteries"][0];
    const std::size_t nodes = artery["Intersections"].size();
    ASSERT_EQ(nodes, 10u);
    for (const json &x : artery["Intersections"])
        EXPECT_FALSE(x["NodeRadius"].is_null()) << x["Name"];
    ASSERT_EQ(artery["TripLogs"].size(), 2u);
    std::vector<std::string> types;
    int stops = 0;
    for (const json &log : artery["TripLogs"]) {
        SCOPED_TRACE(log["Name"].get<std::string>());
        types.push_back(log["Type"]);
        EXPECT_TRUE(log["Included"].get<bool>());
        ASSERT_EQ(log["Runs"].size(), 2u);
        for (int d = 0; d < 2; ++d) {
            const json &r = log["Runs"][static_cast<std::size_t>(d)];
            EXPECT_EQ(r["Direction"], d);
            EXPECT_TRUE(r["Averaged"].get<bool>());
            // Ten intersections make nine links, so a run that skipped a link would fail here.
            ASSERT_EQ(r["Links"].size(), nodes - 1);
            for (const json &link : r["Links"]) {
                stops += link["Stops"].get<int>();
                EXPECT_GT(link["TravelTime"].get<double>(), 0.0);
            }
        }
    }
    EXPECT_EQ(types, (std::vector<std::string> {"Before", "After"}));
    // Stops are summed over both logs and all their runs, so one stop anywhere passes; no single
    // run must stop.
    EXPECT_GT(stops, 0);
}

} // namespace
} // namespace korva::test
