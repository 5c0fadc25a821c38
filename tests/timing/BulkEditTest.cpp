// Lane group and movement parameters applied to many lane groups or
// movements at once.

#include "timing/LaneGroupEdit.h"
#include "timing/MovementEdit.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva::test {
namespace {

// Two arteries of two intersections each, cycle 100 s; the first runs
// north, the second east. Every through movement has a 50 % split, phase
// numbers 2 (forward) and 6 (reverse), yellow 3 s and all-red 1 s.
class BulkEditTest : public ::testing::Test
{
protected:
    // Builds the shared fixture: a 100 s cycle and two two-way arteries (OneWay 2) of two
    // intersections each. Each intersection is created on the heap and handed to its artery, and
    // each artery to the network, so the helpers below reach them only through the containers.
    void SetUp() override
    {
        network.Parameters.CycleLength = 100.0f;
        for (std::uint8_t direction : {DirNorth, DirEast}) {
            auto artery = std::make_unique<TDiagramArterial>();
            artery->ArterialParms.ForwardDirection = direction;
            artery->ArterialParms.OneWay = 2;
            for (int i = 0; i < 2; ++i) {
                auto x = std::make_unique<IntersectionLink>();
                for (int a = 0; a < ApproachCount; ++a) {
                    ApproachRecord &approach = x->Approaches[static_cast<std::size_t>(a)];
                    // Every movement is reset first, so turning and pedestrian movements start
                    // from a default record; the pedestrian test relies on the left movement's
                    // yellow still being 0.
                    for (MovementRecord &m : approach.Movements)
                        m = MovementRecord {};
                    MovementRecord &through = approach.Movements[MvThrough];
                    // Aggregate initialisation follows MovementRecord's member order: split 50,
                    // yellow 3 and all-red 1 sit in the positions the class comment names. The
                    // band test's 50 - 3 - 2 = 45 s shows that one of the two trailing 2 s values
                    // is taken from the band's end, so reordering the struct would change every
                    // test.
                    through = {50.0f, 0.0f, 0.0f, 3.0f, 1.0f, 2.0f, 2.0f, false, 0};
                    // Approach 0 gets phase 2, approach 1 phase 6, and approaches 2 and 3 both get
                    // phase 4, so one phase number spans two approaches.
                    through.SplitPhase = a == 0 ? 2 : a == 1 ? 6 : 4;
                }
                artery->appendIntersection(std::move(x));
            }
            network.appendArtery(std::move(artery));
        }
    }

    // Indexes the network's arteries with no bounds check; the fixture has only indices 0 and 1.
    TDiagramArterial &artery(int i) { return *network.arteries()[static_cast<std::size_t>(i)]; }
    // First argument is the artery index, second the intersection index within it.
    IntersectionLink &x(int a, int i)
    {
        return *artery(a).intersections()[static_cast<std::size_t>(i)];
    }
    LaneGroupRecord &lg(int a, int i, int approach, int g)
    {
        return x(a, i)
            .Approaches[static_cast<std::size_t>(approach)]
            .LaneGroups[static_cast<std::size_t>(g)];
    }
    MovementRecord &mv(int a, int i, int approach, int m)
    {
        return x(a, i)
            .Approaches[static_cast<std::size_t>(approach)]
            .Movements[static_cast<std::size_t>(m)];
    }

    // An edit of the grade of artery 0, intersection 0, approach 0, through group.
    TLaneGroupEdit gradeEdit(float grade)
    {
        // Initial is copied from the live group, so Edited differs from it only in grade, and
        // grade is the only item marked. With the default scope only approach 0's first group is
        // touched.
        TLaneGroupEdit edit;
        edit.Initial = lg(0, 0, 0, 0);
        edit.Edited = edit.Initial;
        edit.Edited.Grade = grade;
        edit.Items[LgItemGrade] = true;
        return edit;
    }

