#pragma once

// What the runs need of an artery's intersections at run time: their
// positions and radii, and the speed that tells a second pass of a node from
// a car still waiting at it. Built again whenever the artery changes.

#include "gps/IntersectionPosition.h"
#include "model/Network.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korva {

struct TArteryNode
{
    const IntersectionLink *Intersection = nullptr;
    std::optional<TIntersectionPosition> Position; // none: never crossed
    // 1 / (sum of 1 / Speed over the arterial approaches with a speed), mph; 0 without.
    double HarmonicSpeed = 0.0;
};

struct TArteryNodes
{
    std::vector<TArteryNode> Nodes; // in the artery's list order

    std::size_t size() const { return Nodes.size(); }
    // Neighbours along the list: next (d = 0) or previous (d = 1).
    static bool Neighbours(int a, int b) { return a - b == 1 || b - a == 1; }
};

TArteryNodes ArteryNodes(const TDiagramArterial &artery);

// Identifies everything of an artery the runs depend on: its intersections,
// their positions, distances, lanes and speeds.
std::uint64_t ArteryRunsKey(const TDiagramArterial &artery);

} // namespace korva
