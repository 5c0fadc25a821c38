#pragma once

// Offsets and their reference points: where in absolute time each ring half
// of an intersection starts, changing the reference point, and shifting
// offsets. Times are percent of the intersection's effective cycle.

#include "model/IntersectionRecords.h"
#include "model/Network.h"

namespace korva {

// Start of the first element of ring half a that is a's through movement or
// a paired left turn, in [0, 100). With adjust, clearance intervals count
// when an end-of-green or end-of-walk reference point is converted.
float RingAnchor(const IntersectionRecord &x, float cycle, int approach, bool adjust = true);

// Start of a's through split.
float ThroughStart(const IntersectionRecord &x, float cycle, int approach, bool normalise = true);

// Seconds from the cycle zero to the start of a's through effective green.
double EffectiveGreenStart(const IntersectionRecord &x, float cycle, int approach);

// Start of the arterial phase group, in [0, 100).
float ArterialPhaseStart(const IntersectionRecord &x, float cycle);
// Percent of the cycle the arterial phase group takes: the ring sum of one
// through movement with the opposite left turns, the longer one unless that
// fills the whole cycle.
float ArterialShare(const IntersectionRecord &x);
// Start of the cross-street phase group (not normalised).
float CrossPhaseStart(const IntersectionRecord &x, float cycle);

// Sets the reference point; with freeze the signal timing stays where it was.
void ChangeOffsetReference(IntersectionRecord &x, float cycle, int reference, bool freeze);

// Moves the timing and every green-band offset by seconds.
void ShiftOffset(IntersectionRecord &x, float cycle, double seconds);

// ShiftOffset on every other member of the intersection's three link rings.
void ShiftLinkedOffsets(const TNetwork &network, const IntersectionLink &x, double seconds);

} // namespace korva
