// The whole diagram: what lies where on the page, and that nothing lies
// outside it.

#include "PaintFixture.h"
#include "views/DiagramPainter.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Pixels outside the rectangle that changed from the fill colour.
int ChangedOutside(const QImage &image, const QRect &rect, QRgb fill)
{
    // Every pixel of the image is visited, not only a band around rect, so a stray mark anywhere
    // outside the rectangle is counted; 0 means nothing was drawn outside rect.
    int changed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!rect.contains(x, y) && Pixel(image, x, y) != fill)
                ++changed;
    return changed;
}

QImage PaintExample(TExampleCase &example, std::size_t artery, const TPaintTarget &target,
                    QSize size, TDiagramGeometry &geometry)
{
    // Pre-filling with Magenta makes every pixel the diagram touches differ from the fill, which
    // is what ChangedOutside detects.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(Magenta));
    QPainter painter(&image);
    // The artery index must be in range of arteries(); the geometry DrawDiagram returns goes back
    // through the out parameter so the caller can compare it with the pixels.
    geometry = DrawDiagram(painter, target, *example.Network.arteries()[artery], example.Network,
                           example.Prefs);
    return image;
}

TEST(DiagramPaint, NothingIsDrawnOutsideThePage)
{
    auto example = OpenExampleCase("Main Street.Dgm");
    ASSERT_TRUE(example);
    // Distances, travel times and offsets below the names add the extra labels, which are the
    // parts most likely to reach past the page edge.
    example->Prefs.Layout.ShowDistances = true;
    example->Prefs.Layout.ShowTravelTimes = true;
    example->Prefs.Layout.OffsetPosition = OffsetsBelowNames;
    TPaintTarget target;
    TDiagramGeometry g;
    const QSize size = DiagramPixelSize(target, *example->Network.arteries()[0]);
    const QImage image = PaintExample(*example, 0, target, size, g);
    EXPECT_EQ(ChangedOutside(image, g.Page, Magenta), 0);
    // The page itself is painted.
    EXPECT_NE(Pixel(image, g.Page.left(), g.Page.top()), Magenta);
    EXPECT_NE(Pixel(image, g.Page.right(), g.Page.bottom()), Magenta);
}

TEST(DiagramPaint, NothingIsDrawnOutsideTheWindowsPage)
{
    auto example = OpenExampleCase("Crossing Arteries.Dgm");
    ASSERT_TRUE(example);
    TPaintTarget window;
    window.ApplyZoom = true;
    window.ZoomPercent = 125;
    for (std::size_t i = 0; i < example->Network.arteries().size(); ++i) {
        TDiagramGeometry g;
        const QSize page = DiagramPixelSize(window, *example->Network.arteries()[i]);
        // The image is 40 px wider and taller than the page, leaving a margin right of and below
        // it where any stray drawing would show.
        const QImage image = PaintExample(*example, i, window, page + QSize(40, 40), g);
        EXPECT_EQ(g.Page.topLeft(), QPoint(0, 0));
        EXPECT_EQ(ChangedOutside(image, g.Page, Magenta), 0) << "artery " << i + 1;
    }
}

TEST(DiagramPaint, AnArteryWithoutIntersectionsPaintsOnlyTheBackground)
{
    auto c = MakePaintCase({});
    c->Prefs.Colors.Colors[0] = 0xE0FFFF; // light yellow
    TDiagramGeometry g;
    const QImage image = PaintCase(*c, TPaintTarget {}, &g, QColor(Magenta));
    EXPECT_TRUE(g.IntersectionX.empty());
    // Inside the page each pixel must be exactly the background colour and outside it untouched
    // Magenta; ASSERT stops at the first mismatch instead of reporting every pixel.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(Pixel(image, x, y), g.Page.contains(x, y) ? StoredRgb(0xE0FFFF) : Magenta)
                << x << ", " << y;
}

// Dark pixels (text) in a rectangle.
int DarkIn(const QImage &image, const QRect &rect)
{
    // Pixels with a gray level below 128 count as dark; the rectangle's bounds are inclusive on
    // all sides.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += qGray(Pixel(image, x, y)) < 128;
    return n;
}

