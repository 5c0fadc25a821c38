// The example diagrams are realistic: signal timing that fills the cycle,
// plausible distances, speeds and clearances, and, on the crossing arteries,
// one intersection whose two copies are linked and run the same timing.

#include "ExampleNetworkLoader.h"
#include "RingTiming.h"

#include <gtest/gtest.h>
#include <set>

namespace korva::testing {
namespace {

// File names under the examples directory, passed to OpenExample as written.
constexpr const char *kMainStreet = "Main Street.Dgm";
constexpr const char *kCrossingArteries = "Crossing Arteries.Dgm";
constexpr const char *kPlatoonProgression = "Platoon Progression.Dgm";
// The parameter list of the ExampleTiming suite; its order must match kExampleNames, which names
// the instances by index.
constexpr const char *kAllExamples[] = {kMainStreet, kCrossingArteries, kPlatoonProgression};

// Ring sums are percentages of the cycle, so 0.01 allows about a hundredth of a percent of float
// rounding.
constexpr float kRingTolerance = 0.01f;

// Turns a split percentage into seconds of the intersection's effective cycle: 25 percent of a 110
// s cycle gives 27.5 s.
float Seconds(const TNetwork &network, const IntersectionRecord &x, float percent)
{
    return percent * EffectiveCycle(network, x) / 100.0f;
}

// Builds the reference to intersection number intersection on artery number artery, both narrowed
// to 16 bits.
LinkRef RefTo(int artery, int intersection)
{
    return {static_cast<std::uint16_t>(artery), static_cast<std::uint16_t>(intersection)};
}

// Calls check(artery number, intersection number, artery, intersection) for
// every intersection of the network.
template<typename Check> void ForEachIntersection(const TNetwork &network, Check check)
{
    // Arteries and intersections are numbered from 1, so both loops run up to and including the
    // count.
    for (int a = 1; a <= ArteryCount(network); ++a) {
        const TDiagramArterial &artery = *ArteryByNumber(network, a);
        for (int i = 1; i <= IntersectionCount(artery); ++i) {
            const IntersectionLink &x = *IntersectionByNumber(artery, i);
            // Labels each failure raised inside check with the diagram and intersection name,
            // since the lambdas cannot otherwise say where they failed.
            SCOPED_TRACE(artery.ArterialParms.DiagramName + " / " + x.IntersectName);
            check(a, i, artery, x);
        }
    }
}

// Runs every TEST_P below once per example file; SetUp opens the file and stops the test if it did
// not open fully.
class ExampleTiming : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        m_opened = OpenExample(GetParam());
        // A fatal failure in SetUp skips the test body, so no test reads a network that failed to
        // open or opened only in part.
        ASSERT_TRUE(m_opened->Result.Opened);
        ASSERT_FALSE(m_opened->Result.Partial);
    }
    const TNetwork &network() const { return m_opened->Network; }

private:
    std::unique_ptr<TOpenedExample> m_opened;
};

// Checks the document's cycle length, and that every intersection runs the full cycle rather than
// an adjusted one.
TEST_P(ExampleTiming, CycleIsBetween90And120Seconds)
{
    EXPECT_GE(network().Parameters.CycleLength, 90.0f);
    EXPECT_LE(network().Parameters.CycleLength, 120.0f);
    ForEachIntersection(network(),
                        [](int, int, const TDiagramArterial &, const IntersectionLink &x) {
                            EXPECT_EQ(x.AdjustedCycle, AcFull);
                        });
}

TEST_P(ExampleTiming, EveryRingFillsTheCycle)
{
    ForEachIntersection(
        network(), [](int, int, const TDiagramArterial &, const IntersectionLink &x) {
            // Ring halves 0 and 2 form one ring, and 1 and 3 form the other; each pair must add up
            // to the whole cycle, 100 percent.
            EXPECT_NEAR(RingHalfSum(x, 0) + RingHalfSum(x, 2), 100.0f, kRingTolerance);
            EXPECT_NEAR(RingHalfSum(x, 1) + RingHalfSum(x, 3), 100.0f, kRingTolerance);
        });
}

