/*
 * Derives per-link measures of a log's runs along an artery from its node crossings. LinkRunValues
 * picks the consecutive crossing pairs that lead from a node to its neighbour in direction d. For
 * each pair, LinkPairValues runs a TLinkWalk, which steps through the readings between the two
 * crossings. The walk accumulates distance, top speed, stop spells and time below two thresholds,
 * and tracks one cruise whose end feeds StartUpLostTimeSample. RunDistances measures the path of
 * each passage between a node and its predecessor in the list.
 */
#include "gps/RunValues.h"

#include "timing/Offsets.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

constexpr double CruiseAcceleration = 0.7 * MetresPerSecondPerMph; // m/s per second
constexpr double CruiseEndAcceleration = 1.3 * MetresPerSecondPerMph;
constexpr double LostTimeLimit = 8.0; // seconds
constexpr double FeetPerSecondPerMph = 1.46667;

// The node before this one in direction d; -1 at the end of the list.
int Before(const TArteryNodes &nodes, int node, int d)
{
    // Direction 0 runs along the list, so the node before comes at node - 1; direction 1 uses node
    // + 1.
    const int before = d == 0 ? node - 1 : node + 1;
    return before >= 0 && before < static_cast<int>(nodes.size()) ? before : -1;
}

int After(const TArteryNodes &nodes, int node, int d)
{
    return Before(nodes, node, 1 - d);
}

const IntersectionLink &NodeIntersection(const TRunInputs &in, int node)
{
    // The node must have an intersection, as the pointer is dereferenced as is.
    return *in.Nodes.Nodes[static_cast<std::size_t>(node)].Intersection;
}

bool StoppedBefore(const TRunInputs &in, int c)
{
    const TTripPath &path = in.Path;
    for (int j = c; j >= 0 && (path.time(c) - path.time(j)) * SecondsPerDay < LostTimeLimit; --j)
        if (path.speedMph(j) < in.Options.StopSpeed)
            return true;
    return false;
}

// Seconds spent from since (days) to until, neither counted past the exit.
double SecondsUntil(double since, double until, double exit)
{
    // Example in days: since 0.50, until 0.60 and exit 0.55 count 0.05 days. A since past the exit
    // gives 0.
    return (std::min(until, exit) - std::min(since, exit)) * SecondsPerDay;
}

// Walks the readings of one link, as the crossings at pair and pair + 1 bound it.
class TLinkWalk
{
public:
    TLinkWalk(const TRunInputs &in, std::size_t pair, int d)
        : m_in(in)
        , m_path(in.Path)
        , m_first(in.Crossings[pair])
        , m_second(in.Crossings[pair + 1])
        , m_d(d)
        , m_design(NodeIntersection(in, m_first.Node).Approaches[static_cast<std::size_t>(d)].Speed)
        , m_thresholds {in.Options.SpeedThreshold1, in.Options.SpeedThreshold2}
    {
        const int before = Before(in.Nodes, m_first.Node, d);
        // True when the car reached the start node along direction d: this is the first pair, no
        // node lies before it, or the previous crossing was that node again or its predecessor in
        // d.
        m_arrivedAlong = pair == 0 || before < 0 || in.Crossings[pair - 1].Node == m_first.Node
            || in.Crossings[pair - 1].Node == before;
    }

    TLinkRun run()
    {
        // c is the reading that starts the first crossing's step; e is the reading that ends the
        // second crossing's step.
        const int c = m_first.Reading, e = m_second.Reading + 1;
        TLinkRun &r = m_run;
        r.From = m_first.Node;
        r.To = m_second.Node;
        r.Direction = m_d;
        r.EntryTime = m_path.time(c) + (m_path.time(c + 1) - m_path.time(c)) * m_first.Fraction;
        r.ExitTime = m_path.time(e - 1) + (m_path.time(e) - m_path.time(e - 1)) * m_second.Fraction;
        // Only the part of the first step past the crossing counts. Example: fraction 0.4 of a 100
        // ft step adds 60 ft.
        r.Distance = (1.0 - m_first.Fraction) * m_path.step(c + 1);
        r.MaxSpeed = m_path.speedMph(c + 1);
        // A cruise already under way at the node starts at the entry time, with that first part as
        // its distance.
        if (cruising(c + 1))
            m_cruise = {true, r.Distance, r.EntryTime};
        for (int t = 0; t < 2; ++t) {
            m_below[t] = m_path.speedMph(c + 1) < m_thresholds[t];
            m_belowSince[t] = TimeAtSpeed(m_path, c + 1, m_thresholds[t]);
        }
        for (int u = c + 2; u <= e; ++u)
            reading(u, u == e ? m_second.Fraction : 1.0);
        // The distance ends at the crossing, and so does the time.
        if (m_cruise.On && m_cruise.Distance > 0)
            sample(r.ExitTime);
        r.TravelTime = r.Distance > 0 ? r.ExitTime - r.EntryTime : 0.0;
        if (m_stopped)
            r.StoppedTime += SecondsUntil(m_stopStart, r.ExitTime, r.ExitTime);
        for (int t = 0; t < 2; ++t)
            if (m_below[t])
                r.BelowSpeedTime[t] += SecondsUntil(m_belowSince[t], r.ExitTime, r.ExitTime);
        return r;
    }

private:
    bool cruising(int u) const
    {
        // Example: with a design speed of 30 mph the car must exceed 15 mph, in m/s, while
        // accelerating less than 0.7 mph per second.
        return SmoothedAcceleration(m_path, u) < CruiseAcceleration
            && m_path.speed(u) > 0.5 * m_design * MetresPerSecondPerMph;
    }

