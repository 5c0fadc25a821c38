/*
 * Tests the reader for combined UTDF CSV text, in which sections such as [Network], [Nodes],
 * [links], [Lanes], [Phases] and [Timeplans] share one file and are merged into a TUtdfExchange
 * looked up by node id. Each test passes text, a file name and a plan name to ReadCombinedUtdf. It
 * then checks the nodes, lane groups and timing plans built, the warnings collected, or the
 * EColumnInvalid thrown. When KORVA_CORPUS_DIR is defined, further tests read every CSV in a
 * folder of real files, check counts, and compare a re-saved file with its source file.
 */
#include "files/UtdfCombined.h"

#include "files/UtdfPlans.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace korva {
namespace {

// Indexes of the legs, as the tests pass them to LegIDs, LegNames and the direction argument of
// group().
constexpr int N = 0, S = 1, E = 2, W = 3;

// The text opens with a UTF-8 byte order mark and some rows end in extra commas, so the reader
// must accept both. With Metric,1 the tests expect lengths converted to feet, so Y of 100 becomes
// 328.084.
const char *const SmallNetwork = "\xEF\xBB\xBF[Network],,\r\n"
                                 "Network Settings\r\n"
                                 "RECORDNAME,DATA\r\n"
                                 "UTDFVERSION,8\r\n"
                                 "Metric,1\r\n"
                                 ",,\r\n"
                                 "[Nodes]\r\n"
                                 "Node Data\r\n"
                                 "INTID,TYPE,X,Y,Z,DESCRIPTION\r\n"
                                 "1,1,0,100,0,\r\n"
                                 "2,0,0,0,0,Main \xC3\xA9 1st\r\n"
                                 "\r\n"
                                 "[links]\r\n"
                                 "Link Data\r\n"
                                 "RECORDNAME,INTID,NB,SB,EB,WB\r\n"
                                 "Up ID,2,,1,,\r\n"
                                 "Name,2,,Main St,,\r\n"
                                 "Distance,2,,*30.48,,\r\n"
                                 "Speed,2,,80.4672,,\r\n"
                                 "\r\n"
                                 "[Lanes]\r\n"
                                 "Lane Group Data\r\n"
                                 "RECORDNAME,INTID,SBT,SBL,PED\r\n"
                                 "Up Node,2,1,1,\r\n"
                                 "Lanes,2,2,1,\r\n"
                                 "Width,2,3.6,3,\r\n"
                                 "Phase1,2,6,1,\r\n"
                                 "\r\n"
                                 "[Phases]\r\n"
                                 "Phasing Data\r\n"
                                 "RECORDNAME,INTID,D1,D2,D6\r\n"
                                 "BRP,2,111,112,122\r\n"
                                 "MaxGreen,2,10,40,50\r\n"
                                 "Yellow,2,3,4,4\r\n"
                                 "AllRed,2,1,2,2\r\n"
                                 "Start,2,0,14,,\r\n"
                                 "End,2,14,90,,\r\n"
                                 "\r\n"
                                 "[Timeplans]\r\n"
                                 "Timing Plan Settings\r\n"
                                 "RECORDNAME,INTID,DATA\r\n"
                                 "Cycle Length,2,90\r\n"
                                 "Referenced To,2,2\r\n"
                                 "Reference Phase,2,206\r\n"
                                 "Offset,2,20\r\n"
                                 "Node 1,2,1\r\n";

TEST(CombinedUtdf, ReadsEverySectionIntoTheNodes)
{
    ASSERT_TRUE(IsCombinedUtdf(SmallNetwork));
    // Text opening with a Timing Plans line is not taken as combined.
    EXPECT_FALSE(IsCombinedUtdf("Timing Plans\r\n[x]"));
    TUtdfExchange exchange;
    std::vector<TUtdfWarning> warnings;
    // UtdfPlanNameOfFile derives the plan name from the path. For a,b.csv the plan comes out named
    // a;b, as checked below.
    ReadCombinedUtdf(SmallNetwork, "a,b.csv", UtdfPlanNameOfFile("/x/a,b.csv"), exchange, warnings);
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(exchange.nodes().size(), 2u);
    const TUtdfIntersection &node = *exchange.find(2);
    EXPECT_EQ(node.Layout.Type, 0);
    EXPECT_EQ(node.Layout.Name, "Main \xE9 1st"); // UTF-8 made Windows-1252
    EXPECT_NEAR(exchange.find(1)->Layout.Y, 328.084, 0.001); // meters
    // The southbound traffic comes down the north leg.
    EXPECT_EQ(node.Layout.LegIDs[N], 1);
    EXPECT_EQ(node.Layout.LegNames[N], "Main St");
    // The southbound distance *30.48 is read as metres, and 30.48 m is 100 ft.
    EXPECT_NEAR(node.Layout.LegDistances[N], 100, 0.001);
    // 80.4672 km/h in the links row is 50 mph.
    EXPECT_NEAR(node.group(UtdfT, S).Speed, 50, 0.001); // km/h from the links
    EXPECT_EQ(node.group(UtdfT, S).Lanes, 2);
    // The width 3 is converted like 3.6 would be: 3 m gives 9.8425 ft.
    EXPECT_NEAR(node.group(UtdfL, S).Width, 9.8425, 0.001); // metric without a decimal point
    // Phase1 for SBT is 6, so 6 is the first phase of that lane group.
    EXPECT_EQ(node.group(UtdfT, S).Phases[0], 6);
    ASSERT_EQ(node.Plans.size(), 1u);
    const TUtdfTimingPlan &plan = node.Plans[0];
    EXPECT_EQ(plan.Name, "a;b");
    EXPECT_EQ(plan.CycleLength, 90);
    // Reference Phase 206 comes out as the digits 2 and 6, with the other slots zero.
    EXPECT_EQ(plan.ReferencePhases, (TUtdfPhaseDigits {2, 6, 0, 0}));
    // Referenced To 2 is stored as ReferenceType 1.
    EXPECT_EQ(plan.ReferenceType, 1);
    // Offset 20 less phase 2's Yellow 4 and AllRed 2 gives 14.
    EXPECT_EQ(plan.Offset, 20 - 6); // phase end: less phase 2's yellow and all-red
    // Splits are indexed by phase number less one. D1 gives 14 - 0 = 14 and D2 gives 90 - 14 = 76.
    // D6 has no Start or End, so it gives 50 + 4 + 2 = 56.
    ASSERT_EQ(plan.Splits.size(), 6u);
    EXPECT_EQ(plan.Splits[0], 14); // End - Start
    EXPECT_EQ(plan.Splits[1], 76); // End - Start
    EXPECT_EQ(plan.Splits[5], 50 + 6); // no Start and End: MaxGreen + Yellow + AllRed
    // The row Node 1,2,1 under node 2's plan settings puts node 1 under node 2's controller.
    EXPECT_EQ(exchange.find(1)->Controller, 2);
    (void)E;
    (void)W;
}

// A version other than 8 and an unknown reference code each add a warning instead of stopping the
// read.
TEST(CombinedUtdf, WarnsOfOtherVersionsAndReferences)
{
    const std::string text = "[Network]\nNetwork Settings\nRECORDNAME,DATA\nUTDFVERSION,7\n\n"
                             "[Timeplans]\nTiming\nRECORDNAME,INTID,DATA\nReferenced To,3,9\n";
    TUtdfExchange exchange;
    std::vector<TUtdfWarning> warnings;
    ReadCombinedUtdf(text, "f.csv", "P", exchange, warnings);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].Line, 4);
    EXPECT_EQ(warnings[0].Section, "Network");
    EXPECT_EQ(warnings[0].Text, "UTDF version 7 is read as version 8.");
    EXPECT_EQ(warnings[1].Line, 9);
    EXPECT_EQ(warnings[1].Text, "Node #3: reference \"9\" is read as the start of green.");
    // Node 3 exists only through its [Timeplans] row, and the unknown reference falls back to
    // ReferenceType 0.
    EXPECT_EQ(exchange.find(3)->Plans.at(0).ReferenceType, 0);
}