    TNetwork network;
};

TEST_F(BulkEditTest, OneLaneGroupOnly)
{
    // A default-scope edit changes exactly one lane group. An empty scope needs no undo step, and
    // a grade change asks for no redraw.
    const TBulkEditResult r = ApplyLaneGroupEdit(network, artery(0), x(0, 0), gradeEdit(4.0f));
    EXPECT_TRUE(r.Applied);
    EXPECT_TRUE(network.Modified);
    EXPECT_FALSE(NeedsUndoStep({}));
    EXPECT_EQ(lg(0, 0, 0, 0).Grade, 4.0f);
    EXPECT_EQ(lg(0, 0, 0, 1).Grade, 0.0f);
    EXPECT_EQ(lg(0, 0, 1, 0).Grade, 0.0f);
    EXPECT_EQ(lg(0, 1, 0, 0).Grade, 0.0f);
    EXPECT_TRUE(r.Redraw.empty());
}

TEST_F(BulkEditTest, OnlyWhereEqualKeepsDifferentValues)
{
    // This group now differs from Initial's grade of 0, so OnlyWhereEqual must leave it while the
    // equal groups around it take 4.
    lg(0, 0, 2, 1).Grade = 2.0f;
    TLaneGroupEdit edit = gradeEdit(4.0f);
    edit.AllGroups = true;
    edit.Scope.AllApproaches = true;
    edit.Scope.OnlyWhereEqual = true;
    ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit);
    EXPECT_EQ(lg(0, 0, 2, 1).Grade, 2.0f);
    EXPECT_EQ(lg(0, 0, 2, 0).Grade, 4.0f);
    EXPECT_EQ(lg(0, 0, 3, 2).Grade, 4.0f);
    // Without the rule the different value is overwritten too.
    edit.Scope.OnlyWhereEqual = false;
    ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit);
    EXPECT_EQ(lg(0, 0, 2, 1).Grade, 4.0f);
}

TEST_F(BulkEditTest, OtherArteriesMatchTheCompassDirection)
{
    TLaneGroupEdit edit = gradeEdit(4.0f);
    edit.Scope.AllIntersections = true;
    edit.Scope.AllArteries = true;
    // Reaching other intersections or arteries makes NeedsUndoStep true, unlike the empty scope
    // above.
    EXPECT_TRUE(NeedsUndoStep(edit.Scope));
    const TBulkEditResult r = ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit);
    // Four intersections visited: two on each of the two arteries.
    EXPECT_EQ(r.Visited.size(), 4u);
    EXPECT_EQ(lg(0, 1, 0, 0).Grade, 4.0f);
    // North-bound is approach 2 of an east-bound artery.
    EXPECT_EQ(lg(1, 0, 2, 0).Grade, 4.0f);
    EXPECT_EQ(lg(1, 1, 2, 0).Grade, 4.0f);
    EXPECT_EQ(lg(1, 0, 0, 0).Grade, 0.0f);
    // Without a compass direction the same index is taken.
    artery(1).ArterialParms.ForwardDirection = DirRight;
    edit.Edited.Grade = 5.0f;
    ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit);
    EXPECT_EQ(lg(1, 0, 0, 0).Grade, 5.0f);
}

TEST_F(BulkEditTest, WiderArterialLanesRedrawTheArtery)
{
    TLaneGroupEdit edit;
    // Approach 1 is the reverse approach of the north-bound artery. Only the second width yields a
    // redraw, and that redraw list names the artery itself.
    edit.Approach = 1;
    edit.Initial = lg(0, 0, 1, 0);
    edit.Edited = edit.Initial;
    edit.Edited.AverageWidth = 12.05f;
    edit.Items[LgItemAverageWidth] = true;
    EXPECT_TRUE(ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit).Redraw.empty());
    edit.Edited.AverageWidth = 11.0f;
    const TBulkEditResult r = ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit);
    ASSERT_EQ(r.Redraw.size(), 1u);
    EXPECT_EQ(r.Redraw[0], &artery(0));
}

