/*
 * Checks FlipOrientation, which runs an artery the other way. It reverses the order of the
 * intersections and swaps what belongs to each direction. The fixture builds an east artery and a
 * north artery of three intersections each. Speeds and band offsets differ by direction and
 * intersection, and the east artery's last intersection is linked to the north artery's second.
 * Tests check the new direction, the reversed names and distances, the swapped speeds and bands,
 * links and references that follow their intersection, and that two flips give back every record
 * and parameter.
 */
#include "model/ArteryFlip.h"

#include "model/Defaults.h"
#include "model/LinkRings.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// An east-bound artery of three intersections 300 and 700 feet apart, the
// first 80 feet in, its last tied to the second of a north-bound artery.
struct FlipFixture
{
    TNetwork Network;
    TPreferences Prefs;

    FlipFixture()
    {
        // The network is reset before the two arteries are added.
        ResetNetwork(Network);
        for (std::uint8_t direction : {DirEast, DirNorth}) {
            TDiagramArterial &artery = NewArtery(Network, Prefs);
            artery.ArterialParms.ForwardDirection = direction;
            AddNewIntersections(Network, artery, 3, Prefs);
        }
        const float distances[] = {80.0f, 300.0f, 700.0f};
        for (int i = 0; i < 3; ++i) {
            IntersectionLink &x = at(1, i + 1);
            x.IntersectName = "x" + std::to_string(i + 1);
            x.Distance = distances[i];
            // Each speed is unique by intersection and direction, so x3 shows 32 forward and 42
            // reverse, and the swap can be traced.
            x.Approaches[0].Speed = 30.0f + static_cast<float>(i);
            x.Approaches[1].Speed = 40.0f + static_cast<float>(i);
            x.Approaches[0].PedPhaseSeq = 1;
            x.Bands[0][0].BandOffset = 10.0f;
            x.Bands[1][0].BandOffset = 60.0f;
        }
        // A two-member ring of the everything kind between 1.3 and 2.2.
        at(1, 3).Links[LinkEverything] = {2, 2};
        at(2, 2).Links[LinkEverything] = {1, 3};
        // The first two entries are 0 and 3; the flip exchanges them.
        artery(1).ArterialParms.ShowFlowCycle = {0, 3, 1, 1};
    }

    TDiagramArterial &artery(int n) { return *ArteryByNumber(Network, n); }
    IntersectionLink &at(int a, int i) { return *IntersectionByNumber(artery(a), i); }
};

TEST(FlipOrientation, RunsTheArteryTheOtherWay)
{
    FlipFixture f;
    FlipOrientation(f.Network, f.artery(1));

    EXPECT_EQ(f.artery(1).ArterialParms.ForwardDirection, DirWest);
    EXPECT_EQ(f.artery(1).ArterialParms.ShowFlowCycle[0], 3);
    EXPECT_EQ(f.artery(1).ArterialParms.ShowFlowCycle[1], 0);
    const char *names[] = {"x3", "x2", "x1"};
    // The leading 80 stays with the first position, and the gaps of 300 and 700 come in reverse
    // order.
    const float distances[] = {80.0f, 700.0f, 300.0f};
    for (int i = 0; i < 3; ++i) {
        const IntersectionLink &x = f.at(1, i + 1);
        EXPECT_EQ(x.IntersectName, names[i]);
        EXPECT_EQ(x.Distance, distances[i]) << names[i];
    }
    // x3, now first: its reverse approach was its forward one.
    EXPECT_EQ(f.at(1, 1).Approaches[1].Speed, 32.0f);
    EXPECT_EQ(f.at(1, 1).Approaches[0].Speed, 42.0f);
    // Unlike the speeds, the pedestrian sequence stays on approach 0 after the flip.
    EXPECT_EQ(f.at(1, 1).Approaches[0].PedPhaseSeq, 1);
    EXPECT_EQ(f.at(1, 1).Approaches[1].PedPhaseSeq, 0);
    // The forward band now has the 60 that was x3's reverse band offset.
    EXPECT_EQ(f.at(1, 1).Bands[0][0].BandOffset, 60.0f);
    // Both ends of the link follow x3 to position 1, so each resolves to the other.
    EXPECT_EQ(ResolveLink(f.Network, f.at(2, 2).Links[LinkEverything]), &f.at(1, 1));
    EXPECT_EQ(ResolveLink(f.Network, f.at(1, 1).Links[LinkEverything]), &f.at(2, 2));
}

TEST(FlipOrientation, ReferencesFollowTheirIntersection)
{
    FlipFixture f;
    // The reference 1 is x1, which moves to position 3; the synchronisation index is 0-based and
    // x2 stays in the middle; artery 2's reference is left alone.
    f.artery(1).ArterialParms.OptimizeReference = 1;
    f.Network.GPSSync.SynchArtery = 0;
    f.Network.GPSSync.SynchIntersection = 1; // x2, 0-based
    f.artery(2).ArterialParms.OptimizeReference = 1;
    FlipOrientation(f.Network, f.artery(1));
    EXPECT_EQ(f.artery(1).ArterialParms.OptimizeReference, 3);
    EXPECT_EQ(f.Network.GPSSync.SynchIntersection, 1);
    EXPECT_EQ(f.artery(2).ArterialParms.OptimizeReference, 1);
    f.Network.GPSSync.SynchIntersection = 0;
    FlipOrientation(f.Network, f.artery(1));
    // On the second flip, the 0-based index 0 moves to 2 and the reference 3 goes back to 1.
    EXPECT_EQ(f.Network.GPSSync.SynchIntersection, 2);
    EXPECT_EQ(f.artery(1).ArterialParms.OptimizeReference, 1);
}

TEST(FlipOrientation, TwiceGivesTheArteryBack)
{
    FlipFixture f;
    f.artery(1).ArterialParms.OneWay = 1;
    std::vector<IntersectionRecord> before;
    for (const auto &x : f.artery(1).intersections())
        before.push_back(*x);
    const ArterialParmRecord parms = f.artery(1).ArterialParms;

    FlipOrientation(f.Network, f.artery(1));
    // OneWay reads 0 after one flip, and the second flip must bring back 1, since the parameters
    // are compared with the copy taken above.
    EXPECT_EQ(f.artery(1).ArterialParms.OneWay, 0);
    FlipOrientation(f.Network, f.artery(1));

    std::vector<IntersectionRecord> after;
    for (const auto &x : f.artery(1).intersections())
        after.push_back(*x);
    EXPECT_EQ(after, before);
    EXPECT_EQ(f.artery(1).ArterialParms, parms);
}

} // namespace
} // namespace korva::test
