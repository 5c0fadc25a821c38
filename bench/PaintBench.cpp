// Painting a diagram window full of a long artery: 30 signals at 1920 x 1080
// pixels (a 20 x 11.25 inch diagram at 96 ppi, no margins), four cycles of
// 100 s shown, every label on. The signals take turns at four phasings (no
// protected lefts, leading lefts, lead/lag lefts, a leading pedestrian
// phase), links of 400 to 1,300 ft at 30 to 45 mph, offsets progressed for
// the forward direction and bands tapered from the first signal on. Every
// approach has lanes and volumes (two arterial through lanes at 700 to
// 1,000 veh/h, a left-turn lane, shared right turns), so that the
// platoon-progression diagram ("Alternating" both ways, dot patterns,
// queues of the lane group with the largest queue) has flows and queues.

#include "QuietPrompter.h"
#include "edit/LinkIntersections.h"
#include "edit/OffsetChange.h"
#include "model/Defaults.h"
#include "model/Enums.h"
#include "model/Scales.h"
#include "timing/Bands.h"
#include "timing/PlatoonFlows.h"
#include "views/DiagramPainter.h"
#include "views/DiagramStyle.h"
#include "views/FlowBrushes.h"
#include "views/FlowLayerKept.h"
#include "views/OffsetRedraw.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace korva;

constexpr int SignalCount = 30;
constexpr float NetworkCycle = 100.0f;

void SetMovement(IntersectionRecord &x, int approach, int movement, float split)
{
    MovementRecord &m = x.Approaches[static_cast<std::size_t>(approach)]
                            .Movements[static_cast<std::size_t>(movement)];
    m.Split = split;
    m.SplitYellow = 3.5f;
    m.SplitRed = 1.0f;
    m.StartUpLostTime = 2.0f;
    m.ClearanceLostTime = 2.0f;
}

void SetPhasing(IntersectionRecord &x, int pattern)
{
    for (ApproachRecord &a : x.Approaches) {
        a.LeftPhaseSeq = LpNone;
        a.PedPhaseSeq = LpNone;
        for (MovementRecord &m : a.Movements)
            m = MovementRecord {};
    }
    float through = 60.0f;
    switch (pattern) {
    case 1: // both arterial lefts lead
        x.Approaches[0].LeftPhaseSeq = LpLead;
        x.Approaches[1].LeftPhaseSeq = LpLead;
        SetMovement(x, 0, MvLeft, 12.0f);
        SetMovement(x, 1, MvLeft, 12.0f);
        through = 48.0f;
        break;
    case 2: // lead/lag on the artery
        x.Approaches[0].LeftPhaseSeq = LpLead;
        x.Approaches[1].LeftPhaseSeq = LpLag;
        SetMovement(x, 0, MvLeft, 10.0f);
        SetMovement(x, 1, MvLeft, 10.0f);
        through = 50.0f;
        break;
    case 3: // a leading pedestrian phase on the artery
        x.Approaches[0].PedPhaseSeq = LpLead;
        SetMovement(x, 0, MvPedestrian, 10.0f);
        through = 50.0f;
        break;
    default:
        break;
    }
    SetMovement(x, 0, MvThrough, through);
    SetMovement(x, 1, MvThrough, through);
    SetMovement(x, 2, MvThrough, 40.0f);
    SetMovement(x, 3, MvThrough, 40.0f);
}

void SetVolumes(IntersectionRecord &x, int i)
{
    for (int a = 0; a < 4; ++a) {
        ApproachRecord &approach = x.Approaches[static_cast<std::size_t>(a)];
        const bool arterial = a < 2;
        LaneGroupRecord &through = approach.LaneGroups[LgThrough];
        through.NumOfLanes = arterial ? 2 : 1;
        through.Volume = static_cast<std::uint16_t>(arterial ? 700 + (i * 70) % 300 : 250);
        LaneGroupRecord &left = approach.LaneGroups[LgLeftTurn];
        left.NumOfLanes = 1;
        left.Volume = 120;
        LaneGroupRecord &right = approach.LaneGroups[LgRightTurn];
        right.LanesShared = true;
        right.Volume = 90;
        approach.PermittedLeft = approach.LeftPhaseSeq == LpNone;
        approach.RightTurnOnRed = true;
        approach.ShowQueue = 3;
    }
}

struct TBenchArtery
{
    TNetwork Network;
    TPreferences Prefs;
    TDiagramArterial *Artery = nullptr;
};

// A further artery of 30 signals in the bench's network.
TDiagramArterial &AddArtery(TBenchArtery &b, int diagramType);

void Build(TBenchArtery &b, int diagramType)
{
    b.Prefs.Layout.ShowDistances = true;
    b.Prefs.Layout.ShowTravelTimes = true;
    b.Prefs.Layout.SecondsPerMinorMark = 2;
    ResetNetwork(b.Network);
    b.Network.Parameters.CycleLength = NetworkCycle;
    b.Artery = &AddArtery(b, diagramType);
}

