#pragma once

// Solves the maximum-bandwidth problem exactly as a mixed-integer program in
// the MAXBAND form (Little, Kelson and Gartner, 1981) with COIN-OR CBC.

#include "MaxBandProblem.h"

#include <functional>
#include <optional>

namespace korva {

struct TMaxBandLimits
{
    double Seconds = 60.0; // past this the best solution found is taken, not proven
    // Called now and then with the share of the time limit used; true stops.
    std::function<bool(double)> Stop;
};

// The best offsets shifts and alternatives; nullopt when no shift lets a
// point of time through every green in both directions, or when stopped
// (stopped then tells which).
std::optional<TMaxBandSolution> SolveMaxBand(const TMaxBandProblem &problem,
                                             const TMaxBandLimits &limits, bool *stopped = nullptr);

} // namespace korva
