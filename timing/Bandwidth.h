#pragma once

// The through bandwidth of an artery: in each direction with traffic, the
// widest band that one platoon start at the first intersection carries
// through one effective through green of every intersection, at the design
// speeds.

#include "model/Network.h"

#include <optional>
#include <vector>

namespace korva {

// The through green windows of one direction, intersection by intersection
// in the direction's order.
struct TGreenWindow
{
    double Arrival = 0.0; // seconds from the first intersection at the design speeds
    double Start = 0.0; // effective green start in [0, Cycle)
    double Green = 0.0; // effective green, seconds
    double Cycle = 0.0; // effective cycle
    bool Limits = true; // false for a green all the time
};
std::vector<TGreenWindow> GreenWindows(const TNetwork &network, const TDiagramArterial &artery,
                                       int direction);

// The widest band through the windows (seconds, never more than the longest
// cycle); 0 when nothing passes.
double WidestBand(const std::vector<TGreenWindow> &windows);

struct TBandwidth
{
    std::optional<double> Forward; // none for a direction without traffic
    std::optional<double> Reverse;

    double Total() const { return Forward.value_or(0.0) + Reverse.value_or(0.0); }
};
TBandwidth MeasureBandwidth(const TNetwork &network, const TDiagramArterial &artery);

} // namespace korva
