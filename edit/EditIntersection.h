#pragma once

// Applying the intersection editor's copy: one undo step, the copy written
// back, and the offers to carry its changes further downstream, one
// question at a time, then to the linked copies.

#include "DocumentObserver.h"
#include "IntersectionWorkingCopy.h"
#include "model/UndoRecorder.h"

namespace korva {

struct TEditIntersectionContext
{
    TNetwork &Network; // the network the copy was taken from
    const TPreferences &Prefs;
    TPrompter &Prompter;
    TUndoRecorder *Recorder = nullptr;
    TDocumentObserver *Observer = nullptr;
};

// The ID-increment form: Yes with option 0 numbers upwards, option 1
// downwards; cancelled (-1) is No.
TChoice IDIncrementChoice(std::int32_t id);

// Gives every unset (0) ID further downstream the running number from id
// onwards, advancing by step at each intersection (numbered or not) and never
// going below 1. Returns the intersections that took a number.
std::vector<IntersectionLink *> NumberDownstream(const IntersectionLink &intersection,
                                                 std::int32_t id, int step);

// Computes the bands of the arteries of the changed intersections and of all
// their linked copies, and tells the windows.
void RedrawLinkedArteries(const TEditIntersectionContext &context,
                          const std::vector<IntersectionLink *> &changed);

// Writes the copy into its intersection and carries the change on; the copy
// then starts again from the written intersection.
void ApplyIntersectionEdit(const TEditIntersectionContext &context, TIntersectionWorkingCopy &copy);

// After the coordinates dialog's OK: offers the straight-line distance between
// the GPS positions where it differs from the travel distance by more than
// 20 feet, first to the previous intersection (only while the distance is
// not taken from the trip logs; Yes sets the copy's Distance), then to the
// next one (Yes sets that intersection's Distance at once, undoably).
// Returns true when the copy's Distance changed.
bool DistanceQuestions(const TEditIntersectionContext &context, TIntersectionWorkingCopy &copy,
                       bool tripLogButtonEnabled);

} // namespace korva
