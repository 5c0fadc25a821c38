// The main window on a large document: 100 arteries of 40 intersections
// each, one window per artery (offscreen), the second intersection of the
// active artery selected and linked to a copy on the next artery.
// Measured: RefreshCommandState (the snapshot, the rules and applying them
// to about ninety actions), the preparation of the diagram popup's items,
// and opening the document saved with 200 trip logs until every window
// exists and the active one has painted.

#include "QuietPrompter.h"
#include "app/Diagram.h"
#include "app/FileCommands.h"
#include "app/DiagramSurface.h"
#include "app/MainMDI.h"
#include "app/PopupItems.h"
#include "edit/LinkIntersections.h"
#include "files/DiagramFile.h"
#include "model/Defaults.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace korva;

// 100 arteries of 40 intersections make 4,000 intersections in the document.
constexpr int ArteryTotal = 100;
constexpr int IntersectionsEach = 40;

// Members are destroyed in reverse order, so Window goes before Prompter and Dir. The window keeps
// a pointer to Prompter, and its settings file lives in Dir, so both must outlive it.
struct TBenchWindow
{
    QTemporaryDir Dir;
    bench::TQuietPrompter Prompter;
    std::unique_ptr<TKORVAMainMDI> Window;
    // This pointer does not own the form. BM_OpenLargeDocument reassigns it after reopening, so
    // later code reaches the form that is active then.
    TDiagramForm *Form = nullptr;

    TBenchWindow()
    {
        // The settings file lives in the temporary directory and is deleted with it.
        Window = std::make_unique<TKORVAMainMDI>(
            std::make_unique<TSettingsStore>(Dir.filePath(QStringLiteral("Korvara.ini"))));
        // The prompter is set before replaceDocument so any question raised while loading goes to
        // Prompter.
        Window->setPrompter(&Prompter);
        Window->resize(1280, 900);
        Window->show();

        TNetwork network = LargeNetwork();
        network.Parameters.ActiveDiagram = 1;
        Window->replaceDocument(std::move(network));
        // Lets the windows created by replaceDocument be set up before activeDiagram() is read.
        QApplication::processEvents();
        Form = Window->activeDiagram();
        // A selection is needed for BM_RefreshCommandState, which fails without a current
        // intersection.
        selectSecond();
    }

    // Builds a fresh network on each call. Both the constructor and BM_OpenLargeDocument use it,
    // with arteries named "Artery 1" to "Artery 100".
    TNetwork LargeNetwork()
    {
        TNetwork network;
        ResetNetwork(network);
        const TPreferences prefs;
        for (int a = 0; a < ArteryTotal; ++a) {
            TDiagramArterial &artery = NewArtery(network, prefs);
            artery.ArterialParms.DiagramName = "Artery " + std::to_string(a + 1);
            AddNewIntersections(network, artery, IntersectionsEach, prefs);
        }
        // Runs after every artery exists. It links intersection 2 of artery 1 with intersection 2
        // of artery 2, and any questions it raises go to Prompter.
        LinkIntersections(network, prefs, Prompter, ArteryByNumber(network, 1),
                          IntersectionByNumber(*ArteryByNumber(network, 1), 2),
                          ArteryByNumber(network, 2),
                          IntersectionByNumber(*ArteryByNumber(network, 2), 2), LinkEverything);
        return network;
    }

    void selectSecond()
    {
        // The surface is rendered once before geometry() is read, so the positions belong to a
        // painted surface at the window's size.
        Form->surface()->grab();
        const TDiagramGeometry &g = Form->surface()->geometry();
        // Index 1 is the second intersection's x, taken at the plot's vertical centre. at() throws
        // if fewer than two intersections are laid out.
        const QPoint at(g.IntersectionX.at(1), g.Plot.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, Form->surface()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form->surface(), &press);
    }
};

// The window is built on first use, after main has created QApplication. All benchmarks share it,
// so the document BM_OpenLargeDocument opens stays for any that follow.
TBenchWindow &BenchWindow()
{
    static TBenchWindow window;
    return window;
}

void BM_RefreshCommandState(benchmark::State &state)
{
    TBenchWindow &bench = BenchWindow();
    // When this check fails, SkipWithError makes the loop below run no iterations.
    if (!bench.Window->CurrentIntersection())
        state.SkipWithError("no intersection selected");
    for (auto _ : state)
        bench.Window->RefreshCommandState();
}
BENCHMARK(BM_RefreshCommandState)->Unit(benchmark::kMicrosecond);

void BM_RefreshAndPreparePopup(benchmark::State &state)
{
    TBenchWindow &bench = BenchWindow();
    TKORVAMainMDI &window = *bench.Window;
    for (auto _ : state) {
        window.RefreshCommandState();
        TCommandSnapshot snapshot = window.commandSnapshot();
        // Only the copy is changed, before CommandFlags derives the popup's flags from it.
        snapshot.PopupOpen = false;
        TPopupItems items =
            PreparePopup(window.document(), bench.Form->artery(), window.CurrentIntersection(),
                         CommandFlags(snapshot), window.preferences().Layout.DriveRule);
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_RefreshAndPreparePopup)->Unit(benchmark::kMicrosecond);

// 200 trip logs of 300 readings, a second apart.
void AddTripLogs(TNetwork &network)
{
    for (int n = 0; n < 200; ++n) {
        auto log = std::make_unique<TTripLog>();
        log->Header.Name = "Run " + std::to_string(n + 1);
        // Each run starts 1/1440 later than the previous one. With times in days, as the readings'
        // i/86400 implies, that is one minute; 200 runs of 300 readings give 60,000 points.
        log->Header.StartTime = 46000.25 + n / 1440.0;
        for (int i = 0; i < 300; ++i) {
            TTripLogPoint p;
            p.Time = static_cast<float>(i) / 86400.0f;
            p.Longitude = 1e-6f * static_cast<float>(i);
            p.Speed = 12.0f;
            log->Points.push_back(p);
        }
        network.TripLogs.append(std::move(log));
    }
}

void BM_OpenLargeDocument(benchmark::State &state)
{
    TBenchWindow &bench = BenchWindow();
    const QString file = bench.Dir.filePath(QStringLiteral("Large.Dgm"));
    TNetwork network = bench.LargeNetwork();
    AddTripLogs(network);
    network.Parameters.ActiveDiagram = 1;
    // The file is saved once, outside the timed loop.
    if (!SaveDiagramFile(file.toStdString(), network, CurrentDiagramVersion, bench.Prompter).Saved)
        state.SkipWithError("cannot write the document");
    for (auto _ : state) {
        // Cleared before each open so the current document never counts as modified when OpenFile
        // replaces it.
        bench.Window->document().Modified = false;
        if (!bench.Window->fileCommands().OpenFile(file))
            state.SkipWithError("cannot open the document");
        // The events and the forced repaint put window creation and the first paint inside the
        // timed iteration.
        QApplication::processEvents();
        bench.Window->activeDiagram()->surface()->repaint();
    }
    // Restores what the constructor left: Form points at the now active form, and its second
    // intersection is selected.
    bench.Form = bench.Window->activeDiagram();
    bench.selectSecond();
}
// The count is fixed at three because each iteration opens and paints the whole file.
BENCHMARK(BM_OpenLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static window would otherwise be destroyed after QApplication, once main has returned.
    BenchWindow().Window.reset();
    return 0;
}
