/*
 * Builds lane column names and answers a node's questions about its lanes, phases and plans.
 * serves decides from lane counts and from the Shared bits of neighbouring groups. usesLaneColumn
 * also counts volumes in the first count, and phase grows the 1-based Phases list on demand.
 */
#include "files/UtdfNode.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace korva {

std::string UtdfLaneColumnName(int direction, int movement)
{
    // One-letter directions take a "B": direction 0 with movement 3 gives "NBL2", while direction
    // 4 with movement 0 gives "NET".
    std::string name = UtdfDirectionNames[direction];
    if (name.size() == 1)
        name += 'B';
    return name + UtdfMovementNames[movement];
}

namespace {

// Copied into every new node in one block rather than built group by group.
constexpr decltype(TUtdfIntersection::LaneGroups) EmptyLaneGroups {};

} // namespace

// The node starts as its own controller, so ownController holds, and it starts with four empty
// phase records.
TUtdfIntersection::TUtdfIntersection(std::int32_t id)
    : IntID(id)
    , Controller(id)
    , Phases(4)
    , LaneGroups(EmptyLaneGroups)
{ }

bool TUtdfIntersection::hasLanes() const
{
    for (const auto &movement : LaneGroups)
        for (const TUtdfLaneGroup &group : movement)
            if (group.Lanes > 0)
                return true;
    return false;
}

bool TUtdfIntersection::usesLaneColumn(int movement, int direction) const
{
    // Only the first count is checked; volumes in later counts never make a column used.
    return serves(movement, direction)
        || (!Counts.empty() && Counts.front().Volumes[movement][direction] != 0);
}

bool TUtdfIntersection::serves(int movement, int direction) const
{
    // A node with no lanes anywhere counts as serving every movement.
    if (group(movement, direction).Lanes > 0 || !hasLanes())
        return true;
    const auto sharedBit = [&](int from, int bit) {
        return (group(from, direction).Shared & bit) != 0;
    };
    // Bit 1 of T's Shared counts L as served and bit 2 counts R. L's bit 1 covers both L2 and U,
    // and R's bit 2 covers R2. A through movement is served only by its own lanes.
    switch (movement) {
    case UtdfL:
        if (sharedBit(UtdfT, 1))
            return true;
        break;
    case UtdfR:
        if (sharedBit(UtdfT, 2))
            return true;
        break;
    case UtdfL2:
        if (sharedBit(UtdfL, 1))
            return true;
        break;
    case UtdfR2:
        if (sharedBit(UtdfR, 2))
            return true;
        break;
    case UtdfU:
        if (sharedBit(UtdfL, 1))
            return true;
        break;
    default:
        break;
    }
    return false;
}

bool TUtdfIntersection::hasOnlyEmptyPhases() const
{
    // This is also true when Phases is empty.
    return std::all_of(Phases.begin(), Phases.end(),
                       [](const TUtdfPhase &phase) { return phase == TUtdfPhase {}; });
}

TUtdfPhase &TUtdfIntersection::phase(int p)
{
    // p must be at least 1. With four phases, phase(6) grows the list to six and returns index 5.
    if (static_cast<int>(Phases.size()) < p)
        Phases.resize(p);
    return Phases[p - 1];
}

const TUtdfTimingPlan *TUtdfIntersection::findPlan(const std::string &name) const
{
    for (const TUtdfTimingPlan &plan : Plans)
        if (UtdfSameText(plan.Name, name))
            return &plan;
    return nullptr;
}

TUtdfTimingPlan *TUtdfIntersection::findPlan(const std::string &name)
{
    // This overload reuses the const search and drops const from the result, which points into
    // this node's own Plans.
    return const_cast<TUtdfTimingPlan *>(std::as_const(*this).findPlan(name));
}

} // namespace korva
