// The saturation-flow factors of one lane group, except the left-turn one.

#include "Capacity.h"

#include <algorithm>

namespace korva {

namespace {

// Floored never lets a factor go below this, so a large grade, heavy share, parking or bus count
// cannot take saturation flow to zero or below.
constexpr double FactorFloor = 0.05;

double Floored(double factor)
{
    return std::max(FactorFloor, factor);
}

const LaneGroupRecord &Group(const IntersectionRecord &x, int approach, int group)
{
    return x.Approaches[static_cast<std::size_t>(approach)]
        .LaneGroups[static_cast<std::size_t>(group)];
}

// Widths below 8 are left unadjusted. Otherwise each foot away from 12 moves the factor by 1/30,
// so a 10-foot lane gives 1 - 2/30 ≈ 0.933.
double WidthFactor(const LaneGroupRecord &r)
{
    const double w = r.AverageWidth;
    return w >= 8.0 ? 1.0 + (w - 12.0) / 30.0 : 1.0;
}

// A share of 10 gives 100/110 ≈ 0.909. Values outside 0 to 100 give 1.
double HeavyVehicleFactor(const LaneGroupRecord &r)
{
    const double h = r.HeavyVehicles;
    return h >= 0.0 && h <= 100.0 ? 100.0 / (100.0 + h) : 1.0;
}

// A grade of 4 gives 0.98 and a grade of -4 gives 1.02. Values outside -6 to 10 give 1.
double GradeFactor(const LaneGroupRecord &r)
{
    const double g = r.Grade;
    return g >= -6.0 && g <= 10.0 ? 1.0 - g / 200.0 : 1.0;
}

bool BothTurnsHaveLanes(const TAssembledApproach &lg)
{
    return lg.Lanes[1] > 0 && lg.Lanes[2] > 0;
}

// It is only called for a group with lanes, so n is never zero. A through group without its own
// parking lane takes the parking of each turn group that has no lanes, summing their maneuvers.
// Its own parking is dropped when both turns have lanes. Example: 2 lanes and 20 maneuvers give (2
// - 0.1 - 0.1) / 2 = 0.9.
double ParkingFactor(const IntersectionRecord &x, int approach, const TAssembledApproach &lg,
                     int group)
{
    const double n = lg.Lanes[static_cast<std::size_t>(group)];
    const LaneGroupRecord &r = Group(x, approach, group);
    bool parking = r.HasParkingLane;
    double maneuvers = r.ParkingManeuvers;
    if (group == LgThrough) {
        if (!parking) {
            // The through group parks where turn groups without lanes park.
            maneuvers = 0.0;
            for (int t = 1; t <= 2; ++t) {
                const LaneGroupRecord &turn = Group(x, approach, t);
                if (lg.Lanes[static_cast<std::size_t>(t)] == 0 && turn.HasParkingLane) {
                    parking = true;
                    maneuvers += turn.ParkingManeuvers;
                }
            }
        } else if (BothTurnsHaveLanes(lg)) {
            parking = false;
        }
    }
    // Maneuver counts outside 0 to 180 count as no parking.
    if (!parking || maneuvers < 0.0 || maneuvers > 180.0)
        return 1.0;
    return (n - 0.1 - 18.0 * maneuvers / 3600.0) / n;
}

// The through group borrows buses from unlaned turn groups the same way it borrows parking.
// Example: 2 lanes and 50 buses give (2 - 0.2) / 2 = 0.9.
double BusBlockageFactor(const IntersectionRecord &x, int approach, const TAssembledApproach &lg,
                         int group)
{
    const double n = lg.Lanes[static_cast<std::size_t>(group)];
    double buses = Group(x, approach, group).Buses;
    if (group == LgThrough) {
        if (buses == 0.0) {
            for (int t = 1; t <= 2; ++t)
                if (lg.Lanes[static_cast<std::size_t>(t)] == 0)
                    buses += Group(x, approach, t).Buses;
        } else if (buses > 0.0 && BothTurnsHaveLanes(lg)) {
            buses = 0.0;
        }
    }
    buses = std::min(buses, 250.0);
    return (n - 14.4 * buses / 3600.0) / n;
}

// Pedestrians are capped at 1700. With a right-turn proportion of 0.2 and 210 pedestrians, a
// multi-lane group gets 1 - 0.2 × 0.25 = 0.95, and a single lane gets 0.9 - 0.2 × 0.235 = 0.853.
double RightTurnFactor(const IntersectionRecord &x, int approach, const TAssembledApproach &lg,
                       int group)
{
    const double pr = TurnProportion(x, approach, lg, LgRightTurn, group);
    const double peds = std::min<double>(Group(x, approach, LgRightTurn).ConflictingPeds, 1700.0);
    if (!lg.singleLane())
        return 1.0 - pr * (0.15 + peds / 2100.0);
    // A single lane loses to its right turners from a lower start.
    return pr == 0.0 ? 1.0 : 0.9 - pr * (0.135 + peds / 2100.0);
}

} // namespace

// A stored utilization overrides the defaults. The right-turn group and any other index share the
// last rule. The result is not floored.
double LaneUtilizationFactor(const LaneGroupRecord &group, int groupIndex, std::uint16_t lanes)
{
    if (!group.UseDefaultLaneUtilization)
        return group.LaneUtilization;
    switch (groupIndex) {
    case LgThrough:
        return lanes >= 3 ? 0.91 : lanes == 2 ? 0.95 : 1.0;
    case LgLeftTurn:
        return lanes >= 2 ? 0.97 : 1.0;
    default:
        return lanes >= 2 ? 0.88 : 1.0;
    }
}

// Parking and bus blockage divide by the group's lane count, so a group without lanes gets 1 for
// both. Area type and lane utilization are not floored; the other factors are.
TSatFlowFactors LaneGroupFactors(const IntersectionRecord &x, int approach,
                                 const TAssembledApproach &lanes, int group)
{
    const LaneGroupRecord &r = Group(x, approach, group);
    const bool hasLanes = lanes.Lanes[static_cast<std::size_t>(group)] > 0;
    TSatFlowFactors f;
    f.Width = Floored(WidthFactor(r));
    f.HeavyVehicles = Floored(HeavyVehicleFactor(r));
    f.Grade = Floored(GradeFactor(r));
    f.Parking = hasLanes ? Floored(ParkingFactor(x, approach, lanes, group)) : 1.0;
    f.BusBlockage = hasLanes ? Floored(BusBlockageFactor(x, approach, lanes, group)) : 1.0;
    f.AreaType = r.IsCentralBusinessDistrict ? 0.90 : 1.0;
    f.LaneUtilization =
        LaneUtilizationFactor(r, group, lanes.Lanes[static_cast<std::size_t>(group)]);
    f.RightTurn = Floored(RightTurnFactor(x, approach, lanes, group));
    return f;
}

} // namespace korva
