// Green bands on a 96 ppi image: where their edges and fill pass.
//
// Two intersections 1000 ft apart at x = 288 and 608; a forward band of
// 20 s starts at 20 s (25 % of the 80 s cycle) at the first one and travels
// at 40 mph: 17.045 s to the second. A second is 2.4 px, the plot's bottom
// edge is y = 676. Bands leave and arrive 3 px (bar width plus gap) beside
// the lines, and rise less than half a pixel over those 3 px.

#include "PaintFixture.h"
#include "timing/Bands.h"
#include "views/DiagramPainter.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

constexpr int PlotBottom = 676;

int YAt(double seconds)
{
    return PlotBottom - static_cast<int>(std::lround(seconds * 2.4));
}

constexpr double TravelSeconds = 1000.0 * 3600.0 / 5280.0 / 40.0;

class BandPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c = MakePaintCase({600.0f, 1000.0f});
        BandParm &start = c->at(0).Bands[0][0];
        start = BandParm {25.0f, 20.0f, BAStart};
        c->at(1).Bands[0][0].BandAction = BAContinue;
    }
    QImage paint() { return PaintCase(*c, TPaintTarget {}); }

    // The y of the line from (departX, departY) to (arriveX, arriveY) at x.
    static double LineY(double x, double departX, double departY, double arriveX, double arriveY)
    {
        return departY + (arriveY - departY) * (x - departX) / (arriveX - departX);
    }

    // Every pixel of the colour in the columns between the two ends lies
    // within 1.5 px of the line, and the line shows in a quarter of them
    // at least (it is dotted).
    static void ExpectLine(const QImage &image, QRgb color, double departY, double arriveY)
    {
        int columnsWithColor = 0;
        int columns = 0;
        for (int x = 296; x <= 600; ++x, ++columns) {
            const double expected = LineY(x, 291, departY, 605, arriveY);
            bool found = false;
            for (int y = static_cast<int>(expected) - 15; y <= static_cast<int>(expected) + 15;
                 ++y) {
                if (Pixel(image, x, y) != color)
                    continue;
                found = true;
                EXPECT_NEAR(y, expected, 1.5) << "x " << x;
            }
            columnsWithColor += found;
        }
        EXPECT_GT(columnsWithColor, columns / 4);
    }

    std::unique_ptr<TPaintCase> c;
};

TEST_F(BandPaint, StartEdgePassesAtItsStartTime)
{
    const QImage image = paint();
    ExpectLine(image, Blue, YAt(20), YAt(20 + TravelSeconds));
    // The next repetition, one cycle later.
    ExpectLine(image, Blue, YAt(100), YAt(100 + TravelSeconds));
}

TEST_F(BandPaint, EndEdgePassesAtTheBandsEnd)
{
    const QImage image = paint();
    ExpectLine(image, Magenta, YAt(40), YAt(40 + TravelSeconds));
}

TEST_F(BandPaint, FillBetweenTheEdges)
{
    c->Prefs.Layout.FillGreenBand = true;
    const QImage image = paint();
    // Halfway between the intersections the band runs from 28.5 to 48.5 s.
    const int x = 448;
    EXPECT_EQ(Pixel(image, x, YAt(38.5)), Silver);
    EXPECT_EQ(Pixel(image, x, YAt(38.5 + 80)), Silver);
    EXPECT_EQ(Pixel(image, x, YAt(24)), White);
    EXPECT_EQ(Pixel(image, x, YAt(53)), White);
}

TEST_F(BandPaint, NoBandsWithoutAStart)
{
    c->at(0).Bands[0][0].BandAction = BAStop;
    const QImage image = paint();
    for (int y = 118; y < PlotBottom; ++y) {
        ASSERT_NE(Pixel(image, 448, y), Blue) << y;
        ASSERT_NE(Pixel(image, 448, y), Magenta) << y;
    }
}

TEST_F(BandPaint, BandsLeaveBesideTheBars)
{
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, 291, YAt(20)), Blue);
    EXPECT_NE(Pixel(image, 288, YAt(20)), Blue);
}

TEST_F(BandPaint, CloseIntersectionsGetBandsOnTheirLines)
{
    // 12 ft apart: 4 px, less than twice bar width plus gap.
    c->at(1).Distance = 12.0f;
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, 288, YAt(20)), Blue);
}

TEST_F(BandPaint, AllClippedBandOnlyWhereAsked)
{
    c->Prefs.Colors.Colors[9] = 0x00FFFF; // yellow, to tell it from the bars' black-free plot
    const auto yellowAt = [](const QImage &image) {
        int n = 0;
        for (int y = 118; y < PlotBottom; ++y)
            n += Pixel(image, 448, y) == Yellow;
        return n;
    };
    EXPECT_EQ(yellowAt(paint()), 0);
    c->Artery->ArterialParms.ShowClipBand[0] = true;
    EXPECT_GT(yellowAt(paint()), 0);
}

TEST_F(BandPaint, DrawingComputesTheBandsFirst)
{
    for (const auto &x : c->Artery->intersections())
        x->BandSets = {};
    paint();
    const TBandSetArray &bands = c->at(0).BandSets[0][0].Bands;
    ASSERT_FALSE(bands.empty());
    EXPECT_FLOAT_EQ(bands.front().Width, 20.0f);
    EXPECT_NEAR(c->at(0).BandSets[0][0].TravelTime, TravelSeconds, 1e-4);
}

} // namespace
} // namespace korva::test
