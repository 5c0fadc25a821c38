/*
 * Checks how PreparePopup builds the diagram's context-menu contents from the network, the artery,
 * the selected intersection, command flags and the drive rule. Each submenu carries its caption,
 * its choices, and visible, enabled and checked states. The fixture turns a document snapshot into
 * command flags before every call, as the real menu would. The tests read the result through
 * Captions and CheckedIndex.
 */
#include "app/PopupItems.h"

#include "edit/EditTestNetwork.h"
#include "model/DriveRule.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Lists the choice captions of a submenu in order.
std::vector<std::string> Captions(const TPopupSubmenu &menu)
{
    std::vector<std::string> captions;
    for (const TPopupChoice &item : menu.Items)
        captions.push_back(item.Caption);
    return captions;
}

// Returns the index of the checked choice, or -1 when none is checked. It also fails the test if
// more than one choice is checked, because radio-style submenus allow only one.
int CheckedIndex(const TPopupSubmenu &menu)
{
    int found = -1;
    for (std::size_t i = 0; i < menu.Items.size(); ++i)
        if (menu.Items[i].Checked) {
            EXPECT_EQ(found, -1) << menu.Caption << " checks two items";
            found = static_cast<int>(i);
        }
    return found;
}

class PopupItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Artery 1 runs east, so its two flow directions are captioned East-bound and West-bound.
        // The 90-second cycle is the base that the cycle-length captions derive from.
        network = DirectedArteries({DirEast, DirNorth}, 4);
        network.Parameters.CycleLength = 90.0f;
        artery = ArteryByNumber(network, 1);
    }

    // Builds the same command flags the application would use. The document is snapshotted for the
    // artery and selection, the selection flag is set from whether an intersection was given, and
    // the flags and drive rule are passed to PreparePopup. Right-hand traffic is the default
    // unless a test says otherwise.
    TPopupItems prepare(const IntersectionLink *selected, int driveRule = RightHandTraffic)
    {
        TCommandSnapshot state;
        SnapshotDocument(state, network, artery, selected);
        state.IntersectionSelected = selected != nullptr;
        return PreparePopup(network, *artery, selected, CommandFlags(state), driveRule);
    }

    TNetwork network;
    TDiagramArterial *artery = nullptr;
};

TEST_F(PopupItemsTest, CaptionsNameTheDirectionsAndTheCycles)
{
    IntersectionLink &x = At(network, 1, 2);
    x.AdjustedCycle = AcHalf;
    x.OffsetReference = OrEndArterialPhaseGreen;
    const TPopupItems items = prepare(&x);

    EXPECT_EQ(items.DiagramType.Caption, "&Type of Diagram");
    EXPECT_EQ(Captions(items.DiagramType),
              (std::vector<std::string> {"Time-Space", "Platoon-Progression", "Time-Location"}));
    EXPECT_EQ(CheckedIndex(items.DiagramType), DtTimeSpace);
    EXPECT_EQ(items.Flow[0].Caption, "East-bound Flow");
    EXPECT_EQ(items.Flow[1].Caption, "West-bound Flow");
    EXPECT_EQ(items.Band[0].Caption, "&East-bound Band");
    EXPECT_EQ(items.Queue[1].Caption, "&West-bound Queue");
    EXPECT_EQ(Captions(items.Queue[0]),
              (std::vector<std::string> {"Through", "Left-Turn", "Right-Turn", "Maximum"}));
    // The captions are built from CycleLength: 90 gives "Full (90 sec)", 90 / 2 gives 45, and 90 ×
    // 2 gives 180. The checked item follows the intersection's AdjustedCycle.
    EXPECT_EQ(Captions(items.CycleLength),
              (std::vector<std::string> {"&Full (90 sec)", "&Half (45 sec)", "&Double (180 sec)"}));
    EXPECT_EQ(CheckedIndex(items.CycleLength), AcHalf);
    ASSERT_EQ(items.OffsetReference.Items.size(), 9u);
    EXPECT_EQ(items.OffsetReference.Items[0].Caption, "Start of first through movement");
    EXPECT_EQ(items.OffsetReference.Items[8].Caption, "End of arterial phase walk");
    EXPECT_EQ(CheckedIndex(items.OffsetReference), OrEndArterialPhaseGreen);
    EXPECT_TRUE(items.OffsetReference.Enabled);
    // The band and queue checks come straight from the intersection's per-direction settings, so
    // each submenu mirrors the model field it edits.
    EXPECT_EQ(CheckedIndex(items.Band[0]), x.Bands[0][0].BandAction);
    EXPECT_EQ(CheckedIndex(items.Queue[1]), x.Approaches[1].ShowQueue);
}

