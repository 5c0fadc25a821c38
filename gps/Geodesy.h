#pragma once

// WGS-84 geometry shared by the receivers and the trip logs.

#include "model/Geodesy.h"

#include <string>
#include <utility>

namespace korva {

// "E 84° 30.0000'"-style texts (UTF-8 degree sign): longitude first, then latitude.
std::pair<std::string, std::string> FormatLongitudeLatitude(double longitude, double latitude);

} // namespace korva
