/*
 * Measures the widest through band in each direction of an artery directly from the signals'
 * timing. GreenWindows lists one window per intersection in travel order. Each window holds the
 * arrival offset summed from travel times, the cycle, the effective green's start and length, and
 * whether it limits the band at all. WidestBand tries band fronts at the green starts and takes
 * the smallest green remaining along the way. MeasureBandwidth does this for each direction that
 * is not the artery's one-way direction.
 */
#include "Bandwidth.h"

#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Where time t falls in the cycle of a window, [0, Cycle).
double Phase(const TGreenWindow &w, double t)
{
    // std::fmod keeps the sign of its first argument. For example, with start 10 and cycle 80, t =
    // 5 gives −5, which becomes 75.
    double r = std::fmod(t - w.Start, w.Cycle);
    if (r < 0.0)
        r += w.Cycle;
    // A start that lands a rounding error before a green's start is on it.
    return r >= w.Cycle - 1e-7 * std::max(1.0, w.Cycle) ? 0.0 : r;
}

} // namespace

std::vector<TGreenWindow> GreenWindows(const TNetwork &network, const TDiagramArterial &artery,
                                       int d)
{
    const auto &list = artery.intersections();
    const int count = static_cast<int>(list.size());
    std::vector<TGreenWindow> windows;
    double arrival = 0.0;
    for (int n = 0; n < count; ++n) {
        const IntersectionLink &x = *list[static_cast<std::size_t>(d == 0 ? n : count - 1 - n)];
        const float cycle = EffectiveCycle(network, x);
        TGreenWindow w;
        w.Arrival = arrival;
        w.Cycle = cycle;
        w.Green = EffectiveGreen(x, cycle, d, MvThrough);
        // A through split at or above the always-green level, or a green of at least a whole
        // cycle, never limits the band.
        w.Limits =
            x.Approaches[static_cast<std::size_t>(d)].Movements[MvThrough].Split < AlwaysGreenSplit;
        if (cycle > 0.0f) {
            // The green start is folded into [0, cycle).
            w.Start = std::fmod(EffectiveGreenStart(x, cycle, d), static_cast<double>(cycle));
            if (w.Start < 0.0)
                w.Start += cycle;
            if (w.Green >= w.Cycle)
                w.Limits = false;
        }
        windows.push_back(w);
        arrival += TravelTime(x, d);
    }
    return windows;
}

double WidestBand(const std::vector<TGreenWindow> &windows)
{
    double period = 0.0;
    for (const TGreenWindow &w : windows)
        if (std::isfinite(w.Cycle))
            period = std::max(period, w.Cycle);
    bool limited = false;
    for (const TGreenWindow &w : windows) {
        if (!w.Limits)
            continue;
        // A limiting window with no green, no positive cycle, or an arrival that is not finite
        // lets nothing through.
        if (!(w.Green > 0.0) || !(w.Cycle > 0.0) || !std::isfinite(w.Arrival))
            return 0.0;
        limited = true;
    }
    if (!limited)
        return period;

    // The widest band can slide back until its front meets the start of some
    // green, so only those starts need trying.
    double widest = 0.0;
    for (const TGreenWindow &j : windows) {
        if (!j.Limits)
            continue;
        const auto repeats = static_cast<long>(std::ceil(period / j.Cycle - 1e-9));
        // Each repeat of j's green start within the longest cycle is tried, capped at 16. Each is
        // turned into a time at the first intersection.
        for (long k = 0; k < std::clamp(repeats, 1L, 16L); ++k) {
            const double t = j.Start + static_cast<double>(k) * j.Cycle - j.Arrival;
            double width = period;
            for (const TGreenWindow &i : windows) {
                if (!i.Limits)
                    continue;
                // For example, with 80 s cycles, 40 s greens starting at 0 and 20, and arrivals of
                // 0 and 10, the front t = 10 leaves 30 s at the first signal and 40 s at the
                // second, so the band is 30 s.
                const double r = Phase(i, t + i.Arrival);
                width = std::min(width, r < i.Green ? i.Green - r : 0.0);
                // Once the width can no longer beat the widest found so far, the other windows
                // need not be tried.
                if (width <= widest)
                    break;
            }
            widest = std::max(widest, width);
        }
    }
    return widest;
}

TBandwidth MeasureBandwidth(const TNetwork &network, const TDiagramArterial &artery)
{
    TBandwidth result;
    // An empty artery returns the result without measuring either direction.
    if (artery.intersections().empty())
        return result;
    for (int d = 0; d < 2; ++d) {
        if (artery.ArterialParms.OneWay == d)
            continue;
        (d == 0 ? result.Forward : result.Reverse) = WidestBand(GreenWindows(network, artery, d));
    }
    return result;
}

} // namespace korva
