#pragma once

// Applying the phase and movement parameters chosen for one movement to many
// movements at once.

#include "BulkEdit.h"
#include "model/UndoRecorder.h"

#include <array>
#include <string>

namespace korva {

enum TMovementItem : int {
    MvItemSplitMin,
    MvItemYellow,
    MvItemRed,
    MvItemFlashingDontWalk, // a pedestrian movement keeps it in SplitYellow
    MvItemStartUpLostTime,
    MvItemClearanceLostTime,
    MvItemPhase,
    MvItemCount
};

enum TMovementReach : int {
    ThisMovement,
    AllMovements,
    MovementsWithThisPhase, // the phase number the edited movement had at first
};

struct TMovementEdit
{
    int Approach = 0;
    int Movement = 0;
    TMovementReach Reach = MovementsWithThisPhase;
    TBulkEditScope Scope;
    std::array<bool, MvItemCount> Items {};
    MovementRecord Initial; // the edited movement when the dialog opened
    MovementRecord Edited; // as stored: a pedestrian's flashing don't walk in SplitYellow
    int SplitDecimals = 1; // for the clearance tolerance

    void includeAll() { Items.fill(true); }
};

struct TRejectedClearance
{
    TDiagramArterial *artery = nullptr;
    IntersectionLink *intersection = nullptr;
    int approach = 0;
    int movement = 0;
};

struct TMovementEditResult : TBulkEditResult
{
    // Movements whose new clearance would not fit their split, in order.
    std::vector<TRejectedClearance> Rejected;
};

// Copies the included items to every target movement and brings the band
// offsets and widths of intersections with changed lost times up to date.
// An edit reaching all intersections is recorded first (when there is a
// recorder). The caller passes each visited intersection's changes on to its
// linked copies and shows the rejected movements.
TMovementEditResult ApplyMovementEdit(TNetwork &network, TDiagramArterial &artery,
                                      IntersectionLink &intersection, const TMovementEdit &edit,
                                      TUndoRecorder *recorder = nullptr);

inline constexpr const char *RejectedClearanceCaption = "Warning";
inline constexpr const char *RejectedClearanceText =
    "New clearance time not applied to the following movements because the total clearance "
    "time would exceed the split:";

// The list under that text: "\"intersection\" of \"artery\"" once per
// intersection, then a tab and the description of each of its movements.
std::vector<std::string> RejectedClearanceLines(const TMovementEditResult &result, int driveRule);

} // namespace korva
