/*
 * Applies one edited movement's chosen items to many movements. EditTargets yields the
 * intersections and approaches, Reaches picks the movements, and a TMovementCopy per movement
 * decides item by item what may be copied. Before copying, the rise in clearance is checked
 * against the movement's split plus a tolerance. A movement that fails is listed as rejected, and
 * only decreases to its clearance items are copied. After each intersection, band offsets and
 * widths are reset when lost times changed. RejectedClearanceLines turns the rejections into text
 * grouped by intersection.
 */
#include "MovementEdit.h"

#include "Bands.h"
#include "Phasing.h"
#include "TimingChecks.h"

#include <cmath>

namespace korva {

namespace {

// The flashing-don't-walk time as a movement stores it.
float &FlashingDontWalk(MovementRecord &m, bool pedestrian)
{
    // Pedestrian movements keep their flashing don't walk in SplitYellow, so this returns a
    // reference to whichever field the movement uses. The const overload below reads the same
    // field.
    return pedestrian ? m.SplitYellow : m.FlashingDontWalkTime;
}

float FlashingDontWalk(const MovementRecord &m, bool pedestrian)
{
    return pedestrian ? m.SplitYellow : m.FlashingDontWalkTime;
}

class TMovementCopy
{
public:
    // Holds references to the edit and to one target movement, so it must not outlive either. The
    // flags record whether the target and the edited movement are pedestrian movements.
    TMovementCopy(const TMovementEdit &edit, MovementRecord &target, bool targetPedestrian)
        : m_edit(edit)
        , m_target(target)
        , m_ped(targetPedestrian)
        , m_editedPed(edit.Movement == MvPedestrian)
    { }

    // Whether the item is included and the equality rule lets it through.
    bool allowed(int item) const
    {
        if (!m_edit.Items[static_cast<std::size_t>(item)])
            return false;
        if (!m_edit.Scope.OnlyWhereEqual)
            return true;
        // With OnlyWhereEqual, an item is copied only where the target still holds the edited
        // movement's initial value. Flashing don't walk is compared across each side's own storage
        // field. The default case covers MvItemPhase.
        const MovementRecord &i = m_edit.Initial;
        switch (item) {
        case MvItemSplitMin:
            return m_target.SplitMin == i.SplitMin;
        case MvItemYellow:
            return m_target.SplitYellow == i.SplitYellow;
        case MvItemRed:
            return m_target.SplitRed == i.SplitRed;
        case MvItemFlashingDontWalk:
            return FlashingDontWalk(m_target, m_ped) == FlashingDontWalk(i, m_editedPed);
        case MvItemStartUpLostTime:
            return m_target.StartUpLostTime == i.StartUpLostTime;
        case MvItemClearanceLostTime:
            return m_target.ClearanceLostTime == i.ClearanceLostTime;
        default:
            return m_target.SplitPhase == i.SplitPhase;
        }
    }

    // Yellow and the lost times pass only between vehicle movements, because a pedestrian
    // SplitYellow holds flashing don't walk instead.
    bool yellowApplies() const { return !m_ped && !m_editedPed && allowed(MvItemYellow); }
    bool flashingApplies() const { return allowed(MvItemFlashingDontWalk); }
    bool lostTimesBetweenVehicles() const { return !m_ped && !m_editedPed; }

    // Growth of the total clearance that the new values would bring.
    double clearanceIncrease() const
    {
        // The result is negative when the clearance shrinks. For example, yellow 3 → 4 and red 1 →
        // 1.5 give 1.5.
        const MovementRecord &e = m_edit.Edited;
        double d = 0.0;
        if (yellowApplies())
            d += e.SplitYellow - m_target.SplitYellow;
        if (allowed(MvItemRed))
            d += e.SplitRed - m_target.SplitRed;
        if (!m_ped && !m_editedPed && flashingApplies())
            d += e.FlashingDontWalkTime - m_target.FlashingDontWalkTime;
        return d;
    }

    bool copy(bool fits)
    {
        const MovementRecord &e = m_edit.Edited;
        bool applied = false;
        // A checked item is written when the clearance fits, or when the new value is below the
        // current one. With fits false, yellow 4 → 3.5 is written but red 1 → 2 is skipped.
        // Unchecked items are always written.
        auto put = [&](float &to, float from, bool checked) {
            if (checked && !(fits || from < to))
                return;
            to = from;
            applied = true;
        };
        if (allowed(MvItemSplitMin))
            put(m_target.SplitMin, e.SplitMin, false);
        if (yellowApplies())
            put(m_target.SplitYellow, e.SplitYellow, true);
        if (allowed(MvItemRed))
            put(m_target.SplitRed, e.SplitRed, true);
        if (flashingApplies())
            put(FlashingDontWalk(m_target, m_ped), FlashingDontWalk(e, m_editedPed), true);
        if (lostTimesBetweenVehicles() && allowed(MvItemStartUpLostTime)) {
            // The change flags are taken before the put overwrites the old value. `applied`
            // becomes true even when the written value is unchanged.
            m_startUpChanged = m_target.StartUpLostTime != e.StartUpLostTime;
            put(m_target.StartUpLostTime, e.StartUpLostTime, false);
        }
        if (lostTimesBetweenVehicles() && allowed(MvItemClearanceLostTime)) {
            m_clearanceChanged = m_target.ClearanceLostTime != e.ClearanceLostTime;
            put(m_target.ClearanceLostTime, e.ClearanceLostTime, false);
        }
        if (allowed(MvItemPhase)) {
            m_target.SplitPhase = e.SplitPhase;
            applied = true;
        }
        return applied;
    }

