/*
 * Places a GPS fix on an artery and folds times into signal cycles. LocateOnArtery walks
 * consecutive node pairs whose positions are known and projects the fix onto each segment. It
 * returns the first segment that the fix lies on or beside, within reach, while travelling along
 * it or standing still. TimeInPeriod and WrapPeriod reduce times to one cycle or to a whole number
 * of cycles.
 */
#include "gps/ArteryLocation.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

constexpr double MinimumHeadingCosine = 0.45;
constexpr double StandingSpeed = 0.5; // m/s
constexpr double MinimumReach = 50.0; // feet

bool OppositeSigns(double a, double b)
{
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

} // namespace

std::optional<TArteryPlace> LocateOnArtery(const TArteryNodes &nodes, double latitude,
                                           double longitude, double speed, double heading)
{
    const TECEF here = GeodeticToECEF(latitude, longitude, 0.0);
    const int last = static_cast<int>(nodes.size()) - 1;
    double previous = 0.0;
    for (int q = 0; q < last; ++q) {
        const TArteryNode &from = nodes.Nodes[static_cast<std::size_t>(q)];
        const TArteryNode &to = nodes.Nodes[static_cast<std::size_t>(q) + 1];
        if (!from.Position || !to.Position) {
            previous = 0.0;
            continue;
        }
        const double north = to.Position->MeanLatitude - from.Position->MeanLatitude;
        const double east = (to.Position->MeanLongitude - from.Position->MeanLongitude)
            * std::cos(from.Position->MeanLatitude);
        const double length = std::hypot(north, east);
        if (length == 0)
            continue;
        // Cosine between the heading and the segment's direction, with the heading measured from
        // north toward east; a negative value sets direction 1 below.
        const double c = (north * std::cos(heading) + east * std::sin(heading)) / length;
        const TProjection p =
            ProjectOntoSegment(from.Position->Position, to.Position->Position, here);
        const double f = p.Fraction;
        // A fix also counts between segments when its fraction changes sign from the previous
        // segment's, before the first segment, or past the last one.
        const bool candidate = (f > 0 && f <= 1) || OppositeSigns(f, previous) || (q == 0 && f <= 0)
            || (q + 1 == last && f > 1);
        // Reach is at least 50, or 70% of the link's Distance when larger: a Distance of 400 gives
        // 280.
        const double reach = std::max(MinimumReach, 0.7 * to.Intersection->Distance);
        if (candidate && p.Distance < reach
            && (std::abs(c) > MinimumHeadingCosine || speed < StandingSpeed)) {
            TArteryPlace place {q, c < 0 ? 1 : 0, f > 0 && f <= 1, f * to.Intersection->Distance};
            // Past the end, the place moves to the next link: f = 1.2 with a Distance of 500 gives
            // link q+1 at 100.
            if (f > 1) {
                place.Link = q + 1;
                place.Distance = (f - 1) * to.Intersection->Distance;
            }
            return place;
        }
        previous = f;
    }
    return std::nullopt;
}

std::optional<double> TimeInPeriod(double time, double period)
{
    if (!(period > 0) || !std::isfinite(time))
        return std::nullopt;
    // The 0.001-turn nudge shifts results by a thousandth of the period: time 89.95 in a period of
    // 90 gives about 0.04, not 89.95.
    const double turns = time / period + 0.001;
    return (turns - std::floor(turns)) * period;
}

double WrapPeriod(double secondsShown, double cycle)
{
    if (!(cycle > 0))
        return 0.0;
    // Counts the whole cycles that fit in the seconds shown, at least one: 250 at a cycle of 90
    // gives 180, and 60 gives 90.
    return std::max(1.0, std::floor(secondsShown / cycle)) * cycle;
}

} // namespace korva
