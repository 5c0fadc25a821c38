// Green bands along a long artery: 100 signals with a 110 s network cycle,
// mixed left-turn phasing (none, lead, lead/lag, lead+lag), a few double and
// half cycles, links of 300 to 2,000 ft at 30 to 45 mph, offsets roughly
// progressed for the forward direction, and band parameters reset from the
// timing so that bands really pass, taper, clip and restart. The reverse
// all-clipped band does not make it through all hundred signals against the
// forward progression, so that set ends empty after clipping back upstream.

#include "model/Defaults.h"
#include "timing/Bands.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace korva;

constexpr int SignalCount = 100;
constexpr float NetworkCycle = 110.0f;

void SetMovement(IntersectionRecord &x, int approach, int movement, float split)
{
    MovementRecord &m = x.Approaches[static_cast<std::size_t>(approach)]
                            .Movements[static_cast<std::size_t>(movement)];
    m.Split = split;
    m.StartUpLostTime = 2.0f;
    m.ClearanceLostTime = 2.0f;
}

// Arterial and cross-street phasing, four patterns in turn; each ring of the
// cycle sums to 100 percent.
void SetPhasing(IntersectionRecord &x, int pattern)
{
    for (ApproachRecord &a : x.Approaches) {
        a.LeftPhaseSeq = LpNone;
        a.PedPhaseSeq = LpNone;
        for (MovementRecord &m : a.Movements)
            m = MovementRecord {};
    }
    switch (pattern) {
    case 0: // no protected lefts
        SetMovement(x, 0, MvThrough, 60.0f);
        SetMovement(x, 1, MvThrough, 60.0f);
        SetMovement(x, 2, MvThrough, 40.0f);
        SetMovement(x, 3, MvThrough, 40.0f);
        break;
    case 1: // both arterial lefts lead
        x.Approaches[0].LeftPhaseSeq = LpLead;
        x.Approaches[1].LeftPhaseSeq = LpLead;
        SetMovement(x, 0, MvLeft, 12.0f);
        SetMovement(x, 1, MvLeft, 12.0f);
        SetMovement(x, 0, MvThrough, 48.0f);
        SetMovement(x, 1, MvThrough, 48.0f);
        SetMovement(x, 2, MvThrough, 40.0f);
        SetMovement(x, 3, MvThrough, 40.0f);
        break;
    case 2: // lead/lag on the artery, a leading cross-street left
        x.Approaches[0].LeftPhaseSeq = LpLead;
        x.Approaches[1].LeftPhaseSeq = LpLag;
        SetMovement(x, 0, MvLeft, 10.0f);
        SetMovement(x, 1, MvLeft, 10.0f);
        SetMovement(x, 0, MvThrough, 50.0f);
        SetMovement(x, 1, MvThrough, 50.0f);
        x.Approaches[3].LeftPhaseSeq = LpLead;
        SetMovement(x, 3, MvLeft, 10.0f);
        SetMovement(x, 2, MvThrough, 30.0f);
        SetMovement(x, 3, MvThrough, 40.0f);
        break;
    default: // lead+lag forward left, a lagging cross-street left
        x.Approaches[0].LeftPhaseSeq = LpLeadLag;
        SetMovement(x, 0, MvLeft, 10.0f);
        SetMovement(x, 0, MvLagLeft, 8.0f);
        SetMovement(x, 0, MvThrough, 60.0f);
        SetMovement(x, 1, MvThrough, 42.0f);
        x.Approaches[2].LeftPhaseSeq = LpLag;
        SetMovement(x, 2, MvLeft, 12.0f);
        SetMovement(x, 2, MvThrough, 40.0f);
        SetMovement(x, 3, MvThrough, 28.0f);
        break;
    }
}

std::uint8_t ThroughAction(int i)
{
    static constexpr std::uint8_t Actions[] = {BATaper, BAClip,       BAContinue,
                                               BATaper, BATaperStart, BAClipStart};
    return Actions[i % 6];
}

