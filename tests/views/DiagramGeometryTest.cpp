// Where the parts of a diagram lie on surfaces of different resolutions,
// against values worked out by hand from the diagram's size, margins,
// scales and fonts.

#include "PaintFixture.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Part's right and bottom edges lie just outside the rectangle.
int RightEdge(const QRect &r)
{
    // QRect::right() is left + width - 1; these give the first pixel past the edge, which the
    // expected values use.
    return r.left() + r.width();
}
int BottomEdge(const QRect &r)
{
    return r.top() + r.height();
}

TPaintTarget At(double ppi)
{
    TPaintTarget target;
    // Only the resolution is set; zoom, printer and picture flags stay at their defaults.
    target.PpiX = target.PpiY = ppi;
    return target;
}

// First intersection 150 ft from the left edge, then 500 and 1000 ft.
std::unique_ptr<TPaintCase> ThreeIntersections()
{
    return MakePaintCase({150.0f, 500.0f, 1000.0f});
}

TEST(DiagramGeometry, PageAndPlotAt96Ppi)
{
    auto c = ThreeIntersections();
    const TDiagramGeometry g = ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs);
    // 1 inch margins, 9 x 6.5 inches.
    EXPECT_EQ(g.Page.left(), 96);
    EXPECT_EQ(g.Page.top(), 96);
    EXPECT_EQ(RightEdge(g.Page), 960);
    EXPECT_EQ(BottomEdge(g.Page), 720);
    // Inset 0.075 inch = 7 px; title row 11 pt / 48 = 22 px; two name rows of 22 px.
    EXPECT_EQ(g.Plot.left(), 103);
    EXPECT_EQ(RightEdge(g.Plot), 953);
    // 96 + 22 for the title row; the bottom is 720 - 2 x 22 for the name rows, so the plot is 558
    // px tall.
    EXPECT_EQ(g.Plot.top(), 118);
    EXPECT_EQ(BottomEdge(g.Plot), 676);
    EXPECT_EQ(g.TitleRowHeight, 22);
    EXPECT_EQ(g.NameRowHeight, 22);
    EXPECT_EQ(g.NameLines, 2);
}

TEST(DiagramGeometry, ScalesAt96Ppi)
{
    auto c = ThreeIntersections();
    const TDiagramGeometry g = ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs);
    // 300 ft per inch over 96 px gives 3.125 ft per pixel, and 96 / 300 = 0.32 px per foot.
    EXPECT_DOUBLE_EQ(g.DistancePerPixel, 300.0 / 96.0);
    EXPECT_DOUBLE_EQ(g.PixelsPerDistance, 0.32);
    // 2.4 px per second is 96 px over 40 s per inch.
    EXPECT_DOUBLE_EQ(g.PixelsPerSecond, 2.4);
    EXPECT_DOUBLE_EQ(g.SecondsPerPixel, 1.0 / 2.4);
    EXPECT_NEAR(g.PixelsPerPercent, 1.92, 1e-12); // 2.4 px/s x 0.8 s
    // The 558 px plot over 2.4 px/s shows 232.5 s, and over 1.92 px per percent shows about 290.6
    // percent.
    EXPECT_NEAR(g.SecondsShown, 558.0 / 2.4, 1e-9);
    EXPECT_NEAR(g.PercentShown, 558.0 / 1.92, 1e-9);
    EXPECT_NEAR(g.PixelsPerStep, 2.4 * 80.0 / 60.0, 1e-12);
    // 2.4 px/s x 3.125 ft/px x 3600 / 5280 is about 5.11.
    EXPECT_NEAR(g.SlopeFactor, 2.4 * 3.125 * 3600.0 / 5280.0, 1e-9);
    EXPECT_NEAR(g.VehicleMiles, 25.0 / 5280.0, 1e-12);
    EXPECT_NEAR(g.VehicleCycleTerm, 25.0 * 80.0 / 216000.0, 1e-12);
}

