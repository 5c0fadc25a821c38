// Reading UTDF data: the five tables of a generated 1,000-node network in both
// forms, and the largest real combined files.

#include "edit/UtdfImport.h"
#include "files/UtdfCombined.h"
#include "files/UtdfPlans.h"
#include "files/UtdfTables.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using namespace korva;

// A grid of 1,000 signalised nodes with two plans, eight phases, four approaches of
// three lane groups and four count records each.
void FillGrid(TUtdfExchange &exchange)
{
    // Columns sets the grid's width in nodes. For node 41, X is 800 and Y is 800, and its legs are
    // 81, 1, 42 and 40.
    constexpr int Columns = 40;
    for (int id = 1; id <= 1000; ++id) {
        TUtdfIntersection &node = exchange.node(id);
        for (const char *name : {"AM", "PM"}) {
            TUtdfTimingPlan plan;
            plan.Name = name;
            plan.CycleLength = 100;
            // Offsets run from 0 to 99 by id, so the plans of neighbouring nodes differ.
            plan.Offset = static_cast<float>(id % 100);
            plan.ReferencePhases = {2, 6, 0, 0};
            // Each group of four splits adds up to 100, the cycle length.
            plan.Splits = {12, 38, 15, 35, 12, 38, 15, 35};
            node.Plans.push_back(plan);
        }
        for (int p = 1; p <= 8; ++p) {
            // Phase 3 gets {1, 2, 2, 0} and phase 6 gets {2, 1, 1, 0}.
            node.phase(p).BRP = {static_cast<std::uint8_t>(p <= 4 ? 1 : 2),
                                 static_cast<std::uint8_t>((p - 1) % 4 < 2 ? 1 : 2),
                                 static_cast<std::uint8_t>(p % 2 + 1), 0};
            node.phase(p).Yellow = 3.5f;
            node.phase(p).AllRed = 1.5f;
        }
        for (int d = 0; d < 4; ++d)
            for (int m = 0; m < 3; ++m) {
                // Group m of approach d. The group at m 0 has two lanes, the others one, and
                // approach d's first phase is 2d+1, so approach 3 runs phase 7.
                TUtdfLaneGroup &group = node.group(m, d);
                group.Lanes = m == 0 ? 2 : 1;
                group.Width = 12;
                group.Speed = 35;
                group.SatFlow = 1800;
                group.Phases[0] = static_cast<std::uint8_t>(d * 2 + 1);
            }
        node.Layout.X = static_cast<float>((id % Columns) * 800);
        node.Layout.Y = static_cast<float>((id / Columns) * 800);
        node.Layout.Name = "Node " + std::to_string(id);
        node.Layout.Longitude = -111.9 + id * 1e-4;
        node.Layout.Latitude = 33.4 + id * 1e-4;
        node.Layout.LegIDs = {id + Columns, id - Columns, id + 1, id - 1};
        for (int c = 0; c < 4; ++c) {
            TUtdfCount count;
            // The four records lie 1/96 apart in DateTime, with TimeOfDay 1700, 1715, 1730 and
            // 1745.
            count.DateTime = 46000 + c / 96.0;
            count.TimeOfDay = 1700 + c * 15;
            for (int d = 0; d < 4; ++d)
                for (int m = 0; m < 3; ++m)
                    count.Volumes[m][d] = 50 + c + d + m;
            node.Counts.push_back(count);
        }
    }
}

