#include "FlowCapacity.h"

#include "timing/Capacity.h"
#include "timing/MovementStarts.h"
#include "timing/Phasing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace korva {

namespace {

// Right turners on red take gaps in the flows they cross.
constexpr double TurnOnRedConflictFactor = 0.22;

// Coefficients of the permitted left turn's filtering through the opposing
// departures q: capacity = s x exp(a x q^b).
struct TFilter
{
    double A;
    double B;
};

TFilter PermittedLeftFilter(const IntersectionRecord &x, int opposing,
                            const TAssembledApproach &opposingLanes)
{
    if (opposingLanes.Lanes[LgThrough] <= 1)
        return {-0.0244, 0.71};
    if (x.Approaches[static_cast<std::size_t>(opposing)].Speed >= 40.0f)
        return {-0.0101, 0.83};
    return {-0.00066, 1.22};
}

// Raises the green's steps of a cycle of m steps to value (keeping any
// larger value there).
void FillGreen(TFlowArray &values, const TGreenSteps &green, int m, std::int32_t value)
{
    for (const auto &[from, to] : green.runs(m))
        for (std::size_t j = from; j < to; ++j)
            values[j] = std::max(values[j], value);
}

// Movement starts of the signal's own, where those given (if any) are of
// another cycle.
std::optional<TMovementStarts> OwnStarts(const IntersectionRecord &x, float cycle,
                                         const TMovementStarts *given)
{
    if (given && given->cycle() == cycle)
        return std::nullopt;
    return TMovementStarts(x, cycle);
}

class TCapacityFill
{
public:
    TCapacityFill(const TNetwork &network, const IntersectionRecord &x, TFlowArray &capacity,
                  const TMovementStarts *starts, const TSignalSatFlows *satFlows)
        : m_network(network)
        , m_x(x)
        , m_cycle(EffectiveCycle(network, x))
        , m_steps(SignalSteps(x))
        , m_capacity(capacity)
        , m_ownStarts(OwnStarts(x, m_cycle, starts))
        , m_starts(m_ownStarts ? *m_ownStarts : *starts)
        , m_satFlows(satFlows)
    { }

    bool valid() const { return m_cycle > 0.0f; }
    int steps() const { return m_steps; }

    // The approach's saturation flows: the signal's kept ones when given.
    TLaneGroupCounts satFlows(int approach) const
    {
        return m_satFlows ? m_satFlows->of(approach)
                          : AdjustedSaturationFlows(m_network, m_x, approach, SimulationSatFlows);
    }

    // The effective green of one movement's own interval (none without one).
    TGreenSteps green(int approach, int movement) const
    {
        const MovementRecord &m =
            approachOf(approach).Movements[static_cast<std::size_t>(movement)];
        if (m.Split >= AlwaysGreenSplit)
            return EffectiveGreenSteps(m_steps, 0.0, m, m_cycle);
        if (const auto start = m_starts.start(approach, movement))
            return EffectiveGreenSteps(m_steps, *start, m, m_cycle);
        return {};
    }

    void movement(int approach, int movement, std::int32_t value) const
    {
        FillGreen(m_capacity, green(approach, movement), m_steps, value);
    }

    void leftTurn(int approach, std::int32_t s) const
    {
        const ApproachRecord &own = approachOf(approach);
        const int o = OppositeApproach[approach];
        const ApproachRecord &opposing = approachOf(o);
        if (own.LeftPhaseSeq != LpNone) {
            movement(approach, MvLeft, s);
            if (own.LeftPhaseSeq == LpLeadLag)
                movement(approach, MvLagLeft, s);
        } else if (opposing.LaneGroups[LgThrough].NumOfLanes == 0
                   && opposing.Movements[MvThrough].Split == 0.0f) {
            // A T-junction's stem: the left turners go with their own through green.
            movement(approach, MvThrough, s);
        }
        if (own.PermittedLeft)
            permittedLeft(o, s);
    }

private:
    const ApproachRecord &approachOf(int a) const
    {
        return m_x.Approaches[static_cast<std::size_t>(a)];
    }

    // During the opposing through green, the gaps in its modelled departures:
    // those of its through lane group's volume, arriving evenly, discharged
    // in that green at its saturation flow.
    void permittedLeft(int opposing, std::int32_t s) const
    {
        const TGreenSteps green = this->green(opposing, MvThrough);
        const TLaneGroupCounts opposingFlows = satFlows(opposing);
        TCycleFlowProfile against;
        against.Steps = m_steps;
        FillGreen(against.Capacity, green, m_steps, opposingFlows[FlowThrough]);
        against.Arrivals.fill(
            RoundFlow(AdjustedVolume(approachOf(opposing).LaneGroups[LgThrough])));
        ComputeDepartures(against);
        const TFilter filter =
            PermittedLeftFilter(m_x, opposing,
                                m_satFlows ? m_satFlows->assembled(opposing)
                                           : AssembleLaneGroups(m_x, opposing));
        // The departures take few values (arrivals, discharge): the filter
        // is worked out again only when they change.
        std::int32_t q = -1;
        std::int32_t filtered = 0;
        for (const auto &[from, to] : green.runs(m_steps))
            for (std::size_t j = from; j < to; ++j) {
                if (const std::int32_t next = std::max(0, against.Departures[j]); next != q) {
                    q = next;
                    filtered = std::min(s, RoundFlow(s * std::exp(filter.A
                                                                  * std::pow(static_cast<double>(q),
                                                                             filter.B))));
                }
                m_capacity[j] = std::max(m_capacity[j], filtered);
            }
    }

