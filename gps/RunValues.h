#pragma once

// What the readings between two crossings tell of one run over one link:
// distance, travel time, top speed, stops, time below two speeds, the
// distance to reach the design speed and to the first queue, and the
// start-up lost time at the signal.

#include "gps/NodeCrossings.h"
#include "model/Network.h"
#include "model/TripLogOptions.h"

#include <array>
#include <optional>
#include <vector>

namespace korva {

struct TRunInputs
{
    const TTripPath &Path;
    const TArteryNodes &Nodes;
    const std::vector<TNodeCrossing> &Crossings;
    const TNetwork &Network;
    const TTripLogOptions &Options;
};

// One link of one run: from the crossing at its start node to the next one.
struct TLinkRun
{
    int From = 0; // node indices in the artery's list
    int To = 0;
    int Direction = 0; // 0 along the list, 1 against it
    double EntryTime = 0.0; // days since the log's start
    double ExitTime = 0.0;
    double Distance = 0.0; // feet
    double MaxSpeed = 0.0; // mph
    double TravelTime = 0.0; // days; 0 when the distance is not positive
    int StopCount = 0;
    double StoppedTime = 0.0; // seconds
    std::array<double, 2> BelowSpeedTime {}; // seconds, thresholds 1 and 2
    double DesignSpeedDistance = 0.0; // feet
    double FirstBlockageDistance = 0.0; // feet
    // Seconds after the start of the through green at which a car that
    // queued would have passed the start node at its cruise speed.
    std::optional<double> StartUpLostTime;
};

// The link from crossing pair to crossing pair + 1, travelled in direction d.
TLinkRun LinkPairValues(const TRunInputs &in, std::size_t pair, int d);

// The cruise of a car leaving a node: on since T0 (days), D feet so far.
struct TCruise
{
    bool On = false;
    double Distance = 0.0;
    double Start = 0.0;
};

// Ends the cruise; a sample when the car arrived along the artery, had
// stopped within 8 s before the crossing at reading c, and would have
// passed the node less than 8 s after its through green began. now (days)
// is when the car had gone linkDistance feet from the node. Needs the log's
// synchronisation with the signals and a cycle.
std::optional<double> StartUpLostTimeSample(const TRunInputs &in, int node, int d, int c,
                                            double now, double linkDistance, TCruise &cruise,
                                            bool arrivedAlong);

// The lists and scalars one log's runs leave for the editors.
struct TRunValues
{
    std::vector<double> DistanceToPrevious; // feet
    std::array<std::vector<double>, 2> LinkDistance; // feet, per direction
    std::array<std::vector<double>, 2> StartUpLostTimes; // seconds
    std::array<std::vector<double>, 2> LinkMaxSpeed; // mph
    std::array<std::vector<double>, 2> LinkTravelTime; // days
    double StoppedTime = 0.0;
    double DesignSpeedDistance = 0.0;
    double FirstBlockageDistance = 0.0;
    std::array<double, 2> BelowSpeedTime {};
    int StopCount = 0;
    double EntryTime = 0.0;
    double ExitTime = 0.0;
};

// Feet along the path of every passage between node and the one before it
// in the list, either way.
std::vector<double> RunDistances(const TTripPath &path, const std::vector<TNodeCrossing> &crossings,
                                 int node);

// Fills the direction-d lists from the runs from node to its next one in d:
// the run starting at startReading (else the first), or with -1 every run,
// whose scalars then add up.
void LinkRunValues(const TRunInputs &in, int node, int startReading, int d, TRunValues &values);

} // namespace korva