    void sample(double now)
    {
        // The call also ends the cruise. The cruise's distance stays positive afterwards, so
        // reading never starts another and a link yields at most one sample.
        const std::optional<double> o =
            StartUpLostTimeSample(m_in, m_first.Node, m_d, m_first.Reading, now, m_run.Distance,
                                  m_cruise, m_arrivedAlong);
        if (o && !m_run.StartUpLostTime)
            m_run.StartUpLostTime = o;
    }

    double stopStart(int u) const
    {
        const TTripPath &p = m_path;
        const double stopSpeed = m_in.Options.StopSpeed;
        if (u > 0 && u < p.last()) {
            const double before = p.time(u) - p.time(u - 1);
            // Example: 10 s before u and 1 s after it is a gap, since 1.5 < 10. With the first
            // crossing 20 ft off the node, 20 / (10 × 1.46667) ≈ 1.4 mph, so under a stop speed of
            // 3 the stop is dated from reading u - 1.
            const bool gap = (p.time(u + 1) - p.time(u)) * 1.5 < before;
            if (gap
                && m_first.Distance / (before * SecondsPerDay * FeetPerSecondPerMph) < stopSpeed)
                return p.time(u - 1);
        }
        return TimeAtSpeed(p, u, stopSpeed);
    }

    void reading(int u, double share)
    {
        TLinkRun &r = m_run;
        const TTripLogOptions &o = m_in.Options;
        const double x = m_path.speedMph(u);
        const double a = SmoothedAcceleration(m_path, u);
        // Stopped means at or below StopSpeed and moving means above MovingSpeed; between the two
        // the previous state holds.
        const bool stoppedNow = x <= o.StopSpeed, movingNow = x > o.MovingSpeed;
        m_moved = m_moved || movingNow;
        if (!m_stopped && stoppedNow) {
            m_stopStart = stopStart(u);
            // A stop that begins past the node belongs to the next link.
            if (m_stopStart < r.ExitTime)
                ++r.StopCount;
        }
        if (m_stopped && movingNow)
            r.StoppedTime +=
                SecondsUntil(m_stopStart, TimeAtSpeed(m_path, u, o.MovingSpeed), r.ExitTime);
        m_stopped = stoppedNow || (m_stopped && !movingNow);
        for (int t = 0; t < 2; ++t) {
            const bool belowNow = x < m_thresholds[t];
            if (!m_below[t] && belowNow)
                m_belowSince[t] = TimeAtSpeed(m_path, u, m_thresholds[t]);
            else if (m_below[t] && !belowNow)
                r.BelowSpeedTime[t] += SecondsUntil(
                    m_belowSince[t], TimeAtSpeed(m_path, u, m_thresholds[t]), r.ExitTime);
            m_below[t] = belowNow;
        }
        const double s = m_path.step(u) * share;
        r.Distance += s;
        r.MaxSpeed = std::max(r.MaxSpeed, x);
        if (m_cruise.On) {
            m_cruise.Distance += s;
            // A sharp speed change, over 1.3 mph per second either way, ends the cruise.
            if (std::abs(a) > CruiseEndAcceleration && m_cruise.Distance > 0)
                sample(m_path.time(u));
        } else if (m_cruise.Distance == 0 && cruising(u)) {
            m_cruise.On = true;
            m_cruise.Start = m_path.time(u);
        }
        // Both distances use 0 for not yet reached and record the distance at the first reading
        // that qualifies.
        if (r.DesignSpeedDistance == 0 && x >= 0.96 * m_design)
            r.DesignSpeedDistance = r.Distance;
        // Only a stop after the car has once moved faster than MovingSpeed marks the first
        // blockage.
        if (m_moved && r.FirstBlockageDistance == 0 && stoppedNow)
            r.FirstBlockageDistance = r.Distance;
    }

    const TRunInputs &m_in;
    const TTripPath &m_path;
    const TNodeCrossing &m_first;
    const TNodeCrossing &m_second;
    int m_d;
    double m_design; // mph
    std::array<double, 2> m_thresholds;
    bool m_arrivedAlong = false;
    TLinkRun m_run;
    TCruise m_cruise;
    bool m_stopped = false;
    bool m_moved = false;
    double m_stopStart = 0.0;
    std::array<bool, 2> m_below {};
    std::array<double, 2> m_belowSince {};
};

double Fraction(double v)
{
    // Example: 2.75 gives 0.75, and -0.25 also gives 0.75.
    return v - std::floor(v);
}

} // namespace

TLinkRun LinkPairValues(const TRunInputs &in, std::size_t pair, int d)
{
    return TLinkWalk(in, pair, d).run();
}

