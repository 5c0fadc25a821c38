#pragma once

// The left-turn factor of a lane group: protected turns, permitted turns
// against the opposing flow, and the sign that a shared lane works as a
// de-facto left-turn lane.

#include "Capacity.h"

namespace korva {

struct TLeftTurnInput
{
    const IntersectionRecord &x;
    float cycle = 0.0f; // seconds
    int approach = 0;
    const TAssembledApproach &own;
    const TAssembledApproach &opposing;
    bool protectedOnly = false;
};

struct TLeftTurnResult
{
    double Factor = 1.0;
    bool DeFactoLeft = false; // the turns fill a shared lane: give them a lane group
};

TLeftTurnResult LeftTurnFactor(const TLeftTurnInput &in, int group);

// The permitted model for lane group g with left-turn share pl.
TLeftTurnResult PermittedLeftFactor(const TLeftTurnInput &in, int group, double pl, bool shared);

// Percent of the cycle in which the approach's left turns may go on the
// green ball.
double PermittedPhaseShare(const IntersectionRecord &x, int approach);

// Through-car equivalent of a permitted left turn against opposing flow vo.
double LeftTurnEquivalent(double vo, bool shared);

// Whether a protected-plus-permitted turn counts its protected green.
bool ProtectedPlusPermitted(const IntersectionRecord &x, int approach);

} // namespace korva