    const TNetwork &m_network;
    const IntersectionRecord &m_x;
    float m_cycle;
    int m_steps;
    TFlowArray &m_capacity;
    std::optional<TMovementStarts> m_ownStarts; // when none were given for the cycle
    const TMovementStarts &m_starts;
    const TSignalSatFlows *m_satFlows;
};

void TurnOnRed(const ApproachRecord &approach, std::int32_t s, const TFlowArray &conflicts, int n,
               TFlowArray &capacity)
{
    if (!approach.RightTurnOnRed || approach.LaneGroups[LgRightTurn].Volume == 0)
        return;
    // The conflicts take few values (discharge, arrivals, none): the gaps
    // are worked out again only when they change.
    std::int64_t seen = std::numeric_limits<std::int64_t>::min(); // none yet
    std::int32_t gaps = 0;
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
        if (conflicts[j] != seen) {
            seen = conflicts[j];
            gaps = std::clamp(s - RoundFlow(TurnOnRedConflictFactor * conflicts[j]), 0, s);
        }
        capacity[j] = std::max(capacity[j], gaps);
    }
}

} // namespace

const TLaneGroupCounts &TSignalSatFlows::of(int approach) const
{
    std::optional<TLaneGroupCounts> &flows = m_flows[static_cast<std::size_t>(approach)];
    if (!flows)
        flows = AdjustedSaturationFlows(m_x, EffectiveCycle(m_network, m_x), approach,
                                        SimulationSatFlows, assembled(approach),
                                        assembled(OppositeApproach[approach]));
    return *flows;
}

const TAssembledApproach &TSignalSatFlows::assembled(int approach) const
{
    std::optional<TAssembledApproach> &lanes = m_assembled[static_cast<std::size_t>(approach)];
    if (!lanes)
        lanes = AssembleLaneGroups(m_x, approach);
    return *lanes;
}

int SignalSteps(const IntersectionRecord &x)
{
    return std::clamp(RoundFlow(StepsPerNetworkCycle * AdjustedCycleFactor(x.AdjustedCycle)), 1,
                      MaxFlowSteps);
}

TGreenSteps EffectiveGreenSteps(int m, double start, const MovementRecord &movement, double cycle)
{
    if (!(cycle > 0) || m <= 0)
        return {};
    int first = 0;
    int count = m;
    if (movement.Split < AlwaysGreenSplit) {
        // Both ends unwrapped, so that a green across the cycle's end keeps
        // its length.
        first = RoundFlow(m * (start + movement.StartUpLostTime * 100.0 / cycle) / 100.0);
        const int end =
            RoundFlow(((start + movement.Split) * 0.01 - movement.ClearanceLostTime / cycle) * m);
        count = std::clamp(end - first, 0, m);
    }
    return {static_cast<std::size_t>(WrapStep(first + 1, m) - 1), static_cast<std::size_t>(count)};
}

void FillEffectiveGreen(TFlowArray &capacity, int m, double start, const MovementRecord &movement,
                        double cycle, std::int32_t value)
{
    FillGreen(capacity, EffectiveGreenSteps(m, start, movement, cycle), m, value);
}

void ComputeCapacityProfile(const TNetwork &network, const IntersectionRecord &x, int approach,
                            int kind, TCycleFlowProfile &profile, const TCapacityInputs &inputs)
{
    profile.Capacity = TFlowArray {};
    // Kept flows of another signal are not used.
    const TSignalSatFlows *kept = inputs.SignalSatFlows && &inputs.SignalSatFlows->signal() == &x
        ? inputs.SignalSatFlows
        : nullptr;
    const TCapacityFill fill(network, x, profile.Capacity, inputs.Starts, kept);
    profile.Steps = std::max(profile.Steps, fill.steps());
    if (!fill.valid())
        return;
    const TLaneGroupCounts s = inputs.SatFlows ? *inputs.SatFlows : fill.satFlows(approach);
    const std::int32_t flow = s[static_cast<std::size_t>(kind)];
    switch (kind) {
    case FlowThrough:
        fill.movement(approach, MvThrough, flow);
        break;
    case FlowLeftTurn:
        fill.leftTurn(approach, flow);
        break;
    default:
        fill.movement(approach, MvThrough, flow);
        break;
    }
    RepeatSteps(profile.Capacity, fill.steps(), profile.Steps);
    if (kind == FlowRightTurn && inputs.TurnOnRedConflicts)
        TurnOnRed(x.Approaches[static_cast<std::size_t>(approach)], flow,
                  *inputs.TurnOnRedConflicts, profile.Steps, profile.Capacity);
}

} // namespace korva
