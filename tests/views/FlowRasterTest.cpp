// Writing flow slices and queue steps straight into an image's pixels: the
// same pixels as the painter's aliased fill of the same shapes, with solid
// and dotted fills, on a moved painter, cut to the plot rows; and the
// painters whose fills must go through them.

#include "views/FlowRaster.h"

#include "views/FlowColumn.h"

#include <QPainter>
#include <QPicture>
#include <QPainterPath>
#include <gtest/gtest.h>
#include <functional>
#include <random>

namespace korva::test {
namespace {

std::array<QBrush, FlowClassCount> Brushes(bool patterns)
{
    std::array<QBrush, FlowClassCount> brushes;
    const QColor background(250, 250, 240);
    brushes[0] = QBrush(background);
    for (int k = 1; k < FlowClassCount; ++k) {
        const QColor color = QColor::fromHsv(60 * k, 255, 200);
        brushes[static_cast<std::size_t>(k)] =
            patterns ? QBrush(FlowPatternImage(k, 6 * (k % 2 + 1), color, background))
                     : QBrush(color);
    }
    return brushes;
}

std::array<QColor, 3> Queues()
{
    return {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220)};
}

struct TSliceCase
{
    int X0, X1;
    double LeftDrop;
    std::vector<TRowRun> Runs;
    int Offset, Top, Bottom;
};

// A shape of the window's first copy as the layer has the painter fill it:
// moved down by offset rows and cut to the rows top..bottom.
void PaintCut(QPainter &p, const QPolygonF &shape, int offset, int top, int bottom,
              const QBrush &brush)
{
    const QPolygonF cut = ClipToRows(shape.translated(0, offset), top, bottom);
    if (cut.size() < 3)
        return;
    QPainterPath path;
    path.addPolygon(cut);
    path.setFillRule(Qt::WindingFill);
    p.fillPath(path, brush);
}

// The slice's runs as the painter fills them: one parallelogram each.
void PaintSlice(QPainter &p, const std::array<QBrush, FlowClassCount> &brushes,
                const TSliceCase &c)
{
    for (const TRowRun &run : c.Runs) {
        const double d = c.LeftDrop;
        PaintCut(p,
                 QPolygonF({QPointF(c.X0, run.Low + d), QPointF(c.X1, run.Low - d),
                            QPointF(c.X1, run.High - d), QPointF(c.X0, run.High + d)}),
                 c.Offset, c.Top, c.Bottom, brushes[static_cast<std::size_t>(run.Class)]);
    }
}

// Every comparison draws through a painter moved by this, its tiles laid
// from (1, 4).
const QPoint Moved(3, 2);

// What draw puts on a blank image through such a painter.
QImage Drawn(const std::function<void(QPainter &)> &draw)
{
    QImage image(96, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 20, 30));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.translate(Moved);
    p.setBrushOrigin(1, 4);
    draw(p);
    return image;
}

TSliceCase RandomSlice(std::mt19937 &random)
{
    const auto draw = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TSliceCase c;
    c.X0 = draw(-4, 60);
    c.X1 = c.X0 + draw(1, 30);
    c.LeftDrop = draw(-12, 12) / 2.0;
    int row = draw(100, 170);
    while (row > -10) {
        const int next = row - draw(1, 25);
        c.Runs.push_back({double(row), double(next), draw(0, FlowClassCount - 1)});
        row = next;
    }
    c.Offset = -draw(0, 20);
    c.Top = draw(-5, 40);
    c.Bottom = c.Top + draw(0, 140);
    return c;
}

// Whether the centre of pixel (x, y) (the painter's coordinates) lies on a
// slanted edge of the slice: there the painter's fixed-point slopes may
// round either way.
bool OnEdge(const TSliceCase &c, int x, int y)
{
    const auto twiceDrop = static_cast<long>(2 * c.LeftDrop);
    if (twiceDrop == 0)
        return false;
    const long w = c.X1 - c.X0;
    for (const TRowRun &run : c.Runs)
        for (const double b : {run.Low, run.High})
            if (w * (2 * y + 1) == 2 * w * (static_cast<long>(b) + c.Offset)
                                       + twiceDrop * (c.X0 + c.X1 - 2 * x - 1))
                return true;
    return false;
}

