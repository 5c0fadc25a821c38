#pragma once

// Synthetic drives along a straight east-west artery: intersections every
// so many feet, and trip logs sampled from a path of straight legs, so that
// the tests know where and when each node is passed.

#include "model/Network.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace korva::test {

inline constexpr double Degree = std::numbers::pi / 180.0;
inline constexpr double BaseLatitude = 40 * Degree;
inline constexpr double BaseLongitude = -75 * Degree;
// The earth's radii of curvature at the base latitude, metres (WGS-84).
inline const double EccentricitySquared = 0.00669437999014;
inline const double PrimeVertical =
    6378137.0 / std::sqrt(1 - EccentricitySquared * std::pow(std::sin(BaseLatitude), 2));
inline const double Meridian = PrimeVertical * (1 - EccentricitySquared)
    / (1 - EccentricitySquared * std::pow(std::sin(BaseLatitude), 2));
inline constexpr double FeetToMetres = 0.3048;
inline constexpr double Mph = 0.44704; // m/s

// A point east and north of the artery's origin, feet.
struct TFeet
{
    double X = 0.0;
    double Y = 0.0;
};

inline double LatitudeOf(const TFeet &p)
{
    return BaseLatitude + p.Y * FeetToMetres / Meridian;
}
inline double LongitudeOf(const TFeet &p)
{
    return BaseLongitude + p.X * FeetToMetres / (PrimeVertical * std::cos(BaseLatitude));
}

// An artery whose intersections lie on the x axis at these feet, each with
// one position measurement, 30 mph design speeds and a 90 s cycle.
struct TTestArtery
{
    TNetwork Network;
    TDiagramArterial *Artery = nullptr;

    explicit TTestArtery(const std::vector<double> &xs)
    {
        Network.Parameters.CycleLength = 90;
        Artery = &Network.appendArtery(std::make_unique<TDiagramArterial>());
        double previous = 0.0;
        for (double x : xs) {
            auto node = std::make_unique<IntersectionLink>();
            node->Distance = static_cast<float>(x - previous);
            previous = x;
            node->Measurements = {{"(no label)", LatitudeOf({x, 0}), LongitudeOf({x, 0}), 0.0}};
            for (ApproachRecord &a : node->Approaches)
                a.Speed = 30.0f;
            Artery->appendIntersection(std::move(node));
        }
    }
};

// A reading of a drive: seconds, position in feet, speed m/s, heading radians.
struct TDriveReading
{
    double Time = 0.0;
    TFeet At;
    double Speed = 0.0;
    double Heading = 0.0;
};

inline TTripLog MakeLog(const std::vector<TDriveReading> &readings, double startTime = 46000.5)
{
    TTripLog log;
    log.Header.Name = "Drive";
    log.Header.StartTime = startTime;
    log.Header.SyncTime = startTime;
    log.Header.BaseLatitude = BaseLatitude;
    log.Header.BaseLongitude = BaseLongitude;
    for (const TDriveReading &r : readings)
        log.Points.push_back({static_cast<float>(r.Time / 86400.0),
                              static_cast<float>(LongitudeOf(r.At) - BaseLongitude),
                              static_cast<float>(LatitudeOf(r.At) - BaseLatitude), 0.0f,
                              static_cast<float>(r.Speed), static_cast<float>(r.Heading)});
    log.PrepareDerivedValues();
    return log;
}

// Readings every step seconds along straight legs at a constant speed (ft/s).
inline std::vector<TDriveReading> AlongLegs(const std::vector<TFeet> &corners, double feetPerSecond,
                                            double step = 1.0, double startTime = 0.0)
{
    std::vector<TDriveReading> readings;
    double total = 0.0;
    std::vector<double> at {0.0};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        total += std::hypot(corners[i].X - corners[i - 1].X, corners[i].Y - corners[i - 1].Y);
        at.push_back(total);
    }
    std::size_t leg = 1;
    for (double t = 0.0; t * feetPerSecond <= total + 1e-9; t += step) {
        const double s = t * feetPerSecond;
        while (leg + 1 < corners.size() && s > at[leg])
            ++leg;
        const TFeet &a = corners[leg - 1], &b = corners[leg];
        const double length = at[leg] - at[leg - 1];
        const double f = length > 0 ? (s - at[leg - 1]) / length : 0.0;
        const double heading = std::atan2(b.X - a.X, b.Y - a.Y);
        readings.push_back({startTime + t,
                            {a.X + f * (b.X - a.X), a.Y + f * (b.Y - a.Y)},
                            feetPerSecond * FeetToMetres,
                            heading < 0 ? heading + 2 * std::numbers::pi : heading});
    }
    return readings;
}

// Eastward along the x axis at 1 Hz from X0 feet and V0 m/s, through phases
// of constant acceleration (seconds, m/s^2).
struct TMotion
{
    double X = 0.0; // feet
    double Speed = 0.0; // m/s
};

struct TProfile
{
    double X0 = 0.0;
    double V0 = 0.0;
    std::vector<std::pair<double, double>> Phases;

    TMotion at(double t) const
    {
        double x = X0 * FeetToMetres, v = V0, start = 0.0;
        for (const auto &[duration, a] : Phases) {
            const double dt = std::min(t - start, duration);
            if (dt <= 0)
                break;
            x += v * dt + a * dt * dt / 2;
            v += a * dt;
            start += duration;
        }
        return {x / FeetToMetres, v};
    }
    double length() const
    {
        double total = 0.0;
        for (const auto &phase : Phases)
            total += phase.first;
        return total;
    }
    std::vector<TDriveReading> readings() const
    {
        std::vector<TDriveReading> out;
        for (int t = 0; t <= length(); ++t) {
            const TMotion m = at(t);
            out.push_back({double(t), {m.X, 0}, m.Speed, std::numbers::pi / 2});
        }
        return out;
    }
};

} // namespace korva::test
