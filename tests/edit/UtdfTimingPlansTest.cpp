/*
 * Tests switching the shown timing between UTDF plans, storing an intersection's timing back into
 * a node's plan, the error for a node without a plan, and importing a whole UTDF table set from
 * disk. Most tests build the two-plan street of nodes 1 and 2 with AM shown first; AM has an 80 s
 * cycle and PM a 100 s cycle. ImportUTDFTest writes every table of that street into a temporary
 * folder for each test and deletes the folder afterwards.
 */
#include "edit/UtdfTimingPlans.h"

#include "UtdfTestNodes.h"
#include "edit/UtdfImport.h"
#include "edit/UtdfPlanTiming.h"
#include "files/UtdfTable.h"
#include "model/Enums.h"
#include "support/ScriptedPrompter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace korva {
namespace {

using namespace test;

// The two-plan street built with AM.
TNetwork BuildTwoPlans(TUtdfExchange &exchange)
{
    AddTwoPlans(exchange);
    TNetwork network;
    EXPECT_EQ(BuildNetworkFromUtdf(network, exchange, "AM", TPreferences {}).ArteriesBuilt, 1);
    return network;
}

TEST(ApplyTimingPlan, KeepsTheShownTimingUnderTheOldPlan)
{
    TUtdfExchange exchange;
    TNetwork network = BuildTwoPlans(exchange);
    TPreferences prefs;
    TDiagramArterial &artery = *network.arteries()[0];
    IntersectionLink &x = *artery.intersections()[0];
    EXPECT_EQ(artery.ArterialParms.DiagramName, "Main St, AM");
    EXPECT_EQ(x.OffsetReference, 0);
    // The shown timing is edited before the switch so that the test can see the edits written back
    // into AM.
    x.Offset = 40;
    x.Approaches[0].Movements[MvThrough].Split = 55;

    // Plan names match without regard to case, so asking for the plan already shown changes
    // nothing and returns false.
    EXPECT_FALSE(ApplyTimingPlan(network, exchange, "am", prefs)); // already shown
    EXPECT_EQ(x.Offset, 40);
    ASSERT_TRUE(ApplyTimingPlan(network, exchange, "PM", prefs));
    EXPECT_EQ(exchange.CurrentPlan, "PM");
    EXPECT_EQ(network.Parameters.CycleLength, 100);
    EXPECT_EQ(artery.ArterialParms.DiagramName, "Main St, PM");
    // PM's 30 s offset in a 100 s cycle is 30 percent, and its 60 s through split is 60 percent.
    EXPECT_FLOAT_EQ(x.Offset, 30);
    EXPECT_FLOAT_EQ(x.Approaches[0].Movements[MvThrough].Split, 60);
    EXPECT_TRUE(network.Modified);

    const TUtdfTimingPlan &am = *exchange.find(1)->findPlan("AM");
    EXPECT_FLOAT_EQ(am.CycleLength, 80);
    EXPECT_FLOAT_EQ(am.Offset, 32); // 40 % of 80 s
    // The edited 55 percent split is stored as 44 s of the 80 s cycle.
    EXPECT_FLOAT_EQ(am.Splits[1], 44);
    EXPECT_EQ(am.ReferencePhases, (TUtdfPhaseDigits {2, 6, 0, 0}));
    EXPECT_EQ(am.ReferenceType, 2);

    // Switching back to AM turns the stored seconds into percentages again, so the edits return up
    // to float rounding.
    ASSERT_TRUE(ApplyTimingPlan(network, exchange, "AM", prefs));
    EXPECT_EQ(network.Parameters.CycleLength, 80);
    EXPECT_NEAR(x.Offset, 40, 1e-4);
    EXPECT_NEAR(x.Approaches[0].Movements[MvThrough].Split, 55, 1e-4);
    EXPECT_EQ(x.OffsetReference, 0);
}

TEST(ApplyTimingPlan, DoesNothingWithoutNodesOrArteries)
{
    TUtdfExchange exchange;
    TNetwork network;
    TPreferences prefs;
    EXPECT_FALSE(ApplyTimingPlan(network, exchange, "PM", prefs));
    // Nodes alone are not enough: with no artery in the network no plan is applied, and the
    // current plan keeps its starting name.
    AddTwoPlans(exchange);
    EXPECT_FALSE(ApplyTimingPlan(network, exchange, "PM", prefs));
    EXPECT_EQ(exchange.CurrentPlan, "DEFAULT");
}

TEST(StoreTimingPlan, GivesANodeWithoutPlansOneAndNormalisesItsPhases)
{
    TUtdfExchange exchange;
    TNetwork network = BuildTwoPlans(exchange);
    TPreferences prefs;
    const IntersectionLink &x = *network.arteries()[0]->intersections()[0];
    TUtdfIntersection fresh(99);
    // An empty plan name stores under DEFAULT. The node without plans gets one new plan holding
    // the shown cycle, the offset in seconds and the per-phase splits.
    StoreTimingPlan(network, x, fresh, "");
    ASSERT_EQ(fresh.Plans.size(), 1u);
    const TUtdfTimingPlan &plan = fresh.Plans[0];
    EXPECT_EQ(plan.Name, "DEFAULT");
    EXPECT_FLOAT_EQ(plan.CycleLength, 80);
    EXPECT_FLOAT_EQ(plan.Offset, 20);
    EXPECT_EQ(plan.Splits, (std::vector<float> {10, 50, 0, 30, 10, 50, 0, 30}));
    // Northbound: its through leads the lagging southbound left; southbound: the leading
    // northbound left; eastbound leads westbound (the left runs with its through): 2, 1, 4, 4.
    EXPECT_EQ(plan.LeadPhases, (TUtdfPhaseDigits {1, 2, 4, 0}));
    EXPECT_EQ(plan.ReferencePhases, (TUtdfPhaseDigits {2, 6, 0, 0}));
    EXPECT_EQ(plan.ReferenceType, 2);
}

TEST(ApplyUtdfPlanTiming, ReportsANodeWithoutAnyPlan)
{
    TUtdfExchange exchange;
    TNetwork network = BuildTwoPlans(exchange);
    TPreferences prefs;
    TDiagramArterial &artery = *network.arteries()[0];
    IntersectionLink &x = *artery.intersections()[0];
    const IntersectionRecord before = x;
    TUtdfIntersection planless(50);
    TScriptedPrompter prompter;
    EXPECT_EQ(ApplyUtdfPlanTiming(network, exchange, artery, x, planless, "AM", &prompter), 1);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    EXPECT_EQ(prompter.Asked[0].Text,
              "Unable to set timing data for intersection #50\r\nThere is "
              "no data for this intersection in Timing Plan \"AM\".");
    EXPECT_EQ(prompter.Asked[0].Buttons, BtnOk | BtnHelp);
    // Compared as a plain IntersectionRecord, the intersection is expected to be unchanged after
    // the failure.
    EXPECT_EQ(static_cast<const IntersectionRecord &>(x), before);
}

class ImportUTDFTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test name, so runs and tests never share
        // files; any leftover folder of that name is removed first.
        m_dir = std::filesystem::temp_directory_path()
            / ("korva-utdf-import-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        TUtdfExchange exchange;
        AddTwoPlans(exchange);
        // One table is written for each kind from UtdfTiming through UtdfVolume, named
        // Net_<word>.CSV beside the diagram path Net.DgT.
        for (int kind = UtdfTiming; kind <= UtdfVolume; ++kind)
            ASSERT_TRUE(MakeUtdfTable(kind, exchange)
                            ->WriteFile(table(UtdfKindWords[kind]), m_prompter, false));
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path table(const std::string &word) const
    {
        return m_dir / ("Net_" + word + ".CSV");
    }
    std::filesystem::path diagram() const { return m_dir / "Net.DgT"; }

    std::filesystem::path m_dir;
    TScriptedPrompter m_prompter;
    TPreferences m_prefs;
};

TEST_F(ImportUTDFTest, ReadsTheTablesBesideTheDiagramFile)
{
    TUtdfFileNames names;
    names.Names = {"", "", "", "", ""}; // default names for Net.DgT
    TNetwork network;
    TUtdfExchange exchange;
    const auto built = ImportUTDF(diagram(), names, network, exchange, m_prefs, m_prompter);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->ArteriesBuilt, 1);
    EXPECT_EQ(exchange.CommonPlans, (std::vector<std::string> {"AM", "PM"}));
    EXPECT_EQ(exchange.CurrentPlan, "AM");
    ASSERT_EQ(network.arteries().size(), 1u);
    EXPECT_EQ(network.arteries()[0]->intersections().size(), 2u);
    EXPECT_TRUE(m_prompter.Asked.empty());

