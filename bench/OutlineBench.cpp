// The arterial outline of a large document (offscreen): the tree of 100
// arteries of 40 intersections built from the network, and one node
// refreshed after a rename.

#include "QuietPrompter.h"
#include "app/OutLnDlg.h"
#include "model/Defaults.h"

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

using namespace korva;

// Outline is destroyed first, while Network, Prefs and Prompter, which its context refers to,
// still exist.
struct TLargeOutline
{
    TNetwork Network;
    TPreferences Prefs;
    bench::TQuietPrompter Prompter;
    std::unique_ptr<TDiagramOutlineDlg> Outline;

    TLargeOutline()
    {
        for (int a = 0; a < 100; ++a)
            AddNewIntersections(Network, NewArtery(Network, Prefs), 40, Prefs);
        Outline = std::make_unique<TDiagramOutlineDlg>(
            TOutlineContext {Network, Prefs, [this]() -> TPrompter & {
                                 return Prompter;
                             }});
    }
};

void BM_OutlineTree(benchmark::State &state)
{
    TLargeOutline outline;
    for (auto _ : state) {
        // The whole tree is rebuilt from the network each iteration. Reading the item count keeps
        // the result in use.
        outline.Outline->NotifyStructureChanged();
        benchmark::DoNotOptimize(outline.Outline->tree()->topLevelItemCount());
    }
}
BENCHMARK(BM_OutlineTree)->Unit(benchmark::kMillisecond);

void BM_OutlineNodeRefresh(benchmark::State &state)
{
    TLargeOutline outline;
    // Artery 50, intersection 20 sits in the middle of the tree.
    TDiagramArterial &artery = *ArteryByNumber(outline.Network, 50);
    IntersectionLink &x = *IntersectionByNumber(artery, 20);
    int n = 0;
    for (auto _ : state) {
        // A new name each iteration gives every refresh a change to show.
        x.IntersectName = "Renamed " + std::to_string(++n);
        outline.Outline->RefreshNode(artery, &x);
    }
}
BENCHMARK(BM_OutlineNodeRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
