#pragma once

// The maximum-bandwidth problem of one two-way artery, in seconds, read from
// the timing: per intersection its cycle, through greens, the arrival times
// of both bands, and the green starts of every lead/lag alternative it may
// take. The solver chooses an offset shift and an alternative per
// intersection; the bands are those the bandwidth measure counts.

#include "model/Network.h"

#include <array>
#include <vector>

namespace korva {

struct TMaxBandAlternative
{
    std::array<std::uint8_t, 2> LeftPhaseSeq {}; // approaches 0 and 1
    std::array<double, 2> GreenStart {}; // per direction, with the present offset
};

struct TMaxBandSignal
{
    double Cycle = 0.0;
    std::array<double, 2> Green {}; // effective through green per direction
    std::array<bool, 2> Limits {}; // false where the through green never ends
    std::array<double, 2> Arrival {}; // seconds from the first intersection of each direction
    std::vector<TMaxBandAlternative> Alternatives; // the first is the present one
};

struct TMaxBandProblem
{
    std::vector<TMaxBandSignal> Signals; // forward order
    bool EqualBands = false;

    double longestCycle() const;
};

// The problem of a two-way artery; with sequences every lead/lag combination
// an intersection allows is an alternative, else only the present one.
TMaxBandProblem MakeMaxBandProblem(const TNetwork &network, const TDiagramArterial &artery,
                                   bool sequences, bool equalBands);

// What the solver chose.
struct TMaxBandSolution
{
    double Forward = 0.0; // bandwidths, seconds
    double Reverse = 0.0;
    std::vector<double> Shift; // seconds added to each intersection's timing
    std::vector<int> Alternative; // index into the intersection's alternatives
    bool Proven = false; // proven optimal, not only the best found in time
};

} // namespace korva
