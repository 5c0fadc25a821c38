/*
 * Applies the artery dialog's values to an artery. CheckArteryDirection asks about an unspecified
 * or changed forward direction, but only for an artery whose intersections are linked through
 * timing rings to another artery. ApplyArteryEdit checks the values, asks its questions and
 * decides the intersection changes before writing anything. It then records one undo entry with a
 * snapshot of the affected intersections, writes the parameters, rescales, and changes each
 * intersection, propagating to its linked copies. Finally it recomputes the bands of this artery
 * and of any other whose records changed, and lists the other arteries to redraw.
 */
#include "ArteryEditApply.h"

#include "ArteryEditRecords.h"
#include "LinkedCopies.h"
#include "model/LinkRings.h"
#include "model/Scales.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

#include <algorithm>

namespace korva {

const char *const ApplyReferenceToAllText =
    "You've changed the arterial Offset Reference Point.\r\nWould you like to apply this change "
    "to the Offset Reference Points of all intersections along this artery?\r\n(Clicking \"No\" "
    "means the new arterial Offset Reference Point will apply only to any new intersections you "
    "may add to this artery)";
const char *const FreezeReferenceText =
    "You've changed the Offset Reference Points for all intersections along this artery.\r\n"
    "Would you like all offsets adjusted so the phases are effectively \"frozen\" in the "
    "cycle?\r\n(Clicking \"No\" effectively shifts all phases in the cycle since the offsets now "
    "reference a different point).";

namespace {

bool Confirmed(TPrompter &prompter, const char *text)
{
    // Only a Yes answer confirms; No, Help or any other answer counts as refusal.
    return prompter.ask(TMessageKind::Confirmation, text, BtnYes | BtnNo | BtnHelp) == TAnswer::Yes;
}

// What the edit changes at the intersections, decided before anything is written.
struct TIntersectionChanges
{
    bool ResetPositions = false; // the forward direction changed
    bool ApplyReference = false;
    bool Freeze = false;
    // When set, this is 0 or 1, the index of the direction.
    int NoTraffic = -1; // a direction that has just lost its traffic

