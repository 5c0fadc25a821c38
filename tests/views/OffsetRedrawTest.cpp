// The drawing of an offset drag's steps: the bars in their strip and the
// band sets drawn inverted, so that the previous ones are erased exactly.

#include "views/OffsetRedraw.h"

#include "PaintFixture.h"
#include "edit/DiagramPages.h"
#include "model/Enums.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "views/DiagramPaint.h"
#include "views/DiagramStyle.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Four intersections are set up so that intersection 1, the one moved, carries bands both ways. A
// drag step then has to redraw its bars and the band sets together.
class OffsetRedraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c = MakePaintCase({300.0f, 900.0f, 600.0f, 900.0f});
        // Bands both ways from each direction's first signal.
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t d = 0; d < 2; ++d)
                c->at(i).Bands[0][d].BandAction = BAContinue;
        // Intersection 0 starts the direction-0 band and intersection 3 the direction-1 band, and
        // the others continue them.
        c->at(0).Bands[0][0] = BandParm {25.0f, 20.0f, BAStart};
        c->at(3).Bands[0][1] = BandParm {40.0f, 15.0f, BAStart};
        // Intersection 1, the one moved, starts bands of its own both ways.
        c->at(1).Bands[0][0] = BandParm {30.0f, 20.0f, BAStart};
        c->at(1).Bands[0][1] = BandParm {10.0f, 15.0f, BAStart};
        // Filling the bands with their own colour makes any leftover of a previous step show up as
        // many pixels.
        c->Prefs.Layout.FillGreenBand = true;
        c->Prefs.Colors.Colors[8] = 0x80C0FF; // band fill
        target.ApplyZoom = true;
        // Bands in both directions are drawn inverted, so drawing the same set twice over itself
        // erases it.
        target.InvertedBands = {true, true};
    }

    // The pixels that differ between the step on an image painted before
    // the offset of intersection 1 moved by seconds (its bands with it) and
    // the same diagram painted afresh.
    int stepDifference(double seconds, std::array<int, 2> from)
    {
        TDiagramGeometry g;
        // The geometry is kept to find intersection 1's strip, and this image is also the canvas
        // the step draws on.
        QImage stepped = PaintCase(*c, target, &g);
        const QImage before = stepped;
        // The model changes first, and the step then draws the new state over the old image.
        // Passing {-1, -1} as from leaves the old bands in place, as the last check below shows.
        ShiftOffset(c->at(1), 80.0f, seconds);
        {
            QPainter painter(&stepped);
            const QRect drawn =
                RedrawOffsetStep(painter, target, *c->Artery, c->Network, c->Prefs, 1, from);
            // The returned rectangle must cover intersection 1's whole bar strip, so that a caller
            // repainting only that rectangle shows the new bars.
            EXPECT_TRUE(drawn.contains(TimingBarStrip(g, 1)));
        }
        const QImage fresh = PaintCase(*c, target);
        // The sizes must match before pixels are compared, and -1 makes the caller's check fail.
        if (stepped.size() != fresh.size()) {
            ADD_FAILURE() << "the paints differ in size";
            return -1;
        }
        // The step must change the image at all.
        EXPECT_NE(stepped, before);
        int differing = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                differing += Pixel(stepped, x, y) != Pixel(fresh, x, y);
        return differing;
    }

    std::unique_ptr<TPaintCase> c;
    TPaintTarget target;
};

TEST_F(OffsetRedraw, AStepLeavesWhatAFreshPaintWouldShow)
{
    // Moving the offset forward or back, and labelling offsets below the names, leave no pixel
    // different from a fresh paint.
    EXPECT_EQ(stepDifference(5.5, {0, 3}), 0);
    EXPECT_EQ(stepDifference(-15.0, {1, 1}), 0);
    c->Prefs.Layout.OffsetPosition = OffsetsBelowNames;
    EXPECT_EQ(stepDifference(9.0, {1, 3}), 0);
    // Bands left as they were show the difference.
    EXPECT_GT(stepDifference(10.0, {-1, -1}), 100);
}