TEST_P(ExampleTiming, RingHalvesOfAStreetEndTogether)
{
    ForEachIntersection(network(),
                        [](int, int, const TDiagramArterial &, const IntersectionLink &x) {
                            // Both rings must reach the change between the two streets together,
                            // so the halves for approaches 0 and 1 are equal, and likewise those
                            // for 2 and 3.
                            EXPECT_NEAR(RingHalfSum(x, 0), RingHalfSum(x, 1), kRingTolerance);
                            EXPECT_NEAR(RingHalfSum(x, 2), RingHalfSum(x, 3), kRingTolerance);
                        });
}

TEST_P(ExampleTiming, ArteriesHaveCompassDirectionsAndFourToTenSignals)
{
    ASSERT_GE(ArteryCount(network()), 1);
    for (const auto &artery : network().arteries()) {
        SCOPED_TRACE(artery->ArterialParms.DiagramName);
        EXPECT_TRUE(IsCompassDirection(artery->ArterialParms.ForwardDirection));
        // Every artery in the examples is expected to store 2 in OneWay.
        EXPECT_EQ(artery->ArterialParms.OneWay, 2);
        EXPECT_GE(IntersectionCount(*artery), 4);
        EXPECT_LE(IntersectionCount(*artery), 10);
        // One example shows its artery as a platoon-progression diagram.
        const bool platoons = std::string_view(GetParam()) == kPlatoonProgression;
        EXPECT_EQ(artery->DiagramParms.DiagramType, platoons ? DtPlatoonProgression : DtTimeSpace);
    }
}

TEST_P(ExampleTiming, SignalsHaveNamesAndIdNumbers)
{
    ForEachIntersection(network(),
                        [](int, int, const TDiagramArterial &artery, const IntersectionLink &x) {
                            // ID numbers must be positive and distinct along each artery, and
                            // names must not contain the text Intersection #.
                            EXPECT_GT(x.IDNumber, 0);
                            EXPECT_FALSE(x.IntersectName.empty());
                            EXPECT_EQ(x.IntersectName.find("Intersection #"), std::string::npos);
                            for (const auto &other : artery.intersections())
                                if (other.get() != &x) {
                                    EXPECT_NE(other->IDNumber, x.IDNumber);
                                }
                        });
}

TEST_P(ExampleTiming, OffsetsAreInsideTheCycle)
{
    ForEachIntersection(network(),
                        [](int, int, const TDiagramArterial &, const IntersectionLink &x) {
                            // Offsets are percentages of the cycle, so they must lie in [0, 100).
                            EXPECT_GE(x.Offset, 0.0f);
                            EXPECT_LT(x.Offset, 100.0f);
                        });
}

TEST_P(ExampleTiming, DistancesAndSpeedsAreRealistic)
{
    ForEachIntersection(network(),
                        [](int, int i, const TDiagramArterial &, const IntersectionLink &x) {
                            // The first intersection's Distance is not checked; from the second
                            // intersection on, it must lie between 300 and 2000.
                            if (i > 1) {
                                EXPECT_GE(x.Distance, 300.0f);
                                EXPECT_LE(x.Distance, 2000.0f);
                            }
                            for (const ApproachRecord &approach : x.Approaches) {
                                EXPECT_GE(approach.Speed, 30.0f);
                                EXPECT_LE(approach.Speed, 45.0f);
                            }
                        });
}

