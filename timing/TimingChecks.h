#pragma once

// The checks of an intersection's timing before edits are accepted, and the
// names by which movements are shown in messages.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"

#include <string>
#include <vector>

namespace korva {

// "North-bound Left-Turn (Phase 5)": the approach's compass name, the
// movement, its phase number when asked; turn words follow the drive rule.
std::string MovementName(const TDiagramArterial &artery, const IntersectionLink &x, int approach,
                         int movement, int driveRule, bool withPhase = true);

// Whether a movement is run: the movement exists, and its direction carries
// traffic on this artery and on a crossing artery tied by an "Everything" link.
bool MovementRuns(const TNetwork &network, const TDiagramArterial &artery,
                  const IntersectionLink &x, int approach, int movement);

// Tolerance of the clearance and minimum-split tests, seconds.
double ClearanceTolerance(const TPreferences &prefs);

// One warning about a timing: which test found it (1 the cycle sum, 2 a
// clearance or minimum split, 3 clearances within a phase, 4 all splits
// fixed) and the movement it is about (of a pair, the second); -1 for the
// cycle sum and for all splits fixed.
struct TTimingWarning
{
    int Test = 0;
    int Approach = -1;
    int Movement = -1;
    std::string Text;
};

// The warnings about a timing, in the order they are asked.
std::vector<TTimingWarning> TimingWarningList(const TNetwork &network,
                                              const TDiagramArterial &artery,
                                              const IntersectionLink &x, const TPreferences &prefs);

// Their texts.
std::vector<std::string> TimingWarnings(const TNetwork &network, const TDiagramArterial &artery,
                                        const IntersectionLink &x, const TPreferences &prefs);

// Asks about each warning whether to go on; false as soon as one is answered No.
bool ValidateTiming(const TNetwork &network, const TDiagramArterial &artery,
                    const IntersectionLink &x, const TPreferences &prefs, TPrompter &prompter,
                    bool leavingEditor = false);

} // namespace korva
