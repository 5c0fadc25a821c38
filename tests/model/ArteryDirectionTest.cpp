/*
 * Checks that an artery whose forward direction is 0 takes the direction most of its intersections
 * give. Ties go to the lower code, or to 0, which means following the artery. Arteries that
 * already have a compass direction keep it. An intersection left at 0 reports its artery's new
 * direction through EffectiveDirection.
 */
#include "model/ArteryDirection.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva::test {
namespace {

// Appends an artery with the given forward direction and one intersection per entry, each with its
// own direction.
TDiagramArterial &AddArtery(TNetwork &network, std::uint8_t direction,
                            const std::vector<std::uint8_t> &ownDirections)
{
    TDiagramArterial &artery = network.appendArtery(std::make_unique<TDiagramArterial>());
    artery.ArterialParms.ForwardDirection = direction;
    for (std::uint8_t own : ownDirections)
        artery.appendIntersection(std::make_unique<IntersectionLink>()).ForwardDirection = own;
    return artery;
}

TEST(ArteryDirection, ArteryTakesTheMostCommonIntersectionDirection)
{
    const struct
    {
        std::vector<std::uint8_t> own; // 0 = as the artery
        std::uint8_t expected;
    } cases[] = {
        {{DirWest, DirWest, DirSouth}, DirWest},
        {{DirEast, DirNorth, DirEast, DirNorth, 0}, DirNorth}, // tie: the lower code
        {{DirWest, DirEast}, DirEast},
        {{0, 0, DirSouth}, 0}, // most follow the artery
        {{0, DirSouth}, 0}, // tie with "Right"
        {{}, 0},
    };
    TNetwork network;
    for (const auto &c : cases)
        AddArtery(network, 0, c.own);
    SetArteryDirectionsFromIntersections(network);
    for (int n = 1; n <= ArteryCount(network); ++n)
        EXPECT_EQ(ArteryByNumber(network, n)->ArterialParms.ForwardDirection, cases[n - 1].expected)
            << "artery " << n;
}

TEST(ArteryDirection, CompassArteriesAreLeftAlone)
{
    TNetwork network;
    for (std::uint8_t compass : {DirNorth, DirSouth, DirEast, DirWest})
        AddArtery(network, compass, {DirEast, DirEast, DirNorth == compass ? DirWest : DirNorth});
    SetArteryDirectionsFromIntersections(network);
    const std::uint8_t expected[] = {DirNorth, DirSouth, DirEast, DirWest};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(ArteryByNumber(network, n)->ArterialParms.ForwardDirection, expected[n - 1]);
}

TEST(ArteryDirection, IntersectionsFollowingTheArteryFollowItsNewDirection)
{
    TNetwork network;
    TDiagramArterial &artery = AddArtery(network, 0, {DirSouth, DirSouth, 0});
    SetArteryDirectionsFromIntersections(network);
    ASSERT_EQ(artery.ArterialParms.ForwardDirection, DirSouth);
    // Intersection 3 is left at 0, so it takes the South the artery now has.
    EXPECT_EQ(EffectiveDirection(artery, *IntersectionByNumber(artery, 3)), DirSouth);
}

} // namespace
} // namespace korva::test