    // Freeze is not tested here because it only acts together with ApplyReference.
    bool any() const { return ResetPositions || ApplyReference || NoTraffic >= 0; }
};

// A direction without traffic: no left turns on its street, its through
// split mirrors the opposite one, its lane groups carry nothing and its
// through band runs on.
void ClearDirection(IntersectionLink &x, int d)
{
    ApproachRecord &own = x.Approaches[static_cast<std::size_t>(d)];
    ApproachRecord &opposite = x.Approaches[static_cast<std::size_t>(OppositeApproach[d])];
    own.LeftPhaseSeq = LpNone;
    opposite.LeftPhaseSeq = LpNone;
    // The direction's through split is set equal to the split of the opposite direction.
    own.Movements[MvThrough].Split = opposite.Movements[MvThrough].Split;
    for (LaneGroupRecord &group : own.LaneGroups) {
        group.Volume = 0;
        group.ConflictingPeds = 0;
        group.IdealSatFlow = 0;
    }
    // Only the first band of this direction's band set is changed.
    x.Bands[static_cast<std::size_t>(d)][0].BandAction = BAContinue;
}

// True when the intersection's timing changed.
bool ApplyAtIntersection(const TNetwork &network, IntersectionLink &x, std::uint8_t reference,
                         const TIntersectionChanges &changes)
{
    // The cycle is read before any field of the intersection changes.
    const float cycle = EffectiveCycle(network, x);
    if (changes.ResetPositions) {
        x.X = NotPlacedMarker;
        x.Y = NotPlacedMarker;
    }
    bool offsetMoved = false;
    if (changes.ApplyReference) {
        const float offset = x.Offset;
        const std::uint8_t old = x.OffsetReference;
        ChangeOffsetReference(x, cycle, reference, changes.Freeze);
        // A changed reference counts even if the offset stays the same, for example when Freeze
        // keeps the offset.
        offsetMoved = x.Offset != offset || x.OffsetReference != old;
    }
    const bool cleared = changes.NoTraffic >= 0;
    if (cleared)
        ClearDirection(x, changes.NoTraffic);
    // Band offsets of both directions are reset after any offset or traffic change, but band
    // widths only after a traffic change.
    for (int d = 0; d < 2; ++d) {
        if (offsetMoved || cleared)
            ResetBandOffsets(x, cycle, d);
        if (cleared)
            ResetBandWidths(x, cycle, d);
    }
    return offsetMoved || cleared;
}

void ComputeArteryBands(const TNetwork &network, TDiagramArterial &artery,
                        const TLayoutSettings &layout)
{
    // Four band sets: two directions times two kinds.
    for (int d = 0; d < 2; ++d)
        for (int kind = 0; kind < 2; ++kind)
            ComputeBandSet(network, artery, d, kind, layout);
}

} // namespace

bool LinkedByTimings(const TNetwork &network, const TDiagramArterial &artery)
{
    for (const auto &x : artery.intersections())
        for (int kind : {LinkEverything, LinkAllTimings})
            for (const IntersectionLink *member : RingMembers(network, *x, kind))
                if (member->artery() != &artery)
                    return true;
    return false;
}

bool CheckArteryDirection(const TNetwork &network, const TDiagramArterial &artery,
                          const TArteryEditValues &values, TPrompter &prompter)
{
    if (artery.intersections().empty() || !LinkedByTimings(network, artery))
        return true;
    const std::uint8_t chosen = values.Arterial.ForwardDirection;
    // If the user answers Yes to the unspecified-direction question, the changed-direction
    // question below is still asked whenever the choice differs from the stored direction.
    if (!IsCompassDirection(chosen) && !Confirmed(prompter, UnspecifiedForwardText))
        return false;
    return chosen == artery.ArterialParms.ForwardDirection
        || Confirmed(prompter, ChangedForwardText);
}

TArteryEditOutcome ApplyArteryEdit(TNetwork &network, TDiagramArterial &artery,
                                   const TArteryEditValues &values, const TPreferences &prefs,
                                   TPrompter &prompter, TUndoRecorder *recorder,
                                   const TTextWidthInches &textWidth)
{
    TArteryEditOutcome outcome;
    // Invalid values return before anything is asked, recorded or written.
    if (!ArteryValuesAcceptable(values))
        return outcome;
    // These are references, not copies, so every comparison with the old values must come before
    // the artery's parameters are overwritten below.
    const DiagramParmRecord &oldDiagram = artery.DiagramParms;
    const ArterialParmRecord &oldArterial = artery.ArterialParms;
    const bool hScaleChanged = values.Diagram.HScale != oldDiagram.HScale;
    const bool vScaleChanged = values.Diagram.VScale != oldDiagram.VScale;
    const bool widthChanged = values.Diagram.Width != oldDiagram.Width;
    const std::uint8_t oneWay = values.Arterial.OneWay;

    TIntersectionChanges changes;
    changes.ResetPositions = values.Arterial.ForwardDirection != oldArterial.ForwardDirection;
    // A OneWay of 2 or more sets nothing. NoTraffic is set only when a direction newly loses its
    // traffic: old 2 and new 0 gives 0, and old 0 and new 1 gives 1.
    if (oneWay < 2 && oneWay != oldArterial.OneWay)
        changes.NoTraffic = oneWay;
    // The Freeze question is asked only after Yes to the first question.
    if (values.Arterial.OffsetReference != oldArterial.OffsetReference
        && Confirmed(prompter, ApplyReferenceToAllText)) {
        changes.ApplyReference = true;
        changes.Freeze = Confirmed(prompter, FreezeReferenceText);
    }
    const bool touchesIntersections = changes.any() && !artery.intersections().empty();

    TUndoTarget target = UndoTargetOf(network, artery);
    target.WithTiming = touchesIntersections;
    RecordUndo(recorder, TUndoKind::EditDiagram, std::move(target));
    TArteryIntersections before;
    // The snapshot is taken before any change, so ChangedArteries can later find which arteries
    // the edit reached.
    if (touchesIntersections)
        before = TakeArteryIntersections(network, artery);

    artery.DiagramParms = values.Diagram;
    artery.ArterialParms = values.Arterial;
    outcome.Applied = true;
    // A change of the vertical scale alone does not ask for a relayout.
    outcome.Relayout = widthChanged || hScaleChanged;
    outcome.DirectionChanged = changes.ResetPositions;
    if (outcome.Relayout)
        artery.LayoutChanged = true;
    if (hScaleChanged)
        PlaceFirstIntersection(artery, prefs, textWidth);
    if (hScaleChanged || vScaleChanged)
        SynchroniseScales(network, prefs, &artery, textWidth);

    std::vector<TDiagramArterial *> retimed;
    if (touchesIntersections) {
        for (const auto &x : artery.intersections())
            if (ApplyAtIntersection(network, *x, values.Arterial.OffsetReference, changes))
                PropagateLinked(network, prefs, *x);
        retimed = ChangedArteries(network, before);
    }
    ComputeArteryBands(network, artery, prefs.Layout);
    // This artery's bands were computed above, so it is skipped here; other changed arteries are
    // recomputed and listed for redraw.
    for (TDiagramArterial *other : retimed)
        if (other != &artery) {
            ComputeArteryBands(network, *other, prefs.Layout);
            outcome.Redraw.push_back(other);
        }
    const NetworkParameters &p = network.Parameters;
    // With synced scales, every other artery not already listed is added, so no artery appears
    // twice in Redraw.
    if ((hScaleChanged || vScaleChanged) && (p.SyncHScales || p.SyncVScales))
        for (const auto &other : network.arteries())
            if (other.get() != &artery && std::ranges::find(retimed, other.get()) == retimed.end())
                outcome.Redraw.push_back(other.get());
    // The network is marked modified even when no value differed.
    network.Modified = true;
    return outcome;
}

} // namespace korva
