#pragma once

// Keeping link slots right while arteries and intersections move: the
// renumbering after an insertion or deletion, leaving a ring, and the slots
// of an artery copied on its own.

#include "Network.h"
#include "Prompter.h"
#include "UndoRecorder.h"

#include <array>
#include <string>
#include <vector>

namespace korva {

// The member whose slot of a kind names the intersection. A ring found
// damaged on the way (a slot that does not resolve, or a walk that never
// comes back) is closed again at the last member reached, so the result is
// never null: an unlinked intersection is its own predecessor.
IntersectionLink &RingPredecessor(TNetwork &network, IntersectionLink &intersection, int kind);

// Takes the intersection out of its ring of a kind: its predecessor takes
// over its successor and it refers to itself.
void LeaveRing(TNetwork &network, IntersectionLink &intersection, int kind);
void LeaveAllRings(TNetwork &network, IntersectionLink &intersection);

// The question before a link is broken: the partner and its artery.
std::string BreakLinkText(const TNetwork &network, const IntersectionLink &partner);

// Asks, then takes the intersection out of its ring of a kind. False when it
// is not linked by that kind or the answer was No.
bool BreakLink(TNetwork &network, IntersectionLink &intersection, int kind, TPrompter &prompter,
               TUndoRecorder *recorder = nullptr);

// Every slot naming intersection `from` or later of an artery (1-based
// numbers) moves by delta, and so do the artery's OptimizeReference and the
// GPS synchronisation intersection when they lie there.
void ShiftIntersectionNumbers(TNetwork &network, int artery, int from, int delta);

// Before an artery leaves the list: every slot elsewhere that names one of
// its intersections skips on along the ring to an intersection on another
// artery, and the artery numbers above it come down by one.
void RenumberForDeletedArtery(TNetwork &network, int artery);

// After the arteries changed places: newNumber[old - 1] is the new number of
// artery old; every slot and the GPS synchronisation artery follow.
void RenumberArteries(TNetwork &network, const std::vector<int> &newNumber);

// Link slots of an artery's intersections, in list order.
using TSavedLinks = std::vector<std::array<LinkRef, LinkKindCount>>;

// Rewrites every slot of the artery to the next member of its ring on the
// same artery, numbered as artery 1, so that the artery copied or saved on
// its own keeps its internal links only. Returns the slots as they were.
TSavedLinks PrepareStandAloneArtery(TNetwork &network, TDiagramArterial &artery);
void RestoreLinks(TDiagramArterial &artery, const TSavedLinks &saved);

} // namespace korva