TEST(DiagramGeometry, IntersectionsStandAtTheirDistances)
{
    auto c = ThreeIntersections();
    const TDiagramGeometry g = ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs);
    // 0.32 px per foot from the page's left edge at 96.
    EXPECT_EQ(g.IntersectionX, (std::vector<int> {144, 304, 624}));
    const TDiagramGeometry fine = ComputeDiagramGeometry(At(600), *c->Artery, c->Network, c->Prefs);
    // 2 px per foot from 600.
    EXPECT_EQ(fine.IntersectionX, (std::vector<int> {900, 1900, 3900}));
}

TEST(DiagramGeometry, BarsAndLinesAt96Ppi)
{
    auto c = ThreeIntersections();
    const TDiagramGeometry g = ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs);
    EXPECT_EQ(g.BarWidth, 2);
    EXPECT_EQ(g.BarGap, 1);
    EXPECT_EQ(g.HitHalfWidth, 5);
    EXPECT_EQ(g.LineWidthHorizontal, 1);
    EXPECT_EQ(g.LineWidthVertical, 1);
    EXPECT_EQ(g.PatternSize, 6);
}

TEST(DiagramGeometry, PageAndPlotAt600Ppi)
{
    auto c = ThreeIntersections();
    const TDiagramGeometry g = ComputeDiagramGeometry(At(600), *c->Artery, c->Network, c->Prefs);
    // 9 x 6.5 inches at 600 ppi, with 1 inch margins of 600 px.
    EXPECT_EQ(g.Page, QRect(600, 600, 5400, 3900));
    // Inset 45 px; title row 137.5 px rounds to 138; name rows 2 x 137.5 = 275.
    EXPECT_EQ(g.Plot.left(), 645);
    // 6000 - 45 on the right; top 600 + 138 = 738 and bottom 4500 - 275 = 4225.
    EXPECT_EQ(RightEdge(g.Plot), 5955);
    EXPECT_EQ(g.Plot.top(), 738);
    EXPECT_EQ(BottomEdge(g.Plot), 4225);
    // 600 / 40 s per inch = 15 px/s, and 300 ft per inch over 600 px is 0.5 ft per pixel.
    EXPECT_DOUBLE_EQ(g.PixelsPerSecond, 15.0);
    EXPECT_DOUBLE_EQ(g.DistancePerPixel, 0.5);
    EXPECT_EQ(g.BarWidth, 10);
    EXPECT_EQ(g.BarGap, 5);
    EXPECT_EQ(g.HitHalfWidth, 17);
    EXPECT_EQ(g.LineWidthHorizontal, 9);
    EXPECT_EQ(g.LineWidthVertical, 9);
    EXPECT_EQ(g.PatternSize, 12);
}

TEST(DiagramGeometry, TimeLocationBarsAreHalfAsWideAgain)
{
    auto c = ThreeIntersections();
    c->Artery->DiagramParms.DiagramType = DtTimeLocation;
    // 3 px against 2 at 96 ppi; at 600 ppi 15 and 8 against 10 and 5.
    EXPECT_EQ(ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs).BarWidth, 3);
    const TDiagramGeometry g = ComputeDiagramGeometry(At(600), *c->Artery, c->Network, c->Prefs);
    EXPECT_EQ(g.BarWidth, 15);
    EXPECT_EQ(g.BarGap, 8);
}

TEST(DiagramGeometry, ScreenAndPrinterKeepTheSameProportions)
{
    auto c = ThreeIntersections();
    const TDiagramGeometry screen =
        ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs);
    const TDiagramGeometry printer =
        ComputeDiagramGeometry(At(600), *c->Artery, c->Network, c->Prefs);
    // 6.25, with one ratio's worth of tolerance for a 96 ppi value that was rounded to a whole
    // pixel.
    const double ratio = 600.0 / 96.0;
    for (auto pick : {&QRect::left, &QRect::top, &QRect::width, &QRect::height}) {
        EXPECT_NEAR((printer.Page.*pick)(), (screen.Page.*pick)() * ratio, ratio);
        EXPECT_NEAR((printer.Plot.*pick)(), (screen.Plot.*pick)() * ratio, ratio);
    }
    for (std::size_t i = 0; i < screen.IntersectionX.size(); ++i)
        EXPECT_NEAR(printer.IntersectionX[i], screen.IntersectionX[i] * ratio, ratio);
    // Percent of the cycle shown is a ratio of plot to scale, so it barely changes with the
    // resolution.
    EXPECT_NEAR(printer.PercentShown, screen.PercentShown, 1.0);
}

