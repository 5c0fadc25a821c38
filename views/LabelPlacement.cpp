#include "views/LabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

struct TInterval
{
    double Low = 0;
    double High = 0;
};

// The centres a new label must keep away from, as open intervals.
std::vector<TInterval> Forbidden(const TSplitTextRecordArray &labels, int wanted, int height,
                                 double cyclePixels)
{
    std::vector<TInterval> intervals;
    for (const TSplitTextRecord &label : labels) {
        if (label.Y < 0 || !label.Drawn)
            continue;
        const double clearance = (height + label.Height) / 2.0;
        if (!label.BandLabel || !(cyclePixels > 0)) {
            intervals.push_back({label.Y - clearance, label.Y + clearance});
            continue;
        }
        // The repetitions of a band label next to the wanted place.
        const double k = std::round((wanted - label.Y) / cyclePixels);
        for (double j = k - 1; j <= k + 1; ++j) {
            const double y = label.Y + j * cyclePixels;
            intervals.push_back({y - clearance, y + clearance});
        }
    }
    return intervals;
}

bool IsFree(const std::vector<TInterval> &intervals, double y)
{
    return std::none_of(intervals.begin(), intervals.end(),
                        [y](const TInterval &i) { return y > i.Low && y < i.High; });
}

} // namespace

int FreeLabelY(const TSplitTextRecordArray &labels, int wanted, int height, double cyclePixels)
{
    const std::vector<TInterval> intervals = Forbidden(labels, wanted, height, cyclePixels);
    if (IsFree(intervals, wanted))
        return wanted;
    // Just clear of a label: the nearest edge of a forbidden stretch that
    // no other label covers.
    double best = wanted;
    double bestDistance = -1;
    for (const TInterval &i : intervals)
        for (double edge : {std::floor(i.Low), std::ceil(i.High)}) {
            const double distance = std::fabs(edge - wanted);
            if (IsFree(intervals, edge) && (bestDistance < 0 || distance < bestDistance)) {
                best = edge;
                bestDistance = distance;
            }
        }
    return static_cast<int>(best);
}

} // namespace korva
