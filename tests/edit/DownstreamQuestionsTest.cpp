/*
 * Tests the questions raised when one intersection's band action or queue lane group changes:
 * should the change be carried to the rest of the artery? A scripted prompter supplies the
 * answers. Each band case first sets every through band to Stop. It then clips one intersection in
 * one direction, runs PropagateBandAction and checks the question, its buttons and the actions
 * left in both directions. East-bound changes run toward higher intersection numbers and
 * west-bound ones toward lower numbers. So the last intersection in a direction asks nothing.
 */
#include "edit/DownstreamQuestions.h"

#include "EditTestNetwork.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Reads the first band's action in the given direction at each intersection of artery 1, in artery
// order, so a case can compare a whole row such as {S, C, C, C}.
std::vector<std::uint8_t> Actions(const TNetwork &network, int direction)
{
    std::vector<std::uint8_t> actions;
    for (const auto &x : ArteryByNumber(network, 1)->intersections())
        actions.push_back(x->Bands[direction][0].BandAction);
    return actions;
}

// Intersection is 1-based and Direction is 0 for east-bound and 1 for west-bound. Forward and
// Reverse are the expected rows for those two directions after the call.
struct BandCase
{
    int Intersection;
    int Direction;
    TAnswer Answer;
    std::string Text; // empty: no question
    std::vector<std::uint8_t> Forward, Reverse;
};

class BandActionDownstream : public ::testing::TestWithParam<BandCase>
{
};

// An east-bound artery of four intersections whose through bands stop; the
// changed intersection's band in the direction asked is clipped.
TEST_P(BandActionDownstream, AsksAndSetsTheRest)
{
    const BandCase c = GetParam();
    TNetwork network = DirectedArteries({DirEast}, 4);
    // Both directions start at Stop, so any Clip seen afterwards comes from the edit or from
    // propagation.
    for (const auto &x : ArteryByNumber(network, 1)->intersections())
        x->Bands[0][0].BandAction = x->Bands[1][0].BandAction = BAStop;
    At(network, 1, c.Intersection).Bands[c.Direction][0].BandAction = BAClip;
    TScriptedPrompter prompter;
    // Only one answer is scripted; the cases that expect no question leave it unused.
    prompter.Answers = {c.Answer};

    PropagateBandAction(network, At(network, 1, c.Intersection), c.Direction, prompter);
    if (c.Text.empty()) {
        EXPECT_TRUE(prompter.Asked.empty());
    } else {
        ASSERT_EQ(prompter.Asked.size(), 1u);
        EXPECT_EQ(prompter.Asked[0].Text, c.Text);
        EXPECT_EQ(prompter.Asked[0].Buttons, unsigned {BtnYes | BtnNo | BtnHelp});
    }
    EXPECT_EQ(Actions(network, 0), c.Forward);
    EXPECT_EQ(Actions(network, 1), c.Reverse);
}

const std::string eastClip = "You have changed the East-bound through band action to Clip.\r\n"
                             "Would you like to set all through band actions further "
                             "downstream to match?";
const std::string westClip = "You have changed the West-bound through band action to Clip.\r\n"
                             "Would you like to set all through band actions further "
                             "downstream to match?";
// Short aliases keep the expected rows in the case table readable.
constexpr std::uint8_t S = BAStop, C = BAClip;

// With No, only intersection 2 keeps Clip. West-bound Yes at 3 also clips 2 and 1. At the
// downstream end of a direction (4 east-bound, 1 west-bound) nothing is asked, but the edited band
// still holds Clip.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandActionDownstream,
    ::testing::Values(BandCase {2, 0, TAnswer::Yes, eastClip, {S, C, C, C}, {S, S, S, S}},
                      BandCase {2, 0, TAnswer::No, eastClip, {S, C, S, S}, {S, S, S, S}},
                      BandCase {3, 1, TAnswer::Yes, westClip, {S, S, S, S}, {C, C, C, S}},
                      BandCase {4, 0, TAnswer::Yes, "", {S, S, S, C}, {S, S, S, S}},
                      BandCase {1, 1, TAnswer::Yes, "", {S, S, S, S}, {C, S, S, S}}));

// No answer is scripted, yet propagation happens. ShowQueue 1 is named Left-Turn in the question.
// Approach 1 at intersection 3 keeps 3, so only the approach asked about is carried downstream.
TEST(QueueLaneGroupDownstream, AsksWithTheMenuName)
{
    TNetwork network = DirectedArteries({DirNorth}, 3);
    At(network, 1, 1).Approaches[0].ShowQueue = 1;
    TScriptedPrompter prompter;

    EXPECT_TRUE(PropagateQueueLaneGroup(network, At(network, 1, 1), 0, prompter));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text,
              "You have changed the North-bound queue lane group to Left-Turn.\r\nWould you "
              "like to set all queue lane groups further downstream to match?");
    EXPECT_EQ(At(network, 1, 2).Approaches[0].ShowQueue, 1);
    EXPECT_EQ(At(network, 1, 3).Approaches[0].ShowQueue, 1);
    EXPECT_EQ(At(network, 1, 3).Approaches[1].ShowQueue, 3);
}

} // namespace
} // namespace korva::test
