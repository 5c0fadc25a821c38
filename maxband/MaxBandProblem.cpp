/*
 * Builds the maximum-bandwidth problem of one artery from the network's timing. The first pass
 * fills each signal's cycle, green, limits and arrival from the green windows of both directions.
 * The second pass gives each intersection its present lead/lag codes and, if asked, every other
 * combination it allows. Each of these becomes an alternative whose green starts are computed on a
 * copy of the intersection. longestCycle gives the solver the period of the model.
 */
#include "MaxBandProblem.h"

#include "timing/Bandwidth.h"
#include "timing/Offsets.h"
#include "timing/OptimizeOffsets.h"

#include <algorithm>

namespace korva {

double TMaxBandProblem::longestCycle() const
{
    // Starts at 0, so a problem without signals reports a longest cycle of 0.
    double longest = 0.0;
    for (const TMaxBandSignal &s : Signals)
        longest = std::max(longest, s.Cycle);
    return longest;
}

TMaxBandProblem MakeMaxBandProblem(const TNetwork &network, const TDiagramArterial &artery,
                                   bool sequences, bool equalBands)
{
    TMaxBandProblem problem;
    problem.EqualBands = equalBands;
    const auto &list = artery.intersections();
    const std::size_t count = list.size();
    problem.Signals.resize(count);
    for (int d = 0; d < 2; ++d) {
        const std::vector<TGreenWindow> windows = GreenWindows(network, artery, d);
        for (std::size_t n = 0; n < count; ++n) {
            const TGreenWindow &w = windows[n];
            // The windows of direction 1 run from the far end, so they are stored at count-1-n to
            // keep Signals in forward order; with 4 intersections, window 0 of direction 1 fills
            // signal 3.
            TMaxBandSignal &s = problem.Signals[d == 0 ? n : count - 1 - n];
            s.Cycle = w.Cycle;
            s.Green[static_cast<std::size_t>(d)] = w.Green;
            s.Limits[static_cast<std::size_t>(d)] = w.Limits;
            s.Arrival[static_cast<std::size_t>(d)] = w.Arrival;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const IntersectionLink &x = *list[i];
        // The present codes go first, so alternative 0 is always the present one; the loop below
        // skips any combination equal to it.
        std::vector<std::array<std::uint8_t, 2>> codes {
            {x.Approaches[0].LeftPhaseSeq, x.Approaches[1].LeftPhaseSeq}};
        if (sequences)
            for (const auto &c : LeadLagCombinations(x))
                if (c != codes.front())
                    codes.push_back(c);
        for (const auto &c : codes) {
            // Each combination is tried on a copy, so the intersection in the network keeps its
            // own left phase sequences.
            IntersectionRecord copy = x;
            copy.Approaches[0].LeftPhaseSeq = c[0];
            copy.Approaches[1].LeftPhaseSeq = c[1];
            TMaxBandAlternative alternative;
            alternative.LeftPhaseSeq = c;
            for (int d = 0; d < 2; ++d)
                alternative.GreenStart[static_cast<std::size_t>(d)] =
                    EffectiveGreenStart(copy, EffectiveCycle(network, copy), d);
            problem.Signals[i].Alternatives.push_back(alternative);
        }
    }
    return problem;
}

} // namespace korva
