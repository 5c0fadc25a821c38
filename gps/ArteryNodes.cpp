/*
 * Builds two things from an artery's intersection list: the per-node data the runs work with, and
 * one hash over everything those runs depend on. ArteryNodes keeps the list order and pairs each
 * intersection with its position and a combined approach speed. ArteryRunsKey folds in the list's
 * count and each intersection's identity, distance, approach speeds, through and left-turn lanes
 * and measured coordinates, so TArteryRuns can tell when its nodes need rebuilding.
 */
#include "gps/ArteryNodes.h"

#include "gps/RunsHash.h"

namespace korva {

namespace {

double HarmonicSpeed(const IntersectionRecord &x)
{
    double sum = 0.0;
    for (int a = 0; a < 2; ++a)
        if (const float speed = x.Approaches[static_cast<std::size_t>(a)].Speed; speed > 0)
            sum += 1.0 / speed;
    // Speeds of 30 and 20 give 1/(1/30 + 1/20) = 12. A single speed of 30 gives 30, and no
    // positive speed gives 0.
    return sum > 0 ? 1.0 / sum : 0.0;
}

} // namespace

TArteryNodes ArteryNodes(const TDiagramArterial &artery)
{
    TArteryNodes nodes;
    nodes.Nodes.reserve(artery.intersections().size());
    for (const auto &x : artery.intersections())
        nodes.Nodes.push_back({x.get(), IntersectionPosition(*x), HarmonicSpeed(*x)});
    return nodes;
}

std::uint64_t ArteryRunsKey(const TDiagramArterial &artery)
{
    // The count goes in first, so adding or removing an intersection changes the key before any
    // entry is mixed.
    std::uint64_t hash = HashMix(0, artery.intersections().size());
    for (const auto &x : artery.intersections()) {
        hash = HashMix(hash, HashWord(x.get()));
        hash = HashMix(hash, HashWord(x->Distance));
        for (int a = 0; a < 2; ++a) {
            const ApproachRecord &approach = x->Approaches[static_cast<std::size_t>(a)];
            hash = HashMix(hash, HashWord(approach.Speed));
            for (int g : {LgThrough, LgLeftTurn})
                hash = HashMix(HashMix(hash, approach.LaneGroups[g].NumOfLanes),
                               HashWord(approach.LaneGroups[g].AverageWidth));
        }
        // Each intersection's measurement count is mixed before its coordinates, so where one list
        // of readings ends becomes part of the key.
        hash = HashMix(hash, x->Measurements.size());
        for (const TGPSPositionMeasurement &m : x->Measurements)
            hash = HashMix(HashMix(hash, HashWord(m.Latitude)), HashWord(m.Longitude));
    }
    return hash;
}

} // namespace korva