TEST_F(BulkEditTest, LaneUtilisationGoesWithItsDefaultFlag)
{
    // A second group with its own utilisation, to see whether the value spreads without the flag.
    lg(0, 0, 0, 1).LaneUtilization = 0.7f;
    TLaneGroupEdit edit;
    edit.Initial = lg(0, 0, 0, 0);
    edit.Edited = edit.Initial;
    edit.Edited.LaneUtilization = 0.8f; // kept by the edited group only
    edit.Items[LgItemLaneUtilization] = true;
    edit.AllGroups = true;
    ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit);
    // While Edited keeps the default flag, the value lands only on the edited group and group 1
    // keeps 0.7.
    EXPECT_EQ(lg(0, 0, 0, 0).LaneUtilization, 0.8f);
    EXPECT_EQ(lg(0, 0, 0, 1).LaneUtilization, 0.7f);
    // Clearing the flag in Edited makes the item carry both flag and value to every group, as the
    // next two checks show.
    edit.Edited.UseDefaultLaneUtilization = false;
    ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit);
    EXPECT_EQ(lg(0, 0, 0, 1).LaneUtilization, 0.8f);
    EXPECT_FALSE(lg(0, 0, 0, 2).UseDefaultLaneUtilization);
}

TEST_F(BulkEditTest, ParkingIsComparedWithItsManeuvers)
{
    // Only the maneuver count differs here; HasParkingLane is false like Initial's, yet the group
    // is skipped, so both fields are compared.
    lg(0, 0, 0, 2).ParkingManeuvers = 10.0f;
    TLaneGroupEdit edit;
    edit.Initial = lg(0, 0, 0, 0);
    edit.Edited = edit.Initial;
    edit.Edited.HasParkingLane = true;
    edit.Edited.ParkingManeuvers = 20.0f;
    edit.Items[LgItemParking] = true;
    edit.AllGroups = true;
    edit.Scope.OnlyWhereEqual = true;
    ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit);
    EXPECT_TRUE(lg(0, 0, 0, 1).HasParkingLane);
    EXPECT_EQ(lg(0, 0, 0, 1).ParkingManeuvers, 20.0f);
    EXPECT_FALSE(lg(0, 0, 0, 2).HasParkingLane);
    EXPECT_EQ(lg(0, 0, 0, 2).ParkingManeuvers, 10.0f);
}

TEST_F(BulkEditTest, NothingIncludedChangesNothing)
{
    TLaneGroupEdit edit = gradeEdit(4.0f);
    // With no item marked the edit reports not applied and leaves Modified unset.
    edit.Items.fill(false);
    EXPECT_FALSE(ApplyLaneGroupEdit(network, artery(0), x(0, 0), edit).Applied);
    EXPECT_FALSE(network.Modified);
    EXPECT_EQ(lg(0, 0, 0, 0).Grade, 0.0f);
}

TEST_F(BulkEditTest, HighestLaneVolume)
{
    // 1000 / (0.8 x 2) = 625
    EXPECT_EQ(HighestLaneVolume(1000, 0.8f, 2), 625);
    // A zero utilisation or zero lane count yields 0 rather than a division by zero.
    EXPECT_EQ(HighestLaneVolume(1000, 0.0f, 2), 0);
    EXPECT_EQ(HighestLaneVolume(1000, 0.8f, 0), 0);
    // 1000 / (2 x 625) = 0.8; 1000 / (2 x 1000) = 0.5
    EXPECT_FLOAT_EQ(*LaneUtilizationFromHighest(1000, 2, 625.0), 0.8f);
    EXPECT_FLOAT_EQ(*LaneUtilizationFromHighest(1000, 2, 1000.0), 0.5f);
    // The inverse returns an empty optional when the highest lane volume is 0, exceeds the total
    // volume (1001 > 1000), or the lane count is 0.
    EXPECT_FALSE(LaneUtilizationFromHighest(1000, 2, 0.0));
    EXPECT_FALSE(LaneUtilizationFromHighest(1000, 2, 1001.0));
    EXPECT_FALSE(LaneUtilizationFromHighest(1000, 0, 500.0));
}

// Builds an edit that changes only the yellow, starting from a copy of the given movement.
TMovementEdit YellowEdit(const MovementRecord &initial, float yellow)
{
    TMovementEdit edit;
    edit.Initial = initial;
    edit.Edited = initial;
    edit.Edited.SplitYellow = yellow;
    edit.Items[MvItemYellow] = true;
    return edit;
}

