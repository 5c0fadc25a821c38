#pragma once

// The capacity profile of a movement at a signal: its lane group's
// saturation flow during each effective green, permitted left turns
// filtered through the opposing flow, and right turns on red.

#include "model/Network.h"
#include "timing/Capacity.h"
#include "timing/FlowProfile.h"
#include "timing/MovementStarts.h"

#include <optional>

namespace korva {

enum FlowMovementKind : int { FlowThrough = 0, FlowLeftTurn = 1, FlowRightTurn = 2 };

// Steps of a signal's own cycle: 60 for a full cycle, 30 for a half, 120 for
// a double cycle.
int SignalSteps(const IntersectionRecord &x);

// The steps of an effective green: Count steps from index First, on across
// the cycle's end.
struct TGreenSteps
{
    std::size_t First = 0;
    std::size_t Count = 0;

    // As at most two straight runs of indices [from, to) of a cycle of m steps.
    std::array<std::array<std::size_t, 2>, 2> runs(int m) const
    {
        const std::size_t end = First + Count;
        const auto steps = static_cast<std::size_t>(m);
        if (end <= steps)
            return {{{First, end}, {0, 0}}};
        return {{{First, steps}, {0, end - steps}}};
    }
};

// The effective green of a movement: the split of percent from start percent
// of the cycle, less the lost times, over m steps of a cycle of cycle seconds.
TGreenSteps EffectiveGreenSteps(int m, double start, const MovementRecord &movement, double cycle);

// Fills the steps of that effective green with value (keeping any larger
// value there).
void FillEffectiveGreen(TFlowArray &capacity, int m, double start, const MovementRecord &movement,
                        double cycle, std::int32_t value);

// A signal's saturation flows as the simulation asks for them, per approach,
// each worked out when first asked for (several profiles of one signal share
// them).
class TSignalSatFlows
{
public:
    TSignalSatFlows(const TNetwork &network, const IntersectionRecord &x)
        : m_network(network)
        , m_x(x)
    { }

    const TLaneGroupCounts &of(int approach) const;
    // The approach's lane groups after shared lanes are assigned.
    const TAssembledApproach &assembled(int approach) const;
    const IntersectionRecord &signal() const { return m_x; }

private:
    const TNetwork &m_network;
    const IntersectionRecord &m_x;
    mutable std::array<std::optional<TLaneGroupCounts>, ApproachCount> m_flows;
    mutable std::array<std::optional<TAssembledApproach>, ApproachCount> m_assembled;
};

// What a capacity profile needs besides the signal.
struct TCapacityInputs
{
    // Saturation flows of the approach's three lane groups, vehicles per hour
    // of green; empty: as the simulation asks for them.
    std::optional<TLaneGroupCounts> SatFlows;
    // Right turns on red: the flows they must yield to, each step (the
    // arterial through departures plus the left turns entering beside
    // them); null: the right turns move on their through green only.
    const TFlowArray *TurnOnRedConflicts = nullptr;
    // The signal's movement starts at its effective cycle, when the caller
    // keeps them for several profiles; null: worked out here.
    const TMovementStarts *Starts = nullptr;
    // The signal's saturation flows, when the caller keeps them for several
    // profiles (used where SatFlows is empty); null: worked out here.
    const TSignalSatFlows *SignalSatFlows = nullptr;
};

// Fills profile.Capacity for its profile.Steps steps (at least the signal's
// own steps; the signal's cycle repeats to fill them).
void ComputeCapacityProfile(const TNetwork &network, const IntersectionRecord &x, int approach,
                            int kind, TCycleFlowProfile &profile,
                            const TCapacityInputs &inputs = {});

} // namespace korva
