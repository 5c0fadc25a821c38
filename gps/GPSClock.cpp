/*
 * Provides two clocks that express time as fractional days, with the Unix epoch at day 25569.
 * TSystemClock reads and sets the Linux real-time clock. TFixedClock returns a stored Now and
 * records the time it is set to, or refuses with a stored message. SetUTC returns an empty string
 * on success and an error text otherwise.
 */
#include "gps/GPSClock.h"

#include "gps/GPSTime.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korva {

namespace {

constexpr double UnixEpochDay = 25569.0;

bool HasClockRight()
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // Capability bits span two 32-bit words, and CAP_SYS_TIME's word and bit are found by division
    // and remainder.
    return (data[CAP_SYS_TIME / 32].effective & (1u << (CAP_SYS_TIME % 32))) != 0;
}

} // namespace

double TSystemClock::UTCNow() const
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // For example, 129600 s after the epoch is 1.5 days and gives 25570.5.
    return UnixEpochDay + (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9) / 86400.0;
}

double TSystemClock::LocalNow() const
{
    const double utc = UTCNow();
    // Falls back to UTC when no local time can be found.
    return UTCToLocalTime(utc).value_or(utc);
}

std::string TSystemClock::SetUTC(double utc)
{
    if (!HasClockRight())
        return "This program has no right to set the system clock (CAP_SYS_TIME).";
    const double seconds = (utc - UnixEpochDay) * 86400.0;
    timespec to {};
    to.tv_sec = static_cast<time_t>(std::floor(seconds));
    // Using floor keeps the nanoseconds non-negative for times before the epoch.
    to.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    if (::clock_settime(CLOCK_REALTIME, &to) != 0)
        return std::strerror(errno);
    return {};
}

double TFixedClock::LocalNow() const
{
    return UTCToLocalTime(Now).value_or(Now);
}

std::string TFixedClock::SetUTC(double utc)
{
    if (!Refusal.empty())
        return Refusal;
    SetTo = utc;
    return {};
}

} // namespace korva
