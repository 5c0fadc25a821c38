#pragma once

// Units of measure: the factors between the internal units (feet, miles per
// hour, inches, percent) and the units the user chose, with their words.

#include <string>
#include <string_view>

namespace korva {

inline constexpr int DistanceUnitCount = 5; // feet, yards, miles, meters, kilometers
inline constexpr int SpeedUnitCount = 5;    // feet/sec, yards/sec, miles/hour, meters/sec, km/hour
inline constexpr int PaperUnitCount = 2;    // inch, cm

// Feet at miles per hour to seconds: 3600 / 5280.
inline constexpr double SecondsPerFootAtOneMph = 3600.0 / 5280.0;

// Display value = internal value * factor.
float DistanceFactor(int unit);
float SpeedFactor(int unit);
// Inches per display unit: a size in inches shows divided by it.
float PaperFactor(int unit);

std::string_view DistanceUnitWord(int unit);  // "feet" ...
std::string_view DistanceUnitShort(int unit); // "ft" ...
std::string_view SpeedUnitWord(int unit);     // "feet/sec" ...
std::string_view SpeedUnitShort(int unit);    // "f/s" ...
std::string_view PaperUnitWord(int unit);     // "inch", "cm"
std::string_view SplitUnitWord(int unit);     // "percent", "seconds"
std::string_view SplitUnitShort(int unit);    // "%", "sec"

// Decimal places of a distance shown in an entry field.
int DistanceEntryDecimals(int unit);

// "1.0000 miles", "500 ft" (short form on request).
std::string FormatDistance(float feet, int unit, bool shortForm = false);
// "28 mph", "12.5 m/s": at most one decimal, no trailing zero.
std::string FormatSpeed(float mph, int unit);
// "39.37 seconds/cm".
std::string FormatVScale(float secondsPerInch, int paperUnit);

// Entered values back to the internal unit.
float DistanceFromDisplay(double value, int unit);
float SpeedFromDisplay(double value, int unit);

// The caption with the text between its first "(" and the next ")" replaced.
std::string UnitLabel(std::string_view caption, std::string_view unitText);

} // namespace korva
