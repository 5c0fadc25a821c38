// What the copy of intersection parameters copies, where to, and how it
// counts.

#include "DgmCopyFixture.h"
#include "timing/Bands.h"

#include <optional>
#include <tuple>

namespace korva::test {
namespace {

// Target approach of source approach j, [j][target direction][source
// direction], directions North, South, East, West.
constexpr int kTable[4][4][4] = {
    {{0, 1, 3, 2}, {1, 0, 2, 3}, {2, 3, 0, 1}, {3, 2, 1, 0}},
    {{1, 0, 2, 3}, {0, 1, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}},
    {{2, 3, 0, 1}, {3, 2, 1, 0}, {1, 0, 2, 3}, {0, 1, 3, 2}},
    {{3, 2, 1, 0}, {2, 3, 0, 1}, {0, 1, 3, 2}, {1, 0, 2, 3}},
};

// Checks all 64 cases against kTable; the subtraction of DirNorth relies on the four directions
// being consecutive in the order North, South, East, West. For example a north-bound source
// against a west-bound target sends approach 0 to kTable[0][3][0] = 3.
TEST(CorrespondingApproach, FollowsTheCompassForAllSixteenDirectionPairs)
{
    for (int target = DirNorth; target <= DirWest; ++target)
        for (int source = DirNorth; source <= DirWest; ++source)
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(CorrespondingApproach(source, target, j),
                          kTable[j][target - DirNorth][source - DirNorth])
                    << "source " << source << " target " << target << " approach " << j;
}

// Headers 0, 7 and 17 each start a group that runs up to the next header or, for 17, through item
// 20.
TEST(ParameterItems, ListTheTextsWithBlankHeaders)
{
    EXPECT_EQ(ParameterItemText(0),
              " Timing & Phasing Parameters that are the same for all Timing Plans");
    EXPECT_EQ(ParameterItemText(4), "Startup and Clearance Lost Times");
    EXPECT_EQ(ParameterItemText(16),
              "Geographic Coordinates of intersections (typically from GPS measurements)");
    EXPECT_EQ(ParameterItemText(20), "Percent Heavy Vehicles");
    std::vector<int> headers;
    for (int i = 0; i < ParameterItemCount; ++i)
        if (IsParameterHeader(i))
            headers.push_back(i);
    EXPECT_EQ(headers, (std::vector<int> {0, 7, 17}));
    EXPECT_EQ(ParameterGroup(7), (std::vector<int> {8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(ParameterGroup(17), (std::vector<int> {18, 19, 20}));
}

// What one item makes of a target intersection m0 given the source n,
// written out field by field with the compass table above.
struct TExpectation
{
    // Held by reference, so an expectation must not outlive the source intersection.
    const IntersectionLink &n;
    int sourceDirection, targetDirection;
    float targetCycle;
    std::optional<float> distance; // the distance the neighbours give

    int t(int j) const { return kTable[j][targetDirection - DirNorth][sourceDirection - DirNorth]; }
    // Approach 0 lands on 0 or 1 only when both arteries lie on the same axis; on a crossing
    // artery it lands on 2 or 3.
    bool parallel() const { return t(0) < 2; }

    IntersectionRecord apply(int item, IntersectionRecord m) const
    {
        // A street's pedestrian movement (k == 3) sits on approach 0 for approaches 0 and 1 and on
        // approach 2 for 2 and 3, so approach 1 copies the pedestrian of approach 0 once more; for
        // example with t(1) = 1 it goes from approach 0 to approach 0.
        static constexpr int kPed[4] = {0, 0, 2, 2};
        for (int j = 0; j < 4; ++j) {
            const ApproachRecord &q = n.Approaches[j];
            ApproachRecord &r = m.Approaches[t(j)];
            for (int k = 0; k < 4; ++k) {
                const MovementRecord &src = n.Approaches[k == 3 ? kPed[j] : j].Movements[k];
                MovementRecord &dst = m.Approaches[k == 3 ? kPed[t(j)] : t(j)].Movements[k];
                switch (item) {
                case 1:
                    dst.SplitYellow = src.SplitYellow, dst.SplitRed = src.SplitRed;
                    break;
                case 2:
                    dst.FlashingDontWalkTime = src.FlashingDontWalkTime;
                    break;
                case 3:
                    dst.SplitMin = src.SplitMin;
                    break;
                case 4:
                    dst.StartUpLostTime = src.StartUpLostTime;
                    dst.ClearanceLostTime = src.ClearanceLostTime;
                    break;
                case 5:
                    dst.SplitPhase = src.SplitPhase;
                    break;
                }
            }
            if (item == 6)
                r.RightTurnOnRed = q.RightTurnOnRed;
            if (item == 18 && parallel())
                r.Speed = q.Speed;
            for (int g = 0; g < 3; ++g) {
                const LaneGroupRecord &a = q.LaneGroups[g];
                LaneGroupRecord &b = r.LaneGroups[g];
                if (item == 10)
                    b.NumOfLanes = a.NumOfLanes, b.LanesShared = a.LanesShared;
                // A group missing in the target skips every later lane item; item 10 has already
                // run, so the lane count just copied decides.
                if (b.NumOfLanes == 0 && !b.LanesShared)
                    continue;
                if (item == 11)
                    b.HasParkingLane = a.HasParkingLane;
                if (item == 12)
                    b.AverageWidth = a.AverageWidth;
                if (item == 13)
                    b.Grade = a.Grade;
                if (item == 14)
                    b.IsCentralBusinessDistrict = a.IsCentralBusinessDistrict;
                if (item == 19)
                    b.IdealSatFlow = a.IdealSatFlow;
                if (item == 20)
                    b.HeavyVehicles = a.HeavyVehicles;
            }
        }
        // New lost times recompute the band offsets and widths in both directions with the target
        // intersection's effective cycle.
        if (item == 4)
            for (int d = 0; d < 2; ++d) {
                ResetBandOffsets(m, targetCycle, d);
                ResetBandWidths(m, targetCycle, d);
            }
        // Names, distances and positions follow the artery, so they copy only between parallel
        // arteries, and a distance only when the neighbours supply one.
        if (parallel()) {
            if (item == 8)
                m.IntersectName = n.IntersectName;
            if (item == 9 && distance)
                m.Distance = *distance;
            if (item == 15)
                m.X = n.X, m.Y = n.Y;
        }
        return m;
    }
};

struct TFixtureCase
{
    const char *Name;
    std::vector<TArteryPlan> From, To;
};

// Same order, reversed order on the same axis, and a crossing artery that shares only ID 2.
const TFixtureCase kFixtures[] = {
    {"parallel", {{"Main", DirNorth, {1, 2, 3}}}, {{"Main", DirNorth, {1, 2, 3}}}},
    {"reversed order", {{"Main", DirNorth, {1, 2, 3}}}, {{"Main", DirSouth, {3, 2, 1}}}},
    {"North against West", {{"Main", DirNorth, {1, 2, 3}}}, {{"Cross", DirWest, {7, 2, 9}}}},
};

class DgmTransferTest : public TDgmCopyTest
{
};

TEST_F(DgmTransferTest, EachItemCopiesItsFieldsByCompassAndNothingElse)
{
    for (const TFixtureCase &fixture : kFixtures) {
        for (int item = 1; item < ParameterItemCount; ++item) {
            if (IsParameterHeader(item))
                continue;
            SCOPED_TRACE(std::string(fixture.Name) + ", item " + std::to_string(item));
            // Rebuilds both files for each item, so each item starts from the original networks.
            writePair(fixture.From, fixture.To);
            ASSERT_TRUE(copy(Only({item})).Written);
            const TDgmFile result = readTo();

            const TDiagramArterial &from = *Source.arteries()[0];
            const TDiagramArterial &to = *Target.arteries()[0];
            for (int i = 0; i < IntersectionCount(to); ++i) {
                const IntersectionLink &m0 = *to.intersections()[i];
                const IntersectionLink &m = *result.Network.arteries()[0]->intersections()[i];
                const IntersectionLink *n = nullptr;
                for (const auto &x : from.intersections())
                    if (x->IDNumber == m0.IDNumber)
                        n = x.get();
                // A target without a source keeps its record and its measurements unchanged.
                if (!n) {
                    EXPECT_EQ(static_cast<const IntersectionRecord &>(m),
                              static_cast<const IntersectionRecord &>(m0));
                    EXPECT_EQ(m.Measurements, m0.Measurements);
                    continue;
                }
                TExpectation expect {*n, EffectiveDirection(from, *n), EffectiveDirection(to, m0),
                                     EffectiveCycle(Target, m0), std::nullopt};
                const IntersectionLink *nPrev = NextIntersection(*n, 1);
                const IntersectionLink *nNext = NextIntersection(*n, 0);
                const IntersectionLink *mPrev = NextIntersection(m0, 1);
                // If the neighbours given by argument 1 agree, the source's own distance applies;
                // if the target's argument-1 neighbour is the source's argument-0 neighbour, as in
                // reversed order, the distance stored with that neighbour applies. In the reversed
                // fixture, if argument 1 gives 3 for target 2 and argument 0 gives 3 for source 2,
                // 3's distance is expected.
                if (nPrev && mPrev && nPrev->IDNumber == mPrev->IDNumber)
                    expect.distance = n->Distance;
                else if (mPrev && nNext && mPrev->IDNumber == nNext->IDNumber)
                    expect.distance = nNext->Distance;
                // The casts compare only the IntersectionRecord part; measurements are checked
                // next, and they change only for coordinates between parallel arteries.
                EXPECT_EQ(static_cast<const IntersectionRecord &>(m), expect.apply(item, m0))
                    << "intersection " << m0.IDNumber;
                const bool coordinates = item == ItemCoordinates && expect.parallel();
                EXPECT_EQ(m.Measurements, coordinates ? n->Measurements : m0.Measurements);
            }
        }
    }
}

TEST_F(DgmTransferTest, CrossingArteriesCopyNothingThatFollowsTheArtery)
{
    writePair(kFixtures[2].From, kFixtures[2].To);
    // These five items all follow the artery, so the match is counted as 1 intersection in 1
    // diagram with 0 parameters, and the file is rewritten byte for byte as Target.
    const TCopyRun run =
        copy(Only({ItemNames, ItemDistances, ItemPositions, ItemCoordinates, ItemSpeeds}));
    ASSERT_TRUE(run.Written);
    EXPECT_EQ(run.Transfer.Counts.Parameters, 0);
    EXPECT_EQ(run.Transfer.Counts.Intersections, 1);
    EXPECT_EQ(run.Transfer.Counts.Diagrams, 1);
    ASSERT_EQ(run.Transfer.Matches.size(), 1u);
    EXPECT_FALSE(run.Transfer.Matches[0].Parallel);
    // North-bound traffic arrives on approach 3 of a west-bound artery,
    // west-bound traffic on its approach 0.
    EXPECT_EQ(run.Transfer.Matches[0].Approaches, (std::array<int, 4> {3, 2, 0, 1}));
    EXPECT_EQ(ReadBytes(path("To.Dgm")), Written(Target, 13));
}

TEST_F(DgmTransferTest, ASourceIdSeenTwiceCountsItsTimingOnce)
{
    // Source has ID 2 in both A and C, and target has it in both B and D, so ID 2 matches four
    // times.
    writePair({{"A", DirNorth, {1, 2}}, {"C", DirNorth, {2}}},
              {{"B", DirNorth, {1, 2}}, {"D", DirNorth, {2, 5}}});
    const TCopyRun run = copy(Only({ItemPhaseNumbers, ItemNames, ItemPositions}));
    ASSERT_TRUE(run.Written);

    // Unseen: 12 phase numbers (4 through, 4 left, each street's pedestrian
    // movement twice), a name and 2 coordinates; seen again: the name only.
    EXPECT_EQ(run.Transfer.Counts.Parameters, 15 + 15 + 1 + 1 + 1);
    EXPECT_EQ(run.Transfer.Counts.Intersections, 2);
    EXPECT_EQ(run.Transfer.Counts.Diagrams, 2);
    // Artery and intersection indices are 1-based; Seen is true from the second match of a source
    // ID on.
    std::vector<std::tuple<int, int, int, int, bool>> matches;
    for (const TTransferMatch &m : run.Transfer.Matches)
        matches.emplace_back(m.From.Artery, m.From.Intersection, m.To.Artery, m.To.Intersection,
                             m.Seen);
    EXPECT_EQ(matches,
              (std::vector<std::tuple<int, int, int, int, bool>> {{1, 1, 1, 1, false},
                                                                  {1, 2, 1, 2, false},
                                                                  {1, 2, 2, 1, true},
                                                                  {2, 1, 1, 2, true},
                                                                  {2, 1, 2, 1, true}}));
    ASSERT_EQ(run.Transfer.UnmatchedTo.size(), 1u);
    EXPECT_EQ(run.Transfer.UnmatchedTo[0].IDNumber, 5);
    EXPECT_TRUE(run.Transfer.UnmatchedFrom.empty());
    EXPECT_NE(prompter.Asked.back().Text.find("A total of 33 parameters were successfully copied "
                                              "from a total of 2 intersections in 2 diagrams"),
              std::string::npos);
}

TEST_F(DgmTransferTest, EachItemCountsAsItsStepsSay)
{
    // Two unseen and three seen matches of north-bound arteries. Per match:
    // 12 existing movements, 4 approaches with through traffic, 12 lane
    // groups of which 11 are present in the target (one without right-turn
    // lanes), one pair of neighbours to take a distance from, and 2
    // measurements per source intersection.
    const std::pair<int, int> expected[] = {
        {ItemClearanceTimes, 2 * 24},
        {ItemFlashingDontWalk, 2 * 12},
        {ItemMinimumSplits, 2 * 12},
        {ItemLostTimes, 2 * 24},
        {ItemPhaseNumbers, 2 * 12},
        {ItemRightTurnOnRed, 2 * 4},
        {ItemNames, 5},
        {ItemDistances, 1},
        {ItemLanes, 5 * 24},
        {ItemParkingLanes, 5 * 11},
        {ItemLaneWidths, 5 * 11},
        {ItemGrade, 5 * 11},
        {ItemBusinessDistrict, 5 * 11},
        {ItemPositions, 2 * 2},
        {ItemCoordinates, 2 * 2},
        {ItemSpeeds, 5 * 4},
        {ItemSatFlows, 5 * 11},
        {ItemHeavyVehicles, 5 * 11},
    };
    // Per-match items such as lanes count 5 times, timing items only for the 2 unseen matches;
    // lanes give 24 per match because both fields of all 12 groups count, present or not.
    for (const auto &[item, parameters] : expected) {
        writePair({{"A", DirNorth, {1, 2}}, {"C", DirNorth, {2}}},
                  {{"B", DirNorth, {1, 2}}, {"D", DirNorth, {2, 5}}});
        const TCopyRun run = copy(Only({item}));
        ASSERT_TRUE(run.Written);
        EXPECT_EQ(run.Transfer.Counts.Parameters, parameters) << "item " << item;
        EXPECT_EQ(run.Transfer.Counts.Intersections, 2) << "item " << item;
        EXPECT_EQ(run.Transfer.Counts.Diagrams, 2) << "item " << item;
    }
}

TEST_F(DgmTransferTest, LostTimesResetTheBandsWithTheIntersectionsOwnCycle)
{
    writePair(kFixtures[0].From, kFixtures[0].To);
    IntersectionLink &half = *Target.arteries()[0]->intersections()[1];
    // Only the middle target intersection runs at half the cycle.
    half.AdjustedCycle = AcHalf;
    writeNetwork("To.Dgm", Target);
    ASSERT_TRUE(copy(Only({ItemLostTimes})).Written);

    const IntersectionLink &n = *Source.arteries()[0]->intersections()[1];
    IntersectionRecord expected = half;
    for (int a = 0; a < 4; ++a)
        for (int k = 0; k < (a % 2 == 0 ? 4 : 3); ++k) { // a street's pedestrians on 0 and 2
            expected.Approaches[a].Movements[k].StartUpLostTime =
                n.Approaches[a].Movements[k].StartUpLostTime;
            expected.Approaches[a].Movements[k].ClearanceLostTime =
                n.Approaches[a].Movements[k].ClearanceLostTime;
        }
    IntersectionRecord withFullCycle = expected;
    for (int d = 0; d < 2; ++d) {
        ResetBandOffsets(expected, Target.Parameters.CycleLength / 2, d);
        ResetBandWidths(expected, Target.Parameters.CycleLength / 2, d);
        ResetBandOffsets(withFullCycle, Target.Parameters.CycleLength, d);
        ResetBandWidths(withFullCycle, Target.Parameters.CycleLength, d);
    }
    // The two cycles must give different bands, or the test could not tell which cycle the copy
    // used.
    ASSERT_NE(expected.Bands, withFullCycle.Bands);
    const TDgmFile result = readTo();
    const IntersectionRecord &copied = *result.Network.arteries()[0]->intersections()[1];
    EXPECT_EQ(copied.Bands, expected.Bands);
    EXPECT_EQ(copied, expected);
}

} // namespace
} // namespace korva::test