std::optional<double> StartUpLostTimeSample(const TRunInputs &in, int node, int d, int c,
                                            double now, double linkDistance, TCruise &cruise,
                                            bool arrivedAlong)
{
    cruise.On = false;
    if (!arrivedAlong || cruise.Distance == 0)
        return std::nullopt;
    const TTripLogHeader &h = in.Path.Log.Header;
    const IntersectionLink &x = NodeIntersection(in, node);
    const double cycle = EffectiveCycle(in.Network, x);
    if (h.SyncTime == 0 || !(cycle > 0))
        return std::nullopt;
    // Extrapolates back at the cruise's average speed. Example: 300 ft cruised in 10 s with the
    // node 450 ft back puts tN 15 s before now.
    const double tN = now - linkDistance * (now - cruise.Start) / cruise.Distance;
    const double green = ThroughStart(x, static_cast<float>(cycle), d, true);
    const double seconds =
        (h.StartTime - h.SyncTime) * SecondsPerDay + tN * SecondsPerDay + h.TimeShift;
    // Example: a 90 s cycle, 1000 s on the signal clock and green at 5 give (0.111 - 0.05) × 90 =
    // 5.5 s. With green at 20, the result of -8 s wraps to 82 s.
    double o = (Fraction(seconds / cycle) - green / 100.0) * cycle;
    if (o < 0)
        o += cycle;
    else if (o >= cycle)
        o -= cycle;
    if (o < LostTimeLimit && StoppedBefore(in, c))
        return o;
    return std::nullopt;
}

std::vector<double> RunDistances(const TTripPath &path, const std::vector<TNodeCrossing> &crossings,
                                 int node)
{
    std::vector<double> distances;
    const int before = node - 1;
    // The first node in the list has no node before it, so it has no distances.
    if (before < 0)
        return distances;
    for (std::size_t j = 0; j + 1 < crossings.size(); ++j) {
        const TNodeCrossing &a = crossings[j], &b = crossings[j + 1];
        if (!((a.Node == before && b.Node == node) || (a.Node == node && b.Node == before)))
            continue;
        // Example: fraction 0.25 of a 200 ft step gives 150 ft, plus 600 ft of whole steps and
        // half of a 100 ft last step, 800 ft in all.
        double length = (1.0 - a.Fraction) * path.step(a.Reading + 1);
        if (b.Reading > a.Reading)
            length +=
                PathLength(path, a.Reading + 1, b.Reading) + b.Fraction * path.step(b.Reading + 1);
        distances.push_back(length);
    }
    return distances;
}

void LinkRunValues(const TRunInputs &in, int node, int startReading, int d, TRunValues &values)
{
    // Only direction d's lists are cleared and all scalars reset; DistanceToPrevious is left as it
    // was.
    const auto side = static_cast<std::size_t>(d);
    for (auto *list : {&values.LinkDistance, &values.StartUpLostTimes, &values.LinkMaxSpeed,
                       &values.LinkTravelTime})
        (*list)[side].clear();
    values.StoppedTime = values.DesignSpeedDistance = values.FirstBlockageDistance = 0.0;
    values.BelowSpeedTime = {};
    values.StopCount = 0;
    values.EntryTime = values.ExitTime = 0.0;
    const int next = After(in.Nodes, node, d);
    if (next < 0 || in.Path.count() < 2)
        return;
    std::vector<std::size_t> pairs;
    for (std::size_t j = 0; j + 1 < in.Crossings.size(); ++j)
        if (in.Crossings[j].Node == node && in.Crossings[j + 1].Node == next)
            pairs.push_back(j);
    if (pairs.empty())
        return;
    auto chosen = pairs.begin();
    // A startReading that matches no pair falls back to the first pair, and only that one run is
    // taken.
    if (startReading >= 0) {
        const auto given = std::find_if(pairs.begin(), pairs.end(), [&](std::size_t j) {
            return in.Crossings[j].Reading == startReading;
        });
        if (given != pairs.end())
            chosen = given;
    }
    const auto end = startReading >= 0 ? chosen + 1 : pairs.end();
    for (auto j = chosen; j != end; ++j) {
        const TLinkRun r = LinkPairValues(in, *j, d);
        values.LinkDistance[side].push_back(r.Distance);
        values.LinkMaxSpeed[side].push_back(r.MaxSpeed);
        values.LinkTravelTime[side].push_back(r.TravelTime);
        if (r.StartUpLostTime)
            values.StartUpLostTimes[side].push_back(*r.StartUpLostTime);
        values.StoppedTime += r.StoppedTime;
        values.StopCount += r.StopCount;
        for (int t = 0; t < 2; ++t)
            values.BelowSpeedTime[t] += r.BelowSpeedTime[t];
        // The two distances keep the first nonzero run's value, while the entry and exit times end
        // up from the last run taken.
        if (values.DesignSpeedDistance == 0)
            values.DesignSpeedDistance = r.DesignSpeedDistance;
        if (values.FirstBlockageDistance == 0)
            values.FirstBlockageDistance = r.FirstBlockageDistance;
        values.EntryTime = r.EntryTime;
        values.ExitTime = r.ExitTime;
    }
}

} // namespace korva
