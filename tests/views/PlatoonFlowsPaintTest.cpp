// The flow layer of a platoon-progression diagram, by its pixels: platoons
// in the colour of their class at their rows, the cycles of each direction,
// queues behind a red, partial redraws, the files it is written to, and the
// layer as kept from one paint to the next.
//
// The paint case's signals run their arterial through movements from 25 %
// of the 80 s cycle for 50 % without lost time: effective green steps
// 16..45. One through lane, 600 veh/h and a baseline of 1900 veh/h: the
// queue of the red (steps 46..15) leaves at 1900 (class 5), then the
// arrivals pass at 600 (class 2).

#include "PaintFixture.h"
#include "views/DiagramExport.h"
#include "views/DiagramPaint.h"
#include "views/FlowBrushes.h"
#include "views/FlowLayerKept.h"
#include "views/PlatoonFlows.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

constexpr std::uint32_t Class2 = 0x00C000; // stored BGR: green
constexpr std::uint32_t Class5 = 0x563412;
constexpr std::uint32_t ThroughQueue = 0x808000;

class FlowPaint : public ::testing::Test
{
protected:
    void SetUp() override { make({600.0f, 1000.0f}); }

    void make(const std::vector<float> &distances)
    {
        c = MakePaintCase(distances);
        c->Artery->DiagramParms.DiagramType = DtPlatoonProgression;
        c->Artery->ArterialParms.ShowFlowCycle = {SfAlternating, SfAlternating, 1, 1};
        std::array<std::uint32_t, DiagramColorCount> &colors = c->Prefs.Colors.Colors;
        colors[12] = Class2;
        colors[15] = Class5;
        colors[16] = ThroughQueue;
        c->Prefs.Layout.SolidFlowFills = FlowFillsSolid;
        for (const auto &x : c->Artery->intersections())
            for (int d : {0, 1}) {
                LaneGroupRecord &through = x->Approaches[static_cast<std::size_t>(d)].LaneGroups[0];
                through.NumOfLanes = 1;
                through.Volume = 600;
                x->Approaches[static_cast<std::size_t>(d)].DownStreamCapacity = 1900;
            }
    }

    void volume(int d, std::uint16_t v)
    {
        for (const auto &x : c->Artery->intersections())
            x->Approaches[static_cast<std::size_t>(d)].LaneGroups[0].Volume = v;
    }

    QImage paint(double ppi = 96)
    {
        TPaintTarget target;
        target.PpiX = target.PpiY = ppi;
        return PaintCase(*c, target, &g);
    }

    // The middle row of step k of a window moved by shift steps.
    int row(int k, int shift = -1) const
    {
        const int bottom = g.Plot.top() + g.Plot.height();
        return bottom - static_cast<int>(std::lround((shift + k + 0.5) * g.PixelsPerStep));
    }
    // Just downstream of a signal's bars, in direction d.
    int besideUpstream(std::size_t i, int d) const
    {
        const int clear = g.HitHalfWidth + static_cast<int>(std::ceil(2 * g.PpiX / 96));
        return g.IntersectionX[i] + (d == 0 ? clear : -clear);
    }

    std::unique_ptr<TPaintCase> c;
    TDiagramGeometry g;
};

TEST_F(FlowPaint, APlatoonShowsInItsClassAtItsRows)
{
    volume(1, 0);
    for (double ppi : {96.0, 600.0}) {
        SCOPED_TRACE(ppi);
        if (ppi > 96) {
            // A smaller page keeps the 600 ppi image small.
            c->Artery->DiagramParms.Width = 4.0f;
            c->Artery->DiagramParms.Height = 3.5f;
            c->Artery->DiagramParms.LeftMargin = c->Artery->DiagramParms.TopMargin = 0.25f;
            c->Artery->DiagramParms.HScale = 600.0f;
        }
        const QImage image = paint(ppi);
        const int x = besideUpstream(0, 0);
        EXPECT_EQ(Pixel(image, x, row(20)), StoredRgb(Class5)); // the queue discharging
        EXPECT_EQ(Pixel(image, x, row(40)), StoredRgb(Class2)); // arrivals passing
        EXPECT_EQ(Pixel(image, x, row(55)), White); // red: nothing leaves
        EXPECT_EQ(Pixel(image, x, row(5)), White);
    }
}

