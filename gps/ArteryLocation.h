#pragma once

// Where a GPS position lies along an artery: on which link, in which
// direction of travel and how far from the link's start, and where in the
// diagram's repeating time a moment falls.

#include "gps/ArteryNodes.h"

#include <optional>

namespace korva {

struct TArteryPlace
{
    int Link = 0; // node index the distance is measured from
    int Direction = 0; // 0 along the list, 1 against it
    bool OnLink = false; // between the link's two intersections
    double Distance = 0.0; // feet from that node, in the diagram's distances
};

// Latitude, longitude in radians, speed in m/s, heading in radians
// clockwise from north. Links to intersections without a position are
// never taken.
std::optional<TArteryPlace> LocateOnArtery(const TArteryNodes &nodes, double latitude,
                                           double longitude, double speed, double heading);

// A diagram time (seconds) within the wrap period [0, period); none when
// the period is not positive.
std::optional<double> TimeInPeriod(double time, double period);

// The span of whole network cycles a plot of this many seconds shows, at
// least one cycle; 0 without a cycle.
double WrapPeriod(double secondsShown, double cycle);

} // namespace korva
