#include "gps/Geodesy.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace korva {

namespace {

constexpr double SemiMinorAxis = 6356752.3142451795;
constexpr double KSquared = 0.99330562000986;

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

TECEF GeodeticToECEF(double latitude, double longitude, double altitude)
{
    const double psi = std::atan2(std::tan(latitude) * KSquared, 1.0);
    const double cosPsi = std::cos(psi);
    const double r = SemiMinorAxis / std::sqrt(1.0 - (1.0 - KSquared) * cosPsi * cosPsi);
    const double rho = r * cosPsi + altitude * std::cos(latitude);
    return {rho * std::cos(longitude), rho * std::sin(longitude),
            r * std::sin(psi) + altitude * std::sin(latitude)};
}

std::pair<std::string, std::string> FormatLongitudeLatitude(double longitude, double latitude)
{
    return {FormatAngle(longitude >= 0 ? "E" : "W", longitude),
            FormatAngle(latitude >= 0 ? "N" : "S", latitude)};
}

} // namespace korva
