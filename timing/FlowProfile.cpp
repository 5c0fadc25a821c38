#include "FlowProfile.h"

#include "model/Enums.h"
#include "model/Units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva {

namespace {

// Platoon lag as a share of the travel time.
constexpr double TravelTimeFactor = 0.8;
// Feet per second at one mile per hour, as the dispersion distance takes it.
constexpr double FeetPerSecondAtOneMph = 1.4667;
// A link only this much longer than the dispersion distance is not split.
constexpr double DispersionTolerance = 1.00001;

// A sum of flows held in the range of int32.
std::int32_t Saturated(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Index of a step number (any integer, cyclically).
std::size_t Index(int step, int n)
{
    return static_cast<std::size_t>(WrapStep(step, n) - 1);
}

// Index of the step before index i.
std::size_t Previous(int i, int n)
{
    return static_cast<std::size_t>(i == 0 ? n - 1 : i - 1);
}

double NotNegative(double value)
{
    return value > 0 ? value : 0.0;
}

// A flow of the recurrence rounded as RoundFlow rounds it, kept as a double
// (the next step reads it as one): ordinary flows skip the conversions.
double Rounded(double value)
{
    constexpr double shifter = 6755399441055744.0;
    if (std::fabs(value) < std::numeric_limits<std::int32_t>::max())
        return (value + shifter) - shifter;
    return RoundFlow(value);
}

// Robertson's recurrence once around the cycle, started where the
// departures are lowest so that the seed matters least.
void Recurrence(const TFlowArray &departures, int n, TFlowArray &out, double lag, double f)
{
    const auto steps = static_cast<std::size_t>(n);
    std::size_t l = 0;
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t before = departures[steps - 1];
    for (std::size_t i = 0; i < steps; ++i) {
        const std::int64_t pair = before + departures[i];
        if (pair < lowest) {
            lowest = pair;
            l = i;
        }
        before = departures[i];
    }
    // Step numbers count from 1: the output starts at round(step + lag).
    const std::size_t o = Index(RoundFlow(static_cast<double>(l) + 1 + lag), n);
    // The departures from l once around and on to l again, laid out straight.
    std::array<std::int32_t, MaxFlowSteps + 1> from;
    const auto end = std::copy(departures.begin() + static_cast<std::ptrdiff_t>(l),
                               departures.begin() + n, from.begin());
    std::copy(departures.begin(), departures.begin() + static_cast<std::ptrdiff_t>(l) + 1, end);
    // The seed and the first step are written over by the last two steps,
    // which land on the steps before o and on o itself: only steps 1 to n
    // are kept, from o + 1 on.
    const double g = 1.0 - f;
    double previous = Rounded(f * departures[Previous(static_cast<int>(l), n)]);
    previous = Rounded(f * from[0] + g * previous);
    std::size_t k = 1;
    for (const auto &[first, last] : CycleRuns(o + 1 == steps ? 0 : o + 1, n))
        for (std::size_t j = first; j < last; ++j) {
            previous = Rounded(f * from[k++] + g * previous);
            out[j] = static_cast<std::int32_t>(previous);
        }
}

} // namespace

TCycleFlowProfile::TCycleFlowProfile(int steps)
    : Steps(steps)
{
    const auto first = static_cast<std::ptrdiff_t>(std::clamp(steps, 0, MaxFlowSteps));
    for (TFlowArray *values : {&Arrivals, &Capacity, &Departures})
        std::fill(values->begin() + first, values->end(), 0);
}

int WrapStep(int step, int n)
{
    const int r = (step - 1) % n;
    return (r < 0 ? r + n : r) + 1;
}

void RepeatSteps(TFlowArray &values, int from, int to)
{
    if (from <= 0)
        return;
    for (int i = from; i < to; ++i)
        values[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i % from)];
}

