// Date-times, earth-centred coordinates and position texts.

#include "gps/GPSTime.h"

#include "GPSTestSupport.h"
#include "gps/Geodesy.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace korva::test {
namespace {

constexpr double Deg = std::numbers::pi / 180.0;

// EncodeDate counts whole days with 30 Dec 1899 as day 0 and returns an optional that is empty for
// a day the calendar lacks, as 29 Feb in 2023, while 2024 being a leap year accepts it.
TEST(GPSTimeTest, DateTimesCountDaysFromTheEndOf1899)
{
    EXPECT_EQ(*EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(*EncodeDate(1996, 1, 1), FirstFixDay);
    EXPECT_EQ(*EncodeDate(1989, 12, 31), 32873.0);
    EXPECT_FALSE(EncodeDate(2023, 2, 29));
    EXPECT_TRUE(EncodeDate(2024, 2, 29));
    // The fields run year, month, an unchecked slot, day, hour, minute, second and millisecond (as
    // the round trip below shows), so hour 24 is rejected.
    EXPECT_FALSE(EncodeDateTime(TSystemTime {2024, 1, 0, 1, 24, 0, 0, 0}));

    // Going through the day count and back keeps the milliseconds: 250 ms survives as .250.
    const TSystemTime time {2094, 3, 0, 23, 12, 35, 19, 250};
    const TSystemTime back = DecodeDateTime(*EncodeDateTime(time));
    EXPECT_EQ(FormatIsoTime(back), "2094-03-23T12:35:19.250Z");
    // An all-zero time formats as an empty text rather than as a date.
    EXPECT_EQ(FormatIsoTime(TSystemTime {}), "");
    EXPECT_EQ(ParseIsoTime("2019-12-15T20:46:57.5Z"), At(2019, 12, 15, 20, 46, 57.5));
    // ParseIsoTime accepts fractional seconds but needs a real month and both the T and the Z.
    EXPECT_FALSE(ParseIsoTime("2019-13-15T20:46:57Z"));
    EXPECT_FALSE(ParseIsoTime("2019-12-15 20:46:57"));
}

TEST(GPSTimeTest, EarthCentredCoordinatesOfWGS84)
{
    // On the equator at height 0, X is the WGS84 equatorial radius; at the pole, Z is the polar
    // semi-axis plus the 100 m height.
    const TECEF equator = GeodeticToECEF(0.0, 0.0, 0.0);
    EXPECT_NEAR(equator.X, 6378137.0, 1e-3);
    EXPECT_NEAR(equator.Y, 0.0, 1e-9);
    const TECEF pole = GeodeticToECEF(90.0 * Deg, 0.0, 100.0);
    EXPECT_NEAR(pole.Z, 6356752.3142 + 100.0, 1e-3);
    EXPECT_NEAR(pole.X, 0.0, 1e-3);
    // 45 N 90 E at 1000 m, against the closed-form formula.
    const TECEF mid = GeodeticToECEF(45.0 * Deg, 90.0 * Deg, 1000.0);
    EXPECT_NEAR(mid.X, 0.0, 1e-6);
    EXPECT_NEAR(mid.Y, 4518297.985630, 1e-3);
    EXPECT_NEAR(mid.Z, 4488055.515647, 1e-3);
}

TEST(GPSTimeTest, PositionTextsHaveHemisphereDegreesAndMinutes)
{
    // Longitude comes first with W or E from its sign, then latitude with S or N; minutes have
    // four decimals padded to width 7, so 1/60 degree south prints as "S 0°  1.0000'".
    const auto [longitude, latitude] = FormatLongitudeLatitude(-84.5 * Deg, 33.75 * Deg);
    EXPECT_EQ(longitude, "W 84\u00B0 30.0000'");
    EXPECT_EQ(latitude, "N 33\u00B0 45.0000'");
    const auto [east, south] = FormatLongitudeLatitude(0.0, -1.0 / 60.0 * Deg);
    EXPECT_EQ(east, "E 0\u00B0  0.0000'");
    EXPECT_EQ(south, "S 0\u00B0  1.0000'");
    // Whole degrees that come back from radians a hair short stay whole.
    const auto [eleven, fortyEight] = FormatLongitudeLatitude(11.0 * Deg, 48.0 * Deg);
    EXPECT_EQ(eleven, "E 11\u00B0  0.0000'");
    EXPECT_EQ(fortyEight, "N 48\u00B0  0.0000'");
}

} // namespace
} // namespace korva::test
