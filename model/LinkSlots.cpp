/*
 * Keeps link slots consistent while rings, arteries and numbering change. RingMembers supplies the
 * walks. RingPredecessor both finds and repairs the member pointing back, and LeaveRing and
 * BreakLink build on it. The renumbering functions rewrite every slot through ForEachSlot and keep
 * the GPS synchronisation in step. Those indices are 0-based, unlike the 1-based slots. Every
 * change sets LinksStale, and most also set Modified.
 */
#include "LinkSlots.h"

#include "LinkRings.h"
#include "Text1252.h"

#include <algorithm>
#include <unordered_set>

namespace korva {

namespace {

// A detached intersection gives {0, 0}, which ResolveLink never resolves.
LinkRef RefOf(const TNetwork &network, const IntersectionLink &intersection)
{
    const TDiagramArterial *artery = intersection.artery();
    if (!artery)
        return {};
    return {static_cast<std::uint16_t>(ArteryNumber(network, artery)),
            static_cast<std::uint16_t>(IntersectionNumber(*artery, &intersection))};
}

void MarkChanged(TNetwork &network)
{
    network.LinksStale = true;
    network.Modified = true;
}

// The callback also receives the owning artery and intersection. From these, callers work out a
// slot's kind as its position in Links.
template<class F> void ForEachSlot(TNetwork &network, F f)
{
    for (const auto &artery : network.arteries())
        for (const auto &intersection : artery->intersections())
            for (LinkRef &slot : intersection->Links)
                f(slot, *artery, *intersection);
}

} // namespace

// In a ring A→B→C→A the walk from A yields [B, C] and returns C. When C's slot does not name A, it
// is rewritten to A. Only LinksStale is set here, not Modified.
IntersectionLink &RingPredecessor(TNetwork &network, IntersectionLink &intersection, int kind)
{
    const auto k = static_cast<std::size_t>(kind);
    IntersectionLink *at = &intersection;
    const std::vector<IntersectionLink *> members = RingMembers(network, intersection, kind);
    // With no members, the intersection itself is checked. A {0, 0} slot is then rewritten to name
    // itself.
    if (!members.empty())
        at = members.back();
    if (ResolveLink(network, at->Links[k]) != &intersection) {
        // The walk did not come back: close the ring at the last member reached.
        at->Links[k] = RefOf(network, intersection);
        network.LinksStale = true;
    }
    return *at;
}

void LeaveRing(TNetwork &network, IntersectionLink &intersection, int kind)
{
    const auto k = static_cast<std::size_t>(kind);
    IntersectionLink &predecessor = RingPredecessor(network, intersection, kind);
    // The intersection is its own predecessor, so it is in no ring and nothing changes.
    if (&predecessor == &intersection)
        return;
    // The predecessor takes the successor before the intersection's slot is overwritten. Reversed,
    // the predecessor would end up naming the leaving intersection. Leaving B from A→B→C→A gives
    // A→C and B→B.
    predecessor.Links[k] = intersection.Links[k];
    intersection.Links[k] = RefOf(network, intersection);
    MarkChanged(network);
}

void LeaveAllRings(TNetwork &network, IntersectionLink &intersection)
{
    for (int kind = 0; kind < LinkKindCount; ++kind)
        LeaveRing(network, intersection, kind);
}

std::string BreakLinkText(const TNetwork &, const IntersectionLink &partner)
{
    // A detached partner shows an empty artery name.
    const std::string artery = partner.artery() ? partner.artery()->ArterialParms.DiagramName : "";
    return "Break the link to\n   " + Cp1252ToUtf8(partner.IntersectName) + "\n of\n   "
        + Cp1252ToUtf8(artery) + "\n?";
}

bool BreakLink(TNetwork &network, IntersectionLink &intersection, int kind, TPrompter &prompter,
               TUndoRecorder *recorder)
{
    IntersectionLink *partner =
        ResolveLink(network, intersection.Links[static_cast<std::size_t>(kind)]);
    // A slot naming the intersection itself means it is not linked by this kind.
    if (!partner || partner == &intersection)
        return false;
    const TAnswer answer = prompter.ask(TMessageKind::Confirmation,
                                        BreakLinkText(network, *partner), BtnYes | BtnNo | BtnHelp);
    if (answer != TAnswer::Yes)
        return false;
    // The undo step is recorded before the ring changes, with Which naming the kind.
    TUndoTarget target = UndoTargetOf(network, intersection);
    target.Which = kind;
    RecordUndo(recorder, TUndoKind::LinkIntersection, std::move(target));
    LeaveRing(network, intersection, kind);
    return true;
}

// Inserting at 3 with delta +1 turns a slot naming intersection 3 into 4, and one naming 2 stays
// 2.
void ShiftIntersectionNumbers(TNetwork &network, int artery, int from, int delta)
{
    ForEachSlot(network, [&](LinkRef &slot, const TDiagramArterial &, const IntersectionLink &) {
        if (slot.Artery == artery && slot.Intersection >= from)
            slot.Intersection = static_cast<std::uint16_t>(slot.Intersection + delta);
    });
    if (TDiagramArterial *a = artery >= 1 && artery <= ArteryCount(network)
            ? network.arteries()[static_cast<std::size_t>(artery - 1)].get()
            : nullptr) {
        std::uint16_t &reference = a->ArterialParms.OptimizeReference;
        if (reference >= from)
            reference = static_cast<std::uint16_t>(std::max(0, reference + delta));
    }
    GPSSynchronization &sync = network.GPSSync;
    // GPSSync indices are 0-based, so the artery is compared as artery - 1 and the intersection as
    // SynchIntersection + 1.
    if (sync.SynchArtery == artery - 1 && sync.SynchIntersection + 1 >= from)
        sync.SynchIntersection = std::max(0, sync.SynchIntersection + delta);
    MarkChanged(network);
}

void RenumberForDeletedArtery(TNetwork &network, int artery)
{
    // First every slot elsewhere skips the artery's members, then the numbers move.
    const TDiagramArterial *deleted = ArteryByNumber(network, artery);
    ForEachSlot(
        network,
        [&](LinkRef &slot, const TDiagramArterial &owner, const IntersectionLink &intersection) {
            if (&owner == deleted)
                return;
            // The slot's index in its owner's Links array is the ring kind to follow.
            const auto kind = static_cast<std::size_t>(&slot - intersection.Links.data());
            std::unordered_set<const IntersectionLink *> seen;
            // The walk hops along the ring until the slot names another artery. The seen set stops
            // a ring that never leaves the deleted artery.
            while (slot.Artery == artery) {
                const IntersectionLink *next = ResolveLink(network, slot);
                if (!next || !seen.insert(next).second) {
                    slot = RefOf(network, intersection); // damaged: cut the ring here
                    break;
                }
                slot = next->Links[kind];
            }
        });
    // This second pass runs only after every slot has skipped the deleted artery. Otherwise
    // numbers above it would already have shifted under the first pass.
    ForEachSlot(network, [&](LinkRef &slot, const TDiagramArterial &, const IntersectionLink &) {
        if (slot.Artery > artery)
            --slot.Artery;
    });
    GPSSynchronization &sync = network.GPSSync;
    // Synchronisation on the deleted artery falls back to the first artery and intersection.
    if (sync.SynchArtery == artery - 1) {
        sync.SynchArtery = 0;
        sync.SynchIntersection = 0;
    } else if (sync.SynchArtery > artery - 1) {
        --sync.SynchArtery;
    }
    MarkChanged(network);
}

void RenumberArteries(TNetwork &network, const std::vector<int> &newNumber)
{
    // Numbers outside newNumber, including 0, are left as they are.
    const auto renumbered = [&newNumber](int old) {
        return old >= 1 && old <= static_cast<int>(newNumber.size())
            ? newNumber[static_cast<std::size_t>(old - 1)]
            : old;
    };
    ForEachSlot(network, [&](LinkRef &slot, const TDiagramArterial &, const IntersectionLink &) {
        slot.Artery = static_cast<std::uint16_t>(renumbered(slot.Artery));
    });
    // With newNumber {2, 1}, SynchArtery 0 becomes renumbered(1) - 1 = 1.
    network.GPSSync.SynchArtery = renumbered(network.GPSSync.SynchArtery + 1) - 1;
    MarkChanged(network);
}

TSavedLinks PrepareStandAloneArtery(TNetwork &network, TDiagramArterial &artery)
{
    TSavedLinks saved;
    std::vector<std::array<LinkRef, LinkKindCount>> rewritten;
    for (const auto &intersection : artery.intersections()) {
        saved.push_back(intersection->Links);
        std::array<LinkRef, LinkKindCount> slots {};
        for (int kind = 0; kind < LinkKindCount; ++kind) {
            // Defaults to the intersection itself when no other ring member lies on this artery.
            const IntersectionLink *target = intersection.get();
            for (IntersectionLink *member : RingMembers(network, *intersection, kind))
                if (member->artery() == &artery) {
                    target = member;
                    break;
                }
            // Artery number 1 is written because the artery stands alone when copied or saved.
            slots[static_cast<std::size_t>(kind)] = {
                1, static_cast<std::uint16_t>(IntersectionNumber(artery, target))};
        }
        rewritten.push_back(slots);
    }
    // Written only after all walks, so no walk sees a half-rewritten artery.
    RestoreLinks(artery, rewritten);
    network.LinksStale = true;
    return saved;
}

// Restores by list position, only as far as both lists reach. LinksStale is not set here.
void RestoreLinks(TDiagramArterial &artery, const TSavedLinks &saved)
{
    const auto &list = artery.intersections();
    for (std::size_t i = 0; i < list.size() && i < saved.size(); ++i)
        list[i]->Links = saved[i];
}

} // namespace korva
