#pragma once

// Ring sums and phase-group starts of one intersection, worked out from its
// records the way the timing engine defines them, to check the examples.

#include "model/IntersectionRecords.h"

namespace korva::testing {

// Splits (percent) that run in the ring half of a through approach: its
// through movement, the opposite approach's left turns and the street's
// pedestrian phase.
float RingHalfSum(const IntersectionRecord &x, int throughApproach);

// Start of the arterial phase group, percent in [0, 100). Only for offsets
// that refer to the start of the first through movement, on the artery.
float ArterialPhaseStart(const IntersectionRecord &x);

// Start of the cross-street phase group, percent, not brought into [0, 100).
float CrossPhaseStart(const IntersectionRecord &x);

// Distance between two percentages of the cycle, going round it: 0..50.
float CycleDistance(float a, float b);

} // namespace korva::testing
