/*
 * Follows link slots from one intersection copy to the next. ResolveLink turns a slot's 1-based
 * numbers into an intersection. RingMembers walks slot after slot, keeping a seen set.
 * FindCrossingCopy searches that walk for a copy whose direction crosses this artery.
 */
#include "LinkRings.h"

#include <unordered_set>

namespace korva {

IntersectionLink *ResolveLink(const TNetwork &network, const LinkRef &link)
{
    // Artery 0, the default of an empty LinkRef, never resolves. An out-of-range intersection
    // number gives null through IntersectionByNumber.
    if (link.Artery < 1 || link.Artery > ArteryCount(network))
        return nullptr;
    return IntersectionByNumber(*network.arteries()[link.Artery - 1u], link.Intersection);
}

std::vector<IntersectionLink *> RingMembers(const TNetwork &network,
                                            const IntersectionLink &intersection, int kind)
{
    std::vector<IntersectionLink *> members;
    // The start is seeded into seen, so the walk stops when the ring comes back and the start
    // never appears in members.
    std::unordered_set<const IntersectionLink *> seen {&intersection};
    const IntersectionLink *at = &intersection;
    for (;;) {
        IntersectionLink *next = ResolveLink(network, at->Links[static_cast<std::size_t>(kind)]);
        if (!next || !seen.insert(next).second)
            break;
        members.push_back(next);
        at = next;
    }
    return members;
}

IntersectionLink *FindCrossingCopy(const TNetwork &network, const IntersectionLink &intersection)
{
    if (!intersection.artery())
        return nullptr;
    const int own = EffectiveDirection(*intersection.artery(), intersection);
    // The opposite is taken from ApproachDirectionName. Members in neither direction count as
    // crossing.
    const int opposite = ApproachDirectionName(own, 1);
    for (IntersectionLink *member : RingMembers(network, intersection, LinkEverything)) {
        if (!member->artery())
            continue;
        const int direction = EffectiveDirection(*member->artery(), *member);
        if (direction != own && direction != opposite)
            return member;
    }
    return nullptr;
}

} // namespace korva
