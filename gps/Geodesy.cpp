#include "gps/Geodesy.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace korva {

namespace {

std::string FormatAngle(const char *hemisphere, double angle)
{
    const double degrees = std::fabs(angle) * 180.0 / std::numbers::pi;
    const double whole = std::trunc(degrees);
    char text[64];
    std::snprintf(text, sizeof text, "%s %.0f\u00B0 %7.4f'", hemisphere, whole,
                  (degrees - whole) * 60.0);
    return text;
}

} // namespace

std::pair<std::string, std::string> FormatLongitudeLatitude(double longitude, double latitude)
{
    return {FormatAngle(longitude >= 0 ? "E" : "W", longitude),
            FormatAngle(latitude >= 0 ? "N" : "S", latitude)};
}

} // namespace korva
