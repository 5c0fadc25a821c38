#pragma once

// Intersections with hand-set timing for the tests of the timing engine.

#include "model/Network.h"

namespace korva::test {

// An intersection with no splits, no phasing and zero clearances: each test
// sets only what its case needs.
inline IntersectionRecord BlankIntersection()
{
    IntersectionRecord x;
    for (ApproachRecord &a : x.Approaches)
        for (MovementRecord &m : a.Movements)
            m = MovementRecord{};
    return x;
}

inline MovementRecord &Mv(IntersectionRecord &x, int approach, int movement)
{
    return x.Approaches[static_cast<std::size_t>(approach)].Movements[static_cast<std::size_t>(movement)];
}

} // namespace korva::test
