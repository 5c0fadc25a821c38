#pragma once

// Cyclic flow profiles of the platoon-progression model: one cycle of a
// movement's arrivals, capacity and departures in steps of a sixtieth of
// the network cycle, the deterministic queue that turns arrivals into
// departures, and the dispersion of a platoon along a link.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korva {

inline constexpr int StepsPerNetworkCycle = 60;
inline constexpr int MaxFlowSteps = 120; // a double-cycle signal

// Vehicles per hour during each step; index 0 is step 1.
using TFlowArray = std::array<std::int32_t, MaxFlowSteps>;

struct TCycleFlowProfile
{
    // Every step of every array 0.
    TCycleFlowProfile()
        : Arrivals {}
        , Capacity {}
        , Departures {}
    { }
    // For a computation that writes the first steps of every array itself:
    // only the steps beyond them are set to 0 here.
    explicit TCycleFlowProfile(int steps);

    int Steps = StepsPerNetworkCycle; // N
    TFlowArray Arrivals;
    TFlowArray Capacity;
    TFlowArray Departures;
};

// The nearest integer, halves to even, held in the range of int32 (NaN: 0,
// as from a damaged file). Adding
// and taking away 1.5 x 2^52 rounds so in the default rounding mode, without
// a library call (the model rounds a few hundred thousand times a paint).
// Ordinary flows pass a single test of their magnitude; the rest (and NaN,
// which fails it) take the full range checks.
inline std::int32_t RoundFlow(double value)
{
    constexpr double shifter = 6755399441055744.0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (std::fabs(value) < high)
        return static_cast<std::int32_t>((value + shifter) - shifter);
    if (value > low && value < high)
        return static_cast<std::int32_t>((value + shifter) - shifter);
    if (value >= high)
        return std::numeric_limits<std::int32_t>::max();
    return value <= low ? std::numeric_limits<std::int32_t>::min() : 0; // 0 for NaN
}

// A step number (any integer) brought into 1..n.
int WrapStep(int step, int n);

// One cycle of n steps from index first, as two straight runs of indices
// [from, to): first .. n - 1, then 0 .. first - 1 (loops over them need no
// wrap test per step).
inline std::array<std::array<std::size_t, 2>, 2> CycleRuns(std::size_t first, int n)
{
    return {{{first, static_cast<std::size_t>(n)}, {0, first}}};
}

// Fills steps from + 1 .. to by repeating the first from entries.
void RepeatSteps(TFlowArray &values, int from, int to);

struct TQueueStart
{
    int Step = 1; // where one cycle of the queue is best simulated from
    std::int32_t Residual = 0; // queue left at the end of that cycle
    std::int32_t LargestQueue = 0; // largest sum of arrivals while a queue stood
};

// Tries every start of red and keeps the one that leaves the smallest queue.
TQueueStart FindQueueStart(const TCycleFlowProfile &profile);

// The deterministic queue over one cycle from the queue start; returns that
// start step.
int ComputeDepartures(TCycleFlowProfile &profile);
// The same from a queue start already found.
int ComputeDepartures(TCycleFlowProfile &profile, const TQueueStart &start);
// Both at once: the queue start, and the departures from it.
TQueueStart ComputeQueue(TCycleFlowProfile &profile);

// Platoon dispersion along a link. Negative factors and times count as 0.
struct TDispersionParms
{
    double Speed = 0; // miles per hour, positive
    double NetworkCycle = 0; // seconds, positive
    double Factor = 0; // alpha, the artery's DispersionFactor
    double Time = 0; // seconds, the artery's DispersionTime
};

// Platoon lag: 0.8 x the travel time over distance, in steps.
double TravelSteps(double distance, const TDispersionParms &parms);
// F = 1 / (1 + alpha x lag) over distance.
double SmoothingFactor(double distance, const TDispersionParms &parms);
// Beyond this distance, feet, a platoon keeps its shape.
double MaxDispersionDistance(const TDispersionParms &parms);

// The departures (n steps) as they pass a point distance feet downstream.
void Disperse(const TFlowArray &departures, int n, TFlowArray &out, double distance,
              const TDispersionParms &parms);
// The same into the target's arrivals.
void Disperse(const TCycleFlowProfile &from, TCycleFlowProfile &target, double distance,
              const TDispersionParms &parms);

// Flow classes against a saturation-flow baseline: class 0 up to 4 percent
// (not drawn), then one class per 20 percent up to class 5.
struct TFlowClasses
{
    std::int32_t Baseline = 0;
    // The minimum, then 20, 40, 60 and 80 percent of the baseline.
    std::array<std::int32_t, 5> Thresholds {};

    int classOf(std::int32_t flow) const
    {
        int k = 0;
        while (k < 5 && flow > Thresholds[static_cast<std::size_t>(k)])
            ++k;
        return k;
    }
};

TFlowClasses FlowClasses(std::int32_t baseline);

// The steps of a direction drawn in one window of the diagram, the rows they
// are moved up by, and the interval in steps after which the window repeats.
struct TFlowWindow
{
    int First = 1;
    int Last = StepsPerNetworkCycle;
    int Shift = -1;
    int Repeat = StepsPerNetworkCycle;
};

// The window of a ShowFlowCycle setting ("No" has none: Repeat 0) for
// direction d and n steps.
TFlowWindow FlowWindow(std::uint8_t showFlowCycle, int direction, int n);

} // namespace korva
