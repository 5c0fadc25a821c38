/*
 * Carries out the outline's edits on the network: inserting an intersection with its distance
 * split off the next one, duplicating an artery with its link rings planned, renaming, linking by
 * drag and breaking links. Insertion, duplication and renaming mark the network modified;
 * insertion and duplication also set LinksStale through Touch. Questions go through a prompter or
 * an ask callback. A cancelled question returns before anything is changed.
 */
#include "OutlineOperations.h"

#include "LinkIntersections.h"
#include "model/ArteryLists.h"
#include "model/Defaults.h"
#include "model/LinkRings.h"
#include "model/LinkSlots.h"
#include "model/Scales.h"
#include "model/Text1252.h"
#include "model/Units.h"

#include <algorithm>
#include <array>
#include <vector>

namespace korva {

namespace {

void Touch(TNetwork &network)
{
    network.LinksStale = true;
    network.Modified = true;
}

// The distance entered, in feet, when the request takes it.
std::optional<float> AskDistance(const TAskDistance &askDistance, const TDistanceRequest &request,
                                 const TPreferences &prefs)
{
    // Cancel, zero, a negative value, NaN and anything at or beyond Below all give nullopt, so the
    // new intersection must fall strictly between its two neighbours; an accepted value is
    // converted from the display unit.
    const std::optional<double> entered = askDistance(request);
    if (!entered || !(*entered > 0.0) || !(*entered < request.Below))
        return std::nullopt;
    return DistanceFromDisplay(*entered, prefs.Units.DistanceUnit);
}

} // namespace

TDistanceRequest DistanceRequestAfter(const IntersectionLink &after, const IntersectionLink &next,
                                      const TPreferences &prefs)
{
    const int unit = prefs.Units.DistanceUnit;
    TDistanceRequest request;
    request.Prompt = "Distance (" + std::string(DistanceUnitWord(unit)) + ") from \""
        + Cp1252ToUtf8(after.IntersectName) + "\":";
    // Below is the following intersection's distance converted to the display unit, and the
    // proposed value is its midpoint; a Below of 400 proposes 200.
    request.Below = static_cast<double>(next.Distance) * DistanceFactor(unit);
    request.Value = request.Below / 2.0;
    request.Decimals = DistanceEntryDecimals(unit);
    return request;
}

IntersectionLink *AddIntersectionAfter(TNetwork &network, TDiagramArterial &artery,
                                       const IntersectionLink *after, const TPreferences &prefs,
                                       const TAskDistance &askDistance, TUndoRecorder *recorder,
                                       const TTextWidthInches &textWidth)
{
    // Positions count from 1, and with no after the new intersection goes first. If
    // IntersectionNumber returns below 0, the position falls under 1 and nothing is added.
    const int position = after ? IntersectionNumber(artery, after) + 1 : 1;
    if (position < 1)
        return nullptr;
    // The count is taken before insertion, so position == count + 1 below means the new
    // intersection was appended last.
    const int count = IntersectionCount(artery);
    // Between two intersections: the one that will follow the new one.
    IntersectionLink *following = after ? IntersectionByNumber(artery, position) : nullptr;
    std::optional<float> distance;
    // The distance is asked only between two intersections, and before inserting, so a cancel
    // leaves the artery unchanged.
    if (following) {
        distance = AskDistance(askDistance, DistanceRequestAfter(*after, *following, prefs), prefs);
        if (!distance)
            return nullptr;
    }

    IntersectionLink &added = InsertIntersection(network, artery, position, prefs, recorder);
    if (position == 1) {
        // A new first intersection pushes the old first to number 2, which is given 500 feet;
        // direction 0, which now starts at the new intersection, continues its band there.
        if (IntersectionLink *next = IntersectionByNumber(artery, 2))
            next->Distance = 500.0f;
        added.Bands[0][0].BandAction = BAContinue;
    }
    // An intersection appended last is where direction 1 starts, so that direction's band
    // continues there.
    if (position == count + 1)
        added.Bands[1][0].BandAction = BAContinue;
    if (distance) {
        added.Distance = *distance;
        // The following intersection loses what the new one takes, so the span is kept: 400 feet
        // split at 150 leaves 150 and 250.
        following->Distance -= *distance;
    }
    // The scale is recomputed and synchronised across the network only when the artery's
    // horizontal scale is automatic.
    if (artery.DiagramParms.AutoHScale) {
        RecomputeHorizontalScale(artery, prefs, textWidth);
        SynchroniseScales(network, prefs, &artery, textWidth);
    }
    artery.LayoutChanged = true;
    Touch(network);
    return &added;
}

namespace {

using TSlots = std::array<LinkRef, LinkKindCount>;

enum class TDuplicateMode { LinkAll, WithExternal, StandAlone };

bool HasLinks(const TNetwork &network, const TDiagramArterial &artery)
{
    for (const auto &x : artery.intersections())
        for (int kind = 0; kind < LinkKindCount; ++kind)
            if (!RingMembers(network, *x, kind).empty())
                return true;
    return false;
}

bool LeavesArtery(const TNetwork &network, const IntersectionLink &x, int kind)
{
    const std::vector<IntersectionLink *> members = RingMembers(network, x, kind);
    return std::ranges::any_of(
        members, [&x](const IntersectionLink *m) { return m->artery() != x.artery(); });
}

// The slots of the source intersections and of their copies on artery D.
struct TDuplicateSlots
{
    std::vector<TSlots> Source;
    std::vector<TSlots> Copy;
};

TDuplicateSlots PlanSlots(TNetwork &network, TDiagramArterial &source, TDuplicateMode mode,
                          std::uint16_t d)
{
    // Each copy first takes the next member of its ring on the same artery,
    // so that a ring leaving the artery and coming back closes among the
    // copies too.
    const TSavedLinks saved = PrepareStandAloneArtery(network, source);
    TDuplicateSlots plan;
    for (const auto &x : source.intersections()) {
        // The prepared links are copied with their artery set to d, so a ring among the source's
        // intersections becomes the same ring among the copies; copy i takes position i + 1, as
        // source i does.
        TSlots copy = x->Links;
        for (LinkRef &slot : copy)
            slot.Artery = d;
        plan.Copy.push_back(copy);
    }
    // The source's own links are put back, and the saved links become the starting slots for the
    // source.
    RestoreLinks(source, saved);
    plan.Source = saved;

    const auto &list = source.intersections();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The copy of the i-th intersection will be number i + 1 on artery d.
        const LinkRef self {d, static_cast<std::uint16_t>(i + 1)};
        TSlots &copy = plan.Copy[i];
        TSlots &original = plan.Source[i];
        for (int kind = 0; kind < LinkKindCount; ++kind) {
            const auto k = static_cast<std::size_t>(kind);
            // LinkAll joins each copy to its original's Everything ring only; WithExternal joins
            // only the rings that reach another artery.
            const bool join = mode == TDuplicateMode::LinkAll
                ? kind == LinkEverything
                : mode == TDuplicateMode::WithExternal && LeavesArtery(network, *list[i], kind);
            if (join) {
                // The copy joins the ring right after its original.
                copy[k] = original[k];
                original[k] = self;
            } else if (mode == TDuplicateMode::LinkAll) {
                // With LinkAll, the other kinds point to the copy itself; in StandAlone mode the
                // prepared slots stay, so the copies' rings run only among themselves.
                copy[k] = self;
            }
        }
    }
    return plan;
}

} // namespace

