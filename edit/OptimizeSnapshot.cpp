/*
 * Takes and restores the timing state an optimisation may change: each intersection's record and
 * measurements in network order, and each artery's OptimizeReference. PutTimingSnapshot and
 * ChangedArteries both walk the network alongside the held list through RestoreIntersections. The
 * first writes back wherever it finds a difference; the second only tests.
 */
#include "OptimizeSnapshot.h"

#include "UndoCaptures.h"

#include <algorithm>

namespace korva {

namespace {

TTimingSnapshot::TIntersection Held(const IntersectionLink &x)
{
    // Only the IntersectionRecord part of the link and its measurements are held; members of
    // IntersectionLink outside the record are not.
    return {x, x.Measurements};
}

} // namespace

TTimingSnapshot TakeTimingSnapshot(const TNetwork &network)
{
    TTimingSnapshot snapshot;
    snapshot.Intersections = CaptureIntersections<TTimingSnapshot::TIntersection>(
        network, [](const IntersectionLink &x) { return Held(x); });
    snapshot.OptimizeReferences = CaptureArteries<std::uint16_t>(
        network, [](const TDiagramArterial &a) { return a.ArterialParms.OptimizeReference; });
    return snapshot;
}

std::vector<TDiagramArterial *> PutTimingSnapshot(const TNetwork &network,
                                                  const TTimingSnapshot &snapshot)
{
    auto changed =
        RestoreIntersections(network, snapshot.Intersections,
                             [](IntersectionLink &x, const TTimingSnapshot::TIntersection &held) {
                                 // An intersection equal to its held state is left untouched and
                                 // reports no change.
                                 if (Held(x) == held)
                                     return false;
                                 // Only the IntersectionRecord base is overwritten; members of the
                                 // link outside it keep their live values.
                                 static_cast<IntersectionRecord &>(x) = held.Record;
                                 x.Measurements = held.Measurements;
                                 return true;
                             });
    // References are written back unconditionally and never add to the returned list.
    RestoreArteries(network, snapshot.OptimizeReferences,
                    [](TDiagramArterial &a, std::uint16_t reference) {
                        a.ArterialParms.OptimizeReference = reference;
                    });
    return changed;
}

std::vector<TDiagramArterial *> ChangedArteries(const TNetwork &network,
                                                const TTimingSnapshot &snapshot)
{
    return RestoreIntersections(
        network, snapshot.Intersections,
        [](const IntersectionLink &x, const TTimingSnapshot::TIntersection &held) {
            return !(Held(x) == held);
        });
}

} // namespace korva
