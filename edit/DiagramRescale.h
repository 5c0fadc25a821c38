#pragma once

// Rescaling an artery's horizontal axis to the intersections a rubber band
// was drawn over, so that they fill the diagram's width.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/TextMeasure.h"
#include "model/UndoRecorder.h"

namespace korva {

inline constexpr const char *LockedHScaleQuestion =
    "The Horizontal Scale is currently locked.\r\nWould you like rescale the diagram anyway?";

// first and last are the listed intersections (from 0), or -1 when none is
// listed; then the whole artery is fitted again. A single listed intersection
// spans its neighbours. False when nothing changed (the user kept the locked
// scale, a span of no length, or no usable width between the side margins).
bool RescaleToSelection(TNetwork &network, TDiagramArterial &artery, const TPreferences &prefs,
                        TPrompter &prompter, int first, int last, TUndoRecorder *recorder,
                        const TTextWidthInches &textWidth = ApproximateTextWidthInches);

} // namespace korva
