/*
 * Merges one intersection copy into another on a crossing artery. Source's arterial approaches 0
 * and 1 land on the target approaches that MappedApproach pairs them with, followed by the
 * adjusted cycle, an aligned offset and the arterial pedestrian phase. For LinkEverything,
 * permissions, lane groups and identity follow as well. A snapshot of target taken first serves
 * twice: it restores the phase numbers when a forward through would share a cross-street through's
 * number, and it decides whether band offsets and widths are reset.
 */
#include "CrossingMerge.h"

#include "LinkedCopies.h"
#include "timing/Bands.h"

namespace korva {

namespace {

using TPhaseNumbers = std::array<std::array<std::uint8_t, MovementCount>, ApproachCount>;

// Captures the SplitPhase of every movement on every approach, so the whole numbering can be put
// back at once.
TPhaseNumbers PhaseNumbers(const IntersectionRecord &x)
{
    TPhaseNumbers numbers {};
    for (int a = 0; a < ApproachCount; ++a)
        for (int m = 0; m < MovementCount; ++m)
            numbers[a][m] = x.Approaches[a].Movements[m].SplitPhase;
    return numbers;
}

void SetPhaseNumbers(IntersectionRecord &x, const TPhaseNumbers &numbers)
{
    for (int a = 0; a < ApproachCount; ++a)
        for (int m = 0; m < MovementCount; ++m)
            x.Approaches[a].Movements[m].SplitPhase = numbers[a][m];
}

} // namespace

void CrossingMerge(const TNetwork &network, const TPreferences &prefs,
                   const IntersectionLink &source, IntersectionLink &target, int kind)
{
    // Nothing happens when source's approach 0 has no counterpart in target, or when both are the
    // same object.
    if (MappedApproach(source, 0, target) < 0 || &source == &target)
        return;
    const bool everything = kind == LinkEverything;
    const bool parallel = ParallelCopies(source, target);
    const IntersectionRecord before = target;

    for (int a = 0; a < 2; ++a) {
        const ApproachRecord &from = source.Approaches[a];
        ApproachRecord &to = target.Approaches[MappedApproach(source, a, target)];
        to.LeftPhaseSeq = from.LeftPhaseSeq;
        // Only these three movements are copied; the other movements of the target approach keep
        // their values.
        for (int m : {MvThrough, MvLeft, MvLagLeft})
            to.Movements[m] = from.Movements[m];
        if (!everything)
            continue;
        to.RightTurnOnRed = from.RightTurnOnRed;
        to.PermittedLeft = from.PermittedLeft;
        to.LaneGroups = from.LaneGroups;
        // Speed and downstream capacity move only between copies for which ParallelCopies holds.
        if (parallel) {
            to.Speed = from.Speed;
            to.DownStreamCapacity = from.DownStreamCapacity;
        }
    }
    target.AdjustedCycle = source.AdjustedCycle;
    const bool offsetChanged = AlignOffset(network, prefs, source, target);
    // When source approach 0 maps onto target's 0 or 1, the pedestrian phase goes to approach 0;
    // otherwise it goes to 2, so a mapping onto 3 lands on 2.
    const int street = MappedApproach(source, 0, target) < 2 ? 0 : 2;
    target.Approaches[street].PedPhaseSeq = source.Approaches[0].PedPhaseSeq;
    target.Approaches[street].Movements[MvPedestrian] =
        source.Approaches[0].Movements[MvPedestrian];
    if (everything) {
        target.IDNumber = source.IDNumber;
        target.X = source.X;
        target.Y = source.Y;
        target.Measurements = source.Measurements;
    }

    // The restore reverts every phase number, including those of the movements just copied, while
    // their other fields stay merged.
    const std::uint8_t forward = target.Approaches[0].Movements[MvThrough].SplitPhase;
    if (!parallel
        && (forward == target.Approaches[2].Movements[MvThrough].SplitPhase
            || forward == target.Approaches[3].Movements[MvThrough].SplitPhase))
        SetPhaseNumbers(target, PhaseNumbers(before));

    bool timings = target.AdjustedCycle != before.AdjustedCycle;
    for (int a = 0; a < ApproachCount; ++a)
        timings = timings || target.Approaches[a].LeftPhaseSeq != before.Approaches[a].LeftPhaseSeq
            || target.Approaches[a].PedPhaseSeq != before.Approaches[a].PedPhaseSeq
            || target.Approaches[a].Movements != before.Approaches[a].Movements;
    const float cycle = EffectiveCycle(network, target);
    // Offsets are reset in both directions after any timing or offset change; widths are reset
    // only after a timing change.
    if (timings || offsetChanged)
        for (int d = 0; d < 2; ++d) {
            ResetBandOffsets(target, cycle, d);
            if (timings)
                ResetBandWidths(target, cycle, d);
        }
}

} // namespace korva