TEST_P(ExampleTiming, VehicleClearancesAreRealisticAndLeaveAGreen)
{
    const TNetwork &net = network();
    ForEachIntersection(
        net, [&net](int, int, const TDiagramArterial &artery, const IntersectionLink &x) {
            // Looks at the through, left and lagging-left movements of every approach, and skips
            // those that MovementExists reports absent.
            for (int a = 0; a < ApproachCount; ++a)
                for (int m : {MvThrough, MvLeft, MvLagLeft}) {
                    if (!MovementExists(artery, x, a, m))
                        continue;
                    SCOPED_TRACE("approach " + std::to_string(a) + " movement "
                                 + std::to_string(m));
                    const MovementRecord &movement = x.Approaches[a].Movements[m];
                    EXPECT_GE(movement.SplitYellow, 3.5f);
                    EXPECT_LE(movement.SplitYellow, 4.5f);
                    EXPECT_GE(movement.SplitRed, 1.0f);
                    EXPECT_LE(movement.SplitRed, 2.0f);
                    // The green is what remains after yellow and all-red: in a 100 s cycle, a 30
                    // percent split with 4 s of yellow and 1.5 s of red leaves 24.5 s, above the 4
                    // s minimum.
                    const float green =
                        Seconds(net, x, movement.Split) - movement.SplitYellow - movement.SplitRed;
                    EXPECT_GE(green, 4.0f);
                }
        });
}

TEST_P(ExampleTiming, PedestrianPhasesGiveAWalkAndAClearance)
{
    const TNetwork &net = network();
    int phases = 0;
    ForEachIntersection(net,
                        [&](int, int, const TDiagramArterial &artery, const IntersectionLink &x) {
                            // Pedestrian phases are looked for only on DirRight and DirInto, the
                            // two approaches that RingHalfSum reads pedestrian splits from.
                            for (int a : {DirRight, DirInto}) {
                                if (!MovementExists(artery, x, a, MvPedestrian))
                                    continue;
                                // Counts phases across the whole network, so that the test can
                                // require at least one.
                                ++phases;
                                const MovementRecord &ped = x.Approaches[a].Movements[MvPedestrian];
                                EXPECT_GE(ped.FlashingDontWalkTime, 10.0f);
                                // The walk is what the split leaves after flashing don't walk,
                                // yellow and red: 30 percent of 100 s, less 10, 4 and 2, leaves 14
                                // s.
                                const float walk = Seconds(net, x, ped.Split)
                                    - ped.FlashingDontWalkTime - ped.SplitYellow - ped.SplitRed;
                                // The 0.001 lets a walk of exactly 7 s pass despite float
                                // rounding.
                                EXPECT_GE(walk, 7.0f - 0.001f);
                                // Turning traffic must not cut through an exclusive pedestrian
                                // phase.
                                for (const ApproachRecord &approach : x.Approaches)
                                    EXPECT_FALSE(approach.RightTurnOnRed);
                            }
                        });
    // Without this check, an example with no pedestrian phase at all would pass.
    EXPECT_GE(phases, 1);
}

TEST_P(ExampleTiming, ApproachesWithATrueMovementHaveLanesAndVolumes)
{
    ForEachIntersection(
        network(), [](int, int, const TDiagramArterial &artery, const IntersectionLink &x) {
            for (int a = 0; a < ApproachCount; ++a) {
                // An ASSERT inside the lambda returns only from the lambda, so a missing through
                // movement skips the remaining approaches of that intersection.
                ASSERT_TRUE(MovementExists(artery, x, a, MvThrough));
                const auto &groups = x.Approaches[a].LaneGroups;
                EXPECT_GE(groups[LgThrough].NumOfLanes, 1);
                EXPECT_GT(groups[LgThrough].Volume, 0);
                EXPECT_GT(groups[LgLeftTurn].Volume, 0);
                const bool protectedLeft = MovementExists(artery, x, a, MvLeft);
                // A left-turn lane is expected exactly when a protected left movement exists.
                EXPECT_EQ(groups[LgLeftTurn].NumOfLanes, protectedLeft ? 1 : 0);
                // Approaches 0 and 1 carry a downstream capacity of lanes times ideal saturation
                // flow, so 2 lanes at 1800 give 3600; approaches 2 and 3 carry 0.
                EXPECT_EQ(x.Approaches[a].DownStreamCapacity,
                          a < 2 ? groups[LgThrough].NumOfLanes * groups[LgThrough].IdealSatFlow
                                : 0);
            }
        });
}

