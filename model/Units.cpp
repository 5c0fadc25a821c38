/*
 * Maps unit indices to conversion factors and words through parallel tables, and formats
 * distances, speeds and vertical scales in the chosen unit. Every lookup goes through Pick, so a
 * bad index falls back to the first unit instead of reading past a table. Entered values go back
 * to the internal unit by dividing by the same factor that formatting multiplies by.
 */
#include "Units.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace korva {

namespace {

// Entries follow the unit order of the word tables below; the speed factors are relative to miles
// per hour, so the entry for miles/hour is 1.
constexpr std::array<float, DistanceUnitCount> kDistanceFactors = {
    1.0f, 0.333333343f, 0.000189393933f, 0.304800004f, 0.000304799993f};
constexpr std::array<float, SpeedUnitCount> kSpeedFactors = {1.4666667f, 0.48888889f, 1.0f,
                                                             0.447039992f, 1.60934401f};
constexpr std::array<float, PaperUnitCount> kPaperFactors = {1.0f, 0.393700778f};

constexpr std::array<std::string_view, DistanceUnitCount> kDistanceWords = {
    "feet", "yards", "miles", "meters", "kilometers"};
constexpr std::array<std::string_view, DistanceUnitCount> kDistanceShort = {"ft", "yd", "mi", "m",
                                                                             "km"};
constexpr std::array<std::string_view, SpeedUnitCount> kSpeedWords = {
    "feet/sec", "yards/sec", "miles/hour", "meters/sec", "km/hour"};
constexpr std::array<std::string_view, SpeedUnitCount> kSpeedShort = {"f/s", "y/s", "mph", "m/s",
                                                                       "kph"};
constexpr std::array<std::string_view, PaperUnitCount> kPaperWords = {"inch", "cm"};
constexpr std::array<std::string_view, 2> kSplitWords = {"percent", "seconds"};
constexpr std::array<std::string_view, 2> kSplitShort = {"%", "sec"};

// Out-of-range unit indices read as the first unit.
template<class T, std::size_t N>
const T &Pick(const std::array<T, N> &table, int unit)
{
    // A unit of -1 or 5 reads entry 0.
    return table[unit >= 0 && static_cast<std::size_t>(unit) < N ? static_cast<std::size_t>(unit)
                                                                  : 0];
}

bool FourDecimals(int unit)
{
    return unit == 2 || unit == 4; // miles, kilometers
}

} // namespace

float DistanceFactor(int unit)
{
    return Pick(kDistanceFactors, unit);
}

float SpeedFactor(int unit)
{
    return Pick(kSpeedFactors, unit);
}

float PaperFactor(int unit)
{
    return Pick(kPaperFactors, unit);
}

std::string_view DistanceUnitWord(int unit)
{
    return Pick(kDistanceWords, unit);
}

std::string_view DistanceUnitShort(int unit)
{
    return Pick(kDistanceShort, unit);
}

std::string_view SpeedUnitWord(int unit)
{
    return Pick(kSpeedWords, unit);
}

std::string_view SpeedUnitShort(int unit)
{
    return Pick(kSpeedShort, unit);
}

std::string_view PaperUnitWord(int unit)
{
    return Pick(kPaperWords, unit);
}

std::string_view SplitUnitWord(int unit)
{
    return Pick(kSplitWords, unit);
}

std::string_view SplitUnitShort(int unit)
{
    return Pick(kSplitShort, unit);
}

int DistanceEntryDecimals(int unit)
{
    return FourDecimals(unit) ? 4 : 1;
}

std::string FormatDistance(float feet, int unit, bool shortForm)
{
    const double value = static_cast<double>(feet) * DistanceFactor(unit);
    const std::string_view word = shortForm ? DistanceUnitShort(unit) : DistanceUnitWord(unit);
    char text[64];
    // Miles and kilometers show four decimals and the rest none: 5280 feet in miles is "1.0000
    // miles", and 500 feet in short form is "500 ft".
    std::snprintf(text, sizeof text, "%.*f %.*s", FourDecimals(unit) ? 4 : 0, value,
                  static_cast<int>(word.size()), word.data());
    return text;
}

std::string FormatSpeed(float mph, int unit)
{
    const double value = static_cast<double>(mph) * SpeedFactor(unit);
    // One decimal, halves away from zero, and no trailing ".0".
    const double tenths = std::round(value * 10.0);
    char text[64];
    // A whole number of tenths divisible by 10 prints with no decimal: 30 mph in feet/sec is 440
    // tenths and shows "44", while 28 mph in m/s is 125 tenths and shows "12.5".
    if (std::fmod(tenths, 10.0) == 0.0)
        std::snprintf(text, sizeof text, "%.0f", tenths / 10.0);
    else
        std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    std::string formatted = text;
    // A small negative value such as -0.04 rounds to -0 tenths, which prints as "-0".
    if (formatted == "-0")
        formatted = "0";
    return formatted + " " + std::string(SpeedUnitShort(unit));
}

std::string FormatVScale(float secondsPerInch, int paperUnit)
{
    const std::string_view word = PaperUnitWord(paperUnit);
    char text[64];
    // Seconds per inch times inches per paper unit gives seconds per that unit, so 100
    // seconds/inch shows as "39.37 seconds/cm".
    std::snprintf(text, sizeof text, "%.2f seconds/%.*s",
                  static_cast<double>(secondsPerInch) * PaperFactor(paperUnit),
                  static_cast<int>(word.size()), word.data());
    return text;
}

float DistanceFromDisplay(double value, int unit)
{
    // Dividing by the factor that formatting multiplies by turns an entered 1 mile back into about
    // 5280 feet.
    return static_cast<float>(value / DistanceFactor(unit));
}

float SpeedFromDisplay(double value, int unit)
{
    return static_cast<float>(value / SpeedFactor(unit));
}

std::string UnitLabel(std::string_view caption, std::string_view unitText)
{
    const std::size_t open = caption.find('(');
    if (open == std::string_view::npos)
        return std::string(caption);
    // The ")" is searched only after the "(", so "Speed (mph)" with "kph" becomes "Speed (kph)";
    // when either bracket is missing, the caption comes back as it is.
    const std::size_t close = caption.find(')', open + 1);
    if (close == std::string_view::npos)
        return std::string(caption);
    std::string label(caption.substr(0, open + 1));
    label += unitText;
    // substr(close) keeps the ")" and everything after it.
    label += caption.substr(close);
    return label;
}

} // namespace korva
