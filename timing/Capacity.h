#pragma once

// Lane groups and their adjusted saturation flows: the lanes and volumes of
// an approach assembled into through, left-turn and right-turn groups, and
// the discharge rate of each group while its signal is green.

#include "model/Network.h"

#include <array>
#include <cstdint>

namespace korva {

using TLaneGroupCounts = std::array<std::uint16_t, LaneGroupCount>;

// The nearest integer, halves to even, held in 0..65535.
std::uint16_t RoundToWord(double value);

// Volume x VolumeMultiplier, vehicles per hour.
double AdjustedVolume(const LaneGroupRecord &group);

// The lanes and volumes of an approach after shared lanes are resolved.
struct TAssembledApproach
{
    TLaneGroupCounts Lanes {};
    TLaneGroupCounts Volumes {}; // vehicles per hour

    bool singleLane() const { return Lanes[0] + Lanes[1] + Lanes[2] == 1; }
};

TAssembledApproach AssembleLaneGroups(const IntersectionRecord &x, int approach);

// Share of turn (1 left, 2 right) in lane group g: the turners carried in
// the through group (or in the only lane), else 1 for the turn's own group.
double TurnProportion(const IntersectionRecord &x, int approach, const TAssembledApproach &lanes,
                      int turn, int group);

struct TSatFlowFactors
{
    double Width = 1.0;
    double HeavyVehicles = 1.0;
    double Grade = 1.0;
    double Parking = 1.0;
    double BusBlockage = 1.0;
    double AreaType = 1.0;
    double LaneUtilization = 1.0;
    double RightTurn = 1.0;
    double LeftTurn = 1.0;

    double product() const
    {
        return Width * HeavyVehicles * Grade * Parking * BusBlockage * AreaType * LaneUtilization
            * RightTurn * LeftTurn;
    }
};

// Lane utilisation of a group with the given number of lanes.
double LaneUtilizationFactor(const LaneGroupRecord &group, int groupIndex, std::uint16_t lanes);

// Every factor of a lane group but the left-turn factor (left at 1).
TSatFlowFactors LaneGroupFactors(const IntersectionRecord &x, int approach,
                                 const TAssembledApproach &lanes, int group);

struct TSatFlowOptions
{
    bool ProtectedOnly = false; // every left turn counts as protected
    bool KeepGroupsSeparate = false; // no transfer of through flow to the turns
};

// As the intersection editor, the report and the AAP export ask for them.
inline constexpr TSatFlowOptions EditorSatFlows {false, true};
// As the platoon-progression simulation asks for them.
inline constexpr TSatFlowOptions SimulationSatFlows {true, false};

// Vehicles per hour of green of the three lane groups; cycle is the
// intersection's effective cycle, seconds.
TLaneGroupCounts AdjustedSaturationFlows(const IntersectionRecord &x, float cycle, int approach,
                                         TSatFlowOptions options);
TLaneGroupCounts AdjustedSaturationFlows(const TNetwork &network, const IntersectionRecord &x,
                                         int approach, TSatFlowOptions options);
// The same from the lane groups of the approach and of the opposing approach
// already assembled (for a caller that keeps them for several approaches).
TLaneGroupCounts AdjustedSaturationFlows(const IntersectionRecord &x, float cycle, int approach,
                                         TSatFlowOptions options, const TAssembledApproach &own,
                                         const TAssembledApproach &opposing);

// The artery's largest DownStreamCapacity per direction.
void RecomputeMaxDownStreamCapacity(TDiagramArterial &artery);
// The network-wide largest DownStreamCapacity of any forward or reverse
// approach; every artery's maxima are brought up to date as well.
void RecomputeMaxDownStreamSatFlow(TNetwork &network);

} // namespace korva
