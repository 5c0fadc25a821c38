/*
 * Places an intersection from its GPS position measurements. Their latitudes and longitudes are
 * averaged, and each is turned into an earth-centred point at altitude 0 so the widest distance
 * between any two can be measured. A node radius is then built from that spread and from the lane
 * widths of the first two approaches. The small vector helpers work on earth-centred coordinates
 * in metres and divide by MetresPerFoot, so every distance this file returns is in feet. The
 * IntersectionLink overload passes the link's own measurements to the main function.
 */
#include "gps/IntersectionPosition.h"

#include "model/Network.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

constexpr double MetresPerFoot = 0.3048;
constexpr float MinimumRadius = 13.0f;
constexpr float RadiusMargin = 26.0f;

double Dot(const TECEF &a, const TECEF &b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

TECEF Minus(const TECEF &a, const TECEF &b)
{
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

double Length(const TECEF &a)
{
    return std::sqrt(Dot(a, a));
}

// Width of an approach's through and left-turn lanes, feet; none when it has neither.
std::optional<float> ArterialLaneWidth(const ApproachRecord &approach)
{
    const LaneGroupRecord &through = approach.LaneGroups[LgThrough];
    const LaneGroupRecord &left = approach.LaneGroups[LgLeftTurn];
    if (through.NumOfLanes == 0 && left.NumOfLanes == 0)
        return std::nullopt;
    // Lanes times average width, summed over the two groups: 2 through lanes of 12 ft and 1
    // left-turn lane of 11 ft give 35 ft.
    return through.NumOfLanes * through.AverageWidth + left.NumOfLanes * left.AverageWidth;
}

} // namespace

double StraightDistance(const TECEF &a, const TECEF &b)
{
    return Length(Minus(b, a)) / MetresPerFoot;
}

TProjection ProjectOntoSegment(const TECEF &p, const TECEF &q, const TECEF &x)
{
    const TECEF d = Minus(q, p);
    const double dd = Dot(d, d);
    // t is the dot product of X - P with P->Q, divided by the squared length of P->Q, and it is
    // not clamped. Values below 0 or above 1 put the foot beyond P or Q. A zero-length segment
    // gives t = 0, so the distance is then simply X to P.
    const double t = dd > 0 ? Dot(Minus(x, p), d) / dd : 0.0;
    const TECEF foot {p.X + t * d.X, p.Y + t * d.Y, p.Z + t * d.Z};
    return {t, Length(Minus(foot, x)) / MetresPerFoot};
}

std::optional<TIntersectionPosition>
IntersectionPosition(const IntersectionRecord &intersection,
                     const std::vector<TGPSPositionMeasurement> &measurements)
{
    if (measurements.empty())
        return std::nullopt;
    TIntersectionPosition result;
    std::vector<TECEF> points;
    points.reserve(measurements.size());
    for (const TGPSPositionMeasurement &m : measurements) {
        result.MeanLatitude += m.Latitude;
        result.MeanLongitude += m.Longitude;
        points.push_back(GeodeticToECEF(m.Latitude, m.Longitude, 0.0));
    }
    const auto n = static_cast<double>(measurements.size());
    result.MeanLatitude /= n;
    result.MeanLongitude /= n;
    // Every pair is compared, so the cost grows with the square of the measurement count; a single
    // measurement leaves the spread at 0.
    double spread = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j)
            spread = std::max(spread, StraightDistance(points[i], points[j]));
    result.Spread = static_cast<float>(spread);

    // Example: a 40 ft spread gives 20 ft, which is raised to 35 ft by an approach whose lanes are
    // 35 ft wide and becomes 61 ft after the margin.
    float radius = std::max(result.Spread * 0.5f, MinimumRadius);
    // Only approaches 0 and 1 are consulted, and one with no through or left-turn lanes leaves the
    // radius unchanged.
    for (int a = 0; a < 2; ++a)
        if (const std::optional<float> width = ArterialLaneWidth(intersection.Approaches[a]))
            radius = std::max(radius, *width);
    result.NodeRadius = radius + RadiusMargin;
    // The position is recomputed from the mean angles, not averaged from the earth-centred points,
    // so it stays at altitude 0.
    result.Position = GeodeticToECEF(result.MeanLatitude, result.MeanLongitude, 0.0);
    return result;
}

std::optional<TIntersectionPosition> IntersectionPosition(const IntersectionLink &intersection)
{
    return IntersectionPosition(intersection, intersection.Measurements);
}

} // namespace korva
