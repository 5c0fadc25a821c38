/*
 * Builds an invented travel-time study for one artery. Intersections are laid out along a straight
 * east-running street, each given one GPS position. Then two test-car trip logs are simulated
 * against the signal timing stored in the network. Each log drives the artery eastbound and then
 * westbound in 0.05 s steps and records a point whenever a whole second has passed. Per-direction
 * signal times come from each intersection's through movement. One TDrive carries its clock across
 * both directions, so the return trip starts where the outbound one ended. Positions are radian
 * offsets from the base point, found with a flat-earth approximation.
 */
#include "StudyDrives.h"

#include "model/Enums.h"
#include "timing/Offsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace korva::examples {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double BaseLatitude = 39.95 * Pi / 180.0;
constexpr double BaseLongitude = -75.17 * Pi / 180.0;
constexpr double FeetToMetres = 0.3048;
constexpr double MphToFeetPerSecond = 5280.0 / 3600.0;
// The earth's radii of curvature at the base latitude (WGS-84), metres.
const double PrimeVertical =
    6378137.0 / std::sqrt(1.0 - 0.00669437999014 * std::pow(std::sin(BaseLatitude), 2));
// The meridian radius is the prime-vertical radius times (1 − e²)/(1 − e² sin²φ), with e² being
// the same constant as above and φ the base latitude.
const double Meridian = PrimeVertical * (1.0 - 0.00669437999014)
    / (1.0 - 0.00669437999014 * std::pow(std::sin(BaseLatitude), 2));

constexpr double Acceleration = 6.0; // ft/s^2
constexpr double Braking = 9.0; // ft/s^2
constexpr double StopLineFeet = 45.0; // before the node
constexpr double LaneFeet = 6.0; // right of the centre line
constexpr double TurnFeet = 400.0; // driven past the last node before turning
// Twenty steps make one logged second, and every speed change is applied once per step.
constexpr double Step = 0.05; // seconds of the simulation
// The signals' clock: 7:30 am, 1 March 2025 (days since 1899).
constexpr double SyncTime = 45717.0 + 7.5 / 24.0;

double LongitudeOf(double eastFeet)
{
    // Feet to metres, then divided by the radius of the base parallel, gives a longitude offset in
    // radians. For example, 1000 ft is 304.8 m over N·cos φ.
    return eastFeet * FeetToMetres / (PrimeVertical * std::cos(BaseLatitude));
}
double LatitudeOf(double northFeet)
{
    return northFeet * FeetToMetres / Meridian;
}

struct TSignal
{
    double At = 0.0; // feet east of the first node
    double Speed = 0.0; // design speed leaving it in this direction, ft/s
    double GreenStart = 0.0; // seconds of the cycle
    double Green = 0.0; // seconds
    double Cycle = 0.0;
};

// A cycle of zero or less counts as always green.
bool Green(const TSignal &s, double clock)
{
    if (s.Cycle <= 0.0)
        return true;
    // The double fmod keeps the offset in [0, Cycle) even when the clock is earlier than
    // GreenStart. With clock − GreenStart = −10 and Cycle = 90, fmod gives −10, adding 90 gives
    // 80, and fmod gives 80, which is green only if Green exceeds 80.
    const double into = std::fmod(std::fmod(clock - s.GreenStart, s.Cycle) + s.Cycle, s.Cycle);
    return into < s.Green;
}

std::vector<TSignal> Signals(const TNetwork &network, const TDiagramArterial &artery, int d)
{
    std::vector<TSignal> signals;
    double at = 0.0;
    for (const auto &x : artery.intersections()) {
        // Positions add up the Distance of every intersection after the first, so the first signal
        // sits at 0 ft.
        at += signals.empty() ? 0.0 : x->Distance;
        const float cycle = EffectiveCycle(network, *x);
        const MovementRecord &through =
            x->Approaches[static_cast<std::size_t>(d)].Movements[MvThrough];
        // Percentages of the cycle become seconds. A through start of 20 with a 90 s cycle starts
        // green at 18 s. A split of 50 gives 45 s, minus SplitRed seconds (for example, 45 − 4 =
        // 41 s of green).
        signals.push_back({at,
                           x->Approaches[static_cast<std::size_t>(d)].Speed * MphToFeetPerSecond,
                           ThroughStart(*x, cycle, d) * cycle / 100.0,
                           through.Split * cycle / 100.0 - through.SplitRed, cycle});
    }
    // Westbound, the list is reversed so the drive meets the signals in order, while At still
    // measures feet east of the first node.
    if (d == 1)
        std::reverse(signals.begin(), signals.end());
    return signals;
}

// The car's drives, one direction after the other, from 400 ft before the
// first signal to 400 ft past the last, a reading a second.
struct TDrive
{
    TTripLog &Log;
    double ClockAtStart; // the signals' seconds at the log's start
    double Time = 0.0; // seconds since the log's start
    double NextReading = 0.0;

    // Time becomes a fraction of a day, position becomes radians, and speed becomes metres per
    // second. Heading is stored as given, in radians.
    void reading(double eastFeet, double northFeet, double speed, double heading)
    {
        TTripLogPoint p;
        p.Time = static_cast<float>(Time / 86400.0);
        p.Longitude = static_cast<float>(LongitudeOf(eastFeet));
        p.Latitude = static_cast<float>(LatitudeOf(northFeet));
        p.Speed = static_cast<float>(speed * FeetToMetres);
        p.Heading = static_cast<float>(heading);
        Log.Points.push_back(p);
    }

