#pragma once

// The lane group and movement parameter dialogs the intersection editor opens
// for one lane group or one movement of the intersection it edits. Each
// returns true when it changed the editor's copy (or the document), so the
// editor refreshes its fields and displays.

#include "edit/EditIntersection.h"

class QWidget;

namespace korva {

bool ExecLaneGroupParameters(QWidget *parent, const TEditIntersectionContext &context,
                             TIntersectionWorkingCopy &copy, int approach, int laneGroup);

bool ExecMovementParameters(QWidget *parent, const TEditIntersectionContext &context,
                            TIntersectionWorkingCopy &copy, int approach, int movement);

} // namespace korva
