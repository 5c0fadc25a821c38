#pragma once

// WGS-84 geometry shared by the receivers and the trip logs.

#include <string>
#include <utility>

namespace korva {

struct TECEF
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Latitude, longitude in radians, altitude in metres -> earth-centred metres.
TECEF GeodeticToECEF(double latitude, double longitude, double altitude);

// "E 84° 30.0000'"-style texts (UTF-8 degree sign): longitude first, then latitude.
std::pair<std::string, std::string> FormatLongitudeLatitude(double longitude, double latitude);

} // namespace korva
