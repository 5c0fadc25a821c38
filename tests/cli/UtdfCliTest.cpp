// korva utdf, run as a user runs it.

#include "CliFixture.h"
#include "files/DiagramFile.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace korva::test {
namespace {

// Runs korva utdf plans and korva utdf import on UTDF tables the fixture writes, checking the
// printed JSON, the saved diagram and the error text of bad input. writeTables writes timing, lane
// and layout tables under a shared name prefix for three nodes along one street; node 3 has an AM
// plan but no PM plan. Failing imports must exit 1 and leave no diagram behind.
class UtdfCliTest : public TKorvaCliFixture
{
protected:
    // A north-south street of three signalised nodes; 3 has no PM plan.
    void writeTables(const std::string &prefix) const
    {
        std::ofstream(path(prefix + "Timing.CSV"))
            << "Timing Plans\r\nPlanID,IntID,S1,S2,CL,Off\r\n"
               "AM,1,40,40,80,10\r\nPM,1,50,50,100,0\r\nAM,2,40,40,80,20\r\n"
               "PM,2,50,50,100,0\r\nAM,3,50,40,90,30\r\n";
        std::ofstream(path(prefix + "Lanes.csv"))
            << "Lane Group Data\r\nRecordName,IntID,NBT,SBT,EBT,WBT\r\n"
               "Lanes,1,2,2,1,1\r\nPhase1,1,2,2,4,4\r\nLanes,2,2,2,1,1\r\nPhase1,2,2,2,4,4\r\n"
               "Lanes,3,2,2,1,1\r\nPhase1,3,2,2,4,4\r\n";
        std::ofstream(path(prefix + "LAYOUT.csv"))
            << "Layout Data\r\nIntID,Type,X,Y,IntName,NID,NName,SID,SName\r\n"
               "1,0,0,0,First,2,Main St,,\r\n2,0,0,1000,Second,3,Main St,1,Main St\r\n"
               "3,0,0,2000,Third,,,2,Main St\r\n";
    }
};

TEST_F(UtdfCliTest, PlansListsTheCommonPlansFirst)
{
    writeTables("");
    // Given a folder, plans reads the tables found in it.
    const TRun run = korva({"utdf", "plans", path("").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["Source"], "tables");
    ASSERT_EQ(json["Plans"].size(), 2u);
    // AM exists at all three nodes, so it is common and listed first; PM exists at only two.
    EXPECT_EQ(json["Plans"][0],
              nlohmann::json::parse(R"({"Name":"AM","Common":true,"Nodes":3,"CycleLength":80.0})"));
    EXPECT_EQ(json["Plans"][1]["Name"], "PM");
    EXPECT_EQ(json["Plans"][1]["Common"], false);
    EXPECT_EQ(json["Plans"][1]["Nodes"], 2);
    EXPECT_TRUE(json["Warnings"].empty()); // a folder may leave tables out
}

TEST_F(UtdfCliTest, ImportWritesTheArteriesOfATableSet)
{
    writeTables("Run2_");
    // Naming only the timing table, the import finds the other two by their shared prefix, so
    // three files are read; --plan am matches the plan named AM.
    const TRun run = korva({"--default-prefs", "utdf", "import", path("Run2_Timing.CSV").string(),
                            "--out", path("out.Dgm").string(), "--plan", "am"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["Files"].size(), 3u);
    EXPECT_EQ(json["Nodes"], 3);
    EXPECT_EQ(json["SignalisedNodes"], 3);
    EXPECT_EQ(json["Plan"], "AM");
    EXPECT_EQ(json["CycleLength"], 80.0);
    EXPECT_EQ(json["ArteriesBuilt"], 1);
    EXPECT_EQ(json["Arteries"][0],
              nlohmann::json::parse(R"({"Name":"Main St, AM","Intersections":[1,2,3]})"));

    TNetwork network;
    TScriptedPrompter prompter;
    // Reopening the saved diagram checks what was written, not only what was printed.
    ASSERT_TRUE(OpenDiagramFile(path("out.Dgm"), TReadMode::Open, network, prompter, {}).Opened);
    ASSERT_EQ(network.arteries().size(), 1u);
    const auto &x = network.arteries()[0]->intersections();
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[2]->IntersectName, "Third");
    // Third lies at Y 2000, 1000 past Second, and its Distance must be 1000.
    EXPECT_EQ(x[2]->Distance, 1000);
    EXPECT_FLOAT_EQ(x[1]->Offset, 25);
}

TEST_F(UtdfCliTest, FailuresNameWhereAndWriteNothing)
{
    std::ofstream(path("bad.csv"))
        << "[Phases],,\r\nPhasing Data\r\nRECORDNAME,D1,D2\r\nBRP,111,112\r\n";
    TRun run = korva({"utdf", "import", path("bad.csv").string(), "--out", path("o.Dgm").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "korva: file \"" + path("bad.csv").string()
                  + "\", line 3, section [Phases], column INTID: The section [Phases] "
                    "has no INTID column.\n");
    EXPECT_FALSE(std::filesystem::exists(path("o.Dgm")));

    std::ofstream(path("nolayout.csv"))
        << "[Timeplans]\r\nTiming\r\nRECORDNAME,INTID,DATA\r\nCycle Length,1,90\r\n";
    run = korva({"utdf", "import", path("nolayout.csv").string(), "--out", path("o.Dgm").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "korva: No Layout file specified. At present, Korvara requires a Layout "
              "file to interpret the data from the other UTDF files.\n");
    EXPECT_FALSE(std::filesystem::exists(path("o.Dgm")));
}

} // namespace
} // namespace korva::test
