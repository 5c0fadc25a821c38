#pragma once

// WGS-84 geometry of the receivers and the trip logs.

namespace korva {

struct TECEF
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Latitude, longitude in radians, altitude in metres -> earth-centred metres.
TECEF GeodeticToECEF(double latitude, double longitude, double altitude);

// Feet between two earth-centred points with altitudes a and b (metres); an
// altitude difference as large as the distance itself counts as noise.
double Distance3D(const TECEF &A, const TECEF &B, double a, double b);

} // namespace korva
