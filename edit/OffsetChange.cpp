/*
 * Works out which diagrams, and which band directions in them, an offset change on one
 * intersection forces to be drawn again, and applies the shift itself. AffectedDiagrams walks the
 * moved intersection and every ring member of each link kind. A seen list keeps a copy reached
 * through two rings to one entry. AffectedOf asks RedrawStart, per direction, where drawing
 * restarts. ChangeOffsetBy shifts the intersection, then its linked copies, then marks the network
 * modified.
 */
#include "OffsetChange.h"

#include "model/Enums.h"
#include "model/LinkRings.h"
#include "timing/Offsets.h"

#include <algorithm>

namespace korva {

namespace {

std::uint8_t ThroughAction(const IntersectionLink &x, int direction)
{
    // Band 0 of a direction is read as its through band; its action decides whether that
    // direction's bands depend on this copy.
    return x.Bands[static_cast<std::size_t>(direction)][0].BandAction;
}

bool Clips(std::uint8_t action)
{
    return action == BAClip || action == BAClipStart;
}

bool BandsDependOn(std::uint8_t action)
{
    return action == BAStart || action == BATaper || action == BATaperStart || Clips(action);
}

const IntersectionLink *FirstOf(const TDiagramArterial &artery, int direction)
{
    const auto &list = artery.intersections();
    if (list.empty())
        return nullptr;
    return direction == 0 ? list.front().get() : list.back().get();
}

IntersectionLink *RedrawStart(const TDiagramArterial &artery, IntersectionLink &copy, int direction)
{
    // A direction equal to the artery's OneWay value never needs a redraw.
    if (direction == artery.ArterialParms.OneWay)
        return nullptr;
    // Outside platoon progression, a copy whose through band neither starts, tapers nor clips, and
    // which is not the first intersection in that direction, leaves that direction's bands alone.
    // Direction 0 starts at the front of the list and direction 1 at the back.
    if (artery.DiagramParms.DiagramType != DtPlatoonProgression
        && !BandsDependOn(ThroughAction(copy, direction)) && FirstOf(artery, direction) != &copy)
        return nullptr;
    IntersectionLink *from = &copy;
    // Bounded by the artery's length, so a damaged list cannot keep it going.
    for (std::size_t steps = artery.intersections().size(); steps > 0; --steps) {
        if (!Clips(ThroughAction(*from, direction)))
            break;
        IntersectionLink *upstream = NextIntersection(*from, 1 - direction);
        if (!upstream)
            break;
        from = upstream;
    }
    return from;
}

TAffectedDiagram AffectedOf(IntersectionLink &copy)
{
    TAffectedDiagram affected;
    affected.Artery = copy.artery();
    affected.Copy = &copy;
    for (int d = 0; d < 2; ++d)
        affected.RedrawFrom[static_cast<std::size_t>(d)] = RedrawStart(*copy.artery(), copy, d);
    return affected;
}

} // namespace

std::vector<TAffectedDiagram> AffectedDiagrams(const TNetwork &network, IntersectionLink &moved)
{
    std::vector<TAffectedDiagram> affected;
    // The moved intersection starts as seen, so a ring leading back to it adds no second entry.
    std::vector<const IntersectionLink *> seen {&moved};
    // An intersection without an artery gets no entry of its own, but its linked copies on
    // arteries are still listed.
    if (moved.artery())
        affected.push_back(AffectedOf(moved));
    for (int kind = 0; kind < LinkKindCount; ++kind)
        for (IntersectionLink *copy : RingMembers(network, moved, kind)) {
            if (!copy->artery() || std::find(seen.begin(), seen.end(), copy) != seen.end())
                continue;
            seen.push_back(copy);
            affected.push_back(AffectedOf(*copy));
        }
    return affected;
}

void ChangeOffsetBy(TNetwork &network, IntersectionLink &x, double seconds)
{
    // The shift is taken on the cycle that EffectiveCycle gives for x; the linked copies then move
    // by the same number of seconds.
    ShiftOffset(x, EffectiveCycle(network, x), seconds);
    ShiftLinkedOffsets(network, x, seconds);
    network.Modified = true;
}

} // namespace korva