TDiagramArterial &AddArtery(TBenchArtery &b, int diagramType)
{
    TDiagramArterial &artery = NewArtery(b.Network, b.Prefs);
    DiagramParmRecord &parms = artery.DiagramParms;
    parms.DiagramType = static_cast<std::uint8_t>(diagramType);
    parms.Width = 20.0f;
    parms.Height = 11.25f;
    parms.AutoVScale = 3; // four cycles
    AddNewIntersections(b.Network, artery, SignalCount, b.Prefs);
    double travelled = 0;
    for (int i = 0; i < SignalCount; ++i) {
        IntersectionLink &x = *artery.intersections()[static_cast<std::size_t>(i)];
        SetPhasing(x, i % 4);
        SetVolumes(x, i);
        x.Distance = 400.0f + static_cast<float>((i * 370) % 900);
        const float speed = 30.0f + static_cast<float>((i * 5) % 20);
        x.Approaches[0].Speed = x.Approaches[1].Speed = speed;
        if (i > 0)
            travelled += LinkTravelTime(x.Distance, speed);
        x.Offset = static_cast<float>(std::fmod(travelled, NetworkCycle) * 100.0 / NetworkCycle);
        x.IntersectName = "Cross Street " + std::to_string(i + 1);
        for (int d = 0; d < 2; ++d) {
            ResetBandOffsets(x, NetworkCycle, d);
            ResetBandWidths(x, NetworkCycle, d);
        }
    }
    artery.ArterialParms.ShowFlowCycle = {SfAlternating, SfAlternating, 1, 1};
    b.Prefs.Layout.SolidFlowFills = FlowFillsPatterns;
    RecomputeVerticalScale(b.Network, artery, b.Prefs);
    RecomputeHorizontalScale(artery, b.Prefs, TextWidthInches);
    return artery;
}

// Notes of two lines in two fonts, bold and coloured, across the plot; every
// other one transparent.
void AddAnnotations(TDiagramArterial &artery, int count)
{
    for (int i = 0; i < count; ++i) {
        TDiagramAnnotation note;
        note.Distance = 1500.0f * static_cast<float>(i);
        note.Time = 50.0f + 30.0f * static_cast<float>(i % 10);
        note.Width = 2880;
        note.Height = 720;
        note.Transparent = static_cast<std::uint8_t>(i % 2);
        note.RichText =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
            "{\\f1\\fnil\\fcharset0 Times New Roman;}}{\\colortbl ;\\red200\\green0\\blue0;}"
            "\\viewkind4\\uc1\\pard\\b\\cf1\\f0\\fs20 Note "
            + std::to_string(i + 1)
            + "\\b0\\cf0\\par\r\n\\f1 Signal retimed on the weekend plan\\par\r\n}";
        artery.Annotations.push_back(note);
    }
}

void PaintWindow(benchmark::State &state, int diagramType, int annotations = 0,
                 bool keepFlows = true, bool clipped = false)
{
    TBenchArtery b;
    Build(b, diagramType);
    AddAnnotations(*b.Artery, annotations);
    TPaintTarget window;
    window.ApplyZoom = true;
    window.ZoomPercent = 100;
    QImage image(DiagramPixelSize(window, *b.Artery), QImage::Format_ARGB32_Premultiplied);
    if (image.size() != QSize(1920, 1080)) {
        state.SkipWithError("the window is not 1920 x 1080");
        return;
    }
    for (auto _ : state) {
        if (!keepFlows)
            ForgetKeptFlowLayers();
        QPainter painter(&image);
        if (clipped)
            painter.setClipRect(image.rect());
        benchmark::DoNotOptimize(DrawDiagram(painter, window, *b.Artery, b.Network, b.Prefs));
    }
}

void BM_PaintTimeSpace(benchmark::State &state)
{
    PaintWindow(state, DtTimeSpace);
}
BENCHMARK(BM_PaintTimeSpace)->Unit(benchmark::kMillisecond);

// The same with ten annotations: the difference is what they add.
void BM_PaintTimeSpaceTenAnnotations(benchmark::State &state)
{
    PaintWindow(state, DtTimeSpace, 10);
}
BENCHMARK(BM_PaintTimeSpaceTenAnnotations)->Unit(benchmark::kMillisecond);

