/*
 * Snapshots intersection records by artery and intersection number, compares them later, and
 * writes them back. TakeArteryIntersections holds the artery's own intersections first, then the
 * other members of their "Everything" and "All Timings" rings, each intersection once.
 * ChangedArteries and PutArteryIntersections look each record up again by number and skip any that
 * can no longer be found. Both report each affected artery once, in the order met. Records are
 * compared by their IntersectionRecord part and their GPS measurements only.
 */
#include "ArteryEditRecords.h"

#include "model/LinkRings.h"

#include <algorithm>
#include <unordered_set>

namespace korva {

namespace {

using THeld = TArteryIntersections::THeld;

THeld Hold(const TNetwork &network, const IntersectionLink &x)
{
    const TDiagramArterial &artery = *x.artery();
    // Only the IntersectionRecord part is copied, with the measurements; x must belong to an
    // artery, which the caller checks.
    return {ArteryNumber(network, &artery), IntersectionNumber(artery, &x), x, x.Measurements};
}

IntersectionLink *Find(const TNetwork &network, const THeld &held)
{
    // Only the artery number is range-checked here; the intersection number is passed on
    // unchecked, and callers treat a null result as gone.
    if (held.Artery < 1 || held.Artery > ArteryCount(network))
        return nullptr;
    return IntersectionByNumber(*ArteryByNumber(network, held.Artery), held.Intersection);
}

bool Same(const IntersectionLink &x, const THeld &held)
{
    // Link fields outside the IntersectionRecord base take no part in the comparison.
    return static_cast<const IntersectionRecord &>(x) == held.Record
        && x.Measurements == held.Measurements;
}

// Each artery once, in the order met.
void AddArtery(std::vector<TDiagramArterial *> &arteries, TDiagramArterial *artery)
{
    if (artery && std::find(arteries.begin(), arteries.end(), artery) == arteries.end())
        arteries.push_back(artery);
}

} // namespace

TArteryIntersections TakeArteryIntersections(const TNetwork &network,
                                             const TDiagramArterial &artery)
{
    TArteryIntersections taken;
    std::unordered_set<const IntersectionLink *> seen;
    const auto take = [&](const IntersectionLink &x) {
        // Intersections without an artery are skipped, and the set keeps any intersection met both
        // on the artery and in a ring, or in both rings, from being held twice.
        if (x.artery() && seen.insert(&x).second)
            taken.Held.push_back(Hold(network, x));
    };
    for (const auto &x : artery.intersections())
        take(*x);
    for (const auto &x : artery.intersections())
        for (int kind : {LinkEverything, LinkAllTimings})
            for (const IntersectionLink *member : RingMembers(network, *x, kind))
                take(*member);
    return taken;
}

std::vector<TDiagramArterial *> ChangedArteries(const TNetwork &network,
                                                const TArteryIntersections &held)
{
    std::vector<TDiagramArterial *> changed;
    for (const THeld &h : held.Held)
        if (IntersectionLink *x = Find(network, h); x && !Same(*x, h))
            AddArtery(changed, x->artery());
    return changed;
}

std::vector<TDiagramArterial *> PutArteryIntersections(const TNetwork &network,
                                                       const TArteryIntersections &held)
{
    std::vector<TDiagramArterial *> changed;
    for (const THeld &h : held.Held) {
        IntersectionLink *x = Find(network, h);
        if (!x || Same(*x, h))
            continue;
        // Assigning through the base class writes only the record fields and leaves the link's own
        // members untouched.
        static_cast<IntersectionRecord &>(*x) = h.Record;
        x->Measurements = h.Measurements;
        AddArtery(changed, x->artery());
    }
    return changed;
}

} // namespace korva