TEST(DiagramGeometry, TheWindowZoomsAndHasNoMargins)
{
    auto c = ThreeIntersections();
    TPaintTarget window = At(96);
    window.ApplyZoom = true;
    window.ZoomPercent = 150;
    const TDiagramGeometry g = ComputeDiagramGeometry(window, *c->Artery, c->Network, c->Prefs);
    // 96 x 150 % = 144 ppi.
    EXPECT_DOUBLE_EQ(g.PpiX, 144.0);
    EXPECT_DOUBLE_EQ(g.PpiY, 144.0);
    // The page starts at the origin: 9 x 6.5 inches at 144 ppi is 1296 x 936, and the pixel size
    // is the page alone.
    EXPECT_EQ(g.Page, QRect(0, 0, 1296, 936));
    EXPECT_EQ(g.IntersectionX[0], 72); // 150 ft at 0.48 px per foot
    EXPECT_EQ(DiagramPixelSize(window, *c->Artery), QSize(1296, 936));
}

TEST(DiagramGeometry, PicturesAreNeverZoomed)
{
    auto c = ThreeIntersections();
    TPaintTarget picture = At(96);
    picture.Picture = true;
    picture.ApplyZoom = true;
    picture.ZoomPercent = 200;
    const TDiagramGeometry g = ComputeDiagramGeometry(picture, *c->Artery, c->Network, c->Prefs);
    EXPECT_DOUBLE_EQ(g.PpiX, 96.0);
    // 9 inches at the unzoomed 96 ppi.
    EXPECT_EQ(g.Page.width(), 864);
}

TEST(DiagramGeometry, PrinterPageCentresTheDiagram)
{
    auto c = ThreeIntersections();
    c->Artery->DiagramParms.Width = 8.0f;
    c->Artery->DiagramParms.LeftMargin = 0.25f;
    c->Artery->DiagramParms.TopMargin = 0.25f;
    TPaintTarget printer = At(96);
    printer.Printer = true;
    printer.PageInches = QSizeF(11.0, 8.5);
    TDiagramGeometry g = ComputeDiagramGeometry(printer, *c->Artery, c->Network, c->Prefs);
    // (11 - 8) / 2 and (8.5 - 6.5) / 2 inches.
    EXPECT_EQ(g.Page, QRect(144, 96, 768, 624));
    // An 11 x 8.5 inch page at 96 ppi.
    EXPECT_EQ(DiagramPixelSize(printer, *c->Artery), QSize(1056, 816));

    c->Artery->DiagramParms.CenterDiagramOnPage = false;
    g = ComputeDiagramGeometry(printer, *c->Artery, c->Network, c->Prefs);
    // Without centring, the 0.25 inch margins give 24 px.
    EXPECT_EQ(g.Page, QRect(24, 24, 768, 624));

    // A page smaller than the diagram leaves no margin rather than a negative one.
    c->Artery->DiagramParms.CenterDiagramOnPage = true;
    printer.PageInches = QSizeF(7.0, 5.0);
    g = ComputeDiagramGeometry(printer, *c->Artery, c->Network, c->Prefs);
    // 7 x 5 inches is smaller than 8 x 6.5, so both centring margins would be negative.
    EXPECT_EQ(g.Page.topLeft(), QPoint(0, 0));
}

TEST(DiagramGeometry, PixelSizeHoldsThePageAndItsMargins)
{
    auto c = ThreeIntersections();
    // 9 + 2 x 1 by 6.5 + 2 x 1 inches, that is 11 x 8.5, at 96 and at 300 ppi.
    EXPECT_EQ(DiagramPixelSize(At(96), *c->Artery), QSize(1056, 816));
    EXPECT_EQ(DiagramPixelSize(At(300), *c->Artery), QSize(3300, 2550));
}

TEST(DiagramGeometry, NameRowsGrowWithOffsetsDistancesAndTravelTimes)
{
    auto c = ThreeIntersections();
    TLayoutSettings &layout = c->Prefs.Layout;
    layout.OffsetPosition = OffsetsBelowNames;
    layout.ShowDistances = true;
    layout.ShowTravelTimes = true;
    const TDiagramGeometry g = ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs);
    // The two name lines, plus one line each for offsets, distances and travel times.
    EXPECT_EQ(g.NameLines, 5);
    // 720 - 110 = 610.
    EXPECT_EQ(BottomEdge(g.Plot), 720 - 5 * 22);
}