namespace {

// One run of steps [from, to) of a queue: total is the queue, running the
// arrivals while it has stood, most the largest running.
struct TQueueRun
{
    std::int64_t total = 0;
    std::int64_t running = 0;
    std::int64_t most = 0;
};

// With departures, each step's are written as well: the capacity while a
// queue stands, else all that arrived and waited (then at most the capacity
// and at least the arrivals, so within the range of the flows).
template <bool WithDepartures>
void RunQueue(const std::int32_t *arrivals, const std::int32_t *capacity, std::int32_t *departures,
              std::size_t from, std::size_t to, TQueueRun &run)
{
    std::int64_t total = run.total;
    std::int64_t running = run.running;
    std::int64_t most = run.most;
    for (std::size_t j = from; j < to; ++j) {
        const std::int64_t a = arrivals[j];
        const std::int64_t c = capacity[j];
        const std::int64_t next = total + a - c;
        // Where the discharge has caught up, both sums start again (most
        // is never negative, so taking it over a 0 changes nothing).
        const bool standing = next > 0;
        if constexpr (WithDepartures)
            departures[j] = static_cast<std::int32_t>(standing ? c : total + a);
        running = standing ? running + a : 0;
        total = standing ? next : 0;
        most = most < running ? running : most;
    }
    run = {total, running, most};
}

// One cycle of a queue from empty at index first; largest is the largest sum
// of arrivals while a queue stood.
template <bool WithDepartures>
std::int64_t QueuePass(const TCycleFlowProfile &p, std::int32_t *departures, std::size_t first,
                       std::int64_t &largest)
{
    const std::int32_t *arrivals = p.Arrivals.data();
    const std::int32_t *capacity = p.Capacity.data();
    TQueueRun run;
    for (const auto &[from, to] : CycleRuns(first, p.Steps))
        RunQueue<WithDepartures>(arrivals, capacity, departures, from, to, run);
    largest = run.most;
    return run.total;
}

// The first index from i on where red starts (no capacity after some), or n:
// found by looking for the next step without capacity, and past a run of
// them when the step before had none either.
int NextRedStart(const TFlowArray &capacity, int i, int n)
{
    const auto begin = capacity.begin();
    const auto end = begin + n;
    auto at = begin + std::min(i, n);
    while (at != end) {
        at = std::find(at, end, 0);
        if (at == end)
            break;
        const std::int32_t previous = at == begin ? *(end - 1) : *(at - 1);
        if (previous > 0)
            return static_cast<int>(at - begin);
        at = std::find_if(at, end, [](std::int32_t c) { return c != 0; });
    }
    return n;
}

// No arrivals, and no capacity below 0 (which could queue even nothing).
bool NoneArrive(const TCycleFlowProfile &p)
{
    const auto arrivals = p.Arrivals.begin();
    const auto capacity = p.Capacity.begin();
    return std::all_of(arrivals, arrivals + p.Steps, [](std::int32_t a) { return a == 0; })
        && std::none_of(capacity, capacity + p.Steps, [](std::int32_t c) { return c < 0; });
}

// Tries every start of red, as FindQueueStart. With departures, each pass
// writes them too; cleared tells whether the start found is the last one
// tried and leaves no queue, so that its pass wrote the departures from it.
template <bool WithDepartures>
TQueueStart SearchQueueStart(const TCycleFlowProfile &p, std::int32_t *departures, bool &cleared)
{
    const int n = p.Steps;
    TQueueStart best;
    bool found = false;
    std::int64_t bestTotal = 0;
    cleared = false;
    if (NoneArrive(p)) {
        // No queue ever stands: the first start of red clears, as every
        // other, and nothing departs.
        if (const int first = NextRedStart(p.Capacity, 0, n); first < n) {
            best.Step = first + 1;
            cleared = true;
            if constexpr (WithDepartures)
                std::fill_n(departures, n, 0);
        }
        return best;
    }
    for (int i = NextRedStart(p.Capacity, 0, n); i < n; i = NextRedStart(p.Capacity, i + 1, n)) {
        std::int64_t largest = 0;
        const std::int64_t total =
            QueuePass<WithDepartures>(p, departures, static_cast<std::size_t>(i), largest);
        if (!found || total < bestTotal) {
            found = true;
            bestTotal = total;
            best = {i + 1, Saturated(total), Saturated(largest)};
        }
        if (total == 0) {
            cleared = true;
            break;
        }
    }
    return best;
}

} // namespace

