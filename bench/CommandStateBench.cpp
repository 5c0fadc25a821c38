// Keeping the main window's commands in step on a large document: 100
// arteries of 40 intersections each, one window per artery (offscreen), the
// second intersection of the active artery selected and linked to a copy on
// the next artery. Measured: RefreshCommandState (the snapshot, the rules
// and applying them to about ninety actions), and the preparation of the
// diagram popup's items.

#include "QuietPrompter.h"
#include "app/Diagram.h"
#include "app/DiagramSurface.h"
#include "app/MainMDI.h"
#include "app/PopupItems.h"
#include "edit/LinkIntersections.h"
#include "model/Defaults.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace korva;

constexpr int ArteryTotal = 100;
constexpr int IntersectionsEach = 40;

struct TBenchWindow
{
    QTemporaryDir Dir;
    bench::TQuietPrompter Prompter;
    std::unique_ptr<TKORVAMainMDI> Window;
    TDiagramForm *Form = nullptr;

    TBenchWindow()
    {
        Window = std::make_unique<TKORVAMainMDI>(
            std::make_unique<TSettingsStore>(Dir.filePath(QStringLiteral("Korvara.ini"))));
        Window->setPrompter(&Prompter);
        Window->resize(1280, 900);
        Window->show();

        TNetwork network;
        ResetNetwork(network);
        const TPreferences prefs;
        for (int a = 0; a < ArteryTotal; ++a) {
            TDiagramArterial &artery = NewArtery(network, prefs);
            artery.ArterialParms.DiagramName = "Artery " + std::to_string(a + 1);
            AddNewIntersections(network, artery, IntersectionsEach, prefs);
        }
        LinkIntersections(network, prefs, Prompter, ArteryByNumber(network, 1),
                          IntersectionByNumber(*ArteryByNumber(network, 1), 2),
                          ArteryByNumber(network, 2),
                          IntersectionByNumber(*ArteryByNumber(network, 2), 2), LinkEverything);
        network.Parameters.ActiveDiagram = 1;
        Window->replaceDocument(std::move(network));
        QApplication::processEvents();
        Form = Window->activeDiagram();
        selectSecond();
    }

    void selectSecond()
    {
        Form->surface()->grab();
        const TDiagramGeometry &g = Form->surface()->geometry();
        const QPoint at(g.IntersectionX.at(1), g.Plot.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, Form->surface()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form->surface(), &press);
    }
};

TBenchWindow &BenchWindow()
{
    static TBenchWindow window;
    return window;
}

void BM_RefreshCommandState(benchmark::State &state)
{
    TBenchWindow &bench = BenchWindow();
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
        snapshot.PopupOpen = false;
        TPopupItems items =
            PreparePopup(window.document(), bench.Form->artery(), window.CurrentIntersection(),
                         CommandFlags(snapshot), window.preferences().Layout.DriveRule);
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_RefreshAndPreparePopup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchWindow().Window.reset();
    return 0;
}
