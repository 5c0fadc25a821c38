// Runs along an artery: the crossings of an hour's drive at one reading a
// second back and forth along 50 signals 600 ft apart, and what 20 such
// logs add to painting a 1920 x 1080 diagram window of that artery.

#include "gps/ArteryRuns.h"
#include "gps/TravelTimeReport.h"
#include "model/Defaults.h"
#include "model/Scales.h"
#include "views/DiagramPaint.h"
#include "views/DiagramPainter.h"
#include "views/DiagramStyle.h"
#include "views/TripLogLayer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

using namespace korva;

// Fifty signals 600 ft apart make an artery 49 x 600 = 29,400 ft long from the first signal to the
// last.
constexpr int SignalCount = 50;
constexpr double Spacing = 600.0; // feet
// Base latitude and longitude are in radians, as the cosine in LongitudeAt and the conversion of
// feet to radians require.
constexpr double BaseLatitude = 0.7;
constexpr double BaseLongitude = -1.3;
// Dividing a distance in feet by this gives the angle it spans on the earth's surface, in radians.
constexpr double FeetPerRadian = 20902231.0; // about the earth's radius
// 44 ft/s is 30 mph (44 x 3600 / 5280).
constexpr double Speed = 44.0; // feet per second

// Longitude, in radians, of a point the given number of feet east of the base longitude along the
// base latitude; the cosine allows for the parallel being shorter than the equator, so 600 ft
// there is about 600 / (20,902,231 x 0.765) = 3.75e-5 rad.
double LongitudeAt(double feet)
{
    return BaseLongitude + feet / (FeetPerRadian * std::cos(BaseLatitude));
}

struct TBench
{
    TNetwork Network;
    TPreferences Prefs;
    TDiagramArterial *Artery = nullptr;
};

void Build(TBench &b)
{
    ResetNetwork(b.Network);
    b.Network.Parameters.CycleLength = 100.0f;
    TDiagramArterial &artery = NewArtery(b.Network, b.Prefs);
    artery.DiagramParms.Width = 20.0f;
    artery.DiagramParms.Height = 11.25f;
    artery.DiagramParms.AutoVScale = 3;
    AddNewIntersections(b.Network, artery, SignalCount, b.Prefs);
    for (int i = 0; i < SignalCount; ++i) {
        IntersectionLink &x = *artery.intersections()[static_cast<std::size_t>(i)];
        // The first signal keeps the distance AddNewIntersections gave it; each later one is 600
        // ft past its predecessor.
        if (i > 0)
            x.Distance = static_cast<float>(Spacing);
        // One measured position per signal, on the base latitude and i x 600 ft east, so positions
        // and distances agree.
        x.Measurements = {{"(no label)", BaseLatitude, LongitudeAt(i * Spacing), 0.0}};
    }
    // Run after the loop, so both scales are computed from the final distances.
    RecomputeVerticalScale(b.Network, artery, b.Prefs);
    RecomputeHorizontalScale(artery, b.Prefs, TextWidthInches);
    b.Artery = &artery;
}

// An hour at 30 mph back and forth along the artery, 3 ft to its side.
std::unique_ptr<TTripLog> HourLog(double startSeconds)
{
    auto log = std::make_unique<TTripLog>();
    // Times are in days: 0.25 is six hours into the day, and startSeconds / 86400 shifts the whole
    // log by that many seconds.
    log->Header.StartTime = 46000.25 + startSeconds / 86400.0;
    log->Header.SyncTime = 46000.25;
    log->Header.BaseLatitude = BaseLatitude;
    log->Header.BaseLongitude = BaseLongitude;
    // The drive runs from 200 ft before the first signal to 200 ft past the last, 29,400 + 400 =
    // 29,800 ft each way.
    const double length = (SignalCount - 1) * Spacing + 400;
    for (int t = 0; t < 3600; ++t) {
        // Position along a 59,600 ft round trip; past its halfway point the car is coming back. At
        // t = 1000 s it has gone 44,000 ft, so it is on the way back at x = 59,600 - 44,000 - 200
        // = 15,400 ft.
        const double travelled = std::fmod(t * Speed, 2 * length);
        const bool back = travelled > length;
        const double x = (back ? 2 * length - travelled : travelled) - 200;
        // Each reading holds its time in days, the offset from the base longitude that LongitudeAt
        // gives for x, 3 ft expressed in radians, 13.4 (30 mph in metres per second), and a
        // heading of pi / 2 on the way out and 1.5 pi on the way back.
        log->Points.push_back(
            {static_cast<float>(t / 86400.0), static_cast<float>(LongitudeAt(x) - BaseLongitude),
             static_cast<float>(3 / FeetPerRadian), 0.0f, 13.4f,
             static_cast<float>(back ? 1.5 * std::numbers::pi : std::numbers::pi / 2)});
    }
    log->PrepareDerivedValues();
    return log;
}

