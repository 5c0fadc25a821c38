/*
 * Joins two copies of an intersection into one link ring of a chosen kind. LinkIntersections runs
 * CheckSide on both ends and refuses pairs that are already linked or not allowed. It then records
 * an undo step and judges which end is authoritative before anything moves. For "Everything" it
 * shifts the placed group around `to` onto `from`. MergeRings then splices the two rings by
 * swapping one link slot, and AlignTimings copies or merges timings between the ends and spreads
 * the result to the rest of `from`'s rings.
 */
#include "LinkIntersections.h"

#include "CrossingMerge.h"
#include "LinkedCopies.h"
#include "model/LinkRings.h"
#include "model/LinkSlots.h"
#include "timing/Phasing.h"

#include <algorithm>
#include <unordered_set>

namespace korva {

namespace {

bool InRing(const TNetwork &network, const IntersectionLink &x, const IntersectionLink &of,
            int kind)
{
    // An intersection counts as in its own ring, so linking a copy to itself is reported as
    // already linked.
    if (&x == &of)
        return true;
    const auto members = RingMembers(network, of, kind);
    return std::find(members.begin(), members.end(), &x) != members.end();
}

void Refuse(TPrompter &prompter, const std::string &text)
{
    // Errors offer OK and Help, and the answer is not used.
    prompter.ask(TMessageKind::Error, text, BtnOk | BtnHelp);
}

bool CheckSide(TPrompter &prompter, const TDiagramArterial *artery, const IntersectionLink *x,
               int kind, const std::string &side)
{
    if (!artery) {
        Refuse(prompter, InvalidArteryText(side));
        return false;
    }
    if (IntersectionCount(*artery) == 0) {
        Refuse(prompter, NoIntersectionsText(side));
        return false;
    }
    // Without an intersection its direction is the artery's.
    const int direction =
        x ? EffectiveDirection(*artery, *x) : artery->ArterialParms.ForwardDirection;
    // Kinds below LinkOffsetsOnly, Everything (0) and All Timings (1), need a compass direction;
    // Offsets Only skips this test.
    if (kind < LinkOffsetsOnly && !IsCompassDirection(direction)) {
        Refuse(prompter, NoDirectionText(side));
        return false;
    }
    // Last, the intersection must exist and lie on this side's artery.
    if (!x || x->artery() != artery) {
        Refuse(prompter, InvalidIntersectionText(side));
        return false;
    }
    return true;
}

bool Placed(const IntersectionLink &x)
{
    return x.X != NotPlacedMarker && x.Y != NotPlacedMarker;
}

// The intersections reachable through list neighbours and "Everything"
// partners, on arteries with a compass direction.
std::unordered_set<IntersectionLink *> ConnectedGroup(const TNetwork &network,
                                                      IntersectionLink &start)
{
    // group holds every intersection reached and open the ones still to expand; insert(...).second
    // is true once per intersection, so the walk ends even when rings loop back.
    std::unordered_set<IntersectionLink *> group {&start};
    std::vector<IntersectionLink *> open {&start};
    while (!open.empty()) {
        IntersectionLink *x = open.back();
        open.pop_back();
        std::vector<IntersectionLink *> next = RingMembers(network, *x, LinkEverything);
        // Neighbours along the artery join only when the artery has a compass direction, while
        // partners in Everything rings always join.
        if (const TDiagramArterial *artery = x->artery();
            artery && IsCompassDirection(artery->ArterialParms.ForwardDirection))
            for (const auto &neighbour : artery->intersections())
                next.push_back(neighbour.get());
        for (IntersectionLink *n : next)
            if (group.insert(n).second)
                open.push_back(n);
    }
    return group;
}

void AlignPositions(const TNetwork &network, IntersectionLink &from, IntersectionLink &to)
{
    if (!Placed(from) || !Placed(to))
        return;
    const auto group = ConnectedGroup(network, to);
    // When from is already in to's group, shifting the group would move from too, so positions are
    // left alone.
    if (group.count(&from))
        return;
    // Example: from at (10, 5) and to at (2, 1) give dx 8 and dy 4, so to lands on (10, 5) and its
    // group moves with it; unplaced members keep the marker.
    const float dx = from.X - to.X;
    const float dy = from.Y - to.Y;
    for (IntersectionLink *x : group)
        if (Placed(*x)) {
            x->X += dx;
            x->Y += dy;
        }
}

bool Authoritative(const TNetwork &network, const IntersectionLink &x)
{
    // A copy is authoritative when its artery is not drawn as a time-space diagram or when it
    // already has a crossing copy; its artery is dereferenced, and CheckSide has made sure both
    // ends have one.
    return x.artery()->DiagramParms.DiagramType != DtTimeSpace
        || FindCrossingCopy(network, x) != nullptr;
}

bool PassesCycleSum(const TNetwork &network, const TPreferences &prefs, const IntersectionLink &x)
{
    const TSplitDisplay display {prefs.Units.SplitDecimals, prefs.Units.SplitUnit == 1,
                                 prefs.Desktop.BothRingsSumToCycleLength};
    std::string text;
    // Only the verdict is used; the message text that CheckCycleSum fills is discarded.
    return CheckCycleSum(x, EffectiveCycle(network, x), display, text);
}

void AlignTimings(TNetwork &network, const TPreferences &prefs, IntersectionLink &from,
                  IntersectionLink &to, int kind, bool fromFirst, bool toFirst)
{
    // An authoritative end wins outright, and from is asked first, so from's values go to to when
    // both could qualify.
    if (fromFirst) {
        CopyLinkedValues(network, prefs, from, to, kind);
    } else if (toFirst) {
        CopyLinkedValues(network, prefs, to, from, kind);
    } else {
        // With neither end authoritative, crossing copies that both pass or both fail the
        // cycle-sum check are merged each way and their splits normalised. Otherwise the end that
        // passes is copied onto the one that fails, and in every remaining case from is copied
        // onto to.
        const bool fromPasses = PassesCycleSum(network, prefs, from);
        const bool toPasses = PassesCycleSum(network, prefs, to);
        if (!ParallelCopies(from, to) && fromPasses == toPasses) {
            CrossingMerge(network, prefs, from, to, kind);
            CrossingMerge(network, prefs, to, from, kind);
            NormaliseSplits(from);
            NormaliseSplits(to);
        } else if (toPasses && !fromPasses) {
            CopyLinkedValues(network, prefs, to, from, kind);
        } else {
            CopyLinkedValues(network, prefs, from, to, kind);
        }
    }
    // from's values then go to the other members of its Everything and All Timings rings; to is
    // skipped, having just been aligned.
    PropagateLinked(network, prefs, from, &to);
}

} // namespace

TChoice LinkKindChoice()
{
    TChoice choice;
    choice.Title = "Link Intersections";
    choice.GroupCaption = "Link";
    choice.Options = {"&Offsets Only", "&All Timings", "&Everything"};
    // Index 2 is "Everything", which LinkKindOfOption turns into kind 0.
    choice.DefaultIndex = 2;
    return choice;
}

int LinkKindOfOption(int option)
{
    // Options 0, 1 and 2 give kinds 2, 1 and 0; any negative option gives -1.
    return option < 0 ? -1 : 2 - option;
}

std::string InvalidArteryText(const std::string &side)
{
    return "Cannot link intersections.\r\nInvalid \"" + side + "\" artery.";
}

std::string NoIntersectionsText(const std::string &side)
{
    return "Cannot link intersections.\r\nNo intersections along the \"" + side + "\" artery.";
}

std::string NoDirectionText(const std::string &side)
{
    return "Cannot link everything or timings between intersections until you set the "
           "direction of travel for the \""
        + side + "\" artery.";
}

std::string InvalidIntersectionText(const std::string &side)
{
    return "Cannot link intersections.\r\nInvalid \"" + side + "\" intersection.";
}

bool MergeRings(TNetwork &network, IntersectionLink &from, IntersectionLink &to, int kind)
{
    // Nothing is swapped when from already shares to's ring of this kind.
    if (InRing(network, from, to, kind))
        return false;
    // Example, taking each slot as the member that follows: from alone (from→from) and the ring
    // to→u→to have u as to's predecessor, and the swap gives from→to and u→from, one ring
    // from→to→u→from.
    IntersectionLink &predecessor = RingPredecessor(network, to, kind);
    std::swap(from.Links[static_cast<std::size_t>(kind)],
              predecessor.Links[static_cast<std::size_t>(kind)]);
    network.LinksStale = true;
    network.Modified = true;
    return true;
}

bool LinkIntersections(TNetwork &network, const TPreferences &prefs, TPrompter &prompter,
                       TDiagramArterial *fromArtery, IntersectionLink *from,
                       TDiagramArterial *toArtery, IntersectionLink *to, int kind,
                       TUndoRecorder *recorder)
{
    if (!CheckSide(prompter, fromArtery, from, kind, "From")
        || !CheckSide(prompter, toArtery, to, kind, "To"))
        return false;
    // A link of the same kind only warns; a link of Everything or All Timings of another kind is
    // an error asking for the old link to be broken.
    if (InRing(network, *from, *to, kind)) {
        prompter.ask(TMessageKind::Warning, AlreadyLinkedText, BtnOk);
        return false;
    }
    if (InRing(network, *from, *to, LinkEverything)
        || InRing(network, *from, *to, LinkAllTimings)) {
        Refuse(prompter, OtherLinkTypeText);
        return false;
    }
    // "Everything" needs two arteries, and neither end may already have a crossing copy.
    if (kind == LinkEverything && fromArtery == toArtery) {
        Refuse(prompter, SameArteryText);
        return false;
    }
    if (kind == LinkEverything
        && (FindCrossingCopy(network, *from) || FindCrossingCopy(network, *to))) {
        Refuse(prompter, AlreadyIntersectText);
        return false;
    }

    // The undo step is recorded, tagged with the link kind, before any change is made.
    TUndoTarget target = UndoTargetOf(network, *from);
    target.Which = kind;
    RecordUndo(recorder, TUndoKind::LinkIntersection, std::move(target));
    // Authority is judged before positions or rings change, from before to; with Offsets Only
    // neither end is authoritative and no timings are aligned.
    const bool fromFirst = kind != LinkOffsetsOnly && Authoritative(network, *from);
    const bool toFirst = kind != LinkOffsetsOnly && !fromFirst && Authoritative(network, *to);
    // AlignPositions has already moved to onto from's position, so copying to's coordinates into
    // from leaves from where it was whenever the shift took place.
    if (kind == LinkEverything)
        AlignPositions(network, *from, *to);
    // The result is not checked, because the InRing test above has already refused pairs sharing
    // this ring.
    MergeRings(network, *from, *to, kind);
    if (kind == LinkEverything) {
        from->X = to->X;
        from->Y = to->Y;
    }
    if (kind != LinkOffsetsOnly)
        AlignTimings(network, prefs, *from, *to, kind, fromFirst, toFirst);
    network.Modified = true;
    return true;
}

} // namespace korva
