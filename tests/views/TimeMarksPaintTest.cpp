// Cycle lines and time marks on a 96 ppi image: the page runs from x = 96
// to 959, the plot's bottom edge is y = 676, a second is 2.4 px and a cycle
// 192 px. One intersection stands far right (x = 896) so that the marks
// can be seen on their own.

#include "PaintFixture.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

constexpr int PageLeft = 96;
constexpr int PageLastColumn = 959;
constexpr int PlotBottom = 676;

int YAt(double seconds)
{
    return PlotBottom - static_cast<int>(std::lround(seconds * 2.4));
}

class TimeMarksPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c = MakePaintCase({2500.0f});
        c->Prefs.Layout.SecondsPerMark = 10;
        c->Prefs.Layout.SecondsPerMinorMark = -2;
    }
    QImage paint() { return PaintCase(*c, TPaintTarget {}); }

    // Black pixels of a row over a stretch of the page without bars.
    static int BlackIn(const QImage &image, int y, int from, int to)
    {
        int n = 0;
        for (int x = from; x <= to; ++x)
            n += Pixel(image, x, y) == Black;
        return n;
    }
    std::unique_ptr<TPaintCase> c;
};

TEST_F(TimeMarksPaint, TicksFromBothEdgesAtEveryMark)
{
    const QImage image = paint();
    // Major ticks are bar width x 3/2 = 3 px long.
    for (double s : {10.0, 50.0, 230.0}) {
        const int y = YAt(s);
        for (int x = PageLeft; x < PageLeft + 3; ++x)
            EXPECT_EQ(Pixel(image, x, y), Black) << s << " s, x " << x;
        EXPECT_EQ(Pixel(image, PageLeft + 4, y), White) << s;
        for (int x = PageLastColumn; x > PageLastColumn - 3; --x)
            EXPECT_EQ(Pixel(image, x, y), Black) << s << " s, x " << x;
        EXPECT_EQ(Pixel(image, PageLastColumn - 4, y), White) << s;
    }
    // Between the marks nothing.
    EXPECT_EQ(Pixel(image, PageLeft, YAt(15)), White);
}

TEST_F(TimeMarksPaint, MinorTicksAreShorterAndMajorTicksLonger)
{
    c->Prefs.Layout.SecondsPerMinorMark = 2;
    const QImage image = paint();
    // Major ticks 2 x 9/4 = 4 px, minor ticks 3 px.
    EXPECT_EQ(BlackIn(image, YAt(20), PageLeft, PageLeft + 8), 4);
    EXPECT_EQ(BlackIn(image, YAt(22), PageLeft, PageLeft + 8), 3);
    EXPECT_EQ(BlackIn(image, YAt(23), PageLeft, PageLeft + 8), 0);
}

TEST_F(TimeMarksPaint, GridLinesAcrossThePage)
{
    c->Prefs.Layout.TimeMarker = 1;
    const QImage image = paint();
    // Major grid lines are dotted: some of the row black, not all of it.
    const int span = 700 - 120 + 1;
    const int major = BlackIn(image, YAt(30), 120, 700);
    EXPECT_GT(major, span / 5);
    EXPECT_LT(major, span * 4 / 5);
}

TEST_F(TimeMarksPaint, MinorGridLinesAreSolidAndNotDrawnOverMajorOnes)
{
    c->Prefs.Layout.TimeMarker = 1;
    c->Prefs.Layout.SecondsPerMinorMark = 2;
    const QImage image = paint();
    const int span = 700 - 120 + 1;
    EXPECT_EQ(BlackIn(image, YAt(32), 120, 700), span);
    // At 30 s a minor mark meets a major one: the line stays dotted.
    EXPECT_LT(BlackIn(image, YAt(30), 120, 700), span * 4 / 5);
}

TEST_F(TimeMarksPaint, CycleLinesDashedWithTicksAndSolidWithGrid)
{
    const int span = 700 - 120 + 1;
    // 100 % of the cycle above the bottom edge: y = 484.
    QImage image = paint();
    const int dashed = BlackIn(image, 484, 120, 700);
    EXPECT_GT(dashed, span / 4);
    EXPECT_LT(dashed, span);
    EXPECT_GT(BlackIn(image, PlotBottom, 120, 700), span / 4);

    c->Prefs.Layout.TimeMarker = 1;
    c->Prefs.Layout.SecondsPerMark = 7; // keeps the grid off the cycle line
    image = paint();
    EXPECT_EQ(BlackIn(image, 484, 120, 700), span);
    // Cycle lines span the whole page width.
    EXPECT_EQ(Pixel(image, PageLeft, 484), Black);
    EXPECT_EQ(Pixel(image, PageLastColumn, 484), Black);
    EXPECT_EQ(Pixel(image, PageLeft - 1, 484), White);
    EXPECT_EQ(Pixel(image, PageLastColumn + 1, 484), White);
}

} // namespace
} // namespace korva::test
