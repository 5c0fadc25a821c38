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

struct TMaxBandResult
{
    // The best shifts and alternatives found; none when no arrangement lets a
    // moment through every green both ways, or none was found in time.
    std::optional<TMaxBandSolution> Solution;
    bool Stopped = false; // the limits' Stop asked to stop
    bool Complete = false; // the search finished: the answer is proven
};

TMaxBandResult SolveMaxBand(const TMaxBandProblem &problem, const TMaxBandLimits &limits);

} // namespace korva
