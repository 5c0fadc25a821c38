#pragma once

// Intersections with hand-set timing for the tests of the timing engine.

#include "model/Network.h"

#include <string>

namespace korva::test {

// An intersection with no splits, no phasing and zero clearances: each test
// sets only what its case needs.
inline IntersectionRecord BlankIntersection()
{
    IntersectionRecord x;
    for (ApproachRecord &a : x.Approaches)
        for (MovementRecord &m : a.Movements)
            m = MovementRecord {};
    return x;
}

inline MovementRecord &Mv(IntersectionRecord &x, int approach, int movement)
{
    return x.Approaches[static_cast<std::size_t>(approach)]
        .Movements[static_cast<std::size_t>(movement)];
}

inline LaneGroupRecord &Lg(IntersectionRecord &x, int approach, int group)
{
    return x.Approaches[static_cast<std::size_t>(approach)]
        .LaneGroups[static_cast<std::size_t>(group)];
}

// Every through movement gets the split, offset 0 at the start of the first
// through movement, and the lost times at the green's start and end.
inline void SetThroughSplits(IntersectionRecord &x, float split, float offset, float lostSeconds)
{
    x.Offset = offset;
    x.OffsetReference = OrStartFirstThrough;
    for (int a = 0; a < ApproachCount; ++a) {
        MovementRecord &m = Mv(x, a, MvThrough);
        m.Split = split;
        m.StartUpLostTime = lostSeconds;
        m.ClearanceLostTime = lostSeconds;
    }
}

// Appends an intersection with the given timing and name; its link slots name
// itself.
inline IntersectionLink &AppendIntersection(const TNetwork &network, TDiagramArterial &artery,
                                            const std::string &name,
                                            const IntersectionRecord &timing)
{
    auto link = std::make_unique<IntersectionLink>();
    static_cast<IntersectionRecord &>(*link) = timing;
    link->IntersectName = name;
    const LinkRef self {static_cast<std::uint16_t>(ArteryNumber(network, &artery)),
                        static_cast<std::uint16_t>(IntersectionCount(artery) + 1)};
    link->Links = {self, self, self};
    return artery.appendIntersection(std::move(link));
}

} // namespace korva::test