TEST_F(FlowPaint, AlternatingCyclesGoForwardOddAndReverseEven)
{
    volume(1, 0);
    QImage image = paint();
    int x = besideUpstream(0, 0);
    EXPECT_EQ(Pixel(image, x, row(20)), StoredRgb(Class5));
    EXPECT_EQ(Pixel(image, x, row(20 + 60)), White);
    EXPECT_EQ(Pixel(image, x, row(20 + 120)), StoredRgb(Class5));
    EXPECT_EQ(g.FlowRects[0].bottom() + 1, g.Plot.top() + g.Plot.height());

    volume(0, 0);
    volume(1, 600);
    image = paint();
    x = besideUpstream(1, 1);
    EXPECT_EQ(Pixel(image, x, row(20)), White);
    EXPECT_EQ(Pixel(image, x, row(20 + 60)), StoredRgb(Class5));
    EXPECT_EQ(Pixel(image, x, row(20 + 120)), White);
}

TEST_F(FlowPaint, GridLinesStayAtTheirTimesInTheRepeatedCycles)
{
    volume(1, 0);
    c->Artery->ArterialParms.ShowFlowCycle[0] = SfAll;
    c->Prefs.Layout.TimeMarker = 1; // grid lines
    const QImage image = paint();
    const int x = besideUpstream(0, 0);
    const int bottom = g.Plot.top() + g.Plot.height();
    for (int cycle : {1, 2}) {
        SCOPED_TRACE(cycle);
        // Flows in every cycle...
        EXPECT_EQ(Pixel(image, x, row(20 + 60 * cycle)), StoredRgb(Class5));
        // ...and the cycle line where the cycle starts, not moved along.
        const int y = bottom - static_cast<int>(std::lround(100.0 * cycle * g.PixelsPerPercent));
        EXPECT_EQ(Pixel(image, x, y), Black);
        EXPECT_EQ(Pixel(image, x, y - 3), White);
        EXPECT_EQ(Pixel(image, x, y + 3), White);
    }
}

TEST_F(FlowPaint, TheQueueStandsBehindTheStopLineInTheRed)
{
    volume(1, 0);
    // Uniform departures upstream: the queue at the second signal starts
    // with its red (step 46) and grows about 2 px a step.
    c->at(0).Approaches[0].Movements[MvThrough].Split = 100.0f;
    const QImage image = paint();
    const int stopLine = g.IntersectionX[1] - g.HitHalfWidth;
    EXPECT_EQ(Pixel(image, stopLine - 2, row(52)), StoredRgb(ThroughQueue));
    EXPECT_EQ(Pixel(image, stopLine - 2, row(40)), StoredRgb(Class2)); // green: no queue
}

TEST_F(FlowPaint, APartialRedrawPaintsNothingUpstreamOfTheMovedSignal)
{
    make({300.0f, 700.0f, 700.0f});
    volume(1, 0);
    TPaintTarget target;
    g = ComputeDiagramGeometry(target, *c->Artery, c->Network, c->Prefs);
    QImage image(DiagramPixelSize(target, *c->Artery), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        TDiagramPaint paint(painter, target, *c->Artery, c->Network, c->Prefs);
        TFlowLayerOptions options;
        options.AllDirections = false;
        options.Direction = 0;
        options.StartIntersection = 1;
        options.PartialRedraw = true;
        int progress = 0;
        options.Progress = [&progress] {
            ++progress;
        };
        DrawPlatoonFlows(paint, options);
        EXPECT_EQ(progress, 0);
    }
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (Pixel(image, x, y) == Magenta)
                continue;
            ASSERT_GT(x, g.IntersectionX[1]) << "at " << x << ", " << y;
            ++painted;
        }
    EXPECT_GT(painted, 0);
    // The lowest class overwrites the previous picture with the background.
    const int x = besideUpstream(1, 0);
    EXPECT_EQ(Pixel(image, x, row(55)), White);
    int platoon = 0;
    for (int k = 1; k <= 60; ++k)
        platoon += Pixel(image, x, row(k)) == StoredRgb(Class5);
    EXPECT_GT(platoon, 5);
}

