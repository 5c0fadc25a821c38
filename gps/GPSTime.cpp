/*
 * Converts between calendar records and date-times counted in days from 30 December 1899, formats
 * and parses them as text, and moves UTC to local time. Conversions go through proleptic Gregorian
 * day counts since 1970, shifted by 25569 days. The time of day is the fraction, kept to the
 * millisecond. Encoding checks every field and returns none for anything out of range, and
 * FormatIsoTime and ParseIsoTime rely on that check.
 */
#include "gps/GPSTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace korva {

namespace {

constexpr long long MsPerDay = 86400000LL;
// Days from 1 January 1970 back to 30 December 1899.
constexpr long long UnixEpochDay = 25569;

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Callers must pass a month from 1 to 12. February gets 29 days only in leap years.
    return month == 2 && IsLeap(year) ? 29 : Days[month - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day falls at the end of the year and January and
    // February count as months 10 and 11 of the year before. For example, day 1 of month 3 gives
    // doy 0, and year 2000 then gives era 5 and 11017 days.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int &year, int &month, int &day)
{
    z += 719468;
    // Floors the division for negative counts, so days before the count's origin land in the right
    // 400-year era.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // In the March-based count, months 1 and 2 belong to the following calendar year.
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

} // namespace

std::optional<double> EncodeDate(int year, int month, int day)
{
    // Accepts only years 1 to 9999 and days that exist in the month, so 29 February of a non-leap
    // year gives none.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, month))
        return std::nullopt;
    return static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))
        + UnixEpochDay);
}

std::optional<double> EncodeDateTime(const TSystemTime &time)
{
    const std::optional<double> date = EncodeDate(time.Year, time.Month, time.Day);
    if (!date || time.Hour > 23 || time.Minute > 59 || time.Second > 59 || time.Millisecond > 999)
        return std::nullopt;
    const double ms =
        ((time.Hour * 60.0 + time.Minute) * 60.0 + time.Second) * 1000.0 + time.Millisecond;
    return *date + ms / MsPerDay;
}

TSystemTime DecodeDateTime(double dateTime)
{
    // Rounding to the millisecond first lets a fraction of 0.9999999 s carry into the next second,
    // or into the next day, instead of reading as 999 ms.
    const long long total = std::llround(dateTime * MsPerDay);
    long long days = total / MsPerDay;
    long long ms = total % MsPerDay;
    // In C++, % keeps the sign of a negative value. Stepping back one day puts the milliseconds
    // back in 0 to 86399999.
    if (ms < 0) {
        ms += MsPerDay;
        --days;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(days - UnixEpochDay, year, month, day);
    TSystemTime time;
    time.Year = static_cast<std::uint16_t>(year);
    time.Month = static_cast<std::uint16_t>(month);
    time.Day = static_cast<std::uint16_t>(day);
    // Day 0 is a Saturday. Subtracting 1 before taking the remainder makes it 6, counting 0 as
    // Sunday.
    time.DayOfWeek = static_cast<std::uint16_t>(((days - 1) % 7 + 7) % 7); // 0 Sunday
    time.Hour = static_cast<std::uint16_t>(ms / 3600000);
    time.Minute = static_cast<std::uint16_t>(ms / 60000 % 60);
    time.Second = static_cast<std::uint16_t>(ms / 1000 % 60);
    time.Millisecond = static_cast<std::uint16_t>(ms % 1000);
    return time;
}

std::string FormatIsoTime(const TSystemTime &time)
{
    // A record that is not a real date and time gives empty text.
    if (!EncodeDateTime(time))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", time.Year, time.Month,
                  time.Day, time.Hour, time.Minute, time.Second, time.Millisecond);
    return text;
}

std::string FormatDateTimeText(double dateTime)
{
    const TSystemTime time = DecodeDateTime(dateTime);
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.Year, time.Month,
                  time.Day, time.Hour, time.Minute, time.Second);
    return text;
}

std::optional<double> ParseIsoTime(const std::string &text)
{
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    int used = 0;
    // %n records how many bytes the scan used, so whatever follows may only be "Z". Seconds are
    // read as a double so fractions are kept. A value of 60 or more is rejected.
    if (std::sscanf(text.c_str(), "%4u-%2u-%2uT%2u:%2u:%lf%n", &y, &mo, &d, &h, &mi, &s, &used) != 6
        || s < 0 || s >= 60)
        return std::nullopt;
    const std::string rest = text.substr(static_cast<std::size_t>(used));
    if (!rest.empty() && rest != "Z")
        return std::nullopt;
    TSystemTime time;
    time.Year = static_cast<std::uint16_t>(y);
    time.Month = static_cast<std::uint16_t>(mo);
    time.Day = static_cast<std::uint16_t>(d);
    time.Hour = static_cast<std::uint16_t>(h);
    time.Minute = static_cast<std::uint16_t>(mi);
    // The date and minutes are checked by EncodeDateTime with the seconds left at zero, and the
    // seconds are added afterwards.
    const std::optional<double> whole = EncodeDateTime(time);
    if (!whole)
        return std::nullopt;
    return *whole + s / 86400.0;
}

std::optional<double> UTCToLocalTime(double utc)
{
    // The time is floored to whole seconds since 1970. The 1e12 bound keeps the value within
    // time_t and also rejects NaN, because every comparison with NaN is false.
    const double seconds = std::floor((utc - UnixEpochDay) * 86400.0);
    if (!(std::fabs(seconds) < 1e12))
        return std::nullopt;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local {};
    if (!localtime_r(&t, &local))
        return std::nullopt;
    // tm_gmtoff is the zone's offset east of UTC in seconds at that instant, daylight saving
    // included; +7200, for example, adds 0.0833 days.
    return utc + static_cast<double>(local.tm_gmtoff) / 86400.0;
}

} // namespace korva
