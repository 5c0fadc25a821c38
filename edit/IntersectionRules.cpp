// The rules that act on the editor's copy as soon as a field is left or a
// choice made.

#include "IntersectionWorkingCopy.h"
#include "model/Defaults.h"
#include "model/DriveRule.h"
#include "model/LinkRings.h"
#include "model/Units.h"
#include "timing/CycleChange.h"
#include "timing/Phasing.h"

#include <cstdio>

namespace korva {

namespace {

bool IsSplitPhasing(std::uint8_t sequence)
{
    return sequence == LpSplitLead || sequence == LpSplitLag;
}

// An approach with lanes: through plus exclusive left-turn lanes.
bool HasLanes(const ApproachRecord &a)
{
    // Only the through and exclusive left-turn groups count, so an approach with right-turn lanes
    // alone has no lanes here.
    return a.LaneGroups[LgThrough].NumOfLanes + a.LaneGroups[LgLeftTurn].NumOfLanes > 0;
}

bool StartsBand(std::uint8_t action)
{
    return action == BAStart || action == BATaperStart || action == BAClipStart;
}

} // namespace

// After a split of approach a, movement m is entered, the pedestrian split is copied to the
// opposite approach. A through split is mirrored there when a has no left phase and either both
// approaches or neither have lanes. Under split phasing, the through and left splits of a stay
// equal.
void TIntersectionWorkingCopy::splitLeft(int a, int m)
{
    const int o = OppositeApproach[a];
    if (m == MvPedestrian)
        movement(o, MvPedestrian).Split = movement(a, MvPedestrian).Split;
    const std::uint8_t sequence = approach(a).LeftPhaseSeq;
    if (m == MvThrough && sequence == LpNone && HasLanes(approach(a)) == HasLanes(approach(o)))
        movement(o, MvThrough).Split = movement(a, MvThrough).Split;
    if (IsSplitPhasing(sequence)) {
        if (m == MvThrough)
            movement(a, MvLeft).Split = movement(a, MvThrough).Split;
        else if (m == MvLeft)
            movement(a, MvThrough).Split = movement(a, MvLeft).Split;
    }
}

void TIntersectionWorkingCopy::chooseLeftPhase(int a, std::uint8_t sequence)
{
    // Returns without change while phasingGuarded(a) holds; the guard below is held for the rest
    // of this call.
    if (phasingGuarded(a))
        return;
    const TPhasingGuard guard(*this, a);
    approach(a).LeftPhaseSeq = sequence;
    std::uint8_t &other = approach(OppositeApproach[a]).LeftPhaseSeq;
    // The opposite approach is kept consistent. Split lead and split lag pair with each other, and
    // choosing anything else while the opposite approach was split turns it into plain lead or lag
    // in the same order; for example, if the opposite approach was SplitLag and LpLead is chosen,
    // it becomes LpLag.
    if (sequence == LpSplitLead)
        other = LpSplitLag;
    else if (sequence == LpSplitLag)
        other = LpSplitLead;
    else if (other == LpSplitLead)
        other = LpLead;
    else if (other == LpSplitLag)
        other = LpLag;
    // The turning bands fed by a cross-street approach follow its phasing.
    for (int d = 0; d < 2; ++d)
        if (FeedingApproach[d] == a || FeedingApproach[d] == OppositeApproach[a])
            refreshLagLeftAction(d);
    timingChanged(false);
}

void TIntersectionWorkingCopy::choosePedPhase(int a, std::uint8_t sequence)
{
    approach(a).PedPhaseSeq = sequence;
    timingChanged(false);
}

bool TIntersectionWorkingCopy::chooseAdjustedCycle(std::uint8_t choice)
{
    const std::uint8_t old = m_copy.AdjustedCycle;
    // Choosing the current setting returns true at once, and nothing is rescaled.
    if (choice == old)
        return true;
    // The fixed splits are scaled by the old factor over the new one; an old factor of 2 and a new
    // factor of 1 give 2.
    const double factor =
        static_cast<double>(AdjustedCycleFactor(old)) / AdjustedCycleFactor(choice);
    const bool held = RescaleFixedSplits(m_copy, factor);
    // The warning does not stop the change: the new choice is still stored, and false is returned.
    if (!held)
        m_prompter.ask(TMessageKind::Warning, CannotHoldText(m_copy, artery()), BtnOk | BtnHelp);
    m_copy.AdjustedCycle = choice;
    timingChanged(true);
    return held;
}

int TIntersectionWorkingCopy::bandDirection(int direction, int entry) const
{
    // Under left-hand traffic, entries above 0 are drawn in the other direction. Direction 0,
    // entry 1 becomes 1, while entry 0 keeps its direction.
    return entry > 0 && m_prefs.Layout.DriveRule == LeftHandTraffic ? 1 - direction : direction;
}

bool TIntersectionWorkingCopy::bandStartStopOnly(int direction, int entry) const
{
    // Every entry but 0 is limited to start or stop, and so is entry 0 when no intersection lies
    // on the 1 - direction side.
    return entry != 0 || !NextIntersection(*m_stored, 1 - direction);
}

std::uint8_t TIntersectionWorkingCopy::chooseBandAction(int direction, int entry,
                                                        std::uint8_t action)
{
    BandParm &band = m_copy.Bands[Slot(direction)][Slot(entry)];
    // Entry 2 ignores the choice and returns its current action, which refreshLagLeftAction sets.
    if (entry == 2)
        return band.BandAction; // follows entry 1
    // Any other action becomes BAStart here, and that is what the caller gets back.
    if (bandStartStopOnly(direction, entry) && action != BAStart && action != BAStop)
        action = BAStart;
    band.BandAction = action;
    if (entry == 1)
        refreshLagLeftAction(direction);
    return action;
}

void TIntersectionWorkingCopy::refreshLagLeftAction(int direction)
{
    auto &bands = m_copy.Bands[Slot(direction)];
    // The lagging left entry copies entry 1 only when the feeding approach is LpLeadLag; otherwise
    // it is BAStop.
    bands[2].BandAction = approach(FeedingApproach[direction]).LeftPhaseSeq == LpLeadLag
        ? bands[1].BandAction
        : static_cast<std::uint8_t>(BAStop);
}

bool TIntersectionWorkingCopy::bandEntryShown(int direction, int entry) const
{
    const int drawn = bandDirection(direction, entry);
    // Hidden when the artery's OneWay equals the drawn direction or when there is no intersection
    // further in that direction.
    if (artery().ArterialParms.OneWay == drawn || !NextIntersection(*m_stored, drawn))
        return false;
    const int feeder = FeedingApproach[direction];
    switch (entry) {
    case 0:
        return true;
    case 1:
        return approach(feeder).LeftPhaseSeq != LpNone;
    case 2:
        return approach(feeder).LeftPhaseSeq == LpLeadLag;
    default:
        // Entry 3 and above are shown while the opposite approach's through split is not zero.
        return approach(OppositeApproach[feeder]).Movements[MvThrough].Split != 0.0f;
    }
}

bool TIntersectionWorkingCopy::bandFieldsShown(int direction, int entry) const
{
    return bandEntryShown(direction, entry)
        && StartsBand(m_copy.Bands[Slot(direction)][Slot(entry)].BandAction);
}

void TIntersectionWorkingCopy::switchSideStreet(bool on)
{
    const bool was = m_copy.OffsetForSideStreet;
    m_copy.OffsetForSideStreet = on;
    const IntersectionLink *crossing =
        on && !was ? FindCrossingCopy(m_network, *m_stored) : nullptr;
    // A crossing copy whose own offset already refers to its side street is not offered.
    if (crossing && !crossing->OffsetForSideStreet) {
        const bool seconds = m_prefs.Units.OffsetUnit == 1;
        // Percent is turned into seconds with the crossing's cycle: 25 % of 80 s shows 20 s.
        // Converting back uses this copy's cycle, so with a cycle of 100 s the result is 20 %.
        const double shown = seconds
            ? crossing->Offset * EffectiveCycle(m_network, *crossing) / 100.0
            : crossing->Offset;
        char text[512];
        std::snprintf(
            text, sizeof text,
            "The offset now references the cross-street movement.\r\nWould you like to "
            "set the Offset and Reference Point to those given in the diagram for the "
            "crossing artery?\r\n(Offset: %.*f %s, Reference Point: %s)",
            m_prefs.Units.OffsetDecimals, shown,
            std::string(SplitUnitWord(m_prefs.Units.OffsetUnit)).c_str(),
            std::string(EnumText(OffsetReferenceTextsId + crossing->OffsetReference).value_or(""))
                .c_str());
        if (m_prompter.ask(TMessageKind::Confirmation, text, BtnYes | BtnNo | BtnHelp)
            == TAnswer::Yes) {
            // The shown value goes into this intersection's field.
            const double percent = seconds ? shown * 100.0 / cycle() : shown;
            m_copy.Offset = NormalisePercent(static_cast<float>(percent));
            m_copy.OffsetReference = crossing->OffsetReference;
        }
    }
    timingChanged(false);
}

void TIntersectionWorkingCopy::permutePhases(const std::array<int, 4> &from)
{
    // All numbers are read into phases before any is written, so a source is never overwritten
    // before it is read.
    std::array<std::array<std::uint8_t, MovementCount>, ApproachCount> phases {};
    for (int a = 0; a < ApproachCount; ++a)
        for (int m = 0; m < MovementCount; ++m)
            phases[Slot(a)][Slot(m)] = movement(from[Slot(a)], m).SplitPhase;
    for (int a = 0; a < ApproachCount; ++a)
        for (int m = 0; m < MovementCount; ++m)
            movement(a, m).SplitPhase = phases[Slot(a)][Slot(m)];
}

// Approaches: 0 Right, 1 Left, 2 Into, 3 OutOf; each takes the numbers of from[a].
void TIntersectionWorkingCopy::rotatePhasesClockwise()
{
    // Right takes Into's numbers, Left takes OutOf's, Into takes Left's and OutOf takes Right's.
    permutePhases({DirInto, DirOutOf, DirLeft, DirRight});
}

void TIntersectionWorkingCopy::rotatePhasesCounterclockwise()
{
    permutePhases({DirOutOf, DirInto, DirRight, DirLeft});
}

void TIntersectionWorkingCopy::reversePhasesAlongArtery()
{
    // Right and Left are exchanged, while Into and OutOf keep their numbers.
    permutePhases({DirLeft, DirRight, DirInto, DirOutOf});
}

void TIntersectionWorkingCopy::reversePhasesAlongSideStreet()
{
    // Into and OutOf are exchanged, while Right and Left keep their numbers.
    permutePhases({DirRight, DirLeft, DirOutOf, DirInto});
}

} // namespace korva
