#pragma once

// Where in its cycle each movement of an intersection starts, as the timing
// bars lay the ring halves out: the forward bar runs ring half 0 and then
// ring half 2, the reverse bar ring halves 1 and 3, each from the start of
// its arterial through movement (or paired left turn) at the ring anchor.

#include "model/IntersectionRecords.h"

#include <optional>

namespace korva {

// Start of the split of (approach, movement), percent of the cycle in
// [0, 100); none when the movement has no interval of its own.
std::optional<float> MovementStart(const IntersectionRecord &x, float cycle, int approach,
                                   int movement);

} // namespace korva