TEST_P(ExampleTiming, OuterThroughBandsStartAtTheEnds)
{
    for (const auto &artery : network().arteries()) {
        SCOPED_TRACE(artery->ArterialParms.DiagramName);
        // Only the two end intersections are checked: Bands[0][0] at the first intersection and
        // Bands[1][0] at the last.
        EXPECT_EQ(artery->intersections().front()->Bands[0][0].BandAction, BAStart);
        EXPECT_EQ(artery->intersections().back()->Bands[1][0].BandAction, BAStart);
    }
}

// Instance names in the order of kAllExamples; gtest accepts only letters, digits and underscores
// in these names, so the file names cannot be used directly.
constexpr const char *kExampleNames[] = {"MainStreet", "CrossingArteries", "PlatoonProgression"};

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTiming, ::testing::ValuesIn(kAllExamples),
                         [](const auto &info) { return std::string(kExampleNames[info.index]); });

// --- Main Street ------------------------------------------------------------

TEST(MainStreetExample, IsOneEastBoundArteryOfNineOrTenSignals)
{
    // Unlike the fixtures, this test does not assert that the file opened before it reads the
    // network.
    const auto opened = OpenExample(kMainStreet);
    const TNetwork &network = opened->Network;
    ASSERT_EQ(ArteryCount(network), 1);
    const TDiagramArterial &artery = *ArteryByNumber(network, 1);
    EXPECT_EQ(artery.ArterialParms.DiagramName, "Main Street");
    EXPECT_EQ(artery.ArterialParms.ForwardDirection, DirEast);
    EXPECT_GE(IntersectionCount(artery), 9);
    EXPECT_LE(IntersectionCount(artery), 10);
    EXPECT_GE(network.Parameters.CycleLength, 100.0f);
    EXPECT_LE(network.Parameters.CycleLength, 120.0f);
}

TEST(MainStreetExample, ShowsEveryKindOfArterialLeftTurnAndPedestrianPhase)
{
    const auto opened = OpenExample(kMainStreet);
    const TDiagramArterial &artery = *ArteryByNumber(opened->Network, 1);
    std::set<int> leftSequences;
    std::set<int> pedApproaches;
    for (const auto &x : artery.intersections()) {
        // Gathers the left-turn sequences of DirRight and DirLeft over all intersections; together
        // they must cover none, lead, lag and lead-lag.
        for (int a : {DirRight, DirLeft})
            leftSequences.insert(x->Approaches[a].LeftPhaseSeq);
        // Records which approaches have any pedestrian phase somewhere along the street.
        for (int a : {DirRight, DirInto})
            if (x->Approaches[a].PedPhaseSeq != LpNone)
                pedApproaches.insert(a);
    }
    EXPECT_EQ(leftSequences, (std::set<int> {LpNone, LpLead, LpLag, LpLeadLag}));
    EXPECT_EQ(pedApproaches, (std::set<int> {DirRight, DirInto}));
}

// --- Crossing arteries ------------------------------------------------------

