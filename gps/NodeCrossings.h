#pragma once

// Where a trip log passes the intersections of an artery: its node
// crossings, in travel order.

#include "gps/ArteryNodes.h"
#include "gps/TripPath.h"

#include <optional>
#include <vector>

namespace korva {

struct TNodeCrossing
{
    int Node = 0; // index in the artery's list
    int Reading = 0; // the reading at or before the crossing
    float Fraction = 0.0f; // along the step from that reading to the next
    float Distance = 0.0f; // feet between the node and the trajectory
    float Speed = 0.0f; // m/s of the reading after the crossing
    float Heading = 0.0f; // radians of the reading after the crossing
    bool Turnaround = false; // made heading back right after a crossing of the same node

    bool operator==(const TNodeCrossing &) const = default;
};

struct TCrossingTest
{
    double Fraction = 0.0;
    double Distance = 0.0;
};

// Whether the step B -> C passes within the node's radius; with the corner
// check, also whether the path A -> B -> C turned a corner at the node (then
// the crossing lies on B, fraction 0). Zero-length steps cross nothing.
std::optional<TCrossingTest> CrossesNode(const TECEF &A, const TECEF &B, const TECEF &C,
                                         bool cornerCheck, const TIntersectionPosition &node);

// The crossings of a log along an artery; none with fewer than two readings.
std::vector<TNodeCrossing> ComputeCrossings(const TTripPath &path, const TArteryNodes &nodes);

// Days since the log's start at which a crossing was made.
double CrossingTime(const TTripPath &path, const TNodeCrossing &crossing);

} // namespace korva
