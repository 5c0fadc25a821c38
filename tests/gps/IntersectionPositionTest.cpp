/*
 * Checks how intersection positions follow from GPS measurements: straight distances between
 * earth-centred points in feet, projection of a point onto a segment, and IntersectionPosition,
 * which turns an IntersectionLink's measurements into a mean position, their spread and a node
 * radius. No measurements gives no position; one or more give the mean latitude and longitude, the
 * spread between them in feet, and a radius that also depends on the lanes of approach 1 only.
 * Distances use 0.3048 m to the foot.
 */
#include "gps/IntersectionPosition.h"

#include "model/Network.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace korva {
namespace {

constexpr double Degree = std::numbers::pi / 180.0;
// The WGS84 equatorial radius, the circle that points on the equator lie on.
constexpr double EquatorRadius = 6378137.0; // metres

// A measurement at the given degrees and height 0, stored in radians.
TGPSPositionMeasurement At(double latitudeDegrees, double longitudeDegrees)
{
    return {"(no label)", latitudeDegrees * Degree, longitudeDegrees * Degree, 0.0};
}

TEST(IntersectionPositionTest, StraightDistanceIsTheChordInFeet)
{
    // Two points on the equator lie on a circle of the equatorial radius.
    const double dl = 0.001 * Degree;
    // The chord of a 0.001-degree arc is 2R sin(dl/2) metres, divided by 0.3048 for feet.
    const double chord = 2 * EquatorRadius * std::sin(dl / 2) / 0.3048;
    EXPECT_NEAR(StraightDistance(GeodeticToECEF(0, 0, 0), GeodeticToECEF(0, dl, 0)), chord, 1e-6);
}

TEST(IntersectionPositionTest, ProjectionGivesFractionAndDistance)
{
    const TECEF p {0, 0, 0}, q {10, 0, 0};
    // The fraction is the position along p to q and is not clamped: x = 15 over a length of 10
    // gives 1.5; the distance is the 3.048 m offset from the line, 10 ft.
    const TProjection beyond = ProjectOntoSegment(p, q, {15, 3.048, 0});
    EXPECT_DOUBLE_EQ(beyond.Fraction, 1.5);
    EXPECT_DOUBLE_EQ(beyond.Distance, 10.0);
    // A zero-length segment gives fraction 0 and the distance to p itself, 0.3048 m or 1 ft.
    const TProjection degenerate = ProjectOntoSegment(p, p, {0, 0.3048, 0});
    EXPECT_EQ(degenerate.Fraction, 0.0);
    EXPECT_DOUBLE_EQ(degenerate.Distance, 1.0);
}

TEST(IntersectionPositionTest, NoMeasurementsNoPosition)
{
    EXPECT_FALSE(IntersectionPosition(IntersectionLink {}).has_value());
}

TEST(IntersectionPositionTest, RadiusFromSpreadAndLanes)
{
    // A single measurement with no lanes gives a radius of 39 ft, spread 0 and the measurement
    // itself as the mean.
    IntersectionLink one;
    one.Measurements = {At(40, -75)};
    const auto single = IntersectionPosition(one);
    ASSERT_TRUE(single);
    EXPECT_FLOAT_EQ(single->NodeRadius, 39.0f);
    EXPECT_EQ(single->Spread, 0.0f);
    EXPECT_DOUBLE_EQ(single->MeanLatitude, 40 * Degree);

    // Two measurements 100 ft apart along the equator: the mean is halfway.
    IntersectionLink two;
    // The longitude step is 2 asin(c / 2R), so the chord between the two equator points is exactly
    // 100 ft.
    const double dl = 2 * std::asin(100 * 0.3048 / (2 * EquatorRadius));
    two.Measurements = {At(0, 0), {"b", 0, dl, 0}};
    const auto spread = IntersectionPosition(two);
    ASSERT_TRUE(spread);
    EXPECT_NEAR(spread->Spread, 100.0f, 1e-3);
    EXPECT_NEAR(spread->NodeRadius, 76.0f, 1e-3);
    EXPECT_DOUBLE_EQ(spread->MeanLongitude, dl / 2);
    EXPECT_NEAR(StraightDistance(spread->Position, GeodeticToECEF(0, dl / 2, 0)), 0.0, 1e-9);

    // 2 through lanes of 12 ft and one left-turn lane of 11 ft on approach 1.
    IntersectionLink lanes;
    lanes.Measurements = {At(40, -75)};
    // Only lane groups of approach 1 change the radius: these lanes move it from 39 to 61 ft.
    ApproachRecord &approach = lanes.Approaches[1];
    approach.LaneGroups[LgThrough].NumOfLanes = 2;
    approach.LaneGroups[LgLeftTurn].NumOfLanes = 1;
    approach.LaneGroups[LgLeftTurn].AverageWidth = 11.0f;
    EXPECT_FLOAT_EQ(IntersectionPosition(lanes)->NodeRadius, 61.0f);
    // Side-street lanes do not count.
    lanes.Approaches[1] = {};
    lanes.Approaches[2].LaneGroups[LgThrough].NumOfLanes = 6;
    EXPECT_FLOAT_EQ(IntersectionPosition(lanes)->NodeRadius, 39.0f);
}

} // namespace
} // namespace korva