TEST_F(BulkEditTest, MovementsWithThePhaseNumber)
{
    TMovementEdit edit = YellowEdit(mv(0, 0, 0, 0), 4.0f);
    edit.Scope.AllApproaches = true;
    edit.Scope.AllIntersections = true;
    // The default reach follows the edited movement's phase number, 2, so each intersection's
    // approach 0 changes while phases 6 and 4 and the second artery do not.
    const TMovementEditResult r = ApplyMovementEdit(network, artery(0), x(0, 0), edit);
    EXPECT_TRUE(r.Rejected.empty());
    EXPECT_EQ(mv(0, 0, 0, 0).SplitYellow, 4.0f);
    EXPECT_EQ(mv(0, 1, 0, 0).SplitYellow, 4.0f);
    EXPECT_EQ(mv(0, 0, 1, 0).SplitYellow, 3.0f); // phase 6
    EXPECT_EQ(mv(0, 0, 2, 0).SplitYellow, 3.0f); // phase 4
    EXPECT_EQ(mv(1, 0, 0, 0).SplitYellow, 3.0f); // another artery
    // AllMovements drops the phase match, so approach 1's through and its movement 1 both take the
    // yellow.
    edit.Reach = AllMovements;
    ApplyMovementEdit(network, artery(0), x(0, 0), edit);
    EXPECT_EQ(mv(0, 0, 1, 0).SplitYellow, 4.0f);
    EXPECT_EQ(mv(0, 0, 1, 1).SplitYellow, 4.0f);
}

TEST_F(BulkEditTest, ClearanceThatWouldNotFitIsRejected)
{
    // Approach 1: split 5 % of 100 s = 5 s, clearance 3 + 1 = 4 s. New yellow
    // 4.5 s: 4 + 1.5 = 5.5 > 5 + 0.006, rejected and the yellow kept.
    mv(0, 0, 1, 0).Split = 5.0f;
    mv(0, 0, 2, 0).Split = 5.0f; // the same on approach 2
    TMovementEdit edit = YellowEdit(mv(0, 0, 0, 0), 4.5f);
    edit.Reach = AllMovements;
    edit.Scope.AllApproaches = true;
    const TMovementEditResult r = ApplyMovementEdit(network, artery(0), x(0, 0), edit);
    // Approaches 1 and 2 fail at their 5 % split; approach 3 shares phase 4 but keeps 50 %, so it
    // takes the yellow. Entries come in approach order.
    ASSERT_EQ(r.Rejected.size(), 2u);
    EXPECT_EQ(r.Rejected[0].intersection, &x(0, 0));
    EXPECT_EQ(r.Rejected[0].approach, 1);
    EXPECT_EQ(r.Rejected[0].movement, MvThrough);
    EXPECT_EQ(mv(0, 0, 1, 0).SplitYellow, 3.0f);
    EXPECT_EQ(mv(0, 0, 0, 0).SplitYellow, 4.5f);
    x(0, 0).IntersectName = "Elm";
    artery(0).ArterialParms.DiagramName = "Main";
    // The first line quotes the intersection and artery names; each rejected movement follows on a
    // tab-indented line giving its bearing on this north-bound artery, the movement and its phase.
    EXPECT_EQ(RejectedClearanceLines(r, 0),
              (std::vector<std::string> {"\"Elm\" of \"Main\"", "\tSouth-bound Through (Phase 6)",
                                         "\tWest-bound Through (Phase 4)"}));
    // A smaller yellow is always taken: 2.5 < 3.
    mv(0, 0, 1, 0).SplitYellow = 3.0f;
    mv(0, 0, 2, 0).SplitYellow = 3.0f;
    mv(0, 0, 0, 0).SplitYellow = 3.0f;
    edit = YellowEdit(mv(0, 0, 0, 0), 2.5f);
    edit.Reach = AllMovements;
    edit.Scope.AllApproaches = true;
    EXPECT_TRUE(ApplyMovementEdit(network, artery(0), x(0, 0), edit).Rejected.empty());
    EXPECT_EQ(mv(0, 0, 1, 0).SplitYellow, 2.5f);
    // Within the tolerance: 2.5 + 1 + (3.505 - 2.5) + (1.5 - 1) = 5.005 <= 5 + 0.006.
    edit = YellowEdit(mv(0, 0, 1, 0), 2.5f);
    // Limited to the 5 % movement on approach 1, with red added as a second item so both deltas
    // enter the clearance sum.
    edit.Approach = 1;
    edit.Reach = ThisMovement;
    edit.Edited.SplitYellow = 3.505f;
    edit.Edited.SplitRed = 1.5f;
    edit.Items[MvItemRed] = true;
    EXPECT_TRUE(ApplyMovementEdit(network, artery(0), x(0, 0), edit).Rejected.empty());
    EXPECT_EQ(mv(0, 0, 1, 0).SplitYellow, 3.505f);
}

