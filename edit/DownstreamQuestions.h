#pragma once

// After a change at one intersection: the offer to make the same change at
// every intersection further downstream.

#include "model/Network.h"
#include "model/Prompter.h"
#include "model/UndoRecorder.h"

#include <string>

namespace korva {

// The compass (or relative) name of approach d at an intersection.
std::string BoundName(const IntersectionLink &intersection, int direction);

std::string BandActionQuestion(const IntersectionLink &intersection, int direction);
std::string QueueLaneGroupQuestion(const IntersectionLink &intersection, int direction);

// The names of the queue lane groups as the queue menus show them.
std::string QueueLaneGroupName(int showQueue);

// Asks, when there is an intersection downstream in direction d, whether
// every one of them takes this intersection's through band action of d; true
// when they did.
bool PropagateBandAction(TNetwork &network, const IntersectionLink &intersection, int direction,
                         TPrompter &prompter, TUndoRecorder *recorder = nullptr);

// The same for the queue lane group (ShowQueue of approach d).
bool PropagateQueueLaneGroup(TNetwork &network, const IntersectionLink &intersection, int direction,
                             TPrompter &prompter, TUndoRecorder *recorder = nullptr);

} // namespace korva