TEST(CombinedUtdf, FailsPreciselyOnBadSections)
{
    struct Case
    {
        const char *text;
        int line;
        const char *section;
        const char *column;
        const char *message;
    };
    const Case cases[] = {
        {"[Phases],,\nPhasing Data,,\nRECORDNAME,D1,D2\nBRP,111,112\n", 3, "Phases", "INTID",
         "The section [Phases] has no INTID column."},
        {"[Nodes]\nNode Data\nINTID,TYPE,X\n1,0,5\n2,0,x5\n", 5, "Nodes", "X",
         "Invalid character \"x5\". Cannot convert to number."},
        {"[Lanes]\nLane Group Data\nRECORDNAME,INTID,NBT\nLanes,1,2\nLanes,1,nan\n", 5, "Lanes", "",
         "Invalid character \"nan\". Cannot convert to number."},
    };
    for (const Case &c : cases) {
        TUtdfExchange exchange;
        std::vector<TUtdfWarning> warnings;
        try {
            ReadCombinedUtdf(c.text, "f.csv", "P", exchange, warnings);
            // Reached only when nothing was thrown, which fails that case. An exception of any
            // other type leaves the test.
            ADD_FAILURE() << c.text;
        } catch (const EColumnInvalid &error) {
            EXPECT_EQ(error.Text(), c.message);
            EXPECT_EQ(error.File, "f.csv");
            EXPECT_EQ(error.Line, c.line) << c.text;
            EXPECT_EQ(error.Section, c.section);
            EXPECT_EQ(error.Column, c.column);
        }
    }
}

