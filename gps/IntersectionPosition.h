#pragma once

// Where an intersection lies on the earth: the mean of its GPS position
// measurements, how far they spread, and the radius within which a trip log
// counts as passing it.

#include "model/Geodesy.h"
#include "model/PositionMeasurement.h"

#include <optional>
#include <vector>

namespace korva {

struct IntersectionRecord;
class IntersectionLink;

struct TIntersectionPosition
{
    double MeanLatitude = 0.0; // radians
    double MeanLongitude = 0.0; // radians
    float Spread = 0.0f; // feet: the longest distance between two measurements
    float NodeRadius = 0.0f; // feet
    TECEF Position; // earth-centred, at altitude 0
};

// Feet between two earth-centred points.
double StraightDistance(const TECEF &a, const TECEF &b);

// Where the foot of X lies on the line P -> Q (0 at P, 1 at Q; 0 when P is
// Q) and how far X is from it, feet.
struct TProjection
{
    double Fraction = 0.0;
    double Distance = 0.0;
};
TProjection ProjectOntoSegment(const TECEF &p, const TECEF &q, const TECEF &x);

// The position of an intersection with these measurements; none without any.
// The radius covers half the spread, at least 13 ft, and the width of the
// arterial approaches' through and left-turn lanes, plus 26 ft.
std::optional<TIntersectionPosition>
IntersectionPosition(const IntersectionRecord &intersection,
                     const std::vector<TGPSPositionMeasurement> &measurements);
std::optional<TIntersectionPosition> IntersectionPosition(const IntersectionLink &intersection);

} // namespace korva
