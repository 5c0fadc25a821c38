// Offset optimisation on long arteries: fine tuning and the half-cycle
// method with sections and the lead/lag search on 100 signals, and the exact
// maximum-bandwidth optimiser on 20 seeded random arteries of 40 signals
// (cycles of 60 to 150 s, through greens of 35 to 75 %, mixed left-turn
// phasing and cycle factors), whose median and slowest times are reported.

#include "maxband/MaxBandCommand.h"
#include "tests/support/RandomArtery.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using namespace korva;

const TPreferences Prefs;

void BM_FineTuneOffsets100(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TNetwork network;
        TDiagramArterial &artery = test::AddRandomArtery(network, {100, 1});
        state.ResumeTiming();
        FineTuneOffsets(TOptimizeRun {network, artery, Prefs.Layout, {}, nullptr});
    }
}
BENCHMARK(BM_FineTuneOffsets100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HalfCycleSections100(benchmark::State &state)
{
    const TOptimizeSettings settings {true, true, 10};
    for (auto _ : state) {
        state.PauseTiming();
        TNetwork network;
        TDiagramArterial &artery = test::AddRandomArtery(network, {100, 2});
        state.ResumeTiming();
        OptimizeOffsets(TOptimizeRun {network, artery, Prefs.Layout, settings, nullptr});
    }
}
BENCHMARK(BM_HalfCycleSections100)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2.0;
}

// One run over the 20 arteries; the counters hold the median and the slowest,
// in seconds of the clock and of processor time (the solver uses one thread).
void BM_Exact40(benchmark::State &state)
{
    const bool sequences = state.range(0) != 0;
    std::vector<double> seconds, cpu;
    for (auto _ : state) {
        seconds.clear();
        cpu.clear();
        for (unsigned seed = 1; seed <= 20; ++seed) {
            state.PauseTiming();
            TNetwork network;
            TDiagramArterial &artery = test::AddRandomArtery(network, {40, 100 + seed});
            const TOptimizeCommand command {network, Prefs, nullptr, nullptr, nullptr};
            TMaxBandOptions options;
            options.PhaseSequences = sequences;
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t processor = std::clock();
            OptimizeMaxBandwidth(command, artery, options);
            cpu.push_back(static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["median_s"] = Median(seconds);
    state.counters["slowest_s"] = *std::max_element(seconds.begin(), seconds.end());
    state.counters["median_cpu_s"] = Median(cpu);
    state.counters["slowest_cpu_s"] = *std::max_element(cpu.begin(), cpu.end());
}
BENCHMARK(BM_Exact40)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
