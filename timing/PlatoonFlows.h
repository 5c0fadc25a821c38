#pragma once

// The platoon-progression model of one artery and direction: walking the
// signals downstream, the flow leaving each one (the arterial through
// movement and the turns entering the link), its dispersion along the link,
// and the queue it meets at the next stop line. The painter and the
// command-line tool both read what this computes.

#include "model/Network.h"
#include "timing/FlowProfile.h"

#include <optional>
#include <vector>

namespace korva {

// A turning movement from the cross street into the link.
struct TFlowInflow
{
    // The walk builds these in place; a constructor of its own keeps the
    // profiles from being cleared twice (once whole, once member by member).
    // The profile's first steps are left to the walk, which computes them.
    TFlowInflow(int approach, int movement, int steps)
        : Approach(approach)
        , Movement(movement)
        , Profile(steps)
    { }

    int Approach = 0;
    int Movement = 0; // lane group: 1 left turn, 2 right turn
    TCycleFlowProfile Profile;
    TQueueStart Start;
};

struct TLaneGroupQueue
{
    explicit TLaneGroupQueue(int steps)
        : Profile(steps)
    { }

    std::uint16_t Lanes = 0; // after shared lanes are assigned
    TCycleFlowProfile Profile; // arrivals and capacity
    TQueueStart Start;
    // Feet from the stop line to the queue's back and front at the end of
    // each step; empty without lanes.
    std::vector<double> Back;
    std::vector<double> Front;
};

struct TFlowQueue
{
    TFlowQueue(double scale, int steps)
        : Scale(scale)
        , Groups {TLaneGroupQueue(steps), TLaneGroupQueue(steps), TLaneGroupQueue(steps)}
    { }

    double Scale = 1; // of the dispersed arrivals, to the approach's volume
    int LaneGroup = -1; // the one drawn; -1 none
    std::array<TLaneGroupQueue, 3> Groups;
};

// The link from a signal to the next one downstream.
struct TFlowLink
{
    TFlowLink(std::size_t toIndex, double length, double speed, int steps)
        : ToIndex(toIndex)
        , Length(length)
        , Speed(speed)
        , Flow(steps)
    { }

    std::size_t ToIndex = 0; // in the artery's list
    double Length = 0; // feet
    double Speed = 0; // miles per hour; not drawn unless positive
    TDispersionParms Dispersion;
    TFlowClasses Classes;
    // Departures: the through movement plus the turns entering; arrivals:
    // those departures at the next stop line.
    TCycleFlowProfile Flow;
};

// One signal of the walk.
struct TFlowStop
{
    TFlowStop(std::size_t index, int steps, int n)
        : Index(index)
        , Steps(steps)
        , N(n)
        , Through(n)
    { }

    std::size_t Index = 0; // in the artery's list
    int Steps = StepsPerNetworkCycle; // M: of the signal's own cycle
    int N = StepsPerNetworkCycle; // of the profiles from here on
    TFlowWindow Window;
    TCycleFlowProfile Through;
    TQueueStart ThroughStart;
    bool Departs = false; // the last signal has no departures
    std::vector<TFlowInflow> Inflows;
    std::optional<TFlowQueue> Queue; // none at the first signal
    std::optional<TFlowLink> Link; // none at the last signal
};

struct TDirectionFlows
{
    int Direction = 0;
    std::uint8_t ShowFlowCycle = SfAll;
    bool Drawn = false; // "No" is computed but not drawn
    std::vector<TFlowStop> Stops; // in walking order
};

// The model of direction d of an artery; none for the direction without
// traffic. driveRule is the preferences' DriveRule.
std::optional<TDirectionFlows> ComputeDirectionFlows(const TNetwork &network,
                                                     const TDiagramArterial &artery, int direction,
                                                     std::uint8_t driveRule);

// The flow baseline of the link from signal x in direction d, by the
// network's SatFlowBase.
std::int32_t FlowBaseline(const TNetwork &network, const TDiagramArterial &artery,
                          const IntersectionRecord &x, int direction);

} // namespace korva
