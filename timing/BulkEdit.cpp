/*
 * Works out where a bulk edit lands. EditTargets takes every artery of the network only when both
 * AllIntersections and AllArteries are set, and otherwise only the given artery. It pairs each
 * artery with either the given intersection or each of its own intersections. Each pair gets
 * either all four approaches or the one approach that MatchingApproach maps across by compass
 * direction.
 */
#include "BulkEdit.h"

namespace korva {

int MatchingApproach(const TDiagramArterial &from, const TDiagramArterial &to, int approach)
{
    const int fromDirection = from.ArterialParms.ForwardDirection;
    const int toDirection = to.ArterialParms.ForwardDirection;
    // For the same artery, or when either artery has no compass forward direction, the index is
    // kept as is.
    if (&from == &to || !IsCompassDirection(fromDirection) || !IsCompassDirection(toDirection))
        return approach;
    const DirectionIndex compass = ApproachDirectionName(fromDirection, approach);
    for (int b = 0; b < ApproachCount; ++b)
        if (ApproachDirectionName(toDirection, b) == compass)
            return b;
    // If no approach of the other artery faces the same compass way, the same index is used.
    return approach;
}

std::vector<TEditTarget> EditTargets(const TNetwork &network, TDiagramArterial &artery,
                                     IntersectionLink &intersection, int approach,
                                     const TBulkEditScope &scope)
{
    std::vector<TDiagramArterial *> arteries;
    if (scope.AllIntersections && scope.AllArteries) {
        for (const auto &a : network.arteries())
            arteries.push_back(a.get());
    } else {
        arteries.push_back(&artery);
    }
    std::vector<TEditTarget> targets;
    for (TDiagramArterial *a : arteries) {
        std::vector<int> approaches;
        if (scope.AllApproaches)
            approaches = {0, 1, 2, 3};
        else
            approaches = {MatchingApproach(artery, *a, approach)};
        // Here arteries holds only the given artery, so the given intersection is paired with it
        // once.
        if (!scope.AllIntersections) {
            targets.push_back({a, &intersection, approaches});
            continue;
        }
        for (const auto &x : a->intersections())
            targets.push_back({a, x.get(), approaches});
    }
    return targets;
}

} // namespace korva
