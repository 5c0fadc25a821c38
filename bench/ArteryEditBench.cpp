// The artery dialog's OK and the outline's duplicate on large documents:
// a frozen reference-point change on an artery of 100 intersections linked
// to a parallel one, and a copy of a 40-intersection artery linked to its
// original in a network of 100 such arteries. Both record their undo entry.

#include "QuietPrompter.h"
#include "edit/ArteryEditApply.h"
#include "edit/LinkIntersections.h"
#include "edit/OutlineOperations.h"
#include "edit/UndoList.h"
#include "model/ArteryLists.h"
#include "model/Defaults.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korva;

using bench::TYesPrompter;

struct TDocument
{
    TNetwork Network;
    TPreferences Prefs;
    TYesPrompter Prompter;
    TUndoList List {TUndoContext {Network, Prefs, &Prompter, nullptr}};

    TDocument(int arteries, int intersections)
    {
        Network.Parameters.CycleLength = 110.0f;
        for (int a = 0; a < arteries; ++a) {
            TDiagramArterial &artery = NewArtery(Network, Prefs);
            artery.ArterialParms.ForwardDirection = a % 2 == 0 ? DirEast : DirWest;
            AddNewIntersections(Network, artery, intersections, Prefs);
            for (const auto &x : artery.intersections())
                x->Approaches[0].LeftPhaseSeq = static_cast<std::uint8_t>(a % 4);
        }
    }

    IntersectionLink &at(int a, int i)
    {
        return *IntersectionByNumber(*ArteryByNumber(Network, a), i);
    }
};

void BM_FrozenReferencePoint(benchmark::State &state)
{
    TDocument d(2, 100);
    for (int i = 1; i <= 100; ++i)
        MergeRings(d.Network, d.at(1, i), d.at(2, i), LinkEverything);
    TDiagramArterial &artery = *ArteryByNumber(d.Network, 1);
    TArteryEditValues values = ArteryEditValuesOf(artery);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        values.Arterial.OffsetReference = flip ? OrEndArterialPhaseGreen : OrStartFirstThrough;
        const TArteryEditOutcome outcome =
            ApplyArteryEdit(d.Network, artery, values, d.Prefs, d.Prompter, &d.List);
        benchmark::DoNotOptimize(outcome.Applied);
    }
}
BENCHMARK(BM_FrozenReferencePoint)->Unit(benchmark::kMillisecond);

void BM_DuplicateLinkAll(benchmark::State &state)
{
    TDocument d(100, 40);
    TDiagramArterial *source = ArteryByNumber(d.Network, 50);
    for (auto _ : state) {
        TDiagramArterial *copy = DuplicateArtery(d.Network, source, d.Prefs, d.Prompter, &d.List);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        d.List.UndoLast();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DuplicateLinkAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
