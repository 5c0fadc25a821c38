#include "views/BandRepeats.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Repetitions k in [First, Last].
struct TRange
{
    long long First = 0;
    long long Last = -1;

    bool holds(long long k) const { return k >= First && k <= Last; }
};

// The repetitions that have some time between from and to after their
// start within [low, high].
TRange Reaching(const TBandRepeat &band, const TSecondsShown &shown, double from, double to,
                int maxRepeats)
{
    const double first = std::max(0.0, std::ceil((shown.Low - to - band.Start) / band.Period));
    const double last = std::min({static_cast<double>(maxRepeats - 1),
                                  std::floor((shown.High - from - band.Start) / band.Period),
                                  std::floor((shown.LastStart - band.Start) / band.Period)});
    if (!(first <= last))
        return {};
    return {static_cast<long long>(first), static_cast<long long>(last)};
}

void Append(std::vector<long long> &repeats, const TRange &range, long long step)
{
    for (long long k = range.First; k <= range.Last; k += step)
        repeats.push_back(k);
}

} // namespace

std::vector<long long> VisibleBandRepeats(const TBandRepeat &band, const TSecondsShown &shown,
                                          int maxRepeats)
{
    std::vector<long long> repeats;
    if (!(band.Period > 0) || !std::isfinite(band.Start) || !std::isfinite(band.Width))
        return repeats;
    const double early = std::min(0.0, band.TravelTime);
    const double late = std::max(0.0, band.TravelTime);
    const TRange starts = Reaching(band, shown, early, late, maxRepeats);
    const TRange ends = Reaching(band, shown, early + band.Width, late + band.Width, maxRepeats);
    const TRange shapes = Reaching(band, shown, early + std::min(0.0, band.Width),
                                   late + std::max(0.0, band.Width), maxRepeats);
    // Repetitions closer than a pixel draw over each other.
    const double pixels = band.Period / shown.SecondsPerPixel;
    const long long step = pixels >= 1.0
        ? 1
        : static_cast<long long>(
            std::min(std::ceil(1.0 / pixels), static_cast<double>(maxRepeats)));
    Append(repeats, starts, step);
    Append(repeats, ends, step);
    // Every other repetition that reaches the plot covers all of it: one of
    // them is enough.
    for (const long long k : {shapes.First, starts.Last + 1, ends.Last + 1})
        if (shapes.holds(k) && !starts.holds(k) && !ends.holds(k)) {
            repeats.push_back(k);
            break;
        }
    std::sort(repeats.begin(), repeats.end());
    repeats.erase(std::unique(repeats.begin(), repeats.end()), repeats.end());
    return repeats;
}

} // namespace korva
