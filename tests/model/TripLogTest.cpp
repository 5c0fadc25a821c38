/*
 * Checks the trip log: dropping readings whose time does not rise, values derived from the base
 * position, and how AddPoint appends, replaces or ignores a reading. It also covers the duration
 * and type texts, the display colour, the 3D distance that leaves out small altitude changes, and
 * the stored-byte comparison. Point times are fractions of a day, so Days converts seconds into
 * them and SecondsOf converts back, rounded to the millisecond so float error does not spoil exact
 * comparisons.
 */
#include "model/TripLog.h"

#include "model/Geodesy.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

float Days(double seconds)
{
    return static_cast<float>(seconds / SecondsPerDay);
}

std::vector<double> SecondsOf(const TTripLog &log)
{
    std::vector<double> seconds;
    for (const TTripLogPoint &p : log.Points)
        seconds.push_back(std::round(p.Time * SecondsPerDay * 1000.0) / 1000.0);
    return seconds;
}

TEST(TripLogTimes, OnlyReadingsLaterThanTheLastKeptRemain)
{
    struct Case
    {
        std::vector<float> seconds;
        std::vector<double> kept;
    };
    // A reading is kept only when it is later than the last one kept, not merely later than the
    // one before it. After 5, the 3 and 4 go, an equal 6 goes, and a NaN time goes wherever it
    // stands, even first.
    const std::vector<Case> cases = {
        {{0, 5, 3, 4, 6, 6, Nan, 7}, {0, 5, 6, 7}},
        {{Nan, 1, 2}, {1, 2}},
        {{5, 1, 2, 3, 6}, {5, 6}},
        {{-2, -1, 0}, {-2, -1, 0}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        TTripLog log;
        for (float s : c.seconds)
            log.Points.push_back({std::isnan(s) ? Nan : Days(s), 0, 0, 0, 0, 0});
        log.RemoveNonIncreasingTimes();
        EXPECT_EQ(SecondsOf(log), c.kept) << c.seconds.size() << " readings";
    }
}

// A log based at 40 degrees north; offsets in metres north.
class TripLogPoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log.Header.BaseLatitude = 40.0 * M_PI / 180.0;
        Log.Header.BaseLongitude = -1.5;
        // This must run after the base is set and before At, which divides by DerivedRadius.
        Log.PrepareDerivedValues();
    }
    TTripLogPoint At(double seconds, double metresNorth, float speed)
    {
        // Metres north become a latitude offset by dividing by the derived radius, so offsets are
        // measured from the base.
        return {Days(seconds), 0.0f,  static_cast<float>(metresNorth / Log.DerivedRadius),
                0.0f,          speed, 0.0f};
    }
    TTripLog Log;
};

TEST_F(TripLogPoints, DerivedValuesComeFromTheBase)
{
    EXPECT_NEAR(Log.DerivedCosine, std::cos(40.0 * M_PI / 180.0), 1e-15);
    EXPECT_NEAR(Log.DerivedRadius, 6369345.0, 1.0); // WGS-84 at 40 degrees
}

TEST_F(TripLogPoints, AStandstillKeepsItsFirstAndNewestReading)
{
    EXPECT_EQ(Log.AddPoint(At(0, 0, 10)), TPointAdded::Appended);
    EXPECT_EQ(Log.AddPoint(At(10, 90, 10)), TPointAdded::Appended); // moving
    // The first slow reading after moving is appended, and so is the next. From then on, each slow
    // reading close to the last replaces the newest point, so 12 through 15 are overwritten and 16
    // remains.
    EXPECT_EQ(Log.AddPoint(At(11, 100.0, 0.1f)), TPointAdded::Appended);
    EXPECT_EQ(Log.AddPoint(At(12, 100.3, 0.1f)), TPointAdded::Appended);
    for (int k = 3; k <= 6; ++k)
        EXPECT_EQ(Log.AddPoint(At(10 + k, 100.0 + 0.1 * k, 0.1f)), TPointAdded::Replaced) << k;
    EXPECT_EQ(SecondsOf(Log), (std::vector<double> {0, 10, 11, 16}));
}

TEST_F(TripLogPoints, SlowOrFarReadingsAreAppended)
{
    Log.AddPoint(At(0, 0, 0.1f));
    Log.AddPoint(At(1, 0.5, 0.1f));
    EXPECT_EQ(Log.AddPoint(At(2, 0.6, 0.2f)), TPointAdded::Appended); // not below 0.2 m/s
    EXPECT_EQ(Log.AddPoint(At(3, 0.6 + 1.45, 0.1f)), TPointAdded::Appended); // 1.45 m on
    EXPECT_EQ(Log.Points.size(), 4u);
}

