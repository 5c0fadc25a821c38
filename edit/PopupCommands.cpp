/*
 * Carries out the diagram popup's settings and the key-press steps between their values. Each
 * setter refuses an unchanged or out-of-range value. Otherwise it records an undo entry before
 * writing, so the entry holds the old state, writes the field, redoes what depends on it (band
 * widths or offsets, linked copies, downstream prompts) and sets network.Modified. The step
 * functions are plain modular counters over each setting's range. The phase helpers read the
 * LeftPhaseSeq of approaches 0 and 1 or 2 and 3 as a pair.
 */
#include "PopupCommands.h"

#include "DownstreamQuestions.h"
#include "LinkedCopies.h"
#include "model/Enums.h"
#include "model/Scales.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

namespace korva {

namespace {

// The intersection's undo target with Which set to the direction or approach the change concerns.
TUndoTarget TargetOf(const TNetwork &network, const IntersectionLink &x, int which)
{
    TUndoTarget target = UndoTargetOf(network, x);
    target.Which = which;
    return target;
}

void ResetBothBandOffsets(const TNetwork &network, IntersectionLink &x)
{
    // Both directions are reset against the intersection's effective cycle. Offset-reference and
    // phase-sequence changes call this before linked copies follow.
    for (int d = 0; d < 2; ++d)
        ResetBandOffsets(x, EffectiveCycle(network, x), d);
}

// Lead and Lag swap in both the plain and the split forms. None, Lead+Lag and unknown values come
// back unchanged.
std::uint8_t Swapped(std::uint8_t seq)
{
    switch (seq) {
    case LpLead:
        return LpLag;
    case LpLag:
        return LpLead;
    case LpSplitLead:
        return LpSplitLag;
    case LpSplitLag:
        return LpSplitLead;
    default:
        return seq;
    }
}

bool Fixed(std::uint8_t seq)
{
    return seq == LpNone || seq == LpLeadLag;
}

bool Split(std::uint8_t seq)
{
    return seq == LpSplitLead || seq == LpSplitLag;
}

std::string PhaseName(std::uint8_t seq)
{
    static const char *const names[] = {"None",     "Lead",       "Lag",
                                        "Lead+Lag", "Split-Lead", "Split-Lag"};
    // The names are indexed by sequence value, and values of 6 or more give an empty caption.
    return seq < 6 ? names[seq] : "";
}

} // namespace

std::uint8_t NextDiagramType(std::uint8_t type)
{
    // The value wraps after the third type, so 2 steps to 0.
    return static_cast<std::uint8_t>((type + 1) % 3);
}

bool SetDiagramType(TNetwork &network, TDiagramArterial &artery, std::uint8_t type,
                    const TPreferences &prefs, TUndoRecorder *recorder,
                    const TTextWidthInches &textWidth)
{
    // Types above DtTimeLocation are refused. The undo is recorded before the write, so the entry
    // captures the old type and first-intersection distance.
    if (artery.DiagramParms.DiagramType == type || type > DtTimeLocation)
        return false;
    RecordUndo(recorder, TUndoKind::ToggleDgmType, UndoTargetOf(network, artery));
    artery.DiagramParms.DiagramType = type;
    // The room left of the first intersection follows the labels the new
    // type draws.
    if (artery.DiagramParms.AutoHScale)
        PlaceFirstIntersection(artery, prefs, textWidth);
    artery.LayoutChanged = true;
    network.Modified = true;
    return true;
}

std::uint8_t NextShowFlow(std::uint8_t showFlow)
{
    return static_cast<std::uint8_t>((showFlow + 1) % 4);
}

bool SetShowFlow(TNetwork &network, TDiagramArterial &artery, int direction, std::uint8_t showFlow,
                 TUndoRecorder *recorder)
{
    // The direction is reduced modulo 2, so it selects one of the two per-direction cycles.
    std::uint8_t &cycle =
        artery.ArterialParms.ShowFlowCycle[static_cast<std::size_t>(direction) % 2];
    if (cycle == showFlow || showFlow > SfNo)
        return false;
    TUndoTarget target = UndoTargetOf(network, artery);
    target.Which = direction;
    RecordUndo(recorder, TUndoKind::ShowFlow, std::move(target));
    cycle = showFlow;
    network.Modified = true;
    return true;
}

std::uint8_t NextBandAction(std::uint8_t action, bool firstInDirection)
{
    // At the first intersection Start goes to Stop, and any other action goes to Start. Elsewhere
    // the seven actions wrap, so 6 steps to 0.
    if (firstInDirection)
        return action == BAStart ? BAStop : BAStart;
    return static_cast<std::uint8_t>((action + 1) % 7);
}

bool IsFirstInDirection(const IntersectionLink &x, int direction)
{
    // x is first in direction d when there is no intersection beyond it in the opposite direction,
    // 1 - d.
    return NextIntersection(x, 1 - direction) == nullptr;
}

bool SetBandAction(TNetwork &network, IntersectionLink &x, int direction, std::uint8_t action,
                   TPrompter &prompter, TUndoRecorder *recorder)
{
    std::uint8_t &own = x.Bands[static_cast<std::size_t>(direction) % 2][0].BandAction;
    // Actions above BAClipStart are refused. Propagation runs after the write and Modified, so the
    // downstream prompt starts from the new value.
    if (own == action || action > BAClipStart)
        return false;
    RecordUndo(recorder, TUndoKind::BandAction, TargetOf(network, x, direction));
    own = action;
    network.Modified = true;
    PropagateBandAction(network, x, direction, prompter, recorder);
    return true;
}

std::uint8_t NextQueueLaneGroup(std::uint8_t showQueue)
{
    return static_cast<std::uint8_t>((showQueue + 1) % 4);
}

bool SetQueueLaneGroup(TNetwork &network, IntersectionLink &x, int direction,
                       std::uint8_t showQueue, TPrompter &prompter, TUndoRecorder *recorder)
{
    std::uint8_t &own = x.Approaches[static_cast<std::size_t>(direction) % 2].ShowQueue;
    // Queue lane groups run 0 to 3, matching the four values NextQueueLaneGroup cycles through.
    if (own == showQueue || showQueue > 3)
        return false;
    RecordUndo(recorder, TUndoKind::QueueLaneGroup, TargetOf(network, x, direction));
    own = showQueue;
    network.Modified = true;
    PropagateQueueLaneGroup(network, x, direction, prompter, recorder);
    return true;
}

std::uint8_t NextAdjustedCycle(std::uint8_t adjustedCycle)
{
    return static_cast<std::uint8_t>((adjustedCycle + 1) % 3);
}

bool SetAdjustedCycle(TNetwork &network, const TPreferences &prefs, IntersectionLink &x,
                      std::uint8_t adjustedCycle, TUndoRecorder *recorder)
{
    if (x.AdjustedCycle == adjustedCycle || adjustedCycle > AcDouble)
        return false;
    RecordUndo(recorder, TUndoKind::CycleLength, UndoTargetOf(network, x));
    x.AdjustedCycle = adjustedCycle;
    // The adjusted cycle changes the effective cycle, so both directions' band widths are reset
    // against the new value before linked copies are updated.
    for (int d = 0; d < 2; ++d)
        ResetBandWidths(x, EffectiveCycle(network, x), d);
    PropagateLinked(network, prefs, x);
    network.Modified = true;
    return true;
}

std::uint8_t NextOffsetReference(std::uint8_t reference)
{
    return static_cast<std::uint8_t>((reference + 1) % 9);
}

bool SetOffsetReference(TNetwork &network, const TPreferences &prefs, IntersectionLink &x,
                        std::uint8_t reference, TUndoRecorder *recorder)
{
    if (x.OffsetReference == reference || reference > OrEndArterialPhaseWalk)
        return false;
    RecordUndo(recorder, TUndoKind::OffsetReference, UndoTargetOf(network, x));
    // The offset is converted to the new reference against the effective cycle first. The band
    // offsets then reset from the converted timing.
    ChangeOffsetReference(x, EffectiveCycle(network, x), reference, true);
    ResetBothBandOffsets(network, x);
    PropagateLinked(network, prefs, x);
    network.Modified = true;
    return true;
}

TPhasePair PhasePairOf(const IntersectionLink &x, int pair)
{
    // Pair 0 reads approaches 0 and 1; any other pair value reads 2 and 3.
    const std::size_t first = pair == 0 ? 0 : 2;
    return {x.Approaches[first].LeftPhaseSeq, x.Approaches[first + 1].LeftPhaseSeq};
}

bool PhasePairVaries(const IntersectionLink &x, int pair)
{
    const TPhasePair p = PhasePairOf(x, pair);
    // The pair varies when either side holds something other than None or Lead+Lag.
    return !Fixed(p[0]) || !Fixed(p[1]);
}

std::vector<TPhaseChoice> PhaseSequenceChoices(const IntersectionLink &x, int pair)
{
    if (!PhasePairVaries(x, pair))
        return {};
    const TPhasePair p = PhasePairOf(x, pair);
    std::vector<TPhasePair> pairs;
    // A fixed side keeps its value while the other side is offered Lead or Lag; for example {None,
    // Lag} gives "None - Lead" and "None - Lag". A split on either side offers the two split
    // pairings. Otherwise all four plain combinations are offered.
    if (Fixed(p[0]))
        pairs = {{p[0], LpLead}, {p[0], LpLag}};
    else if (Fixed(p[1]))
        pairs = {{LpLead, p[1]}, {LpLag, p[1]}};
    else if (Split(p[0]) || Split(p[1]))
        pairs = {{LpSplitLead, LpSplitLag}, {LpSplitLag, LpSplitLead}};
    else
        pairs = {{LpLead, LpLead}, {LpLead, LpLag}, {LpLag, LpLead}, {LpLag, LpLag}};
    // Captions take a spaced dash when a side is fixed, and a bare dash otherwise.
    const char *joint = Fixed(p[0]) || Fixed(p[1]) ? " - " : "-";
    std::vector<TPhaseChoice> choices;
    for (const TPhasePair &choice : pairs)
        choices.push_back({PhaseName(choice[0]) + joint + PhaseName(choice[1]), choice});
    return choices;
}

TPhasePair NextPhasePair(const TPhasePair &sequences)
{
    TPhasePair next = sequences;
    // This cycles the four plain pairs: {Lead, Lead} becomes {Lead, Lag}, which becomes {Lag,
    // Lead}, then {Lag, Lag}, then back to {Lead, Lead}. Split pairs alternate between the two
    // split pairings.
    next[1] = Swapped(sequences[1]);
    if (next[1] != LpLag)
        next[0] = Swapped(sequences[0]);
    return next;
}

bool SetPhaseSequence(TNetwork &network, const TPreferences &prefs, IntersectionLink &x, int pair,
                      const TPhasePair &sequences, TUndoRecorder *recorder)
{
    const std::size_t first = pair == 0 ? 0 : 2;
    if (PhasePairOf(x, pair) == sequences)
        return false;
    // Which holds the pair's first approach index, 0 or 2, not the pair number.
    RecordUndo(recorder, TUndoKind::PhaseSequence, TargetOf(network, x, static_cast<int>(first)));
    x.Approaches[first].LeftPhaseSeq = sequences[0];
    x.Approaches[first + 1].LeftPhaseSeq = sequences[1];
    ResetBothBandOffsets(network, x);
    PropagateLinked(network, prefs, x);
    network.Modified = true;
    return true;
}

} // namespace korva