class CrossingArteriesExample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_opened = OpenExample(kCrossingArteries);
        ASSERT_TRUE(m_opened->Result.Opened);
        ASSERT_EQ(ArteryCount(network()), 2);
        // Runs only after the artery count is known to be 2, since it reads arteries 1 and 2.
        FindSharedIntersection();
    }

    const TNetwork &network() const { return m_opened->Network; }

    // The one ID number found on both arteries, and its copy on each.
    void FindSharedIntersection()
    {
        const TDiagramArterial &first = *ArteryByNumber(network(), 1);
        const TDiagramArterial &second = *ArteryByNumber(network(), 2);
        int found = 0;
        // Compares every pair of intersections across the two arteries; the match count must be
        // exactly one, and m_numbers keeps the positions of the match.
        for (int i = 1; i <= IntersectionCount(first); ++i)
            for (int j = 1; j <= IntersectionCount(second); ++j)
                if (IntersectionByNumber(first, i)->IDNumber
                    == IntersectionByNumber(second, j)->IDNumber) {
                    ++found;
                    m_numbers[0] = i;
                    m_numbers[1] = j;
                }
        ASSERT_EQ(found, 1);
    }

    // k is 0 or 1, while artery numbers start at 1.
    const TDiagramArterial &artery(int k) const { return *ArteryByNumber(network(), k + 1); }
    const IntersectionLink &copy(int k) const
    {
        return *IntersectionByNumber(artery(k), m_numbers[k]);
    }
    int number(int k) const { return m_numbers[k]; }

private:
    std::unique_ptr<TOpenedExample> m_opened;
    // The intersection numbers of the shared copy on the first and second artery, which stay 0
    // until FindSharedIntersection finds a match.
    int m_numbers[2] = {0, 0};
};

// The approach of an intersection that carries traffic in a compass direction.
int ApproachHeading(int forwardDirection, DirectionIndex compass)
{
    // Tries each approach until its heading, for the given forward direction, equals compass.
    for (int a = 0; a < ApproachCount; ++a)
        if (ApproachDirectionName(forwardDirection, a) == compass)
            return a;
    // Returning 0 lets the caller keep indexing after the failure has been recorded.
    ADD_FAILURE() << "no approach heads " << int(compass);
    return 0;
}

TEST_F(CrossingArteriesExample, AnEastBoundAndANorthBoundArteryOfFourToSixSignals)
{
    EXPECT_EQ(artery(0).ArterialParms.ForwardDirection, DirEast);
    EXPECT_EQ(artery(1).ArterialParms.ForwardDirection, DirNorth);
    for (int k = 0; k < 2; ++k) {
        EXPECT_GE(IntersectionCount(artery(k)), 4);
        EXPECT_LE(IntersectionCount(artery(k)), 6);
    }
}

TEST_F(CrossingArteriesExample, SharedIntersectionIsNamedAfterTheOtherArtery)
{
    EXPECT_EQ(copy(0).IntersectName, artery(1).ArterialParms.DiagramName);
    EXPECT_EQ(copy(1).IntersectName, artery(0).ArterialParms.DiagramName);
    // Neither copy stands at an end of its artery.
    for (int k = 0; k < 2; ++k) {
        // The numbers lie strictly between 1 and the count, so neither copy is the first or last
        // intersection of its artery.
        EXPECT_GT(number(k), 1);
        EXPECT_LT(number(k), IntersectionCount(artery(k)));
    }
}

TEST_F(CrossingArteriesExample, EverythingRingIsClosedBetweenTheTwoCopies)
{
    // The everything link of each copy points at the other copy; artery numbers are 1-based here.
    EXPECT_EQ(copy(0).Links[LinkEverything], RefTo(2, number(1)));
    EXPECT_EQ(copy(1).Links[LinkEverything], RefTo(1, number(0)));
    // Walking the ring from either copy comes back after the other.
    for (int k = 0; k < 2; ++k) {
        // Resolves the stored reference to an object and compares addresses, so the check depends
        // on both the artery number and the intersection number.
        const LinkRef next = copy(k).Links[LinkEverything];
        const IntersectionLink *partner =
            IntersectionByNumber(*ArteryByNumber(network(), next.Artery), next.Intersection);
        ASSERT_EQ(partner, &copy(1 - k));
        EXPECT_EQ(partner->Links[LinkEverything], RefTo(k + 1, number(k)));
    }
}

