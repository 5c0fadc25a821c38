/*
 * Carries timings, and for "Everything" also layout, between linked copies of one intersection on
 * different arteries. Approaches are matched by compass name through MappedApproach. The target's
 * offset is shifted so that its phase start meets the source's, and its band offsets and widths
 * are reset when its timings or offset move. CopyLinkedValues compares the target with a snapshot
 * to report a change, and PropagateLinked uses that report to mark the network modified while
 * pushing values round the Everything and All Timings rings.
 */
#include "LinkedCopies.h"

#include "model/Defaults.h"
#include "model/LinkRings.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

#include <cmath>

namespace korva {

namespace {

int Direction(const IntersectionLink &x)
{
    // Without an artery the copy's own forward direction is used.
    return x.artery() ? EffectiveDirection(*x.artery(), x) : x.ForwardDirection;
}

bool LaneLayoutDiffers(const ApproachRecord &a, const ApproachRecord &b)
{
    for (int g = 0; g < LaneGroupCount; ++g) {
        if (a.LaneGroups[g].NumOfLanes != b.LaneGroups[g].NumOfLanes)
            return true;
        // Widths within 0.1 of each other count as the same, so small float differences do not
        // flag a layout change.
        if (std::fabs(a.LaneGroups[g].AverageWidth - b.LaneGroups[g].AverageWidth) > 0.1f)
            return true;
    }
    return false;
}

} // namespace

bool ParallelCopies(const IntersectionLink &a, const IntersectionLink &b)
{
    const int da = Direction(a);
    const int db = Direction(b);
    // Copies also count as parallel when b's direction is the compass name of a's approach 1 under
    // a's direction.
    return da == db || db == ApproachDirectionName(da, 1);
}

int MappedApproach(const IntersectionLink &source, int approach, const IntersectionLink &target)
{
    const int ds = Direction(source);
    const int dt = Direction(target);
    // The result is -1 when either copy lacks a compass direction, or when no target approach has
    // the same compass name.
    if (!IsCompassDirection(ds) || !IsCompassDirection(dt))
        return -1;
    const int compass = ApproachDirectionName(ds, approach);
    for (int b = 0; b < ApproachCount; ++b)
        if (ApproachDirectionName(dt, b) == compass)
            return b;
    return -1;
}

float OffsetTolerance(const TNetwork &network, const TPreferences &prefs)
{
    // The tolerance is one step of the last offset decimal shown, 0.01 for 2 decimals. With
    // OffsetUnit 1 it is scaled by 100 over the network cycle, so 1 decimal at an 80-second cycle
    // gives 0.1 × 1.25 = 0.125.
    float tolerance = std::pow(10.0f, -static_cast<float>(prefs.Units.OffsetDecimals));
    if (prefs.Units.OffsetUnit == 1 && network.Parameters.CycleLength > 0.0f)
        tolerance *= 100.0f / network.Parameters.CycleLength;
    return tolerance;
}

bool AlignOffset(const TNetwork &network, const TPreferences &prefs, const IntersectionLink &source,
                 IntersectionLink &target)
{
    const float tolerance = OffsetTolerance(network, prefs);
    // When only one copy references the side street, offset and reference are copied verbatim; a
    // change smaller than half the tolerance is not reported.
    if (source.OffsetForSideStreet != target.OffsetForSideStreet) {
        const bool changed = std::fabs(source.Offset - target.Offset) > tolerance / 2.0f
            || source.OffsetReference != target.OffsetReference;
        target.Offset = source.Offset;
        target.OffsetReference = source.OffsetReference;
        return changed;
    }
    const float targetCycle = EffectiveCycle(network, target);
    // For parallel copies the target's arterial phase start is measured, and for crossing copies
    // its cross phase start.
    const float phase = ParallelCopies(source, target) ? ArterialPhaseStart(target, targetCycle)
                                                       : CrossPhaseStart(target, targetCycle);
    // Example: a source arterial phase starting at 20, a target offset of 30 and a target phase
    // start of 10 give a candidate of 40, folded by NormalisePercent.
    const float candidate = NormalisePercent(
        ArterialPhaseStart(source, EffectiveCycle(network, source)) + (target.Offset - phase));
    // Within tolerance the target keeps its offset and no change is reported.
    if (std::fabs(target.Offset - candidate) <= tolerance)
        return false;
    target.Offset = candidate;
    return true;
}

bool CopyLinkedValues(const TNetwork &network, const TPreferences &prefs,
                      const IntersectionLink &source, IntersectionLink &target, int kind)
{
    // Refused when the directions do not map (tested on approach 0) or when source and target are
    // the same object.
    if (MappedApproach(source, 0, target) < 0 || &source == &target)
        return false;
    const bool everything = kind == LinkEverything;
    const bool parallel = ParallelCopies(source, target);
    // before holds the target's record part, so changes and timing changes can be found after the
    // copy.
    const IntersectionRecord before = target;
    bool layout = false;

    for (int a = 0; a < ApproachCount; ++a) {
        const ApproachRecord &from = source.Approaches[a];
        ApproachRecord &to = target.Approaches[MappedApproach(source, a, target)];
        to.LeftPhaseSeq = from.LeftPhaseSeq;
        if (everything) {
            to.RightTurnOnRed = from.RightTurnOnRed;
            to.PermittedLeft = from.PermittedLeft;
        }
        // Through, left and lagging-left movements always follow; the pedestrian movement is
        // copied separately below.
        for (int m : {MvThrough, MvLeft, MvLagLeft})
            to.Movements[m] = from.Movements[m];
        if (everything) {
            const int b = MappedApproach(source, a, target);
            // Lane layout is compared before LaneGroups is overwritten, and only for target
            // approaches 0 and 1.
            layout = layout || (b < 2 && LaneLayoutDiffers(from, to));
            to.LaneGroups = from.LaneGroups;
        }
        if (everything && parallel) {
            to.Speed = from.Speed;
            // Speed and, for source approaches 0 and 1, downstream capacity follow only for
            // Everything between parallel copies.
            if (a < 2)
                to.DownStreamCapacity = from.DownStreamCapacity;
        }
    }
    // The adjusted cycle is set before AlignOffset, which reads the target's effective cycle.
    target.AdjustedCycle = source.AdjustedCycle;
    const bool offsetChanged = AlignOffset(network, prefs, source, target);
    // Pedestrian values come from source approaches 0 and 2 and go to target approach 0 or 2, on
    // whichever side the mapped approach falls.
    for (int a : {0, 2}) {
        const ApproachRecord &from = source.Approaches[a];
        const int b = MappedApproach(source, a, target);
        ApproachRecord &to = target.Approaches[b < 2 ? 0 : 2];
        to.PedPhaseSeq = from.PedPhaseSeq;
        to.Movements[MvPedestrian] = from.Movements[MvPedestrian];
    }
    if (everything) {
        target.IDNumber = source.IDNumber;
        target.X = source.X;
        target.Y = source.Y;
        // Differing measurements count as a layout change too.
        layout = layout || target.Measurements != source.Measurements;
        target.Measurements = source.Measurements;
    }

    // Timings have changed when the adjusted cycle, any left or pedestrian sequence, or any
    // movement differs from the snapshot.
    bool timings = target.AdjustedCycle != before.AdjustedCycle;
    for (int a = 0; a < ApproachCount; ++a) {
        const ApproachRecord &x = target.Approaches[a];
        const ApproachRecord &y = before.Approaches[a];
        timings = timings || x.LeftPhaseSeq != y.LeftPhaseSeq || x.PedPhaseSeq != y.PedPhaseSeq
            || x.Movements != y.Movements;
    }
    const float cycle = EffectiveCycle(network, target);
    // Band offsets are reset on any timing or offset change, and widths only on timing changes.
    if (timings || offsetChanged) {
        for (int d = 0; d < 2; ++d) {
            ResetBandOffsets(target, cycle, d);
            if (timings)
                ResetBandWidths(target, cycle, d);
        }
    }
    if (layout && target.artery())
        target.artery()->LayoutChanged = true;
    // Only the IntersectionRecord part is compared, and a layout change alone also returns true.
    return !(static_cast<const IntersectionRecord &>(target) == before) || layout;
}

void PropagateLinked(TNetwork &network, const TPreferences &prefs,
                     const IntersectionLink &intersection, const IntersectionLink *skip)
{
    // Offsets Only rings are not propagated here; skip lets a caller leave out a member it has
    // already aligned.
    for (int kind : {LinkEverything, LinkAllTimings})
        for (IntersectionLink *member : RingMembers(network, intersection, kind))
            if (member != skip && CopyLinkedValues(network, prefs, intersection, *member, kind))
                network.Modified = true;
}

} // namespace korva
