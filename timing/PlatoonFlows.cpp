#include "PlatoonFlows.h"

#include "model/DriveRule.h"
#include "timing/Capacity.h"
#include "timing/FlowCapacity.h"
#include "timing/Phasing.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace korva {

namespace {

std::int32_t UniformFlow(const IntersectionRecord &x, int approach, int group)
{
    return RoundFlow(AdjustedVolume(x.Approaches[static_cast<std::size_t>(approach)]
                                        .LaneGroups[static_cast<std::size_t>(group)]));
}

// Flows of a damaged file may be near the limits of int32: the sum is held
// in its range.
std::int32_t AddFlows(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t {a} + b, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

std::int64_t Sum(const TFlowArray &values, int n)
{
    return std::accumulate(values.begin(), values.begin() + n, std::int64_t {0});
}

// The queue of one lane group behind the stop line, step by step from its
// queue start: arrivals and discharge counted for the moving back of the
// queue; both restart when the discharge has caught up.
class TQueueCounter
{
public:
    TQueueCounter(double lanes, double feetPerVehicle, double cycle, double linkFeet, double speed)
        : m_laneSpeed(lanes * speed)
        , m_vehicleMiles(feetPerVehicle / 5280.0)
        , m_feetPerCount(feetPerVehicle * cycle / 216000.0 / lanes)
        , m_linkFeet(linkFeet)
        , m_moving(speed > 0)
    { }

    void run(TLaneGroupQueue &g) const
    {
        const int n = g.Profile.Steps;
        g.Back.assign(static_cast<std::size_t>(n), 0.0);
        g.Front.assign(static_cast<std::size_t>(n), 0.0);
        if (!(m_feetPerCount > 0))
            return;
        // The arrivals change from step to step: all are converted first, in
        // one run with no test of their own. Capacity takes a few values:
        // each is converted again only when it changes.
        std::array<double, MaxFlowSteps> arriving;
        for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j)
            arriving[j] = counted(g.Profile.Arrivals[j]);
        TLastCounted capacity;
        double back = g.Start.Residual;
        double front = 0;
        // From the queue start to the cycle's end, then on from its beginning.
        const auto first = static_cast<std::size_t>(WrapStep(g.Start.Step, n) - 1);
        for (const auto &[from, to] : CycleRuns(first, n))
            for (std::size_t j = from; j < to; ++j) {
                back += arriving[j];
                front += counted(g.Profile.Capacity[j], capacity);
                if (front >= back)
                    back = front = 0;
                g.Back[j] = back * m_feetPerCount;
                g.Front[j] = front * m_feetPerCount;
            }
    }

private:
    struct TLastCounted
    {
        std::int64_t Flow = std::numeric_limits<std::int64_t>::min(); // none yet
        double Count = 0;
    };

    double counted(std::int32_t flow, TLastCounted &last) const
    {
        if (last.Flow != flow) {
            last.Flow = flow;
            last.Count = counted(flow);
        }
        return last.Count;
    }

    // A flow converted for the queue's back moving upstream; where the
    // queue would outrun any speed, it fills the link.
    double counted(std::int32_t flow) const
    {
        const double rest = 1.0 - flow * m_vehicleMiles / m_laneSpeed;
        if (!m_moving || !(rest > 0))
            return RoundFlow(m_linkFeet / m_feetPerCount);
        return RoundFlow(flow / rest);
    }

    double m_laneSpeed; // lanes x speed
    double m_vehicleMiles;
    double m_feetPerCount;
    double m_linkFeet;
    bool m_moving;
};

class TDirectionWalk
{
public:
    TDirectionWalk(const TNetwork &network, const TDiagramArterial &artery, int d,
                   std::uint8_t driveRule)
        : m_network(network)
        , m_artery(artery)
        , m_d(d)
        , m_leftFrom(FeedingApproach[d])
        , m_rightFrom(OppositeApproach[FeedingApproach[d]])
    {
        // Under left-hand traffic the side streets trade roles.
        if (driveRule == LeftHandTraffic)
            std::swap(m_leftFrom, m_rightFrom);
    }

