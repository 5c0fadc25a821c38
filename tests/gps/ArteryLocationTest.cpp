/*
 * Checks that LocateOnArtery places a position, speed and heading on a link of a synthetic artery,
 * or refuses it, and that TimeInPeriod and WrapPeriod fold times into a period. Positions are
 * given in feet and turned into latitude and longitude before locating.
 */
#include "gps/ArteryLocation.h"

#include "SyntheticDrive.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using namespace test;

// Headings are radians clockwise from north: north 0, east π/2, west 3π/2.
constexpr double East = std::numbers::pi / 2;
constexpr double West = 3 * std::numbers::pi / 2;
constexpr double North = 0.0;

TEST(ArteryLocationTest, PlacesPositionsOnTheLinks)
{
    // Intersections at X = 0, 1000 and 2000 feet.
    TTestArtery artery({0, 1000, 2000});
    struct TCase
    {
        TFeet At;
        double Speed;
        double Heading;
        std::optional<TArteryPlace> Expected;
    } cases[] = {
        {{250, 10}, 10, East, TArteryPlace {0, 0, true, 250}},
        {{1500, -10}, 10, West, TArteryPlace {1, 1, true, 500}},
        {{-100, 0}, 10, East, TArteryPlace {0, 0, false, -100}}, // before the first
        {{2100, 0}, 10, East, TArteryPlace {2, 0, false, 100}}, // past the last
        {{500, 0}, 10, North, std::nullopt}, // crossing the artery
        {{500, 0}, 0.2, North, TArteryPlace {0, 0, true, 500}}, // standing: any heading
        {{500, 800}, 10, East, std::nullopt}, // far from it
    };
    // The nodes are built once for all cases, so the intersection change below needs a fresh
    // ArteryNodes call to be seen.
    const TArteryNodes nodes = ArteryNodes(*artery.Artery);
    for (const TCase &c : cases) {
        const std::optional<TArteryPlace> place =
            LocateOnArtery(nodes, LatitudeOf(c.At), LongitudeOf(c.At), c.Speed, c.Heading);
        // ASSERT, not EXPECT, so that a missing place ends the test before c.Expected is
        // dereferenced below.
        ASSERT_EQ(place.has_value(), c.Expected.has_value()) << c.At.X << " " << c.At.Y;
        if (!place)
            continue;
        EXPECT_EQ(place->Link, c.Expected->Link) << c.At.X;
        EXPECT_EQ(place->Direction, c.Expected->Direction) << c.At.X;
        EXPECT_EQ(place->OnLink, c.Expected->OnLink) << c.At.X;
        EXPECT_NEAR(place->Distance, c.Expected->Distance, 0.01) << c.At.X;
    }
    // A link to an intersection without a position is never taken.
    artery.Artery->intersections()[1]->Measurements.clear();
    EXPECT_FALSE(LocateOnArtery(ArteryNodes(*artery.Artery), LatitudeOf({250, 0}),
                                LongitudeOf({250, 0}), 10, East));
}

TEST(ArteryLocationTest, TimesWrapIntoThePeriod)
{
    EXPECT_NEAR(*TimeInPeriod(100, 90), 10.09, 1e-9);
    // Early readings fall inside the plot, not below it.
    EXPECT_NEAR(*TimeInPeriod(-30, 90), 60.09, 1e-9);
    // A zero period gives no time at all.
    EXPECT_FALSE(TimeInPeriod(10, 0));
    EXPECT_EQ(WrapPeriod(250, 90), 180);
    EXPECT_EQ(WrapPeriod(60, 90), 90);
    EXPECT_EQ(WrapPeriod(60, 0), 0);
}

} // namespace
} // namespace korva
