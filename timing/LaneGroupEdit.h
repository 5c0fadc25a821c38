#pragma once

// Applying the lane group parameters chosen for one lane group to many lane
// groups at once.

#include "BulkEdit.h"
#include "model/UndoRecorder.h"

#include <array>
#include <optional>

namespace korva {

enum TLaneGroupItem : int {
    LgItemVolumeMultiplier,
    LgItemPeakHourFactor,
    LgItemAverageWidth,
    LgItemHeavyVehicles,
    LgItemConflictingPeds,
    LgItemGrade,
    LgItemParking, // HasParkingLane with ParkingManeuvers
    LgItemBuses,
    LgItemCentralBusinessDistrict,
    LgItemLaneUtilization, // UseDefaultLaneUtilization with LaneUtilization
    LgItemCount
};

struct TLaneGroupEdit
{
    int Approach = 0;
    int Group = 0;
    bool AllGroups = false;
    TBulkEditScope Scope;
    std::array<bool, LgItemCount> Items {}; // the items to apply
    LaneGroupRecord Initial; // the edited lane group when the dialog opened
    LaneGroupRecord Edited; // its values as chosen

    void includeAll() { Items.fill(true); }
};

// Copies the included items to every target lane group. An edit reaching all
// intersections is recorded first (when there is a recorder). The caller
// passes each visited intersection's changes on to its linked copies.
TBulkEditResult ApplyLaneGroupEdit(TNetwork &network, TDiagramArterial &artery,
                                   IntersectionLink &intersection, const TLaneGroupEdit &edit,
                                   TUndoRecorder *recorder = nullptr);

// The "Highest Lane Volume" shown for a lane group with volume v and n lanes.
std::uint16_t HighestLaneVolume(std::uint16_t volume, float laneUtilization, std::uint16_t lanes);
// The lane utilisation that an entered highest lane volume h sets, when h is
// acceptable (0 < h <= v, n > 0).
std::optional<float> LaneUtilizationFromHighest(std::uint16_t volume, std::uint16_t lanes,
                                                double highest);

} // namespace korva