    void run(TDirectionFlows &flows)
    {
        const auto &list = m_artery.intersections();
        const std::size_t count = list.size();
        const std::uint8_t show =
            m_artery.ArterialParms.ShowFlowCycle[static_cast<std::size_t>(m_d)];
        flows.Stops.reserve(count);
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t index = m_d == 0 ? step : count - 1 - step;
            const IntersectionLink &x = *list[index];
            const int steps = SignalSteps(x);
            if (steps > m_n) {
                // The profiles so far repeat, cycle after cycle, to the longer cycle.
                RepeatSteps(m_incoming, m_n, steps);
                m_n = steps;
            }
            TFlowStop &stop = flows.Stops.emplace_back(index, steps, m_n);
            visit(x, stop, step == 0, step + 1 < count, show);
        }
    }

private:
    void visit(const IntersectionLink &x, TFlowStop &stop, bool first, bool hasNext,
               std::uint8_t show)
    {
        stop.Window = FlowWindow(show, m_d, m_n);
        m_starts.emplace(x, EffectiveCycle(m_network, x));
        m_satFlows.emplace(m_network, x);
        const TLaneGroupCounts s = m_satFlows->of(m_d);

        TCycleFlowProfile &through = stop.Through;
        through.Steps = m_n;
        ComputeCapacityProfile(m_network, x, m_d, FlowThrough, through, {s, nullptr, &*m_starts});
        if (first) {
            through.Arrivals.fill(UniformFlow(x, m_d, LgThrough));
        } else {
            through.Arrivals = m_incoming;
            queueAt(x, through, s, stop.Queue);
        }
        if (!hasNext) {
            stop.ThroughStart = FindQueueStart(through);
            std::fill_n(through.Departures.begin(), m_n, 0); // none leave the last signal
            return;
        }
        stop.Departs = true;
        stop.ThroughStart = ComputeQueue(through);
        departLink(x, stop);
    }

    // The turns entering the link, the left turns first: right turns on red
    // yield to them and to the through departures. Their departures are
    // added to the through departures into the link's.
    void addInflows(const IntersectionLink &x, TFlowStop &stop, TFlowArray &departures)
    {
        const auto n = static_cast<std::size_t>(m_n);
        stop.Inflows.reserve(2);
        TFlowInflow &left = stop.Inflows.emplace_back(m_leftFrom, LgLeftTurn, m_n);
        inflow(x, left, nullptr);
        for (std::size_t j = 0; j < n; ++j)
            departures[j] = AddFlows(stop.Through.Departures[j], left.Profile.Departures[j]);
        TFlowInflow &right = stop.Inflows.emplace_back(m_rightFrom, LgRightTurn, m_n);
        inflow(x, right, &departures);
        for (std::size_t j = 0; j < n; ++j)
            departures[j] = AddFlows(departures[j], right.Profile.Departures[j]);
    }

    void inflow(const IntersectionLink &x, TFlowInflow &turn, const TFlowArray *conflicts)
    {
        TCycleFlowProfile &p = turn.Profile;
        p.Steps = m_n;
        p.Arrivals.fill(UniformFlow(x, turn.Approach, turn.Movement));
        TCapacityInputs inputs;
        inputs.TurnOnRedConflicts = conflicts;
        inputs.Starts = &*m_starts;
        inputs.SignalSatFlows = &*m_satFlows;
        ComputeCapacityProfile(m_network, x, turn.Approach, turn.Movement, p, inputs);
        turn.Start = ComputeQueue(p);
    }

    void departLink(const IntersectionLink &x, TFlowStop &stop)
    {
        TFlowLink &link = stop.Link.emplace(m_d == 0 ? stop.Index + 1 : stop.Index - 1,
                                            DistanceToNext(x, m_d),
                                            x.Approaches[static_cast<std::size_t>(m_d)].Speed, m_n);
        const ArterialParmRecord &parms = m_artery.ArterialParms;
        link.Dispersion = {link.Speed, m_network.Parameters.CycleLength, parms.DispersionFactor,
                           parms.DispersionTime};
        link.Classes = FlowClasses(FlowBaseline(m_network, m_artery, x, m_d));

        TCycleFlowProfile &flow = link.Flow;
        flow.Steps = m_n;
        std::fill_n(flow.Capacity.begin(), m_n, 0); // a link has none of its own
        addInflows(x, stop, flow.Departures);
        if (link.Speed > 0)
            Disperse(flow, flow, link.Length, link.Dispersion);
        else
            flow.Arrivals = flow.Departures; // passed on as they left
        m_incoming = flow.Arrivals;
        m_linkFeet = link.Length;
        m_linkSpeed = link.Speed;
    }

