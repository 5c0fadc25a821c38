#pragma once

// The intersection records an artery edit may rewrite: every intersection of
// the artery and the other members of their "Everything" and "All Timings"
// rings, which follow its timing. Held by number, so that an undo entry can
// put them back exactly.

#include "model/Network.h"

#include <vector>

namespace korva {

struct TArteryIntersections
{
    struct THeld
    {
        int Artery = 0; // 1-based
        int Intersection = 0;
        IntersectionRecord Record;
        std::vector<TGPSPositionMeasurement> Measurements;
    };
    std::vector<THeld> Held;
};

TArteryIntersections TakeArteryIntersections(const TNetwork &network,
                                             const TDiagramArterial &artery);

// The arteries holding a record that differs from the held one.
std::vector<TDiagramArterial *> ChangedArteries(const TNetwork &network,
                                                const TArteryIntersections &held);

// Writes the held records back; the arteries where something changed are returned.
std::vector<TDiagramArterial *> PutArteryIntersections(const TNetwork &network,
                                                       const TArteryIntersections &held);

} // namespace korva
