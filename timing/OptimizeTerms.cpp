/*
 * Holds the shared pieces of offset optimisation: the settings stored as bytes, the run's access,
 * progress and notification hooks, and time helpers in seconds of each intersection's effective
 * cycle.
 */
#include "OptimizeTerms.h"

#include "model/Defaults.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

#include <algorithm>
#include <cmath>

namespace korva {

std::array<std::uint8_t, TOptimizeSettings::Size> Encode(const TOptimizeSettings &settings)
{
    std::array<std::uint8_t, TOptimizeSettings::Size> bytes {};
    bytes[0] = settings.OptimizePhaseSequences ? 1 : 0;
    bytes[1] = settings.OptimizeSignalGroups ? 1 : 0;
    const auto n = static_cast<std::uint32_t>(settings.SignalsPerGroup);
    // SignalsPerGroup goes little-endian into bytes 4 to 7; bytes 2 and 3 stay 0.
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(n >> (8 * i));
    return bytes;
}

void Decode(const std::uint8_t *bytes, std::size_t size, TOptimizeSettings &settings)
{
    // A block of any other size leaves the settings unchanged.
    if (size != TOptimizeSettings::Size)
        return;
    settings.OptimizePhaseSequences = bytes[0] != 0;
    settings.OptimizeSignalGroups = bytes[1] != 0;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(bytes[4 + i]) << (8 * i);
    // The value is read as signed, so one with the top bit set is negative and clamps to the
    // minimum.
    settings.SignalsPerGroup =
        std::clamp(static_cast<std::int32_t>(n), TOptimizeSettings::MinSignalsPerGroup,
                   TOptimizeSettings::MaxSignalsPerGroup);
}

IntersectionLink &TOptimizeRun::at(int index) const
{
    return *Artery.intersections()[static_cast<std::size_t>(index)];
}

void TOptimizeRun::progress(double done) const
{
    // A hook answering true stops the search by exception, and holders such as
    // TSaveThroughBandAction unwind with it.
    if (Hooks && Hooks->Progress(std::clamp(done, 0.0, 1.0)))
        throw TOptimizeStopped();
}

void TOptimizeRun::sequencesChanged(IntersectionLink &x) const
{
    if (Hooks)
        Hooks->SequencesChanged(x);
}

double OptCycle(const TNetwork &network, const IntersectionRecord &x)
{
    return EffectiveCycle(network, x);
}

double OptGreenStart(const TNetwork &network, const IntersectionRecord &x, int d)
{
    return EffectiveGreenStart(x, EffectiveCycle(network, x), d);
}

double OptMidGreen(const TNetwork &network, const IntersectionRecord &x, int d)
{
    // Adds half the through split in seconds: a 40 % split on a 90 s cycle puts the midpoint 18 s
    // after green start.
    return OptGreenStart(network, x, d)
        + static_cast<double>(x.Approaches[static_cast<std::size_t>(d)].Movements[MvThrough].Split)
        * OptCycle(network, x) / 200.0;
}

double HalfCycleWrap(double v, double p)
{
    if (!(p > 0.0) || !std::isfinite(v))
        return 0.0;
    v = std::fmod(v, p);
    if (v < 0.0)
        v += p;
    // A tiny negative v can round to p once p is added; this keeps the result in (−p/2, p/2]. With
    // p 100: 130 gives 30, 70 gives −30 and 50 stays 50.
    if (v >= p)
        v = 0.0;
    return v > p / 2.0 ? v - p : v;
}

int SequenceAlternatives(const IntersectionRecord &x)
{
    const std::uint8_t forward = x.Approaches[0].LeftPhaseSeq;
    const std::uint8_t reverse = x.Approaches[1].LeftPhaseSeq;
    // Gives 1, 2 or 4: the forward approach doubles the count with Lead, Lag or a split order, the
    // reverse approach only with Lead or Lag.
    int q = forward == LpLead || forward == LpLag || forward == LpSplitLead || forward == LpSplitLag
        ? 2
        : 1;
    if (reverse == LpLead || reverse == LpLag)
        q *= 2;
    return q;
}

float LeftTurnTime(const IntersectionRecord &x)
{
    float l = 0.0f;
    for (int a = 0; a < 2; ++a) {
        const ApproachRecord &approach = x.Approaches[static_cast<std::size_t>(a)];
        if (approach.LeftPhaseSeq == LpNone)
            continue;
        // A lead-lag pair counts only the difference between its two left splits.
        l += approach.LeftPhaseSeq == LpLeadLag
            ? std::fabs(approach.Movements[MvLeft].Split - approach.Movements[MvLagLeft].Split)
            : approach.Movements[MvLeft].Split;
    }
    return l;
}

void ResetBothBandOffsets(const TNetwork &network, IntersectionRecord &x)
{
    const float cycle = EffectiveCycle(network, x);
    for (int d = 0; d < 2; ++d)
        ResetBandOffsets(x, cycle, d);
}

void MoveIntersection(const TNetwork &network, IntersectionLink &x, double seconds)
{
    const double cycle = OptCycle(network, x);
    // Seconds become percent of x's own cycle: +10 s on an 80 s cycle adds 12.5.
    x.Offset = NormalisePercent(static_cast<float>(x.Offset + seconds * 100.0 / cycle));
    ShiftLinkedOffsets(network, x, seconds);
    ResetBothBandOffsets(network, x);
}

int FirstIndex(int count, int d)
{
    // Direction 0 runs up from index 0 and direction 1 down from the last index.
    return d == 0 ? 0 : count - 1;
}

int LastIndex(int count, int d)
{
    return d == 0 ? count - 1 : 0;
}

} // namespace korva