    // Names in the record are taken beside the diagram file.
    std::filesystem::create_directories(m_dir / "sub");
    // The timing table is moved to sub/T.csv and given by that relative name, and the import must
    // still find both plans.
    std::filesystem::rename(table("Timing"), m_dir / "sub" / "T.csv");
    names.Names[UtdfTiming] = "sub/T.csv";
    TNetwork again;
    TUtdfExchange second;
    ASSERT_TRUE(ImportUTDF(diagram(), names, again, second, m_prefs, m_prompter));
    EXPECT_EQ(second.CommonPlans.size(), 2u);
}

TEST_F(ImportUTDFTest, LeavesTheDocumentAloneWithoutLayoutOrCommonPlan)
{
    TUtdfFileNames names;
    names.Names = {"", "", "", "", ""};
    TNetwork network;
    TUtdfExchange exchange;
    AddNode(exchange, 7, 0, 0);
    // Without the timing table the import fails, and the exchange keeps node 7, the node it held
    // before the import.
    std::filesystem::remove(table("Timing"));
    EXPECT_FALSE(ImportUTDF(diagram(), names, network, exchange, m_prefs, m_prompter));
    ASSERT_EQ(m_prompter.Asked.size(), 2u); // the missing timing table, then no common plan
    EXPECT_EQ(m_prompter.Asked[1].Text,
              "Unable to import UTDF data.\r\nThere are no timing plans common to all "
              "intersections in this set of UTDF files.");
    EXPECT_EQ(exchange.nodes().size(), 1u); // the previous node set stays
    EXPECT_TRUE(network.arteries().empty());

    std::filesystem::remove(table("Layout"));
    m_prompter.Asked.clear();
    // With the layout table also gone, the import fails before any message is shown.
    EXPECT_FALSE(ImportUTDF(diagram(), names, network, exchange, m_prefs, m_prompter));
    EXPECT_TRUE(m_prompter.Asked.empty());
    EXPECT_EQ(exchange.nodes().size(), 1u);
}

} // namespace
} // namespace korva
