#include "gps/Geodesy.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace korva {

namespace {

std::string FormatAngle(const char *hemisphere, double angle)
{
    // Minutes rounded to the places shown first, so 10.99999999 degrees shows
    // as 11 degrees 0.0000 minutes rather than 10 degrees 60.0000.
    const double minutes =
        std::round(std::fabs(angle) * 180.0 / std::numbers::pi * 60.0 * 10000.0) / 10000.0;
    const double whole = std::trunc(minutes / 60.0);
    char text[64];
    std::snprintf(text, sizeof text, "%s %.0f\u00B0 %7.4f'", hemisphere, whole,
                  minutes - whole * 60.0);
    return text;
}

} // namespace

std::pair<std::string, std::string> FormatLongitudeLatitude(double longitude, double latitude)
{
    return {FormatAngle(longitude >= 0 ? "E" : "W", longitude),
            FormatAngle(latitude >= 0 ? "N" : "S", latitude)};
}

} // namespace korva