    // The arrivals at x, scaled to the volume of its through lane group and
    // shared among its lane groups; the queue of the lane group shown.
    void queueAt(const IntersectionLink &x, TCycleFlowProfile &through, const TLaneGroupCounts &s,
                 std::optional<TFlowQueue> &into)
    {
        const std::int64_t total = Sum(through.Arrivals, m_n);
        const double volume =
            AdjustedVolume(x.Approaches[static_cast<std::size_t>(m_d)].LaneGroups[LgThrough]);
        const double average = static_cast<double>(total) / m_n;
        TFlowQueue &queue = into.emplace(total > 0 ? volume / average : 1.0, m_n);
        if (total > 0)
            for (std::size_t j = 0; j < static_cast<std::size_t>(m_n); ++j)
                through.Arrivals[j] = RoundFlow(through.Arrivals[j] * queue.Scale);
        const TAssembledApproach &assembled = m_satFlows->assembled(m_d);
        const double volumes =
            std::accumulate(assembled.Volumes.begin(), assembled.Volumes.end(), 0.0);
        for (int g = 0; g < LaneGroupCount; ++g) {
            const auto gg = static_cast<std::size_t>(g);
            TLaneGroupQueue &group = queue.Groups[gg];
            group.Lanes = assembled.Lanes[gg];
            TCycleFlowProfile &p = group.Profile;
            p.Steps = m_n;
            std::fill_n(p.Departures.begin(), m_n, 0); // the queue is drawn, not its departures
            const double share = volumes > 0 ? assembled.Volumes[gg] / volumes : 0.0;
            if (share > 0)
                for (std::size_t j = 0; j < static_cast<std::size_t>(m_n); ++j)
                    p.Arrivals[j] = RoundFlow(through.Arrivals[j] * share);
            else // none of any arrivals (all flows are finite)
                std::fill_n(p.Arrivals.begin(), m_n, 0);
            if (g == LgThrough) {
                p.Capacity = through.Capacity; // the same lane group
            } else {
                TCapacityInputs inputs;
                inputs.SatFlows = s;
                inputs.Starts = &*m_starts;
                inputs.SignalSatFlows = &*m_satFlows;
                ComputeCapacityProfile(m_network, x, m_d, g, p, inputs);
            }
            group.Start = FindQueueStart(p);
            if (group.Lanes > 0)
                TQueueCounter(group.Lanes, m_artery.ArterialParms.FeetPerVehicle,
                              m_network.Parameters.CycleLength, m_linkFeet, m_linkSpeed)
                    .run(group);
        }
        if (total > 0)
            queue.LaneGroup =
                ShownLaneGroup(x.Approaches[static_cast<std::size_t>(m_d)].ShowQueue, queue);
    }

    // The lane group the approach shows; for "Maximum" the one with lanes
    // whose largest queue per lane is greatest.
    static int ShownLaneGroup(std::uint8_t showQueue, const TFlowQueue &queue)
    {
        if (showQueue < LaneGroupCount)
            return queue.Groups[showQueue].Lanes > 0 ? showQueue : -1;
        int shown = -1;
        double largest = -1;
        for (int g = 0; g < LaneGroupCount; ++g) {
            const TLaneGroupQueue &group = queue.Groups[static_cast<std::size_t>(g)];
            if (group.Lanes == 0)
                continue;
            const double perLane = static_cast<double>(group.Start.LargestQueue) / group.Lanes;
            if (perLane > largest) {
                largest = perLane;
                shown = g;
            }
        }
        return shown;
    }

    const TNetwork &m_network;
    const TDiagramArterial &m_artery;
    int m_d;
    int m_leftFrom;
    int m_rightFrom;
    int m_n = StepsPerNetworkCycle;
    TFlowArray m_incoming {}; // arrivals at the next stop line
    double m_linkFeet = 0; // of the link arrived by
    double m_linkSpeed = 0;
    std::optional<TMovementStarts> m_starts; // of the signal visited
    std::optional<TSignalSatFlows> m_satFlows; // of the signal visited
};

} // namespace

std::int32_t FlowBaseline(const TNetwork &network, const TDiagramArterial &artery,
                          const IntersectionRecord &x, int direction)
{
    const auto d = static_cast<std::size_t>(direction);
    std::uint16_t baseline = x.Approaches[d].DownStreamCapacity;
    switch (network.GPSSync.SatFlowBase) {
    case 1:
        for (const auto &other : artery.intersections())
            baseline = std::max(baseline, other->Approaches[d].DownStreamCapacity);
        break;
    case 2:
        for (const auto &a : network.arteries())
            for (const auto &other : a->intersections())
                baseline = std::max({baseline, other->Approaches[0].DownStreamCapacity,
                                     other->Approaches[1].DownStreamCapacity});
        break;
    default:
        break;
    }
    return baseline;
}

std::optional<TDirectionFlows> ComputeDirectionFlows(const TNetwork &network,
                                                     const TDiagramArterial &artery, int direction,
                                                     std::uint8_t driveRule)
{
    if (artery.ArterialParms.OneWay == direction)
        return std::nullopt;
    TDirectionFlows flows;
    flows.Direction = direction;
    flows.ShowFlowCycle = artery.ArterialParms.ShowFlowCycle[static_cast<std::size_t>(direction)];
    flows.Drawn = flows.ShowFlowCycle != SfNo;
    if (network.Parameters.CycleLength > 0.0f)
        TDirectionWalk(network, artery, direction, driveRule).run(flows);
    return flows;
}

} // namespace korva