// Times only ComputeCrossings and the TTripPath built for it; the artery nodes and the hour's
// 3,600 readings are prepared once outside the loop. The counter reports how many crossings the
// last pass found.
void BM_ComputeCrossingsHour(benchmark::State &state)
{
    TBench b;
    Build(b);
    const std::unique_ptr<TTripLog> log = HourLog(0);
    const TArteryNodes nodes = ArteryNodes(*b.Artery);
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<TNodeCrossing> crossings = ComputeCrossings(TTripPath(*log), nodes);
        count = crossings.size();
        benchmark::DoNotOptimize(crossings.data());
    }
    state.counters["crossings"] = static_cast<double>(count);
}
BENCHMARK(BM_ComputeCrossingsHour)->Unit(benchmark::kMillisecond);

// The bench artery with some one-hour logs, shown at 100 % in a window.
struct TLogsWindow
{
    // Each log starts 37 s after the one before, so each trace is shifted in time from the
    // previous one.
    explicit TLogsWindow(int logs)
    {
        Build(b);
        for (int i = 0; i < logs; ++i)
            b.Network.TripLogs.append(HourLog(i * 37.0));
        window.ApplyZoom = true;
        window.ZoomPercent = 100;
        // The image is sized for the diagram at 100 % zoom.
        image = QImage(DiagramPixelSize(window, *b.Artery), QImage::Format_ARGB32_Premultiplied);
    }
    TDiagramPaint paintOn(QPainter &painter)
    {
        return TDiagramPaint(painter, window, *b.Artery, b.Network, b.Prefs);
    }

    TBench b;
    TPaintTarget window;
    QImage image;
};

// Repainting the window with logs drawn (their places already known): the
// difference from no logs is what they add.
void PaintWithLogs(benchmark::State &state, int logs)
{
    TLogsWindow w(logs);
    {
        QPainter painter(&w.image);
        DrawDiagram(painter, w.window, *w.b.Artery, w.b.Network, w.b.Prefs);
    }
    // Each pass opens a new painter on the same image, so every timed paint draws over the
    // previous result.
    for (auto _ : state) {
        QPainter painter(&w.image);
        benchmark::DoNotOptimize(DrawDiagram(painter, w.window, *w.b.Artery, w.b.Network, w.b.Prefs));
    }
}

void BM_PaintNoLogs(benchmark::State &state)
{
    PaintWithLogs(state, 0);
}
BENCHMARK(BM_PaintNoLogs)->Unit(benchmark::kMillisecond);

void BM_PaintTwentyHourLogs(benchmark::State &state)
{
    PaintWithLogs(state, 20);
}
BENCHMARK(BM_PaintTwentyHourLogs)->Unit(benchmark::kMillisecond);

void BM_TracesTwentyHourLogs(benchmark::State &state)
{
    TLogsWindow w(20);
    QPainter painter(&w.image);
    TDiagramPaint paint = w.paintOn(painter);
    const std::vector<TTripLogTrace> traces = TripLogTraces(paint, TripLogLayerState());
    // Statistics of the traces, computed once before the loop: point count, summed polyline length
    // in pixels, line count and plot width.
    std::size_t points = 0;
    for (const TTripLogTrace &trace : traces)
        for (const QPolygon &line : trace.Lines)
            points += static_cast<std::size_t>(line.size());
    state.counters["logs"] = static_cast<double>(traces.size());
    state.counters["points"] = static_cast<double>(points);
    double length = 0;
    int lines = 0;
    for (const TTripLogTrace &trace : traces)
        for (const QPolygon &line : trace.Lines) {
            ++lines;
            // Length of one polyline: the sum of the straight distances between consecutive
            // points.
            for (qsizetype k = 1; k < line.size(); ++k)
                length += std::hypot(line[k].x() - line[k - 1].x(), line[k].y() - line[k - 1].y());
        }
    state.counters["pixels"] = length;
    state.counters["lines"] = lines;
    state.counters["plot"] = paint.Geometry.Plot.width();
    // Only the trace building is timed; the painter opened above stays active through the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(TripLogTraces(paint, TripLogLayerState()));
}
BENCHMARK(BM_TracesTwentyHourLogs)->Unit(benchmark::kMillisecond);

