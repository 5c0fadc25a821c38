/*
 * Checks the unit tables and conversions: factors for distance from feet, speed from mph and paper
 * length from inches, plus the unit words and short forms. It also checks formatting and entry
 * conversion for distances, speeds and the vertical scale. Unit numbers 0 to 4 are feet, yards,
 * miles, meters and kilometers for distance, with the matching units for speed.
 */
#include "model/Units.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(Units, FactorsAreTheStoredSingles)
{
    // These are compared with EXPECT_EQ, so each factor must match its single-precision value
    // exactly. They are display units per foot, for example 1 / 5280 for miles and 0.3048 for
    // meters.
    const float distance[] = {1.0f, 0.333333343f, 0.000189393933f, 0.304800004f, 0.000304799993f};
    // These are display units per mph: 5280 / 3600 for feet per second and 1.609344 for km per
    // hour.
    const float speed[] = {1.4666667f, 0.48888889f, 1.0f, 0.447039992f, 1.60934401f};
    for (int unit = 0; unit < 5; ++unit) {
        EXPECT_EQ(DistanceFactor(unit), distance[unit]) << unit;
        EXPECT_EQ(SpeedFactor(unit), speed[unit]) << unit;
    }
    EXPECT_EQ(PaperFactor(0), 1.0f);
    EXPECT_EQ(PaperFactor(1), 0.393700778f);
    EXPECT_DOUBLE_EQ(SecondsPerFootAtOneMph, 3600.0 / 5280.0);
}

TEST(Units, WordsAndShortForms)
{
    const char *distance[][2] = {
        {"feet", "ft"}, {"yards", "yd"}, {"miles", "mi"}, {"meters", "m"}, {"kilometers", "km"}};
    const char *speed[][2] = {{"feet/sec", "f/s"},
                              {"yards/sec", "y/s"},
                              {"miles/hour", "mph"},
                              {"meters/sec", "m/s"},
                              {"km/hour", "kph"}};
    for (int unit = 0; unit < 5; ++unit) {
        EXPECT_EQ(DistanceUnitWord(unit), distance[unit][0]);
        EXPECT_EQ(DistanceUnitShort(unit), distance[unit][1]);
        EXPECT_EQ(SpeedUnitWord(unit), speed[unit][0]);
        EXPECT_EQ(SpeedUnitShort(unit), speed[unit][1]);
    }
    EXPECT_EQ(PaperUnitWord(0), "inch");
    EXPECT_EQ(PaperUnitWord(1), "cm");
    EXPECT_EQ(SplitUnitWord(0), "percent");
    EXPECT_EQ(SplitUnitShort(0), "%");
    EXPECT_EQ(SplitUnitWord(1), "seconds");
    EXPECT_EQ(SplitUnitShort(1), "sec");
}

TEST(Units, FormatDistanceUsesFourDecimalsForMilesAndKilometers)
{
    struct Case
    {
        float feet;
        int unit;
        bool shortForm;
        const char *text;
    };
    const Case cases[] = {
        {500.0f, 0, false, "500 feet"},
        {500.0f, 0, true, "500 ft"},
        {600.0f, 1, false, "200 yards"},
        {5280.0f, 2, false, "1.0000 miles"},
        {1320.0f, 2, true, "0.2500 mi"},
        {100.0f, 3, false, "30 meters"},
        {1000.0f, 4, false, "0.3048 kilometers"},
        {1000.0f, 4, true, "0.3048 km"},
        {2.0f, 0, false, "2 feet"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatDistance(c.feet, c.unit, c.shortForm), c.text) << c.feet << " " << c.unit;
    EXPECT_EQ(DistanceEntryDecimals(2), 4);
    EXPECT_EQ(DistanceEntryDecimals(4), 4);
    // Meters are entered with one decimal although they are shown with none.
    EXPECT_EQ(DistanceEntryDecimals(3), 1);
}

TEST(Units, FormatSpeedShowsAtMostOneDecimal)
{
    struct Case
    {
        float mph;
        int unit;
        const char *text;
    };
    const Case cases[] = {
        {27.97f, 2, "28 mph"},   {30.0f, 4, "48.3 kph"}, {30.0f, 0, "44 f/s"},
        {25.0f, 3, "11.2 m/s"},  {45.0f, 1, "22 y/s"},   {0.0f, 2, "0 mph"},
        {12.25f, 2, "12.3 mph"}, {35.5f, 2, "35.5 mph"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatSpeed(c.mph, c.unit), c.text) << c.mph << " " << c.unit;
}

TEST(Units, VerticalScaleShowsPerPaperUnit)
{
    // Seconds per inch times the cm paper factor: 100 × 0.3937 = 39.37, always with two decimals.
    EXPECT_EQ(FormatVScale(100.0f, 1), "39.37 seconds/cm");
    EXPECT_EQ(FormatVScale(30.0f, 0), "30.00 seconds/inch");
}

TEST(Units, EnteredValuesReturnToInternalUnits)
{
    // Entered values are divided by the factor: one mile is 5280 feet, and 50 kph is about 31.07
    // mph.
    EXPECT_EQ(DistanceFromDisplay(1.0, 2), 5280.0f);
    EXPECT_NEAR(DistanceFromDisplay(1.0, 4), 3280.84f, 0.01f);
    EXPECT_EQ(DistanceFromDisplay(250.0, 0), 250.0f);
    EXPECT_NEAR(SpeedFromDisplay(50.0, 4), 31.0686f, 1e-3f);
}

TEST(Units, UnitLabelFillsTheParentheses)
{
    EXPECT_EQ(UnitLabel("&Height ()", "cm"), "&Height (cm)");
    EXPECT_EQ(UnitLabel("&Average Vehicle Length (feet)", "meters"),
              "&Average Vehicle Length (meters)");
    // Only the first pair of parentheses is filled; without a closing parenthesis, the text is
    // left as it is.
    EXPECT_EQ(UnitLabel("Width (in) and (more)", "cm"), "Width (cm) and (more)");
    EXPECT_EQ(UnitLabel("No unit", "cm"), "No unit");
    EXPECT_EQ(UnitLabel("Open (", "cm"), "Open (");
}

} // namespace
} // namespace korva
