#pragma once

// Optimising the offsets of one artery: the stable and key intersections,
// the lead/lag search at the key, the two-way and one-way methods, fine
// tuning, and the common shift that makes a timing-plan transition short.
// Nothing here records undo entries or marks the document; the commands in
// edit/ do.

#include "OptimizeTerms.h"

#include <array>
#include <optional>
#include <vector>

namespace korva {

// Position (1-based) of the intersection whose offset an optimisation keeps;
// stores it in the artery's OptimizeReference when it was not set. 0 for an
// artery without intersections.
int StableIntersection(const TNetwork &network, TDiagramArterial &artery);

// Position (1-based) of the intersection with the smallest arterial share;
// a share within half a point wins only with fewer lead/lag alternatives.
int KeyIntersection(const TDiagramArterial &artery);

// The scores of the key's lead/lag combinations, by the left-phase codes of
// approaches 0 and 1; 0 where a combination was not tried.
using TSequenceTable = std::array<std::array<double, 6>, 6>;

// Tries every lead/lag combination of the key at position key with the
// section plan and keeps the best-scoring one (the key's sequences change).
TSequenceTable KeySequenceSearch(const TOptimizeRun &run, int key);

// The lead/lag combinations the left turns of x allow, in the order the key
// search tries them: codes of approaches 0 and 1.
std::vector<std::array<std::uint8_t, 2>> LeadLagCombinations(const IntersectionRecord &key);

// The highest entry of the table above 0, the first in row order among
// equals; nullopt when none is above 0.
std::optional<std::array<std::uint8_t, 2>> BestCombination(const TSequenceTable &table);

// Places every intersection's through effective green start where the
// platoon leaving the first one (in direction d) at its green start arrives.
void OneWayMethod(const TOptimizeRun &run, int d);

// What an optimisation chose.
struct TOptimizeChoice
{
    int Stable = 0; // 1-based position; 0 when nothing was done
    int Key = 0; // 1-based position; 0 for the one-way method
};

// The half-cycle-multiples method (or the one-way method on a one-way
// artery), then the stable intersection's offset restored.
TOptimizeChoice OptimizeOffsets(const TOptimizeRun &run);

// Nudges each offset but the stable one by half seconds while the
// progression score rises. Band offsets are reset from the timing first.
TOptimizeChoice FineTuneOffsets(const TOptimizeRun &run);

// Moves every intersection of the artery but stable (1-based) by the time that
// puts the stable intersection's offset back to offset percent.
void RestoreStable(const TOptimizeRun &run, int stable, float offset);

// The common shift (seconds, a multiple of the step) that makes the sum of
// all offsets in seconds smallest; 0 when none is smaller than no shift.
// offsetDecimals: the offset decimal places shown.
double BestPlanShift(const TNetwork &network, int offsetDecimals);

} // namespace korva