    bool startUpChanged() const { return m_startUpChanged; }
    bool lostTimeChanged() const { return m_startUpChanged || m_clearanceChanged; }

private:
    const TMovementEdit &m_edit;
    MovementRecord &m_target;
    bool m_ped;
    bool m_editedPed;
    bool m_startUpChanged = false;
    bool m_clearanceChanged = false;
};

bool Reaches(const TMovementEdit &edit, const MovementRecord &target, int movement)
{
    // ThisMovement matches on the movement index alone; the approaches are already limited by the
    // target. The default case matches movements whose phase equals the edited movement's initial
    // phase.
    switch (edit.Reach) {
    case ThisMovement:
        return movement == edit.Movement;
    case AllMovements:
        return true;
    default:
        return target.SplitPhase == edit.Initial.SplitPhase;
    }
}

} // namespace

TMovementEditResult ApplyMovementEdit(TNetwork &network, TDiagramArterial &artery,
                                      IntersectionLink &intersection, const TMovementEdit &edit,
                                      TUndoRecorder *recorder)
{
    if (NeedsUndoStep(edit.Scope))
        RecordUndo(recorder, TUndoKind::EditMovement, {});
    TMovementEditResult result;
    // The tolerance is 6 × 10^−(SplitDecimals+1). With one decimal this is 0.06, the amount by
    // which clearance may exceed the split.
    const double tolerance = 6.0 * std::pow(10.0, -(edit.SplitDecimals + 1));
    for (const TEditTarget &target :
         EditTargets(network, artery, intersection, edit.Approach, edit.Scope)) {
        IntersectionLink &x = *target.intersection;
        const float cycle = EffectiveCycle(network, x);
        bool startUp = false;
        bool lostTime = false;
        for (int a : target.approaches) {
            for (int m = 0; m < MovementCount; ++m) {
                MovementRecord &mv = x.Approaches[static_cast<std::size_t>(a)]
                                         .Movements[static_cast<std::size_t>(m)];
                if (!Reaches(edit, mv, m))
                    continue;
                TMovementCopy copy(edit, mv, m == MvPedestrian);
                const double d = copy.clearanceIncrease();
                bool fits = true;
                // The check also runs when d is zero, so a movement whose clearance already
                // exceeds its split is rejected. Movements that MovementExists denies skip the
                // check and keep fits true.
                if (d >= 0.0 && MovementExists(*target.artery, x, a, m)) {
                    const double clearance =
                        static_cast<double>(mv.FlashingDontWalkTime) + mv.SplitYellow + mv.SplitRed;
                    fits = clearance + d <= SplitSeconds(x, cycle, a, m) + tolerance;
                    if (!fits)
                        result.Rejected.push_back({target.artery, &x, a, m});
                }
                // copy() sits before the || so that it runs for every movement, even after an
                // earlier movement has already set Applied.
                result.Applied = copy.copy(fits) || result.Applied;
                startUp = startUp || copy.startUpChanged();
                lostTime = lostTime || copy.lostTimeChanged();
            }
        }
        // Both band directions are reset once per intersection, after all its movements. A changed
        // start-up lost time resets offsets, and any changed lost time resets widths.
        for (int d = 0; d < 2; ++d) {
            if (startUp)
                ResetBandOffsets(x, cycle, d);
            if (lostTime)
                ResetBandWidths(x, cycle, d);
        }
        // Each target intersection is listed, even when nothing in it changed.
        result.Visited.push_back(&x);
    }
    if (result.Applied)
        network.Modified = true;
    return result;
}

std::vector<std::string> RejectedClearanceLines(const TMovementEditResult &result, int driveRule)
{
    std::vector<std::string> lines;
    const IntersectionLink *last = nullptr;
    for (const TRejectedClearance &r : result.Rejected) {
        // A header is written whenever the intersection differs from the previous entry's, so
        // consecutive rejections share one header.
        if (r.intersection != last)
            lines.push_back("\"" + r.intersection->IntersectName + "\" of \""
                            + r.artery->ArterialParms.DiagramName + "\"");
        last = r.intersection;
        lines.push_back(
            "\t" + MovementName(*r.artery, *r.intersection, r.approach, r.movement, driveRule));
    }
    return lines;
}

} // namespace korva