TEST_F(OffsetRedraw, InvertedBandsDrawnAgainVanishAndShowTheirColoursOnTheBackground)
{
    // OneWay 1 keeps only the forward bands, so inversion of direction 1 is switched off to match.
    c->Artery->ArterialParms.OneWay = 1; // the forward bands alone
    target.InvertedBands = {true, false};
    TDiagramGeometry g;
    const QImage shown = PaintCase(*c, target, &g);
    const auto drawAgain = [&](QImage image) {
        QPainter painter(&image);
        TDiagramPaint paint(painter, target, *c->Artery, c->Network, c->Prefs);
        // Drawing the inverted bands a second time over the same image is expected to undo the
        // first drawing.
        DrawInvertedBands(paint, 0, 0);
        return image;
    };
    // Between the first two signals' bars.
    const auto count = [&](const QImage &image, QRgb color) {
        int pixels = 0;
        for (int y = g.Plot.top(); y < g.Plot.bottom(); ++y)
            for (int x = g.IntersectionX[0] + g.BarWidth + g.BarGap;
                 x < g.IntersectionX[1] - g.BarWidth - g.BarGap; ++x)
                pixels += Pixel(image, x, y) == color;
        return pixels;
    };
    // The stored colour is converted by StoredRgb before pixels are compared, just as 0xFF0000 is
    // stored for blue.
    const QRgb fill = StoredRgb(0x80C0FF);
    EXPECT_GT(count(shown, Blue), 20);
    EXPECT_GT(count(shown, Magenta), 20);
    EXPECT_GT(count(shown, fill), 1000);
    const QImage erased = drawAgain(shown);
    EXPECT_EQ(count(erased, Blue), 0);
    EXPECT_EQ(count(erased, Magenta), 0);
    EXPECT_EQ(count(erased, fill), 0);
    // Drawing again over the erased image brings back the shown one exactly, so the inverted
    // drawing undoes itself.
    EXPECT_EQ(drawAgain(erased), shown);
}

TEST_F(OffsetRedraw, TheBarStripEndsWhereTheBandsLeave)
{
    TDiagramGeometry g;
    PaintCase(*c, target, &g);
    const QRect strip = TimingBarStrip(g, 2);
    // A bar and its gap reach this far on each side of the intersection's x.
    const int reach = g.BarGap + g.BarWidth;
    // The strip begins one pixel right of x - reach and ends one pixel left of x + reach, because
    // QRect's right() is the last pixel inside.
    EXPECT_EQ(strip.left() - 1, g.IntersectionX[2] - reach);
    EXPECT_EQ(strip.right() + 1, g.IntersectionX[2] + reach);
    EXPECT_EQ(strip.top(), g.Plot.top());
    EXPECT_EQ(strip.height(), g.Plot.height());
    // Index 4 is past the four intersections and gives an empty strip.
    EXPECT_TRUE(TimingBarStrip(g, 4).isEmpty());
}

TEST_F(OffsetRedraw, PlatoonProgressionWaitsForTheDragsEnd)
{
    c->Artery->DiagramParms.DiagramType = DtPlatoonProgression;
    QImage image = PaintCase(*c, target);
    const QImage before = image;
    QPainter painter(&image);
    EXPECT_TRUE(
        RedrawOffsetStep(painter, target, *c->Artery, c->Network, c->Prefs, 1, {0, 3}).isEmpty());
    painter.end();
    EXPECT_EQ(image, before);
}

// Time-location pages: the next page moves every intersection left by the
// page length.
TEST(TimeLocationPages, TheNextPageMovesTheIntersections)
{
    // Forty intersections 300 apart are expected to need at least two pages.
    auto c = MakePaintCase(std::vector<float>(40, 300.0f));
    c->Artery->DiagramParms.DiagramType = DtTimeLocation;
    TPaintTarget target;
    target.ApplyZoom = true;
    TDiagramGeometry first;
    PaintCase(*c, target, &first);
    TPageStarts pages;
    // The page starts depend on the spacing the first paint found.
    RecomputePageStarts(*c->Artery, pages, c->Prefs, first.TimeLocationSpacing, TextWidthInches);
    ASSERT_GE(PageCount(pages), 2);
    ASSERT_TRUE(GotoPage(c->Network, *c->Artery, pages, 1, nullptr));
    TDiagramGeometry second;
    PaintCase(*c, target, &second);
    // Page 1 moves every x left by the page length, in distance units times pixels per distance,
    // within a pixel of rounding.
    const double pageLength = pages.Starts[1] - pages.Starts[0];
    for (std::size_t i = 0; i < first.IntersectionX.size(); ++i)
        EXPECT_NEAR(first.IntersectionX[i] - second.IntersectionX[i],
                    pageLength * first.PixelsPerDistance, 1.0)
            << i;
    // Going back to page 0 restores the original positions exactly.
    ASSERT_TRUE(GotoPage(c->Network, *c->Artery, pages, 0, nullptr));
    TDiagramGeometry back;
    PaintCase(*c, target, &back);
    EXPECT_EQ(back.IntersectionX, first.IntersectionX);
}

} // namespace
} // namespace korva::test
