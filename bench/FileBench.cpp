// Loading and saving a large document: 100 arteries of 40 intersections and
// 200 trip logs of 1,000 readings each.

#include "files/DiagramFile.h"
#include "model/Defaults.h"

#include "QuietPrompter.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace korva;

using bench::TQuietPrompter;

// Built once on first use: 4,000 intersections and 200 × 1,000 = 200,000 readings. Every benchmark
// in the file shares it.
const TNetwork &LargeNetwork()
{
    static TNetwork network = [] {
        TNetwork n;
        TPreferences prefs;
        n.Parameters.CycleLength = 110.0f;
        for (int a = 0; a < 100; ++a)
            AddNewIntersections(n, NewArtery(n, prefs), 40, prefs);
        for (int t = 0; t < 200; ++t) {
            auto log = std::make_unique<TTripLog>();
            log->Header.Name = "Run " + std::to_string(t + 1);
            // Successive logs start 0.01 apart.
            log->Header.StartTime = 46000.0 + t * 0.01;
            for (int i = 0; i < 1000; ++i) {
                const float f = static_cast<float>(i);
                log->Points.push_back({f / 86400.0f, f * 1e-6f, f * 2e-6f, 0.5f, 13.4f, 1.57f});
            }
            n.TripLogs.append(std::move(log));
        }
        return n;
    }();
    return network;
}

// The serialised bytes are computed once. Their size is the byte count reported for every
// benchmark, and BM_ReadDiagramStream parses them.
const std::vector<std::uint8_t> &LargeFile()
{
    static const std::vector<std::uint8_t> bytes = [] {
        TByteWriter out;
        WriteDiagramStream(out, LargeNetwork(), CurrentDiagramVersion);
        return out.take();
    }();
    return bytes;
}

void BM_WriteDiagramStream(benchmark::State &state)
{
    const TNetwork &network = LargeNetwork();
    for (auto _ : state) {
        TByteWriter out;
        WriteDiagramStream(out, network, CurrentDiagramVersion);
        benchmark::DoNotOptimize(out.bytes().data());
    }
    // The first call to LargeFile may come here, after the loop, so its serialisation is never
    // timed.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LargeFile().size()));
}
BENCHMARK(BM_WriteDiagramStream)->Unit(benchmark::kMillisecond);

void BM_ReadDiagramStream(benchmark::State &state)
{
    const std::vector<std::uint8_t> &bytes = LargeFile();
    TQuietPrompter prompter;
    TPreferences prefs;
    for (auto _ : state) {
        // Each iteration reads into an empty network, so no content is left over from the previous
        // one.
        TNetwork network;
        TByteReader in(bytes);
        const TStreamReadResult result =
            ReadDiagramStream(in, CurrentDiagramVersion, TReadMode::Open, network, prompter, prefs);
        if (!result.Complete)
            state.SkipWithError("the stream did not read completely");
        benchmark::DoNotOptimize(network);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadDiagramStream)->Unit(benchmark::kMillisecond);

// Through the file system: save (with its backup copy) and open by name.
void BM_SaveDiagramFile(benchmark::State &state)
{
    // BM_OpenDiagramFile uses the same directory and file name.
    const auto dir = std::filesystem::temp_directory_path() / "korva-bench";
    std::filesystem::create_directories(dir);
    // SaveDiagramFile takes a non-const network, but the shared static is declared const.
    TNetwork &network = const_cast<TNetwork &>(LargeNetwork());
    TQuietPrompter prompter;
    for (auto _ : state) {
        if (!SaveDiagramFile(dir / "Large.Dgm", network, CurrentDiagramVersion, prompter).Saved)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LargeFile().size()));
}
BENCHMARK(BM_SaveDiagramFile)->Unit(benchmark::kMillisecond);

void BM_OpenDiagramFile(benchmark::State &state)
{
    const auto path = std::filesystem::temp_directory_path() / "korva-bench" / "Large.Dgm";
    TQuietPrompter prompter;
    TPreferences prefs;
    TNetwork network;
    // The file is saved here too, so this benchmark does not depend on BM_SaveDiagramFile having
    // run first.
    if (!SaveDiagramFile(path, const_cast<TNetwork &>(LargeNetwork()), CurrentDiagramVersion,
                         prompter)
             .Saved)
        state.SkipWithError("save failed");
    for (auto _ : state) {
        // The same network receives every open.
        if (!OpenDiagramFile(path, TReadMode::Open, network, prompter, prefs).Opened)
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LargeFile().size()));
}
BENCHMARK(BM_OpenDiagramFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
