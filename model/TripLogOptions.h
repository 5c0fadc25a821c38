#pragma once

// The analysis options of the trip logs: stop and speed thresholds of the
// runs, what the plots include, the point filter's limits and the columns
// of the travel time and delay report.

#include <array>
#include <cstdint>
#include <vector>

namespace korva {

inline constexpr int TripReportColumnCount = 31;

struct TTripLogOptions
{
    static constexpr std::size_t Size = 96;

    float StopSpeed = 5.0f; // mph: at or below it a car is stopped
    float MovingSpeed = 15.0f; // mph: a stop ends above it
    float SpeedThreshold1 = 10.0f; // mph
    float SpeedThreshold2 = 30.0f; // mph
    bool PlotDesignSpeed = false;
    bool PlotAverageSpeed = true;
    bool PlotAverageLinkSpeed = true;
    bool PlotOnlyAverages = false;
    float MaxSpeedRatio = 3.0f;
    float FilterMinDistance = 35.0f; // feet
    float FilterMaxSpeedAcceleration = 15.0f; // mph per second, from speeds
    float FilterMaxAcceleration = 20.0f; // mph per second, from positions and speeds
    std::uint8_t FilterReference = 1; // 0 the previous point, 1 the last good one
    float FilterMaxSpeedDifference = 20.0f; // mph
    std::array<bool, TripReportColumnCount> ReportColumns = [] {
        std::array<bool, TripReportColumnCount> all {};
        all.fill(true);
        return all;
    }();

    bool operator==(const TTripLogOptions &) const = default;
};

std::vector<std::uint8_t> EncodeTripLogOptions(const TTripLogOptions &options);
// False (options unchanged) unless the bytes are a whole record.
bool DecodeTripLogOptions(const std::vector<std::uint8_t> &bytes, TTripLogOptions &options);

} // namespace korva