TEST_F(PopupItemsTest, BandsShowOnTimeSpaceAndFlowsAndQueuesOnPlatoonProgression)
{
    IntersectionLink &x = At(network, 1, 2);
    TPopupItems items = prepare(&x);
    for (int d = 0; d < 2; ++d) {
        EXPECT_TRUE(items.Band[d].Visible);
        EXPECT_TRUE(items.Band[d].Enabled);
        EXPECT_FALSE(items.Flow[d].Visible);
        EXPECT_FALSE(items.Queue[d].Visible);
    }
    // Switching to platoon progression hides the bands and shows flows and queues. Direction 0 is
    // the one-way side without traffic here, so its flow and queue menus stay visible but
    // disabled.
    artery->DiagramParms.DiagramType = DtPlatoonProgression;
    artery->ArterialParms.ShowFlowCycle[1] = SfNo;
    artery->ArterialParms.OneWay = 0;
    items = prepare(&x);
    EXPECT_FALSE(items.Band[0].Visible);
    EXPECT_TRUE(items.Flow[0].Visible);
    EXPECT_TRUE(items.Queue[1].Visible);
    EXPECT_FALSE(items.Queue[0].Enabled); // the one-way direction without traffic
    EXPECT_FALSE(items.Flow[0].Enabled);
    EXPECT_TRUE(items.Flow[1].Enabled);
    EXPECT_EQ(CheckedIndex(items.Flow[1]), SfNo);
    EXPECT_EQ(Captions(items.Flow[1]),
              (std::vector<std::string> {"All", "Alternating", "Alternate 2", "No"}));
}

// The first intersection enables only the Start and Stop choices for band direction 0, while every
// choice in direction 1 stays enabled.
TEST_F(PopupItemsTest, TheFirstIntersectionOffersOnlyStartAndStop)
{
    IntersectionLink &first = At(network, 1, 1);
    const TPopupItems items = prepare(&first);
    ASSERT_TRUE(items.Band[0].Enabled);
    std::vector<std::string> enabled;
    for (const TPopupChoice &item : items.Band[0].Items)
        if (item.Enabled)
            enabled.push_back(item.Caption);
    EXPECT_EQ(enabled, (std::vector<std::string> {"Start", "Stop"}));
    for (const TPopupChoice &item : items.Band[1].Items)
        EXPECT_TRUE(item.Enabled) << item.Caption;
}

// With no selection, captions still come from the artery's direction. The intersection submenus
// are disabled and have nothing checked, while annotation creation stays available.
TEST_F(PopupItemsTest, WithoutASelectionTheArteryNamesTheDirections)
{
    const TPopupItems items = prepare(nullptr);
    EXPECT_EQ(items.Band[0].Caption, "&East-bound Band");
    EXPECT_FALSE(items.Band[0].Enabled);
    EXPECT_FALSE(items.CycleLength.Enabled);
    EXPECT_FALSE(items.OffsetReference.Enabled);
    EXPECT_FALSE(items.PhaseSequence.Enabled);
    EXPECT_EQ(CheckedIndex(items.CycleLength), -1);
    EXPECT_TRUE(items.CreateAnnotationEnabled);
    // The selected intersection's own direction wins over the artery's.
    IntersectionLink &x = At(network, 1, 3);
    x.ForwardDirection = DirNorth;
    // Setting the intersection's own ForwardDirection to north changes the flow caption to
    // "North-bound", which shows that the intersection's direction overrides the artery's.
    EXPECT_EQ(prepare(&x).Flow[0].Caption, "North-bound Flow");
}

TEST_F(PopupItemsTest, PhaseSequencesShowTheCurrentCombination)
{
    IntersectionLink &x = At(network, 1, 2);
    x.Approaches[0].LeftPhaseSeq = LpLag;
    x.Approaches[1].LeftPhaseSeq = LpLead;
    x.Approaches[2].LeftPhaseSeq = LpNone;
    x.Approaches[3].LeftPhaseSeq = LpLeadLag;
    const TPopupItems items = prepare(&x);
    EXPECT_EQ(items.PhaseSequence.Caption, "&Phase Sequence");
    EXPECT_TRUE(items.PhaseSequence.Enabled);
    EXPECT_EQ(Captions(items.PhaseSequence),
              (std::vector<std::string> {"Lead-Lead", "Lead-Lag", "Lag-Lead", "Lag-Lag"}));
    // Approach 0 lags and approach 1 leads, so index 2, "Lag-Lead", is checked. Approaches 2 and 3
    // hold other values without changing which entry is checked.
    EXPECT_EQ(CheckedIndex(items.PhaseSequence), 2);
    EXPECT_EQ(items.SideStreetPhase.Caption, "Si&de-Street Phase ");
    EXPECT_FALSE(items.SideStreetPhase.Enabled);
    EXPECT_TRUE(items.SideStreetPhase.Items.empty());
}

TEST_F(PopupItemsTest, LeftHandTrafficRelabelsTheTurns)
{
    IntersectionLink &x = At(network, 1, 2);
    artery->DiagramParms.DiagramType = DtPlatoonProgression;
    const TPopupItems items = prepare(&x, LeftHandTraffic);
    EXPECT_EQ(Captions(items.Queue[0]),
              (std::vector<std::string> {"Through", DriveRuleText("Left-Turn", LeftHandTraffic),
                                         DriveRuleText("Right-Turn", LeftHandTraffic), "Maximum"}));
    // The expected turn captions come from DriveRuleText, so the test follows whatever wording
    // left-hand traffic uses. The final check only makes sure the wording actually changed.
    EXPECT_NE(Captions(items.Queue[0])[1], "Left-Turn");
}

} // namespace
} // namespace korva::test