TEST_F(FlowPaint, AFarLinkPaintsOnlyWhatThePlotShows)
{
    // 300 million feet to the second signal: some hundred million pixels,
    // of which the plot shows a few hundred.
    make({600.0f, 3.0e8f});
    volume(1, 0);
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, besideUpstream(0, 0), row(20)), StoredRgb(Class5));
}

TEST_F(FlowPaint, TheAllClippedBandShowsOnlyInItsDirectionsCycles)
{
    volume(0, 0);
    volume(1, 0);
    constexpr std::uint32_t ClipBand = 0x40A0F0;
    c->Prefs.Colors.Colors[9] = ClipBand;
    c->Artery->ArterialParms.ShowClipBand[0] = true;
    c->at(0).Bands[0][0] = BandParm {25.0f, 20.0f, BAStart};
    c->at(1).Bands[0][0].BandAction = BAContinue;
    const QImage image = paint();
    // Rows of the forward cycles (1 and 3) and of the reverse one (2).
    const int cycleRows = static_cast<int>(std::lround(60 * g.PixelsPerStep));
    const int bottom = g.Plot.top() + g.Plot.height();
    int inForward = 0;
    int inReverse = 0;
    for (int y = g.Plot.top(); y < bottom; ++y)
        for (int x = g.IntersectionX[0]; x < g.IntersectionX[1]; ++x)
            if (Pixel(image, x, y) == StoredRgb(ClipBand))
                ++((bottom - y - 1) / cycleRows == 1 ? inReverse : inForward);
    EXPECT_GT(inForward, 100);
    EXPECT_EQ(inReverse, 0);
}

// The fill colours a PDF sets (its content streams unpacked), as RGB.
std::vector<QRgb> PdfFillColors(const QByteArray &pdf)
{
    std::vector<QRgb> colors;
    static const QRegularExpression fill(QStringLiteral("([0-9.]+) ([0-9.]+) ([0-9.]+) scn"));
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        qsizetype begin = at + 6;
        begin += pdf.mid(begin, 2) == "\r\n" ? 2 : 1;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        // qUncompress wants the unpacked size first; it grows a short guess.
        QByteArray packed("\x00\x10\x00\x00", 4);
        packed += pdf.mid(begin, end - begin);
        const QString text = QString::fromLatin1(qUncompress(packed));
        for (auto m = fill.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            const auto channel = [&match](int i) {
                return static_cast<int>(std::lround(match.captured(i).toDouble() * 255));
            };
            colors.push_back(qRgb(channel(1), channel(2), channel(3)));
        }
        at = end + 9;
    }
    return colors;
}

TEST_F(FlowPaint, PngSvgAndPdfShowTheFlows)
{
    volume(1, 0);
    QTemporaryDir dir;
    for (TDiagramFileFormat format :
         {TDiagramFileFormat::Png, TDiagramFileFormat::Svg, TDiagramFileFormat::Pdf}) {
        const QString name = format == TDiagramFileFormat::Png ? "d.png"
            : format == TDiagramFileFormat::Svg                ? "d.svg"
                                                               : "d.pdf";
        const QString path = dir.filePath(name);
        const TDiagramExportResult result =
            ExportDiagram(path, format, TDiagramExportOptions {}, *c->Artery, c->Network, c->Prefs);
        ASSERT_TRUE(result.Written) << result.Error.toStdString();
        g = result.Geometry;
        EXPECT_FALSE(g.FlowRects[0].isEmpty()) << name.toStdString();
        if (format == TDiagramFileFormat::Png) {
            const QImage image(path);
            EXPECT_EQ(Pixel(image, besideUpstream(0, 0), row(20)), StoredRgb(Class5));
        } else if (format == TDiagramFileFormat::Pdf) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const std::vector<QRgb> colors = PdfFillColors(file.readAll());
            EXPECT_NE(std::find(colors.begin(), colors.end(), StoredRgb(Class5)), colors.end());
            EXPECT_NE(std::find(colors.begin(), colors.end(), StoredRgb(Class2)), colors.end());
        } else if (format == TDiagramFileFormat::Svg) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray svg = file.readAll();
            // Solid fills in both classes, whatever the fill preference.
            EXPECT_TRUE(svg.contains("fill=\"#123456\"")) << "class 5";
            EXPECT_TRUE(svg.contains("fill=\"#00c000\"")) << "class 2";
        }
    }
}

