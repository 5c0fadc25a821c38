// Recording and taking back changes in a large document: 100 arteries of 40
// intersections and 200 trip logs of 1,000 readings each. Taking back runs
// without windows (nothing is repainted).

#include "edit/LinkIntersections.h"
#include "edit/UndoList.h"
#include "files/DiagramStream.h"
#include "files/FileKind.h"
#include "model/ArteryLists.h"
#include "model/Defaults.h"

#include "QuietPrompter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korva;

using bench::TQuietPrompter;

// The artery merged with its neighbours kMiddle - 1 and kMiddle + 1 in the constructor, and the
// one the diagram and intersection benchmarks act on.
constexpr int kMiddle = 50;

struct TLargeDocument
{
    TNetwork Network;
    TPreferences Prefs;
    TQuietPrompter Prompter;
    // Declared after Network, Prefs and Prompter because it is built from them, and members are
    // initialised in declaration order.
    TUndoList List {TUndoContext {Network, Prefs, &Prompter, nullptr}};

    // 100 arteries of 40 give 4,000 intersections; 200 logs of 1,000 give 200,000 readings.
    TLargeDocument()
    {
        Network.Parameters.CycleLength = 110.0f;
        for (int a = 0; a < 100; ++a) {
            TDiagramArterial &artery = NewArtery(Network, Prefs);
            // Arteries alternate between east and north as their forward direction.
            artery.ArterialParms.ForwardDirection = a % 2 == 0 ? DirEast : DirNorth;
            AddNewIntersections(Network, artery, 40, Prefs);
        }
        for (int t = 0; t < 200; ++t) {
            auto log = std::make_unique<TTripLog>();
            log->Header.Name = "Run " + std::to_string(t + 1);
            for (int i = 0; i < 1000; ++i) {
                const float f = static_cast<float>(i);
                log->Points.push_back({f / 86400.0f, f * 1e-6f, f * 2e-6f, 0.5f, 13.4f, 1.57f});
            }
            Network.TripLogs.append(std::move(log));
        }
        // The middle artery crosses its two neighbours at every intersection.
        for (int i = 1; i <= 40; ++i) {
            // Intersection numbers run 1 to 40 in this loop.
            IntersectionLink &x = at(kMiddle, i);
            MergeRings(Network, x, at(kMiddle - 1, i), LinkEverything);
            MergeRings(Network, x, at(kMiddle + 1, i), LinkEverything);
        }
    }

    IntersectionLink &at(int a, int i)
    {
        return *IntersectionByNumber(*ArteryByNumber(Network, a), i);
    }
};

TLargeDocument &Document()
{
    // Built once on first use and shared by every benchmark, so its construction is never timed;
    // each benchmark leaves the list and network as it found them.
    static TLargeDocument document;
    return document;
}

TUndoTarget Target(int artery = 0, int intersection = 0)
{
    TUndoTarget target;
    target.Artery = artery;
    target.Intersection = intersection;
    return target;
}

// Only record is timed; the list is cleared untimed after each one so entries do not pile up
// across iterations.
void Record(benchmark::State &state, TUndoKind kind, int artery = 0)
{
    TLargeDocument &d = Document();
    for (auto _ : state) {
        d.List.record(kind, Target(artery));
        state.PauseTiming();
        d.List.Clear();
        state.ResumeTiming();
    }
}

void BM_RecordMovementChange(benchmark::State &state)
{
    Record(state, TUndoKind::EditMovement);
}
BENCHMARK(BM_RecordMovementChange)->Unit(benchmark::kMillisecond);

void BM_RecordNetworkLayout(benchmark::State &state)
{
    Record(state, TUndoKind::NetworkLayout);
}
BENCHMARK(BM_RecordNetworkLayout)->Unit(benchmark::kMillisecond);

void BM_RecordDeleteDiagram(benchmark::State &state)
{
    Record(state, TUndoKind::DeleteDiagram, kMiddle);
}
BENCHMARK(BM_RecordDeleteDiagram)->Unit(benchmark::kMillisecond);

void BM_RecordDeletedIntersection(benchmark::State &state)
{
    TLargeDocument &d = Document();
    for (auto _ : state) {
        TUndoTarget target = Target(kMiddle, 20);
        // Same as Record, but with the target's Delete flag set.
        target.Delete = true;
        d.List.record(TUndoKind::EditIntersection, std::move(target));
        state.PauseTiming();
        d.List.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordDeletedIntersection)->Unit(benchmark::kMillisecond);

// Takes back an entry recorded (untimed) just before.
void Undo(benchmark::State &state, TUndoKind kind)
{
    // Each pass records an entry untimed and times only UndoLast taking it back, so the list ends
    // each pass as it began.
    TLargeDocument &d = Document();
    for (auto _ : state) {
        state.PauseTiming();
        d.List.record(kind, Target());
        state.ResumeTiming();
        d.List.UndoLast();
    }
}

void BM_UndoMovementChange(benchmark::State &state)
{
    Undo(state, TUndoKind::EditMovement);
}
BENCHMARK(BM_UndoMovementChange)->Unit(benchmark::kMillisecond);

void BM_UndoNetworkLayout(benchmark::State &state)
{
    Undo(state, TUndoKind::NetworkLayout);
}
BENCHMARK(BM_UndoNetworkLayout)->Unit(benchmark::kMillisecond);

void BM_UndoDeleteDiagram(benchmark::State &state)
{
    TLargeDocument &d = Document();
    std::size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The deletion, recorded in the list, is untimed; the timed undo must restore artery
        // kMiddle, which the next pass and the measurement after the loop look up again.
        DeleteArtery(d.Network, kMiddle, &d.List);
        state.ResumeTiming();
        d.List.UndoLast();
    }
    // What one entry holds: the artery section and every intersection's slots.
    TByteWriter section;
    WriteArterySection(section, d.Network, *ArteryByNumber(d.Network, kMiddle),
                       CurrentDiagramVersion);
    // The written artery section plus, for all 4,000 intersections of the document, LinkKindCount
    // slots of LinkRef::Size bytes each; the second counter scales this to 64 such entries in
    // megabytes.
    held = section.bytes().size() + 4000 * LinkKindCount * LinkRef::Size;
    state.counters["entry_bytes"] = static_cast<double>(held);
    state.counters["64_entries_MB"] = 64.0 * static_cast<double>(held) / 1e6;
}
BENCHMARK(BM_UndoDeleteDiagram)->Unit(benchmark::kMillisecond);

void BM_UndoDeletedIntersection(benchmark::State &state)
{
    TLargeDocument &d = Document();
    for (auto _ : state) {
        state.PauseTiming();
        // Intersection 20 of the middle artery is deleted untimed with the list recording it;
        // UndoLast brings it back before the next pass.
        DeleteIntersection(d.Network, *ArteryByNumber(d.Network, kMiddle), 20, d.Prefs, d.Prompter,
                           ApproximateTextWidthInches, &d.List);
        state.ResumeTiming();
        d.List.UndoLast();
    }
}
BENCHMARK(BM_UndoDeletedIntersection)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