TEST_F(BulkEditTest, PedestrianFlashingDontWalkTravelsInTheYellowField)
{
    // The pedestrian movements of approaches 0 and 2 with phase 10.
    for (int a : {0, 2}) {
        // Only approaches 0 and 2 get a pedestrian sequence; the left turn on approach 1 shares
        // phase 10 with them.
        x(0, 0).Approaches[static_cast<std::size_t>(a)].PedPhaseSeq = 1;
        mv(0, 0, a, MvPedestrian) = {10.0f, 0.0f, 0.0f, 5.0f, 1.0f, 0.0f, 0.0f, false, 10};
    }
    mv(0, 0, 1, MvLeft).SplitPhase = 10;
    TMovementEdit edit;
    edit.Movement = MvPedestrian;
    edit.Initial = mv(0, 0, 0, MvPedestrian);
    edit.Edited = edit.Initial;
    edit.Edited.SplitYellow = 7.0f; // flashing don't walk
    edit.Edited.StartUpLostTime = 1.0f;
    edit.Items[MvItemFlashingDontWalk] = true;
    edit.Items[MvItemStartUpLostTime] = true;
    edit.Scope.AllApproaches = true;
    ApplyMovementEdit(network, artery(0), x(0, 0), edit);
    // For pedestrians the flashing don't walk value travels in SplitYellow, and
    // FlashingDontWalkTime stays 0.
    EXPECT_EQ(mv(0, 0, 2, MvPedestrian).SplitYellow, 7.0f);
    EXPECT_EQ(mv(0, 0, 2, MvPedestrian).FlashingDontWalkTime, 0.0f);
    EXPECT_EQ(mv(0, 0, 2, MvPedestrian).StartUpLostTime, 0.0f); // not between pedestrians
    // On the vehicle movement sharing the phase the same value lands in FlashingDontWalkTime, not
    // in its yellow.
    EXPECT_EQ(mv(0, 0, 1, MvLeft).FlashingDontWalkTime, 7.0f);
    EXPECT_EQ(mv(0, 0, 1, MvLeft).SplitYellow, 0.0f);
    EXPECT_EQ(mv(0, 0, 1, MvLeft).StartUpLostTime, 0.0f); // the edited one is a pedestrian
}

TEST_F(BulkEditTest, NewLostTimesMoveTheBands)
{
    TMovementEdit edit;
    edit.Initial = mv(0, 0, 0, 0);
    edit.Edited = edit.Initial;
    edit.Edited.StartUpLostTime = 3.0f;
    edit.Items[MvItemStartUpLostTime] = true;
    edit.Reach = ThisMovement;
    ApplyMovementEdit(network, artery(0), x(0, 0), edit);
    // The forward through green starts the cycle at offset 0: the band leaves
    // 3 s (3 % of 100 s) later and lasts 50 - 3 - 2 = 45 s.
    EXPECT_NEAR(x(0, 0).Bands[0][0].BandOffset, 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(x(0, 0).Bands[0][0].BandWidth, 45.0f);
    EXPECT_EQ(x(0, 1).Bands[0][0].BandWidth, 0.0f); // another intersection
}

} // namespace
} // namespace korva::test