TEST_F(FlowPaint, DotPatternsGrowDenserWithTheClass)
{
    volume(1, 0);
    c->Prefs.Layout.SolidFlowFills = FlowFillsPatterns;
    const QImage image = paint();
    // In a block of the class-5 platoon half the pixels are dots, in the
    // class-2 flow fewer.
    const auto share = [&](int k, std::uint32_t color) {
        int dots = 0;
        int all = 0;
        const int x0 = besideUpstream(0, 0);
        for (int x = x0; x < x0 + 12; ++x)
            for (int y = row(k) - 1; y <= row(k) + 1; ++y, ++all)
                dots += Pixel(image, x, y) == StoredRgb(color);
        return static_cast<double>(dots) / all;
    };
    EXPECT_NEAR(share(20, Class5), 0.5, 0.15);
    EXPECT_GT(share(40, Class2), 0.0);
    EXPECT_LT(share(40, Class2), 0.25);
}

struct TFlowChange
{
    const char *What;
    std::function<void(TPaintCase &, TPaintTarget &)> Change;
};

// A repaint after each change shows what a paint with nothing kept shows,
// and that differs from the paint before it.
TEST_F(FlowPaint, TheKeptLayerFollowsTimingVolumesLanesGeometryAndFills)
{
    const auto approach = [](TPaintCase &c, std::size_t i, int d) -> ApproachRecord & {
        return c.at(i).Approaches[static_cast<std::size_t>(d)];
    };
    const std::vector<TFlowChange> changes {
        {"offset",
         [](TPaintCase &c, TPaintTarget &) {
             c.at(1).Offset = 40.0f;
         }},
        {"split",
         [&](TPaintCase &c, TPaintTarget &) {
             approach(c, 0, 0).Movements[MvThrough].Split = 70.0f;
         }},
        {"volume",
         [&](TPaintCase &c, TPaintTarget &) {
             approach(c, 0, 0).LaneGroups[LgThrough].Volume = 1200;
         }},
        {"lanes",
         [&](TPaintCase &c, TPaintTarget &) {
             approach(c, 0, 0).LaneGroups[LgThrough].NumOfLanes = 2;
         }},
        {"saturation downstream",
         [&](TPaintCase &c, TPaintTarget &) {
             approach(c, 1, 0).DownStreamCapacity = 800;
         }},
        {"speed",
         [&](TPaintCase &c, TPaintTarget &) {
             for (std::size_t i : {0, 1})
                 approach(c, i, 0).Speed = 20.0f;
         }},
        {"distance",
         [](TPaintCase &c, TPaintTarget &) {
             c.at(1).Distance = 900.0f;
         }},
        {"dispersion",
         [](TPaintCase &c, TPaintTarget &) {
             c.Artery->ArterialParms.DispersionFactor = 2.0f;
         }},
        {"flow cycles",
         [](TPaintCase &c, TPaintTarget &) {
             c.Artery->ArterialParms.ShowFlowCycle[0] = SfAll;
         }},
        {"fills",
         [](TPaintCase &c, TPaintTarget &) {
             c.Prefs.Layout.SolidFlowFills = FlowFillsPatterns;
         }},
        {"class colour",
         [](TPaintCase &c, TPaintTarget &) {
             c.Prefs.Colors.Colors[15] = 0x0000FF;
         }},
        {"resolution",
         [](TPaintCase &, TPaintTarget &target) {
             target.PpiY = 120;
         }},
    };
    for (const TFlowChange &change : changes) {
        SCOPED_TRACE(change.What);
        SetUp();
        volume(1, 0);
        TPaintTarget target;
        // The first paint of new flows draws them, the second keeps them.
        PaintCase(*c, target);
        const QImage before = PaintCase(*c, target);
        change.Change(*c, target);
        PaintCase(*c, target);
        const QImage kept = PaintCase(*c, target);
        ForgetKeptFlowLayers();
        const QImage fresh = PaintCase(*c, target);
        EXPECT_NE(before, fresh);
        EXPECT_EQ(kept, fresh);
    }
}

