#pragma once

// The offset that makes an intersection's through green follow the one
// before it by a measured travel time.

#include "model/Network.h"

namespace korva {

// Seconds, in [0, x's effective cycle), by which x's timing moves so that its
// direction-d through green starts travelSeconds after that of previous
// (the intersection before it in d), modulo x's cycle. 0 when x has no cycle.
double TravelTimeOffsetShift(const TNetwork &network, const IntersectionRecord &previous,
                             const IntersectionRecord &x, int d, double travelSeconds);

// Moves x's offset (and its band offsets) by that shift.
void SetOffsetFromTravelTime(const TNetwork &network, const IntersectionRecord &previous,
                             IntersectionRecord &x, int d, double travelSeconds);

} // namespace korva