// The pixels where the painter's fill and the raster differ, and of them
// those whose centre lies on an edge.
struct TDifference
{
    int Pixels = 0;
    int OnEdges = 0;
};

TDifference Compare(const TSliceCase &c, bool patterns)
{
    const auto brushes = Brushes(patterns);
    const QImage painted = Drawn([&](QPainter &p) { PaintSlice(p, brushes, c); });
    const QImage written = Drawn([&](QPainter &p) {
        if (auto raster = TFlowRaster::Of(p, brushes, Queues()))
            raster->fillSlice(c.X0, c.X1, c.LeftDrop, c.Runs, c.Offset, c.Top, c.Bottom);
    });
    TDifference difference;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (painted.pixel(x, y) != written.pixel(x, y)) {
                ++difference.Pixels;
                difference.OnEdges += OnEdge(c, x - Moved.x(), y - Moved.y()) ? 1 : 0;
            }
    return difference;
}

TEST(FlowRaster, WritesThePixelsThePainterFills)
{
    // Random slices, cut and moved: where the painter's slopes are rounded,
    // a centre on an edge may come out either way, nowhere else.
    std::mt19937 random(20261213);
    int onEdges = 0;
    for (int i = 0; i < 400; ++i) {
        const TSliceCase c = RandomSlice(random);
        const TDifference d = Compare(c, i % 2 == 1);
        ASSERT_EQ(d.Pixels, d.OnEdges) << "slice " << i << " (" << c.X0 << ".." << c.X1
                                       << ", drop " << c.LeftDrop << ")";
        onEdges += d.OnEdges;
    }
    EXPECT_LT(onEdges, 100);
}

TEST(FlowRaster, ACentreOnAnEdgeGoesToTheRunOnItsLeft)
{
    // Slopes the painter holds exactly (a whole number of columns per row),
    // both ways; every boundary crosses centres.
    const std::vector<TRowRun> runs = {{90, 71, 1}, {71, 50, 2}, {50, 33, 3}, {33, 10, 4}};
    for (const auto &[x0, x1, drop] : std::vector<std::tuple<int, int, double>> {
             {10, 24, -1}, {10, 24, 1}, {5, 15, -1}, {7, 9, 1}, {20, 32, 3}, {20, 32, -3},
             {0, 16, 4}, {40, 56, -4}, {30, 38, 2}}) {
        const TSliceCase c {x0, x1, drop, runs, 0, -50, 300};
        for (const bool patterns : {false, true}) {
            const TDifference d = Compare(c, patterns);
            EXPECT_EQ(d.Pixels, 0) << x0 << ".." << x1 << ", drop " << drop;
        }
    }
}

struct TStepCase
{
    int Fill;
    int Low, High;
    double Outer0, Outer1, Inner0, Inner1;
    int Offset, Top, Bottom;
};

// Whether the centre of pixel (x, y) lies on one of the step's slanted
// edges (in whole numbers: 2 (low - high) x = ...).
bool OnStepEdge(const TStepCase &c, int x, int y)
{
    const long twice = 2L * (c.Low - c.High);
    const long row = y - c.Offset;
    for (const auto &[a, b] : {std::pair(c.Outer0, c.Outer1), std::pair(c.Inner0, c.Inner1)}) {
        const long la = static_cast<long>(a);
        const long lb = static_cast<long>(b);
        if ((2L * x + 1) * twice == 2 * (la * twice + (lb - la) * (2 * (c.Low - row) - 1)))
            return true;
    }
    return false;
}

