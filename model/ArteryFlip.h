#pragma once

// Turning an artery's diagram around: what ran forward runs in reverse.

#include "Network.h"
#include "UndoRecorder.h"

namespace korva {

// The compass direction opposite a direction 4..7; other values stay.
std::uint8_t OppositeCompassDirection(std::uint8_t direction);

// Reverses the artery: its directions, its intersections' order, distances,
// approaches (the pedestrian phase and movement stay where they are) and
// band entries, and renumbers every reference to its intersections (link
// slots, optimisation reference, GPS synchronisation).
// Flipping twice gives the artery back exactly. With a recorder the flip
// can be taken back.
void FlipOrientation(TNetwork &network, TDiagramArterial &artery,
                     TUndoRecorder *recorder = nullptr);

} // namespace korva