TEST(DiagramPaint, NamesStaggerOverTheirRows)
{
    // Intersections at x = 336 and 656; rows of 22 px below y = 676.
    auto c = MakePaintCase({750.0f, 1000.0f});
    c->at(0).IntersectName = "WWWWWW";
    c->at(1).IntersectName = "WWWWWW";
    const QImage image = PaintCase(*c, TPaintTarget {});
    // Only the top and height of these one-pixel-wide rectangles matter; the lambda below moves
    // them to each intersection.
    const QRect firstRow(0, 678, 1, 20);
    const QRect secondRow(0, 700, 1, 20);
    // Beside the leader lines, a band 20 px wide each side.
    const auto around = [](const QRect &row, int x) {
        // The band covers columns x - 22 to x - 3, so it stops short of the leader line at x and
        // counts only the name's text.
        return QRect(x - 22, row.top(), 20, row.height());
    };
    // The first name is dark in the first row and absent from the second, and the second name the
    // other way round, so the two names sit on different rows.
    EXPECT_GT(DarkIn(image, around(firstRow, 336)), 20);
    EXPECT_EQ(DarkIn(image, around(secondRow, 336)), 0);
    EXPECT_EQ(DarkIn(image, around(firstRow, 656)), 0);
    EXPECT_GT(DarkIn(image, around(secondRow, 656)), 20);
    // The second name's leader line runs down through the first row.
    EXPECT_EQ(qGray(Pixel(image, 656, 690)), 0);
}

TEST(DiagramPaint, TitleShowsTheCycleLengthAtTheLeftAndTheDirectionAtTheRight)
{
    auto c = MakePaintCase({1500.0f});
    const QImage image = PaintCase(*c, TPaintTarget {});
    // The title row: y 96 to 117.
    EXPECT_GT(DarkIn(image, QRect(96, 96, 60, 20)), 20);
    EXPECT_GT(DarkIn(image, QRect(900, 96, 60, 20)), 20);
    EXPECT_EQ(DarkIn(image, QRect(200, 96, 150, 20)), 0);
}

TEST(DiagramPaint, ReturnsTheGeometryOfThePaint)
{
    auto c = MakePaintCase({150.0f, 500.0f});
    TPaintTarget target;
    // A resolution other than the default shows that the match does not depend on one particular
    // ppi.
    target.PpiX = target.PpiY = 150;
    TDiagramGeometry painted;
    PaintCase(*c, target, &painted);
    // ComputeDiagramGeometry lays the diagram out without painting; Page, Plot and IntersectionX
    // must equal what the paint reported.
    const TDiagramGeometry computed =
        ComputeDiagramGeometry(target, *c->Artery, c->Network, c->Prefs);
    EXPECT_EQ(painted.Page, computed.Page);
    EXPECT_EQ(painted.Plot, computed.Plot);
    EXPECT_EQ(painted.IntersectionX, computed.IntersectionX);
}

TEST(DiagramPaint, DamagedValuesPaintWithoutHanging)
{
    // A damaged file: no cycle, no speed, no scales.
    auto c = MakePaintCase({150.0f, 500.0f, 1000.0f});
    // Each zeroed value is one a layout could divide or step by; the test passes as long as
    // PaintCase returns.
    c->Network.Parameters.CycleLength = 0.0f;
    c->at(1).Approaches[0].Speed = 0.0f;
    c->Artery->DiagramParms.VScale = 0.0f;
    c->Artery->DiagramParms.HScale = 0.0f;
    c->Prefs.Layout.ShowSplits = true;
    c->Prefs.Layout.OffsetPosition = OffsetNextToReferencePt;
    c->Artery->DiagramParms.DiagramType = DtTimeLocation;
    TDiagramGeometry g;
    PaintCase(*c, TPaintTarget {}, &g);
    // Even with both scales at zero, the page keeps its place and size.
    EXPECT_EQ(g.Page, QRect(96, 96, 864, 624));
    // The second paint restores a cycle in a time-space diagram while the zero speed and scales
    // remain, and all three intersections still get an x position.
    c->Artery->DiagramParms.DiagramType = DtTimeSpace;
    c->Network.Parameters.CycleLength = 80.0f;
    PaintCase(*c, TPaintTarget {}, &g);
    EXPECT_EQ(g.IntersectionX.size(), 3u);
}

} // namespace
} // namespace korva::test