TDiagramArterial *DuplicateArtery(TNetwork &network, TDiagramArterial *source,
                                  const TPreferences &prefs, TPrompter &prompter,
                                  TUndoRecorder *recorder)
{
    if (!source) {
        prompter.ask(TMessageKind::Information, NoArteryToDuplicateText, BtnOk | BtnHelp);
        return nullptr;
    }
    const unsigned buttons = BtnYes | BtnNo | BtnCancel | BtnHelp;
    TDuplicateMode mode = TDuplicateMode::LinkAll;
    // Yes links everything. No asks, when the artery has any links, whether to keep the external
    // ones. Cancel, Help or any other answer adds nothing.
    switch (prompter.ask(TMessageKind::Confirmation, LinkAllCopiesText, buttons)) {
    case TAnswer::Yes:
        break;
    case TAnswer::No:
        mode = TDuplicateMode::StandAlone;
        if (HasLinks(network, *source)) {
            const TAnswer external =
                prompter.ask(TMessageKind::Confirmation, CopyExternalLinksText, buttons);
            if (external != TAnswer::Yes && external != TAnswer::No)
                return nullptr;
            if (external == TAnswer::Yes)
                mode = TDuplicateMode::WithExternal;
        }
        break;
    default:
        return nullptr;
    }

    // The copy's number must be ArteryCount + 1, because the plan is built before NewArtery
    // appends it.
    const auto d = static_cast<std::uint16_t>(ArteryCount(network) + 1);
    const TDuplicateSlots plan = PlanSlots(network, *source, mode, d);
    TDiagramArterial &copy = NewArtery(network, prefs);
    copy.DiagramParms = source->DiagramParms;
    copy.ArterialParms = source->ArterialParms;
    const auto &list = source->intersections();
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto x = std::make_unique<IntersectionLink>();
        // Only the record part and the measurements are copied; the copy's links come from the
        // plan, and the source's links are rewritten in the same pass.
        static_cast<IntersectionRecord &>(*x) = *list[i];
        x->Measurements = list[i]->Measurements;
        x->Links = plan.Copy[i];
        list[i]->Links = plan.Source[i];
        copy.appendIntersection(std::move(x));
    }
    copy.LayoutChanged = true;
    Touch(network);
    RecordUndo(recorder, TUndoKind::AddDiagram, UndoTargetOf(network, copy));
    return &copy;
}