TEST(FlowRaster, WritesTheQueueStepsThePainterFills)
{
    std::mt19937 random(1213);
    const auto draw = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto brushes = Brushes(true);
    const auto queues = Queues();
    int onEdges = 0;
    for (int i = 0; i < 300; ++i) {
        TStepCase c;
        c.Fill = i % 2 == 0 ? TFlowRaster::QueueFill(i % 3) : 1 + i % 5;
        c.Low = draw(0, 170);
        c.High = c.Low - draw(1, 12);
        c.Outer0 = draw(-5, 95);
        c.Outer1 = draw(-5, 95);
        c.Inner0 = draw(-5, 95);
        c.Inner1 = draw(-5, 95);
        c.Offset = -draw(0, 20);
        c.Top = draw(-5, 60);
        c.Bottom = c.Top + draw(0, 120);
        const QBrush brush = c.Fill >= FlowClassCount
            ? QBrush(queues[static_cast<std::size_t>(c.Fill - FlowClassCount)])
            : brushes[static_cast<std::size_t>(c.Fill)];
        const QImage painted = Drawn([&](QPainter &p) {
            PaintCut(p,
                     QPolygonF({QPointF(c.Outer0, c.Low), QPointF(c.Outer1, c.High),
                                QPointF(c.Inner1, c.High), QPointF(c.Inner0, c.Low)}),
                     c.Offset, c.Top, c.Bottom, brush);
        });
        const QImage written = Drawn([&](QPainter &p) {
            auto raster = TFlowRaster::Of(p, brushes, queues);
            ASSERT_TRUE(raster);
            raster->fillStep(c.Fill, c.Low, c.High, c.Outer0, c.Outer1, c.Inner0, c.Inner1,
                             c.Offset, c.Top, c.Bottom);
        });
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) {
                if (painted.pixel(x, y) == written.pixel(x, y))
                    continue;
                ASSERT_TRUE(OnStepEdge(c, x - Moved.x(), y - Moved.y()))
                    << "step " << i << ": pixel " << x << "," << y;
                ++onEdges;
            }
    }
    EXPECT_LT(onEdges, 100);
}

TEST(FlowRaster, LeavesTheFillsToThePainterWhereItCannotWriteThem)
{
    const auto opaque = Brushes(true);
    auto translucent = opaque;
    translucent[3] = QBrush(QColor(0, 0, 255, 128));
    auto hatched = opaque;
    hatched[2] = QBrush(Qt::blue, Qt::Dense4Pattern);
    struct TCase
    {
        const char *What;
        QImage::Format Format;
        std::function<void(QPainter &)> Set;
        const std::array<QBrush, FlowClassCount> *Brushes;
        bool Written;
    };
    const auto none = [](QPainter &) {};
    const std::vector<TCase> cases = {
        {"moved by whole pixels", QImage::Format_RGB32, [](QPainter &p) { p.translate(-7, 4); },
         &opaque, true},
        {"ARGB32", QImage::Format_ARGB32, none, &opaque, true},
        {"16-bit pixels", QImage::Format_RGB16, none, &opaque, false},
        {"clipped", QImage::Format_RGB32, [](QPainter &p) { p.setClipRect(0, 0, 9, 9); }, &opaque,
         false},
        {"scaled", QImage::Format_RGB32, [](QPainter &p) { p.scale(2, 2); }, &opaque, false},
        {"moved by half a pixel", QImage::Format_RGB32, [](QPainter &p) { p.translate(0.5, 0); },
         &opaque, false},
        {"half opaque", QImage::Format_RGB32, [](QPainter &p) { p.setOpacity(0.5); }, &opaque,
         false},
        {"blended", QImage::Format_RGB32,
         [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, &opaque,
         false},
        {"a translucent colour", QImage::Format_RGB32, none, &translucent, false},
        {"a hatched brush", QImage::Format_RGB32, none, &hatched, false},
    };
    for (const TCase &c : cases) {
        QImage image(32, 32, c.Format);
        QPainter p(&image);
        c.Set(p);
        EXPECT_EQ(TFlowRaster::Of(p, *c.Brushes, Queues()).has_value(), c.Written) << c.What;
    }
    {
        QImage image(32, 32, QImage::Format_RGB32);
        QPainter p(&image);
        auto queues = Queues();
        queues[1].setAlpha(100);
        EXPECT_FALSE(TFlowRaster::Of(p, opaque, queues).has_value()) << "a translucent queue";
    }
    // A picture records the fills.
    QPicture picture;
    QPainter recorder(&picture);
    EXPECT_FALSE(TFlowRaster::Of(recorder, opaque, Queues()).has_value());
}

} // namespace
} // namespace korva::test