// Writes the table once outside the timed loop, then each iteration parses the same text. The
// argument picks the fixed-width form (1) or the other form (0).
template<class TTable> void ReadTable(benchmark::State &state)
{
    const bool fixedWidth = state.range(0) != 0;
    TUtdfExchange source;
    FillGrid(source);
    const std::string text = TTable(source).writeText(fixedWidth);
    for (auto _ : state) {
        // A fresh exchange in each iteration makes every read start from no nodes instead of
        // merging into the last one.
        TUtdfExchange exchange;
        TTable(exchange).readText(text, fixedWidth);
        // Keeps the parsed result alive so the read cannot be optimised away.
        benchmark::DoNotOptimize(exchange.nodes().size());
    }
    // Counting the text's bytes makes the report show throughput as well as time.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadTable<TUtdfTimingsTable>)->Arg(0)->Arg(1);
BENCHMARK(ReadTable<TUtdfPhasingsTable>)->Arg(0)->Arg(1);
BENCHMARK(ReadTable<TUtdfLanesTable>)->Arg(0)->Arg(1);
BENCHMARK(ReadTable<TUtdfLayoutTable>)->Arg(0)->Arg(1);
BENCHMARK(ReadTable<TUtdfVolumeTable>)->Arg(0)->Arg(1);

// The five tables read one after the other into one node set, as an import reads them.
void ReadAllTables(benchmark::State &state)
{
    const bool fixedWidth = state.range(0) != 0;
    TUtdfExchange source;
    FillGrid(source);
    // All five texts are written from one source, so every table describes the same 1,000 nodes
    // and the reads fill the same node set.
    const std::string texts[] = {TUtdfTimingsTable(source).writeText(fixedWidth),
                                 TUtdfPhasingsTable(source).writeText(fixedWidth),
                                 TUtdfLanesTable(source).writeText(fixedWidth),
                                 TUtdfLayoutTable(source).writeText(fixedWidth),
                                 TUtdfVolumeTable(source).writeText(fixedWidth)};
    std::size_t bytes = 0;
    for (const std::string &text : texts)
        bytes += text.size();
    for (auto _ : state) {
        TUtdfExchange exchange;
        TUtdfTimingsTable(exchange).readText(texts[0], fixedWidth);
        TUtdfPhasingsTable(exchange).readText(texts[1], fixedWidth);
        TUtdfLanesTable(exchange).readText(texts[2], fixedWidth);
        TUtdfLayoutTable(exchange).readText(texts[3], fixedWidth);
        TUtdfVolumeTable(exchange).readText(texts[4], fixedWidth);
        benchmark::DoNotOptimize(exchange.nodes().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(ReadAllTables)->Arg(0)->Arg(1);

// Tries the corpus one folder above the source directory, then two. When neither file can be
// opened the stream yields nothing and the result is empty, which callers take as the file not
// being found.
std::string CorpusFile(const char *relative)
{
    const std::filesystem::path source(KORVA_SOURCE_DIR);
    std::filesystem::path path = source / ".." / "shared" / "corpus" / relative;
    if (!std::filesystem::exists(path))
        path = source / ".." / ".." / "shared" / "corpus" / relative;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReadCombined(benchmark::State &state, const char *relative)
{
    const std::string text = CorpusFile(relative);
    if (text.empty()) {
        state.SkipWithError("corpus file not found");
        return;
    }
    for (auto _ : state) {
        TUtdfExchange exchange;
        std::vector<TUtdfWarning> warnings;
        // Warnings are collected but not examined; only the reading is measured.
        ReadCombinedUtdf(text, relative, "P", exchange, warnings);
        benchmark::DoNotOptimize(CommonTimingPlans(exchange).size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ReadCombined, Tempe, "utdf2gmns/datasets/data_Tempe_network/UTDF.csv");
BENCHMARK_CAPTURE(ReadCombined, PhoenixScottsdale,
                  "utdf2gmns/datasets/ADOT_Synchro_Network/Central Region/Files from "
                  "MAG/Phoenix_Scottsdale.csv");

// Reading a combined file and building its linked network from the first common plan.
void ImportCombined(benchmark::State &state, const char *relative)
{
    const std::string text = CorpusFile(relative);
    if (text.empty()) {
        state.SkipWithError("corpus file not found");
        return;
    }
    // Default preferences are built once, outside the timed loop.
    const TPreferences prefs;
    for (auto _ : state) {
        TUtdfExchange exchange;
        std::vector<TUtdfWarning> warnings;
        ReadCombinedUtdf(text, relative, "P", exchange, warnings);
        TNetwork network;
        // The network is built only when the file has a common plan; otherwise the iteration times
        // the reading alone.
        if (!CommonTimingPlans(exchange).empty())
            BuildNetworkFromUtdf(network, exchange, exchange.CommonPlans.front(), prefs);
        benchmark::DoNotOptimize(network.arteries().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ImportCombined, PhoenixScottsdale,
                  "utdf2gmns/datasets/ADOT_Synchro_Network/Central Region/Files from "
                  "MAG/Phoenix_Scottsdale.csv")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // Each iteration frees the megabytes of nodes it read. Whether the allocator hands
    // them back to the system, to fault them in again in the next iteration, depends
    // only on how the heap happens to be fragmented; keeping them makes every figure
    // measure the reading rather than the system's page faults.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    // Initialize takes the benchmark library's own flags out of argc and argv before the
    // benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