// One step of an offset drag (3 pixels up or down) of the artery's 15th
// signal, linked to the 15th of a second such artery in a window of its own
// and starting bands both ways in both:
// the shift with its copy, the affected diagrams, and in both windows the
// bars, the band sets that depend on the signal (erased, computed again and
// drawn) redrawn on what was painted before.
void OffsetDragStep(benchmark::State &state, bool fillBands)
{
    TBenchArtery b;
    Build(b, DtTimeSpace);
    b.Prefs.Layout.FillGreenBand = fillBands;
    TDiagramArterial &second = AddArtery(b, DtTimeSpace);
    IntersectionLink &moved = *b.Artery->intersections()[14];
    // Bands start at the moved signal both ways, in both windows: every
    // step moves them all the way along each direction.
    for (TDiagramArterial *artery : {b.Artery, &second})
        for (auto &band : artery->intersections()[14]->Bands[0])
            band.BandAction = BAStart;
    bench::TQuietPrompter prompter;
    if (!LinkIntersections(b.Network, b.Prefs, prompter, b.Artery, &moved, &second,
                           second.intersections()[14].get(), LinkOffsetsOnly)) {
        state.SkipWithError("the signals do not link");
        return;
    }
    struct TWindow
    {
        TPaintTarget Target;
        QImage Image;
    };
    std::map<const TDiagramArterial *, TWindow> windows;
    std::vector<TAffectedDiagram> affected = AffectedDiagrams(b.Network, moved);
    const auto indexOf = [](const TDiagramArterial &artery, const IntersectionLink *x) {
        const auto &list = artery.intersections();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == x)
                return static_cast<int>(i);
        return -1;
    };
    double secondsPerPixel = 0;
    for (const TAffectedDiagram &diagram : affected) {
        TWindow &window = windows[diagram.Artery];
        window.Target.ApplyZoom = true;
        window.Target.ZoomPercent = 100;
        for (std::size_t d = 0; d < 2; ++d)
            window.Target.InvertedBands[d] = diagram.RedrawFrom[d] != nullptr;
        window.Image =
            QImage(DiagramPixelSize(window.Target, *diagram.Artery), QImage::Format_RGB32);
        QPainter painter(&window.Image);
        const TDiagramGeometry g =
            DrawDiagram(painter, window.Target, *diagram.Artery, b.Network, b.Prefs);
        secondsPerPixel = g.SecondsPerPixel;
    }
    if (windows.size() != 2) {
        state.SkipWithError("the drag does not touch both windows");
        return;
    }
    int direction = 1;
    for (auto _ : state) {
        ChangeOffsetBy(b.Network, moved, 3 * direction * secondsPerPixel);
        direction = -direction;
        for (const TAffectedDiagram &diagram : AffectedDiagrams(b.Network, moved)) {
            TWindow &window = windows[diagram.Artery];
            QPainter painter(&window.Image);
            benchmark::DoNotOptimize(
                RedrawOffsetStep(painter, window.Target, *diagram.Artery, b.Network, b.Prefs,
                                 static_cast<std::size_t>(indexOf(*diagram.Artery, diagram.Copy)),
                                 {indexOf(*diagram.Artery, diagram.RedrawFrom[0]),
                                  indexOf(*diagram.Artery, diagram.RedrawFrom[1])}));
        }
    }
}
// The raster engine fills tall shapes on worker threads: their time counts
// too.
void BM_OffsetDragStep(benchmark::State &state)
{
    OffsetDragStep(state, true);
}
BENCHMARK(BM_OffsetDragStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same without band fills: what the fills cost is the difference.
void BM_OffsetDragStepUnfilled(benchmark::State &state)
{
    OffsetDragStep(state, false);
}
BENCHMARK(BM_OffsetDragStepUnfilled)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PaintTimeLocation(benchmark::State &state)
{
    PaintWindow(state, DtTimeLocation);
}
BENCHMARK(BM_PaintTimeLocation)->Unit(benchmark::kMillisecond);

// Process time: a textured fill the raster engine splits across its worker
// threads counts too. Every paint draws its flows afresh, as the first paint
// of a window or one after a change of timing does.
void BM_PaintPlatoonProgression(benchmark::State &state)
{
    PaintWindow(state, DtPlatoonProgression, 0, false);
}
BENCHMARK(BM_PaintPlatoonProgression)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same through the painter's own fills, as on a clipped surface (a
// grabbed window, a partial redraw): what writing the image's pixels saves.
void BM_PaintPlatoonProgressionClipped(benchmark::State &state)
{
    PaintWindow(state, DtPlatoonProgression, 0, false, true);
}
BENCHMARK(BM_PaintPlatoonProgressionClipped)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A repaint with nothing changed: the flows as kept from the paint before.
void BM_PaintPlatoonProgressionKept(benchmark::State &state)
{
    PaintWindow(state, DtPlatoonProgression);
}
BENCHMARK(BM_PaintPlatoonProgressionKept)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The platoon model alone: both directions of the artery.
void BM_PlatoonModel(benchmark::State &state)
{
    TBenchArtery b;
    Build(b, DtPlatoonProgression);
    for (auto _ : state)
        for (int d = 0; d < 2; ++d)
            benchmark::DoNotOptimize(ComputeDirectionFlows(b.Network, *b.Artery, d, 0));
}
BENCHMARK(BM_PlatoonModel)->Unit(benchmark::kMicrosecond);

void BM_Geometry(benchmark::State &state)
{
    TBenchArtery b;
    Build(b, DtTimeSpace);
    TPaintTarget window;
    window.ApplyZoom = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeDiagramGeometry(window, *b.Artery, b.Network, b.Prefs));
}
BENCHMARK(BM_Geometry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
