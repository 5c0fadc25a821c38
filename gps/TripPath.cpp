/*
 * Precomputes earth-centred positions for a trip log's readings and derives path lengths,
 * speed-crossing times, smoothed accelerations and a change key from them. TTripPath keeps a
 * reference to the log, so the log must outlive it and keep the readings it was built from.
 */
#include "gps/TripPath.h"

#include "gps/RunsHash.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace korva {

namespace {

// Packs the bit patterns of two floats into one word, with a in the high half, so the hash sees
// exact values.
std::uint64_t Bits(float a, float b)
{
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return (std::uint64_t {x} << 32) | y;
}

struct TSample
{
    double Time = 0.0;
    double Speed = 0.0;
};

} // namespace

TTripPath::TTripPath(const TTripLog &log)
    : Log(log)
{
    const TTripLogHeader &h = log.Header;
    Ground.reserve(log.Points.size());
    Raised.reserve(log.Points.size());
    Altitude.reserve(log.Points.size());
    for (const TTripLogPoint &p : log.Points) {
        const double latitude = h.BaseLatitude + p.Latitude;
        const double longitude = h.BaseLongitude + p.Longitude;
        const double altitude = h.BaseAltitude + p.Altitude;
        Ground.push_back(GeodeticToECEF(latitude, longitude, 0.0));
        Raised.push_back(GeodeticToECEF(latitude, longitude, altitude));
        Altitude.push_back(altitude);
    }
}

double TTripPath::step(int i) const
{
    const auto k = static_cast<std::size_t>(i);
    return Distance3D(Raised[k - 1], Raised[k], Altitude[k - 1], Altitude[k]);
}

double PathLength(const TTripPath &path, int i, int j)
{
    double length = 0.0;
    // Sums steps i+1 through j, clipped to the path; i = 2 and j = 5 add steps 3, 4 and 5.
    for (int k = std::max(i, 0) + 1; k <= std::min(j, path.last()); ++k)
        length += path.step(k);
    return length;
}

double TimeAtSpeed(const TTripPath &path, int i, double v)
{
    if (i <= 0)
        return path.time(std::max(i, 0));
    const double s1 = path.speed(i - 1), s2 = path.speed(i);
    if (s1 != s2) {
        // f is where v, converted to m/s, lies between the two speeds. Speeds of 10 and 20 m/s
        // with v at 15 m/s give f = 0.5, the midpoint in time.
        const double f = (v * MetresPerSecondPerMph - s1) / (s2 - s1);
        if (f >= 0.0 && f <= 1.0)
            return f * path.time(i) + (1.0 - f) * path.time(i - 1);
    }
    return path.time(i);
}

double SmoothedAcceleration(const TTripPath &path, int i)
{
    const int last = path.last();
    if (i < 0 || i >= last)
        return 0.0;
    std::array<TSample, 7> w;
    for (int p = 0; p < 7; ++p) {
        // Indices clamp at the ends, so near the first or last reading that reading repeats in the
        // window.
        const int k = std::clamp(i - 3 + p, 0, last);
        w[static_cast<std::size_t>(p)] = {path.time(k), path.speed(k)};
    }
    // m becomes the shortest positive interval between neighbouring readings in the window, which
    // is taken as the normal spacing.
    double m = path.time(i + 1) - path.time(i);
    for (int k = std::max(i - 3, 0) + 1; k <= std::min(i + 3, last); ++k) {
        const double dt = path.time(k) - path.time(k - 1);
        if (dt > 0 && (m <= 0 || dt < m))
            m = dt;
    }
    if (m <= 0)
        return 0.0;
    // A gap in the data counts as a standstill next to the reading before it.
    for (std::size_t p = 3; p < 6; ++p)
        if (w[p + 1].Time - w[p].Time > 1.5 * m) {
            // Later samples shift one place right, the last one falling off, and a zero-speed
            // sample goes m after the earlier reading.
            std::move_backward(w.begin() + static_cast<std::ptrdiff_t>(p) + 1, w.end() - 1,
                               w.end());
            w[p + 1] = {w[p].Time + m, 0.0};
        }
    for (std::size_t p = 3; p > 0; --p)
        if (w[p].Time - w[p - 1].Time > 1.5 * m) {
            // Mirrored before the centre: earlier samples shift left and a zero-speed sample goes
            // m before the later reading.
            std::move(w.begin() + 1, w.begin() + static_cast<std::ptrdiff_t>(p), w.begin());
            w[p - 1] = {w[p].Time - m, 0.0};
        }
    std::array<double, 5> differences {};
    for (std::size_t p = 1; p < 6; ++p) {
        const double dt = (w[p + 1].Time - w[p - 1].Time) * SecondsPerDay;
        // Each difference spans two neighbours, in m/s per second; duplicated end samples give dt
        // 0 and count as 0.
        differences[p - 1] = dt != 0 ? (w[p + 1].Speed - w[p - 1].Speed) / dt : 0.0;
    }
    // Readings about a second apart or closer get the weights 1, 4, 6, 4, 1 over 16; sparser ones
    // get 1, 2, 1 over 4. Both sets sum to 1, so speeds rising 1 m/s each second give 1.
    if (m * SecondsPerDay <= 1.5)
        return 0.0625 * differences[0] + 0.25 * differences[1] + 0.375 * differences[2]
            + 0.25 * differences[3] + 0.0625 * differences[4];
    return 0.25 * differences[1] + 0.5 * differences[2] + 0.25 * differences[3];
}

std::uint64_t TripReadingsKey(const TTripLog &log, std::size_t count)
{
    const TTripLogHeader &h = log.Header;
    // Only the first count readings, at most all of them, enter the key.
    count = std::min(count, log.Points.size());
    std::uint64_t hash =
        HashMix(HashMix(HashMix(count, HashWord(h.BaseLatitude)), HashWord(h.BaseLongitude)),
                HashWord(h.BaseAltitude));
    // Three independent lanes, one per pair of fields, mixed at the end:
    // asked at every paint, the key of an hour's readings must cost little.
    std::uint64_t lanes[3] = {hash, ~hash, hash ^ 0x9e3779b97f4a7c15ull};
    const auto step = [](std::uint64_t lane, std::uint64_t word) {
        lane ^= word;
        return ((lane << 29) | (lane >> 35)) * 0xff51afd7ed558ccdull;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const TTripLogPoint &p = log.Points[i];
        lanes[0] = step(lanes[0], Bits(p.Time, p.Longitude));
        lanes[1] = step(lanes[1], Bits(p.Latitude, p.Altitude));
        lanes[2] = step(lanes[2], Bits(p.Speed, p.Heading));
    }
    return HashMix(HashMix(HashMix(hash, lanes[0]), lanes[1]), lanes[2]);
}

} // namespace korva