TQueueStart FindQueueStart(const TCycleFlowProfile &p)
{
    bool cleared = false;
    return SearchQueueStart<false>(p, nullptr, cleared);
}

TQueueStart ComputeQueue(TCycleFlowProfile &p)
{
    bool cleared = false;
    const TQueueStart start = SearchQueueStart<true>(p, p.Departures.data(), cleared);
    // A queue that never clears is run again from the residual it leaves.
    if (!cleared)
        ComputeDepartures(p, start);
    return start;
}

int ComputeDepartures(TCycleFlowProfile &p)
{
    return ComputeQueue(p).Step;
}

int ComputeDepartures(TCycleFlowProfile &p, const TQueueStart &start)
{
    const int n = p.Steps;
    std::int64_t queue = start.Residual;
    for (const auto &[from, to] : CycleRuns(Index(start.Step, n), n))
        for (std::size_t j = from; j < to; ++j) {
            const std::int64_t arrivals = p.Arrivals[j];
            const std::int64_t capacity = p.Capacity[j];
            std::int64_t departures = capacity;
            if (capacity < arrivals) {
                queue += arrivals - capacity;
            } else {
                const std::int64_t discharge = std::min(capacity - arrivals, queue);
                queue -= discharge;
                departures = arrivals + discharge;
            }
            p.Departures[j] = Saturated(departures);
        }
    return start.Step;
}

double TravelSteps(double distance, const TDispersionParms &parms)
{
    return distance * SecondsPerFootAtOneMph * TravelTimeFactor * StepsPerNetworkCycle
        / (parms.NetworkCycle * parms.Speed);
}

double SmoothingFactor(double distance, const TDispersionParms &parms)
{
    return 1.0 / (1.0 + NotNegative(parms.Factor) * TravelSteps(distance, parms));
}

double MaxDispersionDistance(const TDispersionParms &parms)
{
    return parms.Speed * FeetPerSecondAtOneMph * NotNegative(parms.Time);
}

void Disperse(const TFlowArray &departures, int n, TFlowArray &out, double distance,
              const TDispersionParms &parms)
{
    const double longest = MaxDispersionDistance(parms);
    if (distance > DispersionTolerance * longest) {
        // Dispersed over the first part; beyond it the platoon keeps its shape.
        TFlowArray dispersed {};
        Recurrence(departures, n, dispersed, TravelSteps(longest, parms),
                   SmoothingFactor(longest, parms));
        Recurrence(dispersed, n, out, TravelSteps(distance - longest, parms), 1.0);
        return;
    }
    Recurrence(departures, n, out, TravelSteps(distance, parms), SmoothingFactor(distance, parms));
}

void Disperse(const TCycleFlowProfile &from, TCycleFlowProfile &target, double distance,
              const TDispersionParms &parms)
{
    target.Steps = from.Steps;
    Disperse(from.Departures, from.Steps, target.Arrivals, distance, parms);
}

TFlowClasses FlowClasses(std::int32_t baseline)
{
    TFlowClasses classes;
    classes.Baseline = baseline;
    classes.Thresholds[0] = RoundFlow(0.04 * baseline);
    for (int i = 1; i < 5; ++i)
        classes.Thresholds[static_cast<std::size_t>(i)] = RoundFlow(0.2 * baseline * i);
    return classes;
}

TFlowWindow FlowWindow(std::uint8_t showFlowCycle, int direction, int n)
{
    const bool reverse = direction == 1;
    switch (showFlowCycle) {
    case SfAll:
        return {1, n, -1, n};
    case SfAlternating:
        // Forward flows take the odd cycles, reverse flows the even ones.
        if (n > StepsPerNetworkCycle)
            return reverse ? TFlowWindow {61, 120, -1, 120} : TFlowWindow {1, 60, -1, 120};
        return {1, 60, reverse ? 59 : -1, 120};
    case SfAlternate2:
        return {1, 120, reverse ? 119 : -1, 240};
    default:
        return {1, n, -1, 0};
    }
}

} // namespace korva