void BM_DrawTwentyHourLogs(benchmark::State &state)
{
    TLogsWindow w(20);
    QPainter painter(&w.image);
    TDiagramPaint paint = w.paintOn(painter);
    // Drawing is limited to the plot rectangle; one untimed call comes first so every timed one
    // repeats the same work.
    paint.Clip = paint.Geometry.Plot;
    DrawTripLogs(paint);
    for (auto _ : state)
        DrawTripLogs(paint);
}
BENCHMARK(BM_DrawTwentyHourLogs)->Unit(benchmark::kMillisecond);

// The report of 19 one-hour logs (about 100 runs over the 49 links) with
// the logs' crossings known, as the program's runs registry keeps them:
// the model and its text.
void BM_ReportHundredRuns(benchmark::State &state)
{
    TBench b;
    Build(b);
    std::vector<const TTripLog *> logs;
    for (int i = 0; i < 19; ++i) {
        b.Network.TripLogs.append(HourLog(i * 37.0));
        logs.push_back(&b.Network.TripLogs.at(static_cast<std::size_t>(i)));
    }
    const TTripLogOptions options;
    TArteryRuns runs;
    const TTravelTimeInputs in {b.Network, *b.Artery, runs, logs, options, b.Prefs.Units};
    std::size_t count = 0, length = 0;
    // Runs are counted once, untimed, by summing each log section's runs; the loop then times both
    // building the report model and turning it into text.
    for (const TReportLogSection &log : BuildTravelTimeReport(in).Logs)
        count += log.Runs.size();
    for (auto _ : state) {
        const std::string text = ReportText(ReportParagraphs(BuildTravelTimeReport(in)));
        // The counter reports the size of the last text in bytes.
        length = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["runs"] = static_cast<double>(count);
    state.counters["bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_ReportHundredRuns)->Unit(benchmark::kMillisecond);

// ---- The trip-log layer kept between repaints ----------------------------
// BM_PaintTwentyHourLogs repaints from the kept layer; these draw it afresh
// at every repaint (what a change of a log or of the geometry costs), and
// repaint with the logs folded on the cycle.

void PaintKeptOrNot(benchmark::State &state, bool keep, bool folded)
{
    TLogsWindow w(20);
    // The layer state is reached by reference and is not part of w, so the folded setting and
    // anything kept for this artery outlive the benchmark unless removed.
    TTripLogLayerState &layer = TripLogLayerState();
    layer.SetFolded(*w.b.Artery, folded);
    {
        QPainter painter(&w.image);
        DrawDiagram(painter, w.window, *w.b.Artery, w.b.Network, w.b.Prefs);
    }
    for (auto _ : state) {
        // Emptying what the layer keeps for this artery makes every timed paint draw the logs
        // afresh.
        if (!keep)
            layer.Kept(*w.b.Artery).clear();
        QPainter painter(&w.image);
        benchmark::DoNotOptimize(
            DrawDiagram(painter, w.window, *w.b.Artery, w.b.Network, w.b.Prefs));
    }
    // Called with an empty network once the run ends, before w and its artery are destroyed.
    layer.Prune(TNetwork {});
}

void BM_PaintTwentyHourLogsDrawnAfresh(benchmark::State &state)
{
    PaintKeptOrNot(state, false, false);
}
BENCHMARK(BM_PaintTwentyHourLogsDrawnAfresh)->Unit(benchmark::kMillisecond);

void BM_PaintTwentyHourLogsFolded(benchmark::State &state)
{
    PaintKeptOrNot(state, true, true);
}
BENCHMARK(BM_PaintTwentyHourLogsFolded)->Unit(benchmark::kMillisecond);

void BM_PaintTwentyHourLogsFoldedAfresh(benchmark::State &state)
{
    PaintKeptOrNot(state, false, true);
}
BENCHMARK(BM_PaintTwentyHourLogsFoldedAfresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Selects Qt's offscreen platform unless one is already chosen, so the QGuiApplication needed
    // for painting starts without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
