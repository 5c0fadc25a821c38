#pragma once

// The settings a diagram's popup menu changes: the diagram type and flow
// cycles of an artery, and an intersection's band actions, queue lane
// groups, cycle length, offset reference point and left-turn sequences.
// Each setter records its undo entry, changes the model with what depends
// on it (linked copies, bands, scales) and marks the document modified; it
// does nothing when the value is already set. The step functions give the
// value a key press moves to.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/TextMeasure.h"
#include "model/UndoRecorder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korva {

// Time-Space, Platoon-Progression, Time-Location, and round again.
std::uint8_t NextDiagramType(std::uint8_t type);
bool SetDiagramType(TNetwork &network, TDiagramArterial &artery, std::uint8_t type,
                    const TPreferences &prefs, TUndoRecorder *recorder,
                    const TTextWidthInches &textWidth = ApproximateTextWidthInches);

// All, Alternating, Alternate 2, No, and round again.
std::uint8_t NextShowFlow(std::uint8_t showFlow);
bool SetShowFlow(TNetwork &network, TDiagramArterial &artery, int direction, std::uint8_t showFlow,
                 TUndoRecorder *recorder);

// Along the band actions; at the direction's first intersection only Start
// and Stop alternate.
std::uint8_t NextBandAction(std::uint8_t action, bool firstInDirection);
bool IsFirstInDirection(const IntersectionLink &x, int direction);
// The through band action of direction d; afterwards the offer to set it
// further downstream too.
bool SetBandAction(TNetwork &network, IntersectionLink &x, int direction, std::uint8_t action,
                   TPrompter &prompter, TUndoRecorder *recorder);

// Through, Left-Turn, Right-Turn, Maximum, and round again.
std::uint8_t NextQueueLaneGroup(std::uint8_t showQueue);
bool SetQueueLaneGroup(TNetwork &network, IntersectionLink &x, int direction,
                       std::uint8_t showQueue, TPrompter &prompter, TUndoRecorder *recorder);

// Full, Half, Double, and round again.
std::uint8_t NextAdjustedCycle(std::uint8_t adjustedCycle);
bool SetAdjustedCycle(TNetwork &network, const TPreferences &prefs, IntersectionLink &x,
                      std::uint8_t adjustedCycle, TUndoRecorder *recorder);

// The nine reference points in turn; the offset is expressed anew so that
// the timing stays where it was.
std::uint8_t NextOffsetReference(std::uint8_t reference);
bool SetOffsetReference(TNetwork &network, const TPreferences &prefs, IntersectionLink &x,
                        std::uint8_t reference, TUndoRecorder *recorder);

// The left-turn sequences of a pair of approaches: pair 0 the arterial
// approaches 0 and 1, pair 1 the side-street approaches 2 and 3.
using TPhasePair = std::array<std::uint8_t, 2>;

struct TPhaseChoice
{
    std::string Caption; // "Lead-Lag", "None - Lag", ...
    TPhasePair Sequences {};
};

// Either approach of the pair has a left phase (Lead, Lag, Split-Lead or
// Split-Lag).
bool PhasePairVaries(const IntersectionLink &x, int pair);
TPhasePair PhasePairOf(const IntersectionLink &x, int pair);
// The choices in menu order; empty when the pair does not vary.
std::vector<TPhaseChoice> PhaseSequenceChoices(const IntersectionLink &x, int pair);
// The opposite approach's lead and lag swap, and the first approach's too
// unless the opposite one then lags.
TPhasePair NextPhasePair(const TPhasePair &sequences);
bool SetPhaseSequence(TNetwork &network, const TPreferences &prefs, IntersectionLink &x, int pair,
                      const TPhasePair &sequences, TUndoRecorder *recorder);

} // namespace korva