namespace {

std::string Cut(const std::string &name)
{
    // substr counts bytes, so a name longer than 60 bytes keeps its first 60, and a shorter name
    // passes whole.
    return name.substr(0, MaxOutlineNameLength);
}

} // namespace

bool RenameArtery(TNetwork &network, TDiagramArterial &artery, const std::string &name,
                  TUndoRecorder *recorder)
{
    const std::string cut = Cut(name);
    // The comparison is made after cutting, so a longer name whose first 60 bytes match the held
    // name changes nothing and records no undo entry.
    if (cut == artery.ArterialParms.DiagramName)
        return false;
    RecordUndo(recorder, TUndoKind::RenameDiagram, UndoTargetOf(network, artery));
    artery.ArterialParms.DiagramName = cut;
    network.Modified = true;
    return true;
}

bool RenameIntersection(TNetwork &network, IntersectionLink &intersection, const std::string &name,
                        TUndoRecorder *recorder)
{
    const std::string cut = Cut(name);
    if (cut == intersection.IntersectName)
        return false;
    RecordUndo(recorder, TUndoKind::RenameIntersection, UndoTargetOf(network, intersection));
    intersection.IntersectName = cut;
    network.Modified = true;
    return true;
}

bool CanDropLink(const TNetwork &network, const IntersectionLink &dragged,
                 const IntersectionLink &target)
{
    // Refused for the same intersection, for a dragged intersection without an artery, or when
    // both are on one artery.
    if (&dragged == &target || !dragged.artery() || dragged.artery() == target.artery())
        return false;
    for (int kind = 0; kind < LinkKindCount; ++kind)
        if (std::ranges::count(RingMembers(network, dragged, kind), &target) != 0)
            return false;
    return true;
}

bool LinkByDrag(TNetwork &network, const TPreferences &prefs, TPrompter &prompter,
                IntersectionLink &dragged, IntersectionLink &target, TUndoRecorder *recorder)
{
    if (!CanDropLink(network, dragged, target))
        return false;
    const int kind = LinkKindOfOption(prompter.choose(LinkKindChoice()));
    // A negative kind means no link kind was chosen.
    if (kind < 0)
        return false;
    return LinkIntersections(network, prefs, prompter, dragged.artery(), &dragged, target.artery(),
                             &target, kind, recorder);
}

bool BreakOutlineLink(TNetwork &network, IntersectionLink &entry, int kind, TPrompter &prompter,
                      TUndoRecorder *recorder)
{
    // Out-of-range kinds, and kinds for which the entry has no ring, are refused before anything
    // is asked.
    if (kind < 0 || kind >= LinkKindCount || RingMembers(network, entry, kind).empty())
        return false;
    if (prompter.ask(TMessageKind::Confirmation, BreakLinkText(network, entry),
                     BtnYes | BtnNo | BtnHelp)
        != TAnswer::Yes)
        return false;
    TUndoTarget target = UndoTargetOf(network, entry);
    target.Which = kind;
    RecordUndo(recorder, TUndoKind::LinkIntersection, std::move(target));
    LeaveRing(network, entry, kind);
    return true;
}

} // namespace korva
