// Filling the flow layer through its scratch image gives the pixels of the
// painter's own fills, in the same order: dot patterns at the device's tile
// positions, solid colours, overlaps, what lies under untouched pixels, a
// moved painter and brush origin; surfaces it cannot serve get the plain
// fills.

#include "views/FlowFills.h"

#include "views/FlowBrushes.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

const QColor Background(250, 250, 240);

std::vector<QBrush> Brushes(int size)
{
    std::vector<QBrush> brushes {QBrush(Background)};
    const QColor colors[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkMagenta, Qt::black};
    for (int k = 1; k <= 5; ++k)
        brushes.emplace_back(FlowPatternImage(k, size, colors[k - 1], Background));
    return brushes;
}

// Slanted strips crossing each other, then a queue-like solid shape over
// them, and again a pattern over that: (brush index or -1 for solid, shape).
std::vector<std::pair<int, QPainterPath>> Shapes()
{
    std::vector<std::pair<int, QPainterPath>> shapes;
    for (int k = 0; k < 6; ++k) {
        QPainterPath path;
        const double x = 13.5 + 27 * k;
        path.addPolygon(QPolygonF(
            {QPointF(x, 190.25), QPointF(x + 90, 150.5), QPointF(x + 90, 20.75), QPointF(x, 61)}));
        path.addPolygon(QPolygonF({QPointF(x + 3, 290), QPointF(x + 40, 270.5),
                                   QPointF(x + 41, 230), QPointF(x + 2.5, 251)}));
        shapes.emplace_back(5 - k, path);
    }
    QPainterPath queue;
    queue.addPolygon(QPolygonF({QPointF(60, 120), QPointF(130, 117), QPointF(128, 80)}));
    shapes.emplace_back(-1, queue);
    QPainterPath over;
    over.addRect(QRectF(100.5, 90.5, 30, 25));
    shapes.emplace_back(3, over);
    return shapes;
}

const QColor QueueColor(128, 128, 0);

// The picture under the fills: lines that must stay where nothing is filled.
QImage Canvas()
{
    QImage image(260, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::gray);
    for (int y = 0; y < image.height(); y += 7)
        p.drawLine(0, y, image.width(), y);
    return image;
}

struct TSurface
{
    QPoint Shift;
    QPointF BrushOrigin;
    int PatternSize;
    double Scale = 1;
    // Cut by the painter: drawn through it rather than into the image.
    QRect Clip;
    bool Antialiased = false;
};

QImage Paint(const TSurface &s, bool throughScratch, const QRect &area, bool *deferred = nullptr)
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.translate(s.Shift);
    p.scale(s.Scale, s.Scale);
    p.setBrushOrigin(s.BrushOrigin);
    if (!s.Clip.isNull())
        p.setClipRect(s.Clip);
    p.setRenderHint(QPainter::Antialiasing, s.Antialiased);
    const std::vector<QBrush> brushes = Brushes(s.PatternSize);
    const auto shapes = Shapes();
    if (!throughScratch) {
        for (const auto &[brush, path] : shapes)
            p.fillPath(path, brush < 0 ? QBrush(QueueColor) : brushes[std::size_t(brush)]);
        return image;
    }
    TFlowFills fills(p, brushes, area);
    if (deferred)
        *deferred = fills.deferred();
    for (const auto &[brush, path] : shapes) {
        if (brush < 0)
            fills.fill(path, QueueColor);
        else
            fills.fill(path, brush);
    }
    fills.finish();
    return image;
}

TEST(FlowFills, ScratchFillsGiveThePaintersPixels)
{
    const QRect all(-50, -50, 400, 400);
    const TSurface surfaces[] = {
        {{0, 0}, {0, 0}, 6, 1, {}, false},
        {{-7, 3}, {0, 0}, 6, 1, {}, false},
        {{5, -11}, {2, 4}, 12, 1, {}, false},
        {{0, 0}, {-1.4, 2.6}, 6, 1, {}, false},
        {{-7, 3}, {0, 0}, 6, 1, QRect(20, 30, 150, 200), false},
        {{4, 9}, {1, 1}, 12, 1, QRect(-10, -10, 400, 400), false},
    };
    for (const TSurface &s : surfaces) {
        SCOPED_TRACE(testing::Message() << "shift " << s.Shift.x() << "," << s.Shift.y());
        bool deferred = false;
        const QImage scratch = Paint(s, true, all, &deferred);
        EXPECT_TRUE(deferred);
        EXPECT_EQ(scratch, Paint(s, false, all));
        EXPECT_NE(scratch, Canvas());
    }
}

TEST(FlowFills, ShapesOutsideTheAreaAndScaledOrSmoothedSurfacesArePaintedStraight)
{
    const TSurface plain {{0, 0}, {0, 0}, 6, 1, {}, false};
    // Some shapes reach beyond the area: painted at their place in order.
    bool deferred = false;
    EXPECT_EQ(Paint(plain, true, QRect(0, 0, 120, 200), &deferred), Paint(plain, false, {}));
    EXPECT_TRUE(deferred);
    const TSurface others[] = {
        {{3, 1}, {0, 0}, 6, 1.5, {}, false},
        {{3, 1}, {0, 0}, 6, 1, {}, true},
    };
    for (const TSurface &s : others) {
        EXPECT_EQ(Paint(s, true, QRect(0, 0, 300, 300), &deferred), Paint(s, false, {}));
        EXPECT_FALSE(deferred);
    }
}

} // namespace
} // namespace korva::test
