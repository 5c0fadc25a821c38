/*
 * Copies chosen lane-group settings from one edited group to the groups that an edit's scope
 * reaches, and converts between a lane utilization factor and the volume of the busiest lane.
 * ApplyLaneGroupEdit walks each target intersection's approaches and groups, and for each selected
 * item uses Equal to filter by the value before the edit and Copy to write it. It returns the
 * intersections visited, the arteries to redraw, and whether anything changed.
 */
#include "LaneGroupEdit.h"

#include "Capacity.h"

#include <cmath>

namespace korva {

namespace {

// Compares one edit item. Parking spans two fields. The default branch is lane utilization: the
// factors are compared only when b's default is off, so two groups both on the default match
// whatever factors they store.
bool Equal(const LaneGroupRecord &a, const LaneGroupRecord &b, int item)
{
    switch (item) {
    case LgItemVolumeMultiplier:
        return a.VolumeMultiplier == b.VolumeMultiplier;
    case LgItemPeakHourFactor:
        return a.PeakHourFactor == b.PeakHourFactor;
    case LgItemAverageWidth:
        return a.AverageWidth == b.AverageWidth;
    case LgItemHeavyVehicles:
        return a.HeavyVehicles == b.HeavyVehicles;
    case LgItemConflictingPeds:
        return a.ConflictingPeds == b.ConflictingPeds;
    case LgItemGrade:
        return a.Grade == b.Grade;
    case LgItemParking:
        return a.HasParkingLane == b.HasParkingLane && a.ParkingManeuvers == b.ParkingManeuvers;
    case LgItemBuses:
        return a.Buses == b.Buses;
    case LgItemCentralBusinessDistrict:
        return a.IsCentralBusinessDistrict == b.IsCentralBusinessDistrict;
    default:
        // The factor only counts while the default is off.
        return a.UseDefaultLaneUtilization == b.UseDefaultLaneUtilization
            && (b.UseDefaultLaneUtilization || a.LaneUtilization == b.LaneUtilization);
    }
}

// In the lane-utilization branch the factor comes along only when the source uses its own factor,
// or for the edited group itself. Other groups switched to the default keep their stored factor.
void Copy(LaneGroupRecord &to, const LaneGroupRecord &from, int item, bool isEdited)
{
    switch (item) {
    case LgItemVolumeMultiplier:
        to.VolumeMultiplier = from.VolumeMultiplier;
        break;
    case LgItemPeakHourFactor:
        to.PeakHourFactor = from.PeakHourFactor;
        break;
    case LgItemAverageWidth:
        to.AverageWidth = from.AverageWidth;
        break;
    case LgItemHeavyVehicles:
        to.HeavyVehicles = from.HeavyVehicles;
        break;
    case LgItemConflictingPeds:
        to.ConflictingPeds = from.ConflictingPeds;
        break;
    case LgItemGrade:
        to.Grade = from.Grade;
        break;
    case LgItemParking:
        to.HasParkingLane = from.HasParkingLane;
        to.ParkingManeuvers = from.ParkingManeuvers;
        break;
    case LgItemBuses:
        to.Buses = from.Buses;
        break;
    case LgItemCentralBusinessDistrict:
        to.IsCentralBusinessDistrict = from.IsCentralBusinessDistrict;
        break;
    default:
        to.UseDefaultLaneUtilization = from.UseDefaultLaneUtilization;
        if (!from.UseDefaultLaneUtilization || isEdited)
            to.LaneUtilization = from.LaneUtilization;
        break;
    }
}

} // namespace

TBulkEditResult ApplyLaneGroupEdit(TNetwork &network, TDiagramArterial &artery,
                                   IntersectionLink &intersection, const TLaneGroupEdit &edit,
                                   TUndoRecorder *recorder)
{
    // The undo step is recorded once, before any group changes, so that one undo reverts the whole
    // bulk edit.
    if (NeedsUndoStep(edit.Scope))
        RecordUndo(recorder, TUndoKind::EditLaneGroup, {});
    TBulkEditResult result;
    for (const TEditTarget &target :
         EditTargets(network, artery, intersection, edit.Approach, edit.Scope)) {
        bool redraw = false;
        for (int a : target.approaches) {
            for (int g = 0; g < LaneGroupCount; ++g) {
                if (!edit.AllGroups && g != edit.Group)
                    continue;
                LaneGroupRecord &group =
                    target.intersection->Approaches[static_cast<std::size_t>(a)]
                        .LaneGroups[static_cast<std::size_t>(g)];
                // Only the group the edit was made on; every other target is a copy.
                const bool isEdited =
                    target.intersection == &intersection && a == edit.Approach && g == edit.Group;
                // Kept to see whether the edit changed the width enough to need a redraw.
                const float width = group.AverageWidth;
                for (int item = 0; item < LgItemCount; ++item) {
                    if (!edit.Items[static_cast<std::size_t>(item)])
                        continue;
                    // With OnlyWhereEqual, an item is copied only where the group still holds the
                    // value the edited group had before the edit.
                    if (edit.Scope.OnlyWhereEqual && !Equal(group, edit.Initial, item))
                        continue;
                    Copy(group, edit.Edited, item, isEdited);
                    result.Applied = true;
                }
                // A redraw is asked for only on approaches 0 and 1, and only when the width moved
                // by more than 0.1.
                redraw = redraw || (a < 2 && std::fabs(group.AverageWidth - width) > 0.1f);
            }
        }
        result.Visited.push_back(target.intersection);
        // The artery is skipped when it is already the last entry, so consecutive targets on one
        // artery add it once.
        if (redraw && (result.Redraw.empty() || result.Redraw.back() != target.artery))
            result.Redraw.push_back(target.artery);
    }
    if (result.Applied)
        network.Modified = true;
    return result;
}

// For example, a volume of 900 with a factor of 0.9 over 2 lanes gives 900 / 1.8 = 500. A zero
// factor or zero lanes gives 0 instead of dividing by zero.
std::uint16_t HighestLaneVolume(std::uint16_t volume, float laneUtilization, std::uint16_t lanes)
{
    if (laneUtilization == 0.0f || lanes == 0)
        return 0;
    return RoundToWord(volume / (static_cast<double>(laneUtilization) * lanes));
}

std::optional<float> LaneUtilizationFromHighest(std::uint16_t volume, std::uint16_t lanes,
                                                double highest)
{
    // Written as !(highest > 0.0) so that NaN is refused as well. A highest lane volume above the
    // whole volume is also refused. For example, 900 over 2 lanes with a highest of 500 gives 0.9.
    if (!(highest > 0.0) || highest > volume || lanes == 0)
        return std::nullopt;
    return static_cast<float>(volume / (lanes * highest));
}

} // namespace korva
