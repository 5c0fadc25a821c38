// korva capacity, run as a user runs it.

#include "CliFixture.h"
#include "files/DiagramStream.h"
#include "model/Network.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One signal, cycle 100 s, through splits 50/50 with lost times 2 + 2 s.
// Forward: two through lanes (utilisation 1) carrying 100 through and 300
// permitted left turners in a shared lane; reverse: two lanes of 600.
void WriteSignal(const fs::path &file)
{
    TNetwork network;
    network.Parameters.CycleLength = 100.0f;
    auto artery = std::make_unique<TDiagramArterial>();
    auto x = std::make_unique<IntersectionLink>();
    x->IntersectName = "Main Street";
    x->Links.fill({1, 1});
    for (int a = 0; a < 2; ++a) {
        ApproachRecord &approach = x->Approaches[static_cast<std::size_t>(a)];
        MovementRecord &through = approach.Movements[MvThrough];
        through = {50.0f, 0.0f, 0.0f, 3.0f, 1.0f, 2.0f, 2.0f, false, 0};
        LaneGroupRecord &group = approach.LaneGroups[LgThrough];
        group.NumOfLanes = 2;
        group.UseDefaultLaneUtilization = false;
        group.Volume = a == 0 ? 100 : 600;
        approach.DownStreamCapacity = a == 0 ? 3800 : 3600;
    }
    x->Approaches[0].PermittedLeft = true;
    x->Approaches[0].LaneGroups[LgLeftTurn].Volume = 300;
    x->Approaches[0].LaneGroups[LgLeftTurn].LanesShared = true;
    artery->appendIntersection(std::move(x));
    network.appendArtery(std::move(artery));
    TByteWriter out;
    WriteDiagramStream(out, network, 13);
    std::ofstream(file, std::ios::binary) << std::string(out.bytes().begin(), out.bytes().end());
}

using CapacityCliTest = TKorvaCliFixture;

TEST_F(CapacityCliTest, PrintsLanesVolumesAndBothKindsOfFlow)
{
    WriteSignal(path("one.Dgm"));
    const TRun run = korva({"--default-prefs", "capacity", path("one.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["MaxDownStreamSatFlow"], 3800);
    const json &artery = doc["Arteries"][0];
    EXPECT_EQ(artery["MaxDownStreamCapacity"], json::parse("[3800, 3600]"));
    const json &approaches = artery["Intersections"][0]["Approaches"];
    ASSERT_EQ(approaches.size(), 4u);
    // The shared left lane joins the two through lanes, and so do its turners.
    EXPECT_EQ(approaches[0]["Lanes"], json::parse("[2, 0, 0]"));
    EXPECT_EQ(approaches[0]["Volumes"], json::parse("[400, 0, 0]"));
    // Permitted: P_L = 0.75 fills the shared lane (P_L* = 2.43), so the turners
    // get a de-facto lane of their own: through 1900; left, permitted against
    // 600 with 46 s of effective green, (40.667 / 2.3) / 46 x 1900 = 730.
    EXPECT_EQ(approaches[0]["SatFlows"], json::parse("[1900, 730, 0]"));
    // Protected: 3800 / (1 + 0.05 x 0.75) = 3662.7 -> 3663, of which the
    // turners get 300 x 3663 / 400 = 2747.25 -> 2747.
    EXPECT_EQ(approaches[0]["SatFlowsProtectedOnly"], json::parse("[916, 2747, 0]"));
    EXPECT_EQ(approaches[1]["Lanes"], json::parse("[2, 0, 0]"));
    EXPECT_EQ(approaches[1]["Volumes"], json::parse("[600, 0, 0]"));
    EXPECT_EQ(approaches[1]["SatFlows"], json::parse("[3800, 0, 0]"));
    EXPECT_EQ(approaches[1]["SatFlowsProtectedOnly"], json::parse("[3800, 0, 0]"));
    EXPECT_EQ(approaches[2]["SatFlows"], json::parse("[0, 0, 0]"));
}

TEST_F(CapacityCliTest, MissingFileFails)
{
    const TRun run = korva({"--default-prefs", "capacity", path("none.Dgm").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(run.err.empty());
}

} // namespace
} // namespace korva::test