// The time-location diagram splits its plot into two panels from two cycles on.
class TimeLocationPanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c = ThreeIntersections();
        c->Artery->DiagramParms.DiagramType = DtTimeLocation;
    }
    // Seconds per inch so that the 558 px plot at 96 shows cycles cycles of 80 s.
    void showCycles(double cycles)
    {
        // For example, 2 cycles give 160 s over 558 px, about 27.5 s per inch.
        c->Artery->DiagramParms.VScale = static_cast<float>(cycles * 80.0 * 96.0 / 558.0);
    }
    TDiagramGeometry geometry() const
    {
        return ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs);
    }
    std::unique_ptr<TPaintCase> c;
};

TEST_F(TimeLocationPanels, TwoCyclesMakeTwoPanelsAtTheMiddleCycle)
{
    showCycles(2.0);
    const TDiagramGeometry g = geometry();
    // One cycle is 279 px: the forward panel is the lower cycle.
    EXPECT_EQ(g.Panels[0], QRect(103, 397, 850, 279));
    EXPECT_EQ(g.Panels[1], QRect(103, 118, 850, 279));
}

TEST_F(TimeLocationPanels, MoreCyclesSplitAtTheNearestWholeCycle)
{
    showCycles(3.2);
    TDiagramGeometry g = geometry();
    // Half of 320 percent is 160, nearest to two cycles of 174.375 px.
    EXPECT_EQ(g.Panels[0].top(), 676 - 349);
    EXPECT_EQ(BottomEdge(g.Panels[0]), 676);
    EXPECT_EQ(BottomEdge(g.Panels[1]), 676 - 349);
    EXPECT_EQ(g.Panels[1].top(), 118);

    showCycles(2.8);
    g = geometry();
    // Half of 280 percent is 140, nearest to one cycle of 199.29 px.
    EXPECT_EQ(g.Panels[0].top(), 676 - 199);
}

TEST_F(TimeLocationPanels, AlmostTwoCyclesKeepOnePanel)
{
    showCycles(1.9);
    const TDiagramGeometry g = geometry();
    // Below two cycles the plot is not split, so both panels are the whole plot.
    EXPECT_EQ(g.Panels[0], g.Plot);
    EXPECT_EQ(g.Panels[1], g.Plot);
}

TEST_F(TimeLocationPanels, BothRingsInAllCyclesKeepOnePanel)
{
    showCycles(2.0);
    c->Artery->DiagramParms.BothRingsAllCycles = true;
    // Two cycles would split the plot, but this flag keeps it whole.
    EXPECT_EQ(geometry().Panels[0], geometry().Plot);
}

TEST_F(TimeLocationPanels, IntersectionsAreEquallySpaced)
{
    // Short names and no split labels: the spacing is eight bar widths,
    // 24 px, whatever the distances.
    c->Prefs.Layout.ShowSplits = false;
    for (std::size_t i = 0; i < 3; ++i)
        c->at(i).IntersectName = std::string(1, static_cast<char>('A' + i));
    const TDiagramGeometry g = geometry();
    // The first stands one spacing past the page's left edge: 96 + 24.
    EXPECT_EQ(g.IntersectionX, (std::vector<int> {120, 144, 168}));
    // 24 px x 3.125 ft per pixel = 75 ft.
    EXPECT_NEAR(g.TimeLocationSpacing, 24.0 * 300.0 / 96.0, 1e-9);
}

TEST(DiagramGeometry, TimeSpaceHasOnePanelAndNoSpacing)
{
    auto c = ThreeIntersections();
    const TDiagramGeometry g = ComputeDiagramGeometry(At(96), *c->Artery, c->Network, c->Prefs);
    EXPECT_EQ(g.Panels[0], g.Plot);
    // No spacing applies on a time-space diagram, since the intersections stand at their
    // distances.
    EXPECT_EQ(g.TimeLocationSpacing, 0.0);
}

} // namespace
} // namespace korva::test
