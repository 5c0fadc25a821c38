/*
 * Turns a TCommandSnapshot into enabled, checked and visible bits and key ownership for every
 * command. CommandFlags starts with all commands visible and none enabled or checked, then runs
 * the four rule groups through TFlagWriter. KeyOwners runs last because key ranks read the enabled
 * bits the rules set. SnapshotDocument fills the document part of the snapshot from the network,
 * the active artery and the selected intersection. BoundKeys lists the keys that end up both owned
 * and enabled.
 */
#include "CommandState.h"

#include "model/Enums.h"
#include "model/LinkRings.h"
#include "model/Network.h"

#include <algorithm>
#include <map>

namespace korva {

namespace {

using C = TCommand;

class TFlagWriter
{
public:
    explicit TFlagWriter(TCommandFlags &flags)
        : m_flags(flags)
    { }
    void enable(C c, bool on) { m_flags.Enabled.set(static_cast<std::size_t>(c), on); }
    void check(C c, bool on) { m_flags.Checked.set(static_cast<std::size_t>(c), on); }
    void show(C c, bool on) { m_flags.Visible.set(static_cast<std::size_t>(c), on); }

private:
    TCommandFlags &m_flags;
};

// Enabled in every state; the list below needs only an artery to exist.
constexpr C kAlways[] = {
    C::FileNew,
    C::FileOpen,
    C::FilePrintSetup,
    C::FileExit,
    C::ViewOutline,
    C::ViewNetwork,
    C::ViewToolbar,
    C::ViewStatusBar,
    C::ViewHints,
    C::ViewOptions,
    C::FileUTDFTransfer,
    C::ViewGPS,
    C::ToggleGPSConnection,
    C::StartLoggingAction,
    C::ImportTripLogsAction,
    C::HelpContents,
    C::HelpCommands,
    C::HelpSearch,
    C::HelpFrequentQuestions,
    C::HelpOnHelp,
    C::HelpSampleDiagram,
    C::HelpCheckForUpdates,
    C::HelpAbout1,
};

constexpr C kWithNet[] = {
    C::FileMerge,
    C::FileExtract,
    C::FileClose,
    C::FilePrint,
    C::ViewReport,
    C::ViewNetworkParameters,
    C::ViewDiagramParameters,
    C::EditToggleDgmType,
    C::EditCutDiagram,
    C::EditCopyDiagram,
    C::EditCopyTemplate,
    C::TemplateApplyOne,
    C::TemplateApplyAll,
    C::TemplateSave,
    C::OptimizeOffsetsAction,
    C::OptimizeFineTuneAction,
    C::OptimizePlanTransitionAction,
    C::OptimizeMaxBandwidthAction,
};

constexpr C kWindowArrangement[] = {
    C::WindowCascade,     C::WindowTileHorizontal, C::WindowTileVertical,
    C::WindowMinimizeAll, C::WindowArrangeAll,
};

void DocumentRules(const TCommandSnapshot &s, TFlagWriter &w)
{
    for (C c : kAlways)
        w.enable(c, true);
    for (C c : kWithNet)
        w.enable(c, s.Net);
    // Saving needs an artery with content; a single artery without intersections and no trip logs
    // counts as empty.
    w.enable(C::FileSave, s.Net && !s.Empty);
    w.enable(C::FileSaveAs, s.Net && !s.Empty);
    w.enable(C::ViewTTandDReport, s.TripLogsAttached);
    w.enable(C::ViewPlots, s.TripLogsAttached);
    w.enable(C::TimingPlan11, s.TimingPlanCount > 1);
    w.enable(C::EditUndo, s.UndoAvailable);
    // Text or a diagram can always be pasted, a template only when an artery exists to receive it,
    // and an intersection only when one is selected.
    w.enable(C::EditPaste,
             s.ClipboardText || s.ClipboardDiagram || (s.ClipboardTemplate && s.Net)
                 || (s.ClipboardIntersection && s.IntersectionSelected));
    w.enable(C::ViewZoomIn, s.Net);
    w.enable(C::ViewZoomOut, s.Net);
}

void WindowRules(const TCommandSnapshot &s, TFlagWriter &w)
{
    for (C c : kWindowArrangement)
        w.enable(c, s.ChildCount > 0);
    w.enable(C::WindowRefresh, s.ActiveChild != TChildKind::None);
    // Paging applies only to diagram and trip plot windows, and then only in the direction the
    // window reports it can page.
    const bool pages =
        s.ActiveChild == TChildKind::Diagram || s.ActiveChild == TChildKind::TripPlot;
    w.enable(C::EditPreviousPageAction, pages && s.CanPageBack);
    w.enable(C::EditNextPageAction, pages && s.CanPageForward);
    w.check(C::ViewToolbar, s.ToolbarShown);
    w.check(C::ViewStatusBar, s.StatusBarShown);
    w.check(C::ViewHints, s.HintsShown);
}

void AnnotationRules(const TCommandSnapshot &s, TFlagWriter &w)
{
    const bool diagram = s.Diagram;
    w.enable(C::FlipDiagramOrientation, diagram);
    // Annotations cannot be created on a time-location diagram; the create item is hidden, not
    // just disabled, while an annotation is selected.
    w.enable(C::CreateAnnotationAction, diagram && s.DiagramType != DtTimeLocation);
    w.show(C::CreateAnnotationAction, !s.AnnotationSelected);

    // An open editor counts as an annotation even when none is selected; transparent and opaque
    // are checked as a pair, both unchecked when no annotation applies.
    const bool annotation = diagram && (s.AnnotationSelected || s.Editor.Visible);
    for (C c : {C::EditFont, C::EditTransparentAction, C::EditOpaqueAction, C::EditDeleteText,
                C::HelpAnnotationAction})
        w.enable(c, annotation);
    w.check(C::EditTransparentAction, annotation && s.AnnotationTransparent);
    w.check(C::EditOpaqueAction, annotation && !s.AnnotationTransparent);

    const TAnnotationEditorState &e = s.Editor;
    const bool editing = diagram && e.Visible;
    w.enable(C::EditCutText, editing && e.HasSelection);
    w.enable(C::EditCopyText, editing && e.HasSelection);
    w.enable(C::EditPasteText, editing && e.CanPaste);
    w.enable(C::EditUndoText, editing && e.CanUndo);
    w.enable(C::EditRedoText, editing && e.CanRedo);
}

// The commands of the current intersection, and the popup items that step
// while the popup is closed.
void IntersectionRules(const TCommandSnapshot &s, TFlagWriter &w)
{
    w.enable(C::EditCopyIntersection, s.IntersectionSelected);
    w.enable(C::EditCutIntersection, s.IntersectionSelected);
    w.enable(C::ViewIntersectionParameters, s.IntersectionSelected);

    const bool closed = !s.PopupOpen;
    const bool platoon = s.DiagramType == DtPlatoonProgression;
    const C flows[2] = {C::PopupForwardFlow, C::PopupReverseFlow};
    const C bands[2] = {C::PopupForwardBand, C::PopupReverseBand};
    const C queues[2] = {C::PopupForwardQueue, C::PopupReverseQueue};
    // Direction 0 is forward and 1 reverse. OneWay names the direction without traffic, so with 2
    // both run, and with 1 only the forward items stay enabled. Flow and queue items show only on
    // platoon progression diagrams, band items only on other types.
    for (int d = 0; d < 2; ++d) {
        const bool running = s.OneWay != d;
        w.enable(flows[d], closed && s.Diagram && platoon && running);
        w.enable(bands[d], closed && s.DiagramIntersection && !platoon && running);
        // The queue item is disabled at the intersection where direction d starts, as
        // FirstInDirection records.
        w.enable(queues[d],
                 closed && s.DiagramIntersection && platoon && running
                     && !s.FirstInDirection[static_cast<std::size_t>(d)]);
        w.show(flows[d], platoon);
        w.show(bands[d], !platoon);
        w.show(queues[d], platoon);
    }
    const bool x = closed && s.DiagramIntersection;
    w.enable(C::PopupCycleLength, x);
    w.enable(C::PopupOffsetReference, x);
    // Phase sequence needs a left phase on approaches 0/1; side street phase needs one on
    // approaches 2/3.
    w.enable(C::PopupPhaseSequence, x && s.PairHasLeftPhase[0]);
    w.enable(C::PopupSideStreetPhase, x && s.PairHasLeftPhase[1]);
    // Unlike the other popup items, this one does not wait for the popup to close.
    w.enable(C::PopupCrossingArtery, s.DiagramIntersection && s.OnOtherArtery);
}

bool Claims(const TCommandSnapshot &s, const TCommandEntry &entry)
{
    // A command that claims a focus holds its key only while that focus is present; the others
    // claim it always.
    switch (entry.Claim) {
    case TKeyClaim::DiagramFocus:
        return s.DiagramFocus;
    case TKeyClaim::AnnotationFocus:
        return s.Editor.Focused;
    default:
        return true;
    }
}

// How strongly a command holds its key here; the lowest rank wins, the
// first in the table among equals. An enabled command claiming the key wins,
// one that needs the focus before the others; otherwise the key stays shown
// on a command that needs no focus, where it reaches nothing.
int KeyRank(const TCommandSnapshot &s, const TCommandEntry &entry, bool enabled)
{
    // An enabled focus command whose focus is present ranks 0 and beats an enabled Always command
    // at 1; a disabled Always command (2) beats a disabled focus command (3).
    const bool focus = entry.Claim != TKeyClaim::Always;
    if (enabled && Claims(s, entry))
        return focus ? 0 : 1;
    return focus ? 3 : 2;
}

void KeyOwners(const TCommandSnapshot &s, TCommandFlags &flags)
{
    std::map<std::string_view, std::pair<int, int>> owner; // key: rank, command
    for (const TCommandEntry &entry : CommandTable()) {
        const int i = CommandIndex(entry.Id);
        const int rank = KeyRank(s, entry, flags.Enabled.test(static_cast<std::size_t>(i)));
        for (std::string_view key : CommandKeys(entry)) {
            // try_emplace keeps the first entry at a rank and only a strictly lower rank replaces
            // it, so table order breaks ties.
            const auto [at, added] = owner.try_emplace(key, rank, i);
            if (!added && rank < at->second.first)
                at->second = {rank, i};
        }
    }
    for (const TCommandEntry &entry : CommandTable()) {
        const std::vector<std::string_view> keys = CommandKeys(entry);
        const int i = CommandIndex(entry.Id);
        // A command with several keys owns them only if it won every one; a command without keys
        // never owns.
        const bool owns = !keys.empty()
            && std::all_of(keys.begin(), keys.end(),
                           [&](std::string_view key) { return owner.at(key).second == i; });
        flags.OwnsKey.set(static_cast<std::size_t>(i), owns);
    }
}

} // namespace

TCommandFlags CommandFlags(const TCommandSnapshot &state)
{
    TCommandFlags flags;
    flags.Visible.set();
    TFlagWriter writer(flags);
    DocumentRules(state, writer);
    WindowRules(state, writer);
    AnnotationRules(state, writer);
    IntersectionRules(state, writer);
    KeyOwners(state, flags);
    return flags;
}

namespace {

bool HasLeftPhase(const IntersectionLink &x, int approach)
{
    // Lead, lag and their split forms count as a left phase; any other sequence value does not.
    const std::uint8_t seq = x.Approaches[static_cast<std::size_t>(approach)].LeftPhaseSeq;
    return seq == LpLead || seq == LpLag || seq == LpSplitLead || seq == LpSplitLag;
}

bool LiesOnOtherArtery(const TNetwork &network, const IntersectionLink &x)
{
    // Walks the rings of every link kind; any member on a different artery means the intersection
    // is shared with another artery.
    for (int kind = 0; kind < LinkKindCount; ++kind)
        for (const IntersectionLink *member : RingMembers(network, x, kind))
            if (member->artery() != x.artery())
                return true;
    return false;
}

} // namespace

bool DocumentIsEmpty(const TNetwork &network)
{
    // An artery with intersections, a second artery, or any trip log makes the document non-empty.
    const auto &arteries = network.arteries();
    // A study's trip logs are kept even before the artery has intersections.
    return network.TripLogs.empty()
        && (arteries.empty()
            || (arteries.size() == 1 && arteries.front()->intersections().empty()));
}

void SnapshotDocument(TCommandSnapshot &state, const TNetwork &network,
                      const TDiagramArterial *activeArtery, const IntersectionLink *selected)
{
    const auto &arteries = network.arteries();
    state.Net = !arteries.empty();
    state.Empty = DocumentIsEmpty(network);
    state.Diagram = activeArtery != nullptr;
    // These fields are reset first, so they stay false without an active artery or when the
    // selection lies elsewhere; DiagramType and OneWay keep their previous values when there is no
    // active artery.
    state.DiagramIntersection = false;
    state.OnOtherArtery = false;
    state.FirstInDirection = {};
    state.PairHasLeftPhase = {};
    if (!activeArtery)
        return;
    state.DiagramType = activeArtery->DiagramParms.DiagramType;
    state.OneWay = activeArtery->ArterialParms.OneWay;
    if (!selected || selected->artery() != activeArtery)
        return;
    const auto &list = activeArtery->intersections();
    state.DiagramIntersection = true;
    state.OnOtherArtery = LiesOnOtherArtery(network, *selected);
    // Forward's first is the list front and reverse's first is the back, so on a one-intersection
    // artery both are true.
    state.FirstInDirection = {list.front().get() == selected, list.back().get() == selected};
    state.PairHasLeftPhase = {HasLeftPhase(*selected, 0) || HasLeftPhase(*selected, 1),
                              HasLeftPhase(*selected, 2) || HasLeftPhase(*selected, 3)};
}

std::vector<std::pair<std::string_view, TCommand>> BoundKeys(const TCommandFlags &flags)
{
    // A disabled command can own a key when no enabled command claims it; such keys are left out
    // here.
    std::vector<std::pair<std::string_view, TCommand>> keys;
    for (const TCommandEntry &entry : CommandTable())
        if (flags.ownsKey(entry.Id) && flags.enabled(entry.Id))
            for (std::string_view key : CommandKeys(entry))
                keys.emplace_back(key, entry.Id);
    return keys;
}

} // namespace korva