// The layer drawn, then drawn to be kept, then copied from what is kept, on
// a moved painter with its brush origin set, shows what drawing it straight
// onto the surface shows (a layer drawn from a start intersection is never
// kept).
TEST_F(FlowPaint, TheKeptLayerPaintsWhatDrawingAfreshPaints)
{
    c->Prefs.Layout.SolidFlowFills = FlowFillsPatterns;
    c->Artery->ArterialParms.ShowFlowCycle = {SfAll, SfAll, 1, 1};
    volume(1, 300);
    const TPaintTarget target;
    const QSize size = DiagramPixelSize(target, *c->Artery) + QSize(7, 5);
    const auto draw = [&](bool whole) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.translate(7, 5);
        painter.setBrushOrigin(3, 2);
        TDiagramPaint paint(painter, target, *c->Artery, c->Network, c->Prefs);
        const TClipScope plot(paint, paint.Geometry.Plot);
        if (whole) {
            DrawPlatoonFlows(paint);
        } else {
            // Each direction from its first signal on.
            for (int d : {0, 1}) {
                TFlowLayerOptions options;
                options.AllDirections = false;
                options.Direction = d;
                options.StartIntersection = d == 0 ? 0 : paint.count() - 1;
                DrawPlatoonFlows(paint, options);
            }
        }
        return image;
    };
    ForgetKeptFlowLayers();
    const QImage direct = draw(false);
    EXPECT_NE(direct.pixel(size.width() / 2, size.height() / 2), Magenta);
    for (int paint = 1; paint <= 3; ++paint) {
        SCOPED_TRACE(paint);
        EXPECT_EQ(draw(true), direct);
    }
}

// Written straight into an image's pixels, the layer is what the painter's
// own fills draw on a clipped surface, but for single pixels along the
// edges of its shapes (centres on an edge, which the painter's fixed-point
// slopes put either way).
TEST_F(FlowPaint, WrittenIntoTheImageTheLayerIsThePaintersButForPixelsOnEdges)
{
    c->Artery->ArterialParms.ShowFlowCycle = {SfAll, SfAll, 1, 1};
    volume(1, 300);
    const TPaintTarget target;
    const QSize size = DiagramPixelSize(target, *c->Artery);
    const auto draw = [&](bool clipped) {
        ForgetKeptFlowLayers();
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        if (clipped)
            painter.setClipRect(image.rect());
        TDiagramPaint paint(painter, target, *c->Artery, c->Network, c->Prefs);
        DrawPlatoonFlows(paint);
        return image;
    };
    const QImage written = draw(false);
    const QImage painted = draw(true);
    int drawn = 0;
    int differing = 0;
    for (int y = 1; y + 1 < size.height(); ++y)
        for (int x = 1; x + 1 < size.width(); ++x) {
            const QRgb pixel = written.pixel(x, y);
            drawn += pixel != QColor(Qt::magenta).rgb() ? 1 : 0;
            if (pixel == painted.pixel(x, y))
                continue;
            ++differing;
            // The painter drew this pixel's colour right beside it.
            const bool beside = painted.pixel(x - 1, y) == pixel || painted.pixel(x + 1, y) == pixel
                || painted.pixel(x, y - 1) == pixel || painted.pixel(x, y + 1) == pixel;
            ASSERT_TRUE(beside) << x << "," << y;
        }
    EXPECT_GT(drawn, size.width() * size.height() / 10);
    EXPECT_LT(differing, drawn / 200);
}

} // namespace
} // namespace korva::test