    void drive(const std::vector<TSignal> &signals, int d)
    {
        // Eastbound runs from 400 ft west of the first node to 400 ft east of the last; westbound
        // is the mirror image. The distance s is always measured from `from` along the direction
        // of travel.
        const double sign = d == 0 ? 1.0 : -1.0;
        const double from = signals.front().At - sign * TurnFeet;
        const double to = signals.back().At + sign * TurnFeet;
        const double north = d == 0 ? -LaneFeet : LaneFeet;
        const double heading = d == 0 ? Pi / 2 : 3 * Pi / 2;
        double s = 0.0; // feet along the drive
        double v = signals.front().Speed;
        std::size_t next = 0; // the signal ahead
        std::optional<bool> committed; // at the signal ahead: go (true) or stop (false)
        const double length = std::abs(to - from);
        while (s < length) {
            // The small tolerance is there because repeated 0.05 s steps do not add up exactly to
            // whole seconds. Without it, a reading could slip one step late.
            if (Time >= NextReading - 1e-9) {
                reading(from + sign * s, north, v, heading);
                NextReading += 1.0;
            }
            // The speed limit is that of the link just left. Before the first signal, the first
            // signal's own speed is used.
            const double cruise = signals[next > 0 ? next - 1 : 0].Speed;
            double a = v < cruise ? Acceleration : 0.0;
            if (next < signals.size()) {
                // `line` is the stop line's distance along the drive: the node's distance from the
                // start minus 45 ft.
                const double line = std::abs(signals[next].At - from) - StopLineFeet;
                const double left = line - s;
                const bool green = Green(signals[next], ClockAtStart + Time);
                // The car decides once per signal, when the stop line falls within its braking
                // distance plus one step's travel plus 1 ft. At 44 ft/s that is 44²/18 + 2.2 + 1 ≈
                // 110.8 ft. It goes if the light is green at that moment and stops otherwise.
                if (!committed && left <= v * v / (2 * Braking) + v * Step + 1.0)
                    committed = green;
                if (committed == false) {
                    // A car held by the light starts again only once it has nearly stopped and the
                    // light is green.
                    if (green && v < 0.5) {
                        committed = true;
                    } else if (left > 0.5) {
                        // A constant deceleration of v²/(2·left) brings the speed to zero exactly
                        // at the stop line. Within 0.5 ft of the line, the car is simply halted
                        // there.
                        a = -v * v / (2 * left);
                    } else {
                        a = 0.0;
                        v = 0.0;
                    }
                }
                // Passing the node itself, 45 ft past the stop line, moves on to the next signal
                // and clears the decision.
                if (s > line + StopLineFeet) {
                    ++next;
                    committed.reset();
                }
            }
            // Speed is clamped between zero and the link's cruise speed, so acceleration never
            // overshoots it.
            v = std::max(0.0, std::min(cruise, v + a * Step));
            s += v * Step;
            Time += Step;
        }
    }
};

void AddLog(TNetwork &network, const TDiagramArterial &artery, const char *name, int type,
            double startSeconds)
{
    auto log = std::make_unique<TTripLog>();
    log->Header.Name = name;
    log->Header.Type = static_cast<std::uint8_t>(type);
    // StartTime and SyncTime are in days. The start is startSeconds after the sync time, the same
    // offset TDrive adds to its clock when testing the signals.
    log->Header.StartTime = SyncTime + startSeconds / 86400.0;
    log->Header.SyncTime = SyncTime;
    log->Header.BaseLatitude = BaseLatitude;
    log->Header.BaseLongitude = BaseLongitude;
    log->Header.Downloaded = 0;
    TDrive drive {*log, startSeconds};
    // The same TDrive runs both directions, so Time and NextReading carry over from the eastbound
    // pass to the westbound one.
    for (int d = 0; d < 2; ++d)
        drive.drive(Signals(network, artery, d), d);
    log->PrepareDerivedValues();
    network.TripLogs.append(std::move(log));
}

} // namespace

void AddStudyDrives(TNetwork &network, TDiagramArterial &artery)
{
    double at = 0.0;
    bool first = true;
    for (const auto &x : artery.intersections()) {
        // Each intersection's Distance is added only after the first. Every point keeps the base
        // latitude and lies east of the base longitude.
        at += first ? 0.0 : x->Distance;
        first = false;
        TGPSPositionMeasurement m;
        m.Name = x->IntersectName.substr(0, TGPSPositionMeasurement::NameLength);
        m.Latitude = BaseLatitude;
        m.Longitude = BaseLongitude + LongitudeOf(at);
        // Any existing measurements are replaced by this single one.
        x->Measurements = {m};
    }
    network.GPSSync.SyncTime = SyncTime;
    // The two logs start at 8 h 0 min 25 s and at 9 h 1 min 10 s after the sync time, so they meet
    // the signals at different points in their cycles.
    AddLog(network, artery, "Before retiming", TripBefore, 8 * 3600.0 + 25.0);
    AddLog(network, artery, "After retiming", TripAfter, 9 * 3600.0 + 70.0);
}

} // namespace korva::examples
