/*
 * Converts between civil dates and TUtdfDateTime values, which count days so that 25569 is
 * 1970-01-01, with the fraction of a day as the time. Dates are read as M/D/Y or Y-M-D. Times are
 * read as "h:mm" or as an hhmm integer and become fractions of a day. Dates are written as
 * MM/DD/YYYY, with an optional " hh:mm", using fixed from_chars and snprintf patterns.
 */
#include "files/UtdfDate.h"

#include "files/UtdfFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace korva {

namespace {

// Days between 1970-01-01 and 1899-12-30.
constexpr int UnixEpochOffset = 25569;

long DaysFromCivil(int y, int m, int d)
{
    // January and February count in the previous year, so the counted year runs from March and a
    // leap day is its last day; e.g. 1970-01-01 gives y 1969, doy 306, doe 135080 and era 4, and 4
    // * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int &y, int &m, int &d)
{
    // This is the inverse of DaysFromCivil: 0 gives back 1970-01-01, and m <= 2 moves January and
    // February into the following year again.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Up to three unsigned numbers separated by one separator character.
bool SplitNumbers(std::string_view text, char separator, int (&parts)[3])
{
    // There must be exactly three parts: the first two end at the separator and the third takes
    // the rest, so "7/4/2023/1" fails because the third number stops early; an empty part also
    // fails.
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find(separator) : text.size();
        if (end == std::string_view::npos || end == 0)
            return false;
        const auto result = std::from_chars(text.data(), text.data() + end, parts[i]);
        if (result.ec != std::errc() || result.ptr != text.data() + end)
            return false;
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    return true;
}

bool ValidDate(int y, int m, int d)
{
    // These are the longest month lengths; years outside 1..9999 are refused.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= days[m - 1];
}

} // namespace

TUtdfDateTime UtdfDateFromCivil(int year, int month, int day)
{
    return static_cast<double>(DaysFromCivil(year, month, day) + UnixEpochOffset);
}

std::optional<TUtdfDateTime> ParseUtdfDate(std::string_view text)
{
    text = UtdfTrim(text);
    const std::size_t blank = text.find(' '); // a time after the date is not part of it
    text = text.substr(0, blank);
    int parts[3];
    // Month/day/year is tried first, then year-month-day: "07/04/2023 17:00" is cut at the blank
    // and gives parts 7, 4 and 2023, the date 2023-07-04.
    if (SplitNumbers(text, '/', parts) && ValidDate(parts[2], parts[0], parts[1]))
        return UtdfDateFromCivil(parts[2], parts[0], parts[1]);
    if (SplitNumbers(text, '-', parts) && ValidDate(parts[0], parts[1], parts[2]))
        return UtdfDateFromCivil(parts[0], parts[1], parts[2]);
    return std::nullopt;
}

std::optional<double> ParseUtdfTime(std::string_view text)
{
    text = UtdfTrim(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    int hours = 0, minutes = 0;
    const auto h = std::from_chars(text.data(), text.data() + colon, hours);
    const auto m = std::from_chars(text.data() + colon + 1, text.data() + text.size(), minutes);
    if (h.ec != std::errc() || h.ptr != text.data() + colon || m.ec != std::errc()
        || m.ptr != text.data() + text.size() || hours < 0 || hours > 23 || minutes < 0
        || minutes > 59)
        return std::nullopt;
    // "8:30" gives 510 / 1440 = 0.354...; from_chars accepts a leading "-", but hours < 0 refuses
    // it unless the hours are 0, so "-0:05" reads as 5 minutes.
    return (hours * 60 + minutes) / 1440.0;
}

std::optional<double> UtdfTimeOfDay(std::int32_t hhmm)
{
    // The value is widened before negating, so -2147483648 cannot overflow; 830 gives hours 8 and
    // minutes 30, and -5 gives hours 0 and minutes 5.
    const std::int64_t digits = hhmm < 0 ? -static_cast<std::int64_t>(hhmm) : hhmm;
    const std::int64_t hours = digits / 100, minutes = digits % 100;
    // A sign before the hours leaves only "-0" in range.
    if (hours > 23 || minutes > 59 || (hhmm < 0 && hours != 0))
        return std::nullopt;
    return static_cast<int>(hours * 60 + minutes) / 1440.0;
}

std::string FormatUtdfDate(TUtdfDateTime dateTime)
{
    int y = 0, m = 0, d = 0;
    // The floor drops the time of day: 36526.75 becomes day 10957 after the epoch offset and is
    // written 01/01/2000.
    CivilFromDays(static_cast<long>(std::floor(dateTime)) - UnixEpochOffset, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", m, d, y);
    return text;
}

std::string FormatUtdfDateTime(TUtdfDateTime dateTime)
{
    const double day = std::floor(dateTime);
    // For example, 0.75 of a day gives 1080 minutes, written " 18:00".
    const int minutes = static_cast<int>(std::lround((dateTime - day) * 1440.0));
    char text[16];
    std::snprintf(text, sizeof text, " %02d:%02d", minutes / 60, minutes % 60);
    return FormatUtdfDate(day) + text;
}

} // namespace korva