// Offsets follow the forward platoon (the peak direction), with a few
// seconds of jitter; the reverse direction gets what is left.
TNetwork &Corridor()
{
    static TNetwork network = [] {
        TNetwork n;
        TPreferences prefs;
        n.Parameters.CycleLength = NetworkCycle;
        TDiagramArterial &artery = NewArtery(n, prefs);
        AddNewIntersections(n, artery, SignalCount, prefs);
        const auto at = [&artery](int i) -> IntersectionLink & {
            return *artery.intersections()[static_cast<std::size_t>(i)];
        };

        std::uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < SignalCount; ++i) {
            IntersectionLink &x = at(i);
            x.OffsetReference = OrStartFirstThrough;
            x.AdjustedCycle = (i == 17 || i == 53 || i == 81) ? AcDouble
                : (i == 36 || i == 70)                        ? AcHalf
                                                              : AcFull;
            SetPhasing(x, i % 4);
            if (i > 0)
                x.Distance = 300.0f + static_cast<float>(next() % 1701);
            const float speed = 30.0f + 5.0f * static_cast<float>((i / 10) % 4);
            x.Approaches[0].Speed = speed;
            x.Approaches[1].Speed = speed + ((i / 7) % 2 == 0 ? 0.0f : 2.5f);
        }

        // Forward platoon arrival times from the first signal, s.
        std::vector<double> forward(SignalCount, 0.0);
        for (int i = 1; i < SignalCount; ++i)
            forward[static_cast<std::size_t>(i)] =
                forward[static_cast<std::size_t>(i - 1)] + TravelTime(at(i - 1), 0);

        for (int i = 0; i < SignalCount; ++i) {
            IntersectionLink &x = at(i);
            const float cycle = EffectiveCycle(n, x);
            const double arrival = forward[static_cast<std::size_t>(i)];
            const double jitter = static_cast<double>(next() % 11) - 5.0;
            double offset = std::fmod((arrival + jitter) * 100.0 / cycle, 100.0);
            if (offset < 0.0)
                offset += 100.0;
            x.Offset = NormalisePercent(static_cast<float>(offset));

            for (int d = 0; d < 2; ++d) {
                ResetBandOffsets(x, cycle, d);
                ResetBandWidths(x, cycle, d);
                auto &bands = x.Bands[static_cast<std::size_t>(d)];
                bands[0].BandAction = ThroughAction(i + 3 * d);
                for (int e = 1; e < BandEntryCount; ++e)
                    bands[static_cast<std::size_t>(e)].BandAction = BAStop;
                if (i % 9 == 4)
                    bands[1].BandAction = BAStart;
                if (i % 13 == 6)
                    bands[3].BandAction = BAStart;
            }
        }
        at(0).Bands[0][0].BandAction = BAStart;
        at(SignalCount - 1).Bands[1][0].BandAction = BAStart;
        return n;
    }();
    return network;
}

std::size_t BandCount(const TDiagramArterial &artery, int direction, int kind)
{
    std::size_t count = 0;
    for (const auto &x : artery.intersections())
        count += x->BandSets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(direction)]
                     .Bands.size();
    return count;
}

// One evaluation: both directions, both kinds.
void BM_AllFourBandSets(benchmark::State &state)
{
    TNetwork &network = Corridor();
    TDiagramArterial &artery = *network.arteries().front();
    const TLayoutSettings layout;
    double frontCut = 0.0;
    for (auto _ : state) {
        frontCut = 0.0;
        for (int d = 0; d < 2; ++d)
            for (int kind = 0; kind < 2; ++kind)
                frontCut += ComputeBandSet(network, artery, d, kind, layout);
        benchmark::DoNotOptimize(frontCut);
        benchmark::ClobberMemory();
    }
    std::size_t bands = 0;
    for (int d = 0; d < 2; ++d)
        for (int kind = 0; kind < 2; ++kind)
            bands += BandCount(artery, d, kind);
    state.counters["bands"] = static_cast<double>(bands);
    state.counters["frontCut_s"] = frontCut;
}
BENCHMARK(BM_AllFourBandSets)->Unit(benchmark::kMicrosecond);

// One direction and kind at a time: direction, kind.
void BM_BandSet(benchmark::State &state)
{
    TNetwork &network = Corridor();
    TDiagramArterial &artery = *network.arteries().front();
    const TLayoutSettings layout;
    const int d = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeBandSet(network, artery, d, kind, layout));
        benchmark::ClobberMemory();
    }
    state.counters["bands"] = static_cast<double>(BandCount(artery, d, kind));
}
BENCHMARK(BM_BandSet)
    ->ArgNames({"direction", "kind"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
