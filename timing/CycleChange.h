#pragma once

// Carrying arteries through a change of cycle length: fixed splits, speeds,
// adjusted cycles, and the warnings about clearances and minimum splits.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/UndoRecorder.h"

#include <string>

namespace korva {

// One intersection from one cycle to another (factor = old / new): holds the
// fixed splits in seconds and spreads the rest of each ring over the unfixed
// ones. False, splits unchanged, when the fixed ones no longer fit.
bool RescaleFixedSplits(IntersectionRecord &x, double factor);

// The warning when they do not.
std::string CannotHoldText(const IntersectionLink &x, const TDiagramArterial &artery);

// Arteries first..last (1-based), from a cycle to another: factor = old / new.
// Holds fixed splits in seconds and asks whether to scale the speeds.
// With a recorder, the scaling of the speeds can be taken back.
void RescaleForCycle(TNetwork &network, int firstArtery, int lastArtery, double factor,
                     TPrompter &prompter, TUndoRecorder *recorder = nullptr);

// For factors near 2 (0.5), "Full" intersections become "Double" ("Half").
void RemapAdjustedCycles(TNetwork &network, int firstArtery, int lastArtery, double factor);

// The network-wide change of cycle length to newCycle.
void ChangeCycleLength(TNetwork &network, float newCycle, TPrompter &prompter,
                       const TPreferences &prefs, TUndoRecorder *recorder = nullptr);

// What the network parameters dialog sets.
struct TNetworkSettings
{
    float CycleLength = 80.0f;
    bool SyncVScales = false;
    bool SyncHScales = false;
    std::uint8_t SatFlowBase = 0;
};
TNetworkSettings NetworkSettingsOf(const TNetwork &network);

// Records one undoable network step, stores the settings and carries the
// network through the change of cycle length; a new flow baseline
// recomputes the saturation-flow maxima.
void ChangeNetworkSettings(TNetwork &network, const TNetworkSettings &settings, TPrompter &prompter,
                           const TPreferences &prefs, TUndoRecorder *recorder = nullptr);

} // namespace korva
