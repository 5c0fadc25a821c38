#pragma once

// The quantities offset optimisation works with, all in seconds unless told:
// cycles, travel times, effective green starts and midpoints of the through
// movements, the half-cycle wrap, arterial shares and the number of lead/lag
// alternatives of an intersection; and how one intersection is moved.

#include "model/Network.h"
#include "model/Preferences.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace korva {

// The program's optimisation settings, stored as the 8-byte "Optimization" value.
struct TOptimizeSettings
{
    static constexpr std::size_t Size = 8;
    static constexpr int MinSignalsPerGroup = 2;
    static constexpr int MaxSignalsPerGroup = 100;

    bool OptimizePhaseSequences = false;
    bool OptimizeSignalGroups = true;
    std::int32_t SignalsPerGroup = 10;

    bool operator==(const TOptimizeSettings &) const = default;
};
std::array<std::uint8_t, TOptimizeSettings::Size> Encode(const TOptimizeSettings &settings);
// A value of another length leaves the settings as they were; the section
// size is clamped into its range.
void Decode(const std::uint8_t *bytes, std::size_t size, TOptimizeSettings &settings);

// Told about the work of a search, which it may stop.
class TOptimizeHooks
{
public:
    virtual ~TOptimizeHooks() = default;
    // The left-turn sequences of x changed; its linked copies should follow.
    virtual void SequencesChanged(IntersectionLink & /*x*/) { }
    // Share of the work done, 0 to 1; true asks the search to stop.
    virtual bool Progress(double /*done*/) { return false; }
};

// Thrown out of a search whose hooks asked it to stop; every band action is
// back in place by then, the offsets are not.
class TOptimizeStopped : public std::runtime_error
{
public:
    TOptimizeStopped()
        : std::runtime_error("optimisation stopped")
    { }
};

// What one run of an optimisation works on.
struct TOptimizeRun
{
    TNetwork &Network;
    TDiagramArterial &Artery;
    const TLayoutSettings &Layout;
    TOptimizeSettings Settings;
    TOptimizeHooks *Hooks = nullptr;

    IntersectionLink &at(int index) const;
    int count() const { return static_cast<int>(Artery.intersections().size()); }
    // Asks the hooks; throws TOptimizeStopped when they answer stop.
    void progress(double done) const;
    void sequencesChanged(IntersectionLink &x) const;
};

// C(x): the effective cycle.
double OptCycle(const TNetwork &network, const IntersectionRecord &x);
// G(x, d): start of the through effective green of approach d.
double OptGreenStart(const TNetwork &network, const IntersectionRecord &x, int d);
// M(x, d): the effective green start plus half the through split.
double OptMidGreen(const TNetwork &network, const IntersectionRecord &x, int d);
// W(v, p): v brought into (-p/2, p/2] by whole periods.
double HalfCycleWrap(double v, double p);
// A(x), percent, is ArterialShare (timing/Offsets.h).
// Q(x): how many lead/lag combinations the left turns of x allow (1, 2 or 4).
int SequenceAlternatives(const IntersectionRecord &x);
// L(x), percent: the left-turn time of the two arterial approaches.
float LeftTurnTime(const IntersectionRecord &x);

// Moves x by seconds: its offset, its linked copies, and its band offsets
// reset from the new timing in both directions.
void MoveIntersection(const TNetwork &network, IntersectionLink &x, double seconds);
// Band offsets of both directions from the timing.
void ResetBothBandOffsets(const TNetwork &network, IntersectionRecord &x);

// Positions (0-based) of the first and last intersection in direction d.
int FirstIndex(int count, int d);
int LastIndex(int count, int d);
// The next position in direction d.
inline int StepIndex(int index, int d)
{
    return d == 0 ? index + 1 : index - 1;
}

} // namespace korva
