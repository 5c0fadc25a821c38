#pragma once

// Calendar records and date-times of the GPS receivers. A date-time is a
// double: days since 30 December 1899 00:00, the fraction the time of day.

#include <cstdint>
#include <optional>
#include <string>

namespace korva {

// The 16-byte calendar record the receivers keep their fix times in.
struct TSystemTime
{
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t DayOfWeek = 0;
    std::uint16_t Day = 0;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint16_t Millisecond = 0;

    bool operator==(const TSystemTime &) const = default;
};

// 1 January 1996, before which a last fix time counts as "none".
constexpr double FirstFixDay = 35065.0;

// The date-time of a calendar record, or none when it is not a real date and time.
std::optional<double> EncodeDateTime(const TSystemTime &time);
std::optional<double> EncodeDate(int year, int month, int day);
// The calendar record of a date-time, rounded to the millisecond.
TSystemTime DecodeDateTime(double dateTime);

// "YYYY-MM-DDTHH:MM:SS.sssZ"; empty when the record is no real date and time.
std::string FormatIsoTime(const TSystemTime &time);
// "YYYY-MM-DD HH:MM:SS", the form the clock question shows times in.
std::string FormatDateTimeText(double dateTime);
// Reads "YYYY-MM-DDTHH:MM:SS[.fff][Z]".
std::optional<double> ParseIsoTime(const std::string &text);

// Converts with the current time-zone rules, daylight saving included;
// none when the platform has no usable zone.
std::optional<double> UTCToLocalTime(double utc);

} // namespace korva