TEST_F(TripLogPoints, ReadingsAtOrBeforeTheLastTimeAreIgnored)
{
    Log.AddPoint(At(0, 0, 10));
    Log.AddPoint(At(5, 50, 10));
    // A reading at the same time as the last is ignored even though its position differs; the kept
    // point still holds the 50 m position, as checked below.
    EXPECT_EQ(Log.AddPoint(At(5, 80, 10)), TPointAdded::Ignored); // same time, elsewhere
    EXPECT_EQ(Log.AddPoint(At(4, 40, 10)), TPointAdded::Ignored);
    TTripLogPoint nan = At(6, 60, 10);
    nan.Time = Nan;
    EXPECT_EQ(Log.AddPoint(nan), TPointAdded::Ignored);
    EXPECT_EQ(SecondsOf(Log), (std::vector<double> {0, 5}));
    EXPECT_FLOAT_EQ(Log.Points[1].Latitude, At(5, 50, 10).Latitude);
}

TEST(TripLogTexts, DurationCountsHoursBeyondADay)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0:00:00"},
        {153, "0:02:33"},
        {90.04, "0:01:30"},
        {59.9996, "0:01:00"},
        {3599, "0:59:59"},
        {1.0625 * 86400, "25:30:00"},
        {4.25 * 86400, "102:00:00"},
    };
    TTripLog log;
    // With no points, the duration is "0".
    EXPECT_EQ(log.DurationText(), "0");
    for (const auto &[seconds, text] : cases) {
        // The duration runs from the first point to the last and is rounded to the whole second,
        // so 59.9996 becomes 0:01:00. Hours do not wrap at a day: 1.0625 days is 25:30:00.
        log.Points = {{0, 0, 0, 0, 0, 0}, {Days(seconds), 0, 0, 0, 0, 0}};
        EXPECT_EQ(log.DurationText(), text) << seconds;
    }
}

TEST(TripLogTexts, TypesAndColours)
{
    EXPECT_EQ(TripLogTypeText(0), "Neither");
    EXPECT_EQ(TripLogTypeText(1), "Before");
    EXPECT_EQ(TripLogTypeText(2), "After");
    // A type beyond 2 reads as Neither.
    EXPECT_EQ(TripLogTypeText(7), "Neither");

    TDiagramColors colors;
    for (int i = 0; i < DiagramColorCount; ++i)
        colors.Colors[static_cast<std::size_t>(i)] = 0x010101u * static_cast<unsigned>(i);
    TTripLog log;
    log.Header.Color = 0x123456;
    const std::vector<std::tuple<int, int, std::uint32_t>> cases = {
        {0, 0, 0x010101u * 23}, {1, 0, 0x010101u * 24}, {2, 0, 0x010101u * 25},
        {7, 0, 0x010101u * 23}, {1, 1, 0x123456u},
    };
    for (const auto &[type, custom, color] : cases) {
        log.Header.Type = static_cast<std::uint8_t>(type);
        log.Header.CustomColor = static_cast<std::uint8_t>(custom);
        EXPECT_EQ(log.DisplayColor(colors), color) << type << "/" << custom;
    }
}

TEST(TripLogGeometry, AltitudeNoiseIsLeftOut)
{
    const TECEF a {0, 0, 0}, b {30, 40, 0};
    // a and b are 50 m apart (a 30-40-50 triangle), and the result is in feet: 50 / 0.3048.
    EXPECT_DOUBLE_EQ(Distance3D(a, b, 0, 0), 50 / 0.3048);
    EXPECT_DOUBLE_EQ(Distance3D(a, b, 0, 30), 50 / 0.3048); // 900 below 2500 / 2
    // Once the altitude change is removed, sqrt(2500 - 1600) = 30 m remains.
    EXPECT_DOUBLE_EQ(Distance3D(a, b, 0, 40), 30 / 0.3048); // 1600: taken off
    EXPECT_DOUBLE_EQ(Distance3D(a, b, 10, 70), 0.0); // never below zero
}

TEST(TripLogStore, SameStoredComparesEveryStoredByte)
{
    TTripLog a;
    a.Header.Name = "Run";
    a.Points = {{0, 1, 2, 3, 4, 5}};
    TTripLog b = a;
    // DerivedRadius is not stored, so changing it leaves the logs the same.
    b.DerivedRadius = 7; // not stored
    EXPECT_TRUE(a.SameStored(b));
    b.Points[0].Heading = Nan;
    EXPECT_FALSE(a.SameStored(b));
    b = a;
    // The header's TimeShift is stored, so a change there counts too.
    b.Header.TimeShift = 0.5f;
    EXPECT_FALSE(a.SameStored(b));
}

} // namespace
} // namespace korva
