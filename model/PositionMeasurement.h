#pragma once

// A GPS measurement of an intersection's position.

#include <cstdint>
#include <string>

namespace korva {

struct TGPSPositionMeasurement
{
    static constexpr std::size_t Size = 56;
    static constexpr std::size_t NameLength = 31;

    std::string Name; // Windows-1252 bytes
    double Latitude = 0.0; // radians, north positive
    double Longitude = 0.0; // radians, east positive
    double Altitude = 0.0; // metres above sea level, 0 when unknown

    bool operator==(const TGPSPositionMeasurement &) const = default;
};

void Encode(const TGPSPositionMeasurement &r, std::uint8_t *out);
TGPSPositionMeasurement DecodePositionMeasurement(const std::uint8_t *in);

} // namespace korva
