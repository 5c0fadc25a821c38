#pragma once

// What the artery dialog's OK does: the direction checks, then the values
// written into the artery with what follows from them at its intersections
// (reference points, a direction left without traffic, their linked copies
// and bands), recorded as one undo step.

#include "ArteryEditor.h"
#include "model/Prompter.h"
#include "model/UndoRecorder.h"

#include <vector>

namespace korva {

inline constexpr const char *UnspecifiedForwardText =
    "This artery is linked to other arteries.\r\nLeaving the \"Forward\" direction unspecified "
    "may have undesirable effects.\r\nExit anyway?";
inline constexpr const char *ChangedForwardText =
    "This artery is linked to other arteries.\r\nChanging the \"Forward\" direction may have "
    "undesirable effects.\r\nExit anyway?";
extern const char *const ApplyReferenceToAllText;
extern const char *const FreezeReferenceText;

// The artery has intersections and an "Everything" or "All Timings" ring of
// one of them reaches another artery.
bool LinkedByTimings(const TNetwork &network, const TDiagramArterial &artery);

// The questions before the dialog may close; false (the dialog stays, on its
// "&Artery" page) when one is answered No.
bool CheckArteryDirection(const TNetwork &network, const TDiagramArterial &artery,
                          const TArteryEditValues &values, TPrompter &prompter);

struct TArteryEditOutcome
{
    bool Applied = false;
    bool Relayout = false; // the width or the horizontal scale changed
    bool DirectionChanged = false; // the network view shows the artery anew
    // Other arteries whose scales or intersections changed with it.
    std::vector<TDiagramArterial *> Redraw;
};

// Writes the values into the artery. Nothing is done (Applied false) when
// a value is outside what the fields accept.
TArteryEditOutcome ApplyArteryEdit(TNetwork &network, TDiagramArterial &artery,
                                   const TArteryEditValues &values, const TPreferences &prefs,
                                   TPrompter &prompter, TUndoRecorder *recorder,
                                   const TTextWidthInches &textWidth = ApproximateTextWidthInches);

} // namespace korva