#ifdef KORVA_CORPUS_DIR
std::string ReadAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TUtdfExchange ReadCorpus(const std::string &relative)
{
    TUtdfExchange exchange;
    std::vector<TUtdfWarning> warnings;
    const auto path = std::filesystem::path(KORVA_CORPUS_DIR) / relative;
    ReadCombinedUtdf(ReadAll(path), path.string(), UtdfPlanNameOfFile(path.string()), exchange,
                     warnings);
    return exchange;
}

TEST(CombinedUtdfCorpus, EveryRealFileReadsOrFailsPrecisely)
{
    int files = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(KORVA_CORPUS_DIR)) {
        const std::string path = entry.path().string();
        // Only .csv files count, and any path containing coord_node is skipped. The total counted
        // must be 48.
        if (entry.path().extension() != ".csv" || path.find("coord_node") != std::string::npos)
            continue;
        ++files;
        const std::string text = ReadAll(entry.path());
        ASSERT_TRUE(IsCombinedUtdf(text)) << path;
        TUtdfExchange exchange;
        std::vector<TUtdfWarning> warnings;
        // The one file matched by this name must throw EColumnInvalid. Every other file must read
        // without throwing and give a non-empty CommonTimingPlans.
        if (path.find("Synchro_signal2") != std::string::npos) {
            EXPECT_THROW(ReadCombinedUtdf(text, path, "P", exchange, warnings), EColumnInvalid);
            continue;
        }
        EXPECT_NO_THROW(ReadCombinedUtdf(text, path, "P", exchange, warnings)) << path;
        EXPECT_FALSE(CommonTimingPlans(exchange).empty()) << path;
    }
    EXPECT_EQ(files, 48);
}

TEST(CombinedUtdfCorpus, CountsOfRealFiles)
{
    TUtdfExchange chattanooga = ReadCorpus("utdf2gmns/datasets/chattnooga/UTDF.csv");
    EXPECT_EQ(chattanooga.nodes().size(), 26u);
    std::size_t signalised = 0;
    for (const auto &node : chattanooga.nodes())
        signalised += IsUtdfSignalised(chattanooga, *node);
    EXPECT_EQ(signalised, 8u);
    EXPECT_EQ(CommonTimingPlans(chattanooga), std::vector<std::string> {"UTDF"});
    EXPECT_EQ(NetworkCycleFromPlans(chattanooga, "UTDF"), 100.0f);

    TUtdfExchange control =
        ReadCorpus("ornl-real-twin/datasets/chattanooga/Control/Synchro_signal.csv");
    std::size_t withPlans = 0;
    for (const auto &node : control.nodes())
        withPlans += !node->Plans.empty();
    EXPECT_EQ(withPlans, 6u);
}

TEST(CombinedUtdfCorpus, AnExcelResaveReadsLikeTheOriginal)
{
    TUtdfExchange original = ReadCorpus("utdf2gmns/datasets/chattnooga/UTDF.csv");
    TUtdfExchange excel = ReadCorpus("ornl-real-twin/datasets/tss/Control/Synchro_signal.csv");
    ASSERT_EQ(excel.nodes().size(), original.nodes().size());
    // Nodes 11 and 22 are skipped; each other node of the source is looked up by IntID in the
    // re-saved read, and its legs, position and controller are compared.
    for (const auto &node : original.nodes()) {
        if (node->IntID == 11 || node->IntID == 22)
            continue; // edited by hand in the re-saved file (lanes of 11, phases of 22)
        const TUtdfIntersection *other = excel.find(node->IntID);
        ASSERT_NE(other, nullptr) << node->IntID;
        EXPECT_EQ(other->Layout.LegIDs, node->Layout.LegIDs) << node->IntID;
        EXPECT_EQ(other->Layout.LegNames, node->Layout.LegNames) << node->IntID;
        EXPECT_EQ(other->Layout.X, node->Layout.X) << node->IntID;
        EXPECT_EQ(other->Controller, node->Controller) << node->IntID;
        // Lane count and PHF are compared for every movement and direction pair, not only for
        // groups that are present.
        for (int m = 0; m < UtdfMovementCount; ++m)
            for (int d = 0; d < UtdfDirectionCount; ++d) {
                EXPECT_EQ(other->group(m, d).Lanes, node->group(m, d).Lanes) << node->IntID;
                EXPECT_EQ(other->group(m, d).PHF, node->group(m, d).PHF) << node->IntID;
            }
        ASSERT_EQ(other->Plans.size(), node->Plans.size()) << node->IntID;
        // Plans are compared in stored order, so both reads must list each node's plans in the
        // same order.
        for (std::size_t p = 0; p < node->Plans.size(); ++p) {
            EXPECT_EQ(other->Plans[p].CycleLength, node->Plans[p].CycleLength);
            EXPECT_EQ(other->Plans[p].Splits, node->Plans[p].Splits) << node->IntID;
            EXPECT_EQ(other->Plans[p].Offset, node->Plans[p].Offset) << node->IntID;
        }
    }
}
#endif

} // namespace
} // namespace korva
