/*
 * Turns geodetic coordinates into earth-centred ones, and measures the distance in feet between
 * two such points. The altitude difference can be discounted from that distance when it is large.
 */
#include "Geodesy.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

constexpr double SemiMinorAxis = 6356752.3142451795;
constexpr double KSquared = 0.99330562000986;

} // namespace

TECEF GeodeticToECEF(double latitude, double longitude, double altitude)
{
    // atan2 with a denominator of 1.0 is plain atan, so psi keeps the sign and quadrant of the
    // latitude scaled by KSquared.
    const double psi = std::atan2(std::tan(latitude) * KSquared, 1.0);
    const double cosPsi = std::cos(psi);
    const double r = SemiMinorAxis / std::sqrt(1.0 - (1.0 - KSquared) * cosPsi * cosPsi);
    const double rho = r * cosPsi + altitude * std::cos(latitude);
    return {rho * std::cos(longitude), rho * std::sin(longitude),
            r * std::sin(psi) + altitude * std::sin(latitude)};
}

double Distance3D(const TECEF &A, const TECEF &B, double a, double b)
{
    const double dx = B.X - A.X, dy = B.Y - A.Y, dz = B.Z - A.Z;
    double s = dx * dx + dy * dy + dz * dz;
    const double v = (b - a) * (b - a);
    // When the squared altitude difference reaches half the squared distance, it is taken out and
    // the result clamped at zero. For example, s = 100 (10 m) and altitudes 8 m apart give v = 64
    // ≥ 50, so s = 36, 6 m, about 19.69 feet.
    if (v >= s / 2)
        s = std::max(0.0, s - v);
    return std::sqrt(s) / 0.3048;
}

} // namespace korva
