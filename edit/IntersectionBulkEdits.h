#pragma once

// The lane group and movement parameter dialogs opened from the intersection
// editor. Scope "this intersection" changes only the editor's copy (taken
// back with the editor's own step, dropped by Cancel); "all intersections"
// changes the document at once, in one undo step, passes every visited
// intersection on to its linked copies, and gives the editor's copy the same
// values, so that applying the editor afterwards neither loses nor repeats
// them.

#include "EditIntersection.h"
#include "timing/LaneGroupEdit.h"
#include "timing/MovementEdit.h"

namespace korva {

TBulkEditResult EditLaneGroupsFromEditor(const TEditIntersectionContext &context,
                                         TIntersectionWorkingCopy &copy,
                                         const TLaneGroupEdit &edit);

TMovementEditResult EditMovementsFromEditor(const TEditIntersectionContext &context,
                                            TIntersectionWorkingCopy &copy,
                                            const TMovementEdit &edit);

} // namespace korva
