#pragma once

// A trip log's readings as points in space: earth-centred positions (at
// altitude 0 and at their own altitude), times and speeds, with the
// quantities the runs take from them.

#include "model/Geodesy.h"
#include "model/TripLog.h"

#include <cstdint>
#include <vector>

namespace korva {

inline constexpr double MetresPerSecondPerMph = 0.44704;

class TTripPath
{
public:
    explicit TTripPath(const TTripLog &log);

    const TTripLog &Log;
    std::vector<TECEF> Ground; // altitude 0
    std::vector<TECEF> Raised; // at each reading's own altitude
    std::vector<double> Altitude; // metres

    int count() const { return static_cast<int>(Log.Points.size()); }
    int last() const { return count() - 1; }
    double time(int i) const { return Log.Points[static_cast<std::size_t>(i)].Time; } // days
    double speed(int i) const { return Log.Points[static_cast<std::size_t>(i)].Speed; } // m/s
    double speedMph(int i) const { return speed(i) / MetresPerSecondPerMph; }
    // Feet from reading i - 1 to reading i, altitudes included.
    double step(int i) const;
};

// Feet travelled from reading i to reading j (0 when j <= i).
double PathLength(const TTripPath &path, int i, int j);
// When the speed passed v (mph) between readings i - 1 and i, by linear
// interpolation; the time of reading i when it did not (days).
double TimeAtSpeed(const TTripPath &path, int i, double v);
// m/s per second around reading i, smoothed over up to seven readings, with
// gaps in the data taken as standstill; 0 at the last reading.
double SmoothedAcceleration(const TTripPath &path, int i);

// Identifies a log's readings and base: equal keys, equal readings.
std::uint64_t TripReadingsKey(const TTripLog &log, std::size_t count);
inline std::uint64_t TripReadingsKey(const TTripLog &log)
{
    return TripReadingsKey(log, log.Points.size());
}

} // namespace korva
