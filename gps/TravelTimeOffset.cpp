/*
 * Computes how far to move an intersection's timing so that its through green starts a given
 * travel time after the previous intersection's. The work is done in seconds, modulo the cycle,
 * and ShiftOffset applies the result.
 */
#include "TravelTimeOffset.h"

#include "timing/Offsets.h"

#include <cmath>

namespace korva {

namespace {

// Seconds from the cycle zero to the start of the approach's through green.
double GreenStartSeconds(const TNetwork &network, const IntersectionRecord &x, int d)
{
    const float cycle = EffectiveCycle(network, x);
    // ThroughStart is scaled by cycle / 100, so 25 in an 80 s cycle is 20 s.
    return static_cast<double>(ThroughStart(x, cycle, d, true)) * cycle / 100.0;
}

} // namespace

double TravelTimeOffsetShift(const TNetwork &network, const IntersectionRecord &previous,
                             const IntersectionRecord &x, int d, double travelSeconds)
{
    const double cycle = EffectiveCycle(network, x);
    // The negated test also returns 0 for a NaN cycle.
    if (!(cycle > 0.0))
        return 0.0;
    const double wanted = GreenStartSeconds(network, previous, d) + travelSeconds;
    double shift = std::fmod(wanted - GreenStartSeconds(network, x, d), cycle);
    if (shift < 0.0)
        shift += cycle;
    // Adding the cycle to a tiny negative remainder can round up to the cycle itself, which is
    // treated as no shift.
    return shift < cycle ? shift : 0.0;
}

void SetOffsetFromTravelTime(const TNetwork &network, const IntersectionRecord &previous,
                             IntersectionRecord &x, int d, double travelSeconds)
{
    const double shift = TravelTimeOffsetShift(network, previous, x, d, travelSeconds);
    if (shift != 0.0)
        ShiftOffset(x, EffectiveCycle(network, x), shift);
}

} // namespace korva