TEST_F(CrossingArteriesExample, RingsOfTheOtherKindsAndUnsharedSignalsStayUnlinked)
{
    ForEachIntersection(network(),
                        [this](int a, int i, const TDiagramArterial &, const IntersectionLink &x) {
                            // a is 1-based, while number takes the 0-based artery index.
                            const bool shared = i == number(a - 1);
                            for (int kind = 0; kind < LinkKindCount; ++kind)
                                if (!(shared && kind == LinkEverything)) {
                                    // An unlinked slot refers to its own intersection; only the
                                    // everything slot of the shared copies is exempt.
                                    EXPECT_EQ(x.Links[kind], RefTo(a, i)) << "slot " << kind;
                                }
                        });
}

TEST_F(CrossingArteriesExample, SharedIntersectionRunsTheSameTimingByCompassDirection)
{
    const IntersectionLink &east = copy(0);
    const IntersectionLink &north = copy(1);
    // The copies are matched by compass heading, because approach b on the north artery and
    // approach b on the east artery face different ways.
    const int eastForward = EffectiveDirection(artery(0), east);
    const int northForward = EffectiveDirection(artery(1), north);
    for (int b = 0; b < ApproachCount; ++b) {
        const DirectionIndex compass = ApproachDirectionName(northForward, b);
        SCOPED_TRACE("heading " + std::to_string(compass));
        const ApproachRecord &n = north.Approaches[b];
        const ApproachRecord &e = east.Approaches[ApproachHeading(eastForward, compass)];
        EXPECT_EQ(n.LeftPhaseSeq, e.LeftPhaseSeq);
        EXPECT_EQ(n.PermittedLeft, e.PermittedLeft);
        EXPECT_EQ(n.RightTurnOnRed, e.RightTurnOnRed);
        for (int m : {MvThrough, MvLeft, MvLagLeft})
            EXPECT_EQ(n.Movements[m], e.Movements[m]) << "movement " << m;
        EXPECT_EQ(n.LaneGroups, e.LaneGroups);
    }
    EXPECT_EQ(north.AdjustedCycle, east.AdjustedCycle);
    EXPECT_EQ(north.IDNumber, east.IDNumber);
}

TEST_F(CrossingArteriesExample, SharedIntersectionKeepsEachStreetsPedestrianPhase)
{
    const IntersectionLink &east = copy(0);
    const IntersectionLink &north = copy(1);
    // East-West is the artery of the first copy and the cross street of the second.
    EXPECT_EQ(north.Approaches[DirInto].PedPhaseSeq, east.Approaches[DirRight].PedPhaseSeq);
    EXPECT_EQ(north.Approaches[DirInto].Movements[MvPedestrian],
              east.Approaches[DirRight].Movements[MvPedestrian]);
    EXPECT_EQ(north.Approaches[DirRight].PedPhaseSeq, east.Approaches[DirInto].PedPhaseSeq);
    EXPECT_EQ(north.Approaches[DirRight].Movements[MvPedestrian],
              east.Approaches[DirInto].Movements[MvPedestrian]);
    // Ensures that the two sides do not match merely because neither has a pedestrian phase.
    EXPECT_NE(east.Approaches[DirRight].PedPhaseSeq, LpNone);
}

TEST_F(CrossingArteriesExample, SharedIntersectionStartsEachStreetsPhasesAtTheSameTime)
{
    const IntersectionLink &east = copy(0);
    const IntersectionLink &north = copy(1);
    for (const IntersectionLink *x : {&east, &north}) {
        // ArterialPhaseStart holds only for offsets at the start of the first through movement on
        // the artery, so any other setting stops the test.
        ASSERT_EQ(x->OffsetReference, OrStartFirstThrough);
        ASSERT_FALSE(x->OffsetForSideStreet);
    }
    // East-West street: the first copy's artery, the second's cross street.
    EXPECT_LT(CycleDistance(ArterialPhaseStart(east), CrossPhaseStart(north)), 0.01f);
    // North-South street.
    EXPECT_LT(CycleDistance(ArterialPhaseStart(north), CrossPhaseStart(east)), 0.01f);
}

} // namespace
} // namespace korva::testing
