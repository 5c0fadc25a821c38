// The timing bars as they appear on a 96 ppi image: each signal state in
// its colour at the times the timing gives, in every cycle shown.
//
// The test intersection runs its arterial through movements from 20 s to
// 60 s of the 80 s cycle (green to 56 s, yellow to 59 s, all-red to 60 s)
// and the cross street from 60 s to 100 s. At 96 ppi a second is 2.4 px
// and the plot's bottom edge is y = 676; the intersection 1500 ft from the
// left edge stands at x = 576, its forward bar on columns 574-575 and its
// reverse bar on 576-577.

#include "PaintFixture.h"
#include "timing/Phasing.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

constexpr int PlotBottom = 676;
constexpr int PlotTop = 118;

int YAt(double seconds)
{
    return PlotBottom - static_cast<int>(std::lround(seconds * 2.4));
}

// The dashed cycle lines cross the plot at 100 % and 200 % of the cycle.
bool OnCycleLine(int y)
{
    return y == 484 || y == 292;
}

TPaintTarget Screen96()
{
    return TPaintTarget {};
}

// Pixels of the split and offset colour, or of its blend into white at the
// edges of the text, in a rectangle.
int OliveIn(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p(Pixel(image, x, y));
            n += std::abs(p.red() - p.green()) < 8 && p.blue() + 40 < p.red() && p.red() < 230;
        }
    return n;
}

class TimingBarsPaint : public ::testing::Test
{
protected:
    void SetUp() override { c = MakePaintCase({1500.0f}); }
    QImage paint() { return PaintCase(*c, Screen96()); }
    std::unique_ptr<TPaintCase> c;
};

TEST_F(TimingBarsPaint, ArterialRedWhileTheCrossStreetRuns)
{
    const QImage image = paint();
    for (int x : {574, 575, 576, 577}) {
        EXPECT_EQ(Pixel(image, x, YAt(70)), Red) << x; // cross street, first cycle
        EXPECT_EQ(Pixel(image, x, YAt(90)), Red) << x; // after the cycle line
        EXPECT_EQ(Pixel(image, x, YAt(150)), Red) << x; // and the second cycle
        EXPECT_EQ(Pixel(image, x, YAt(2.5)), Red) << x; // the cycle before
    }
}

TEST_F(TimingBarsPaint, GreenYellowAndAllRedOfTheThroughSplit)
{
    const QImage image = paint();
    // The split ends at 60 s (y = 532): all-red 1 s (2 px) below it, then
    // yellow 3 s more, then green.
    for (int x : {574, 575}) {
        EXPECT_EQ(Pixel(image, x, 533), Red) << x;
        EXPECT_EQ(Pixel(image, x, 534), Yellow) << x;
        EXPECT_EQ(Pixel(image, x, 541), Yellow) << x;
        EXPECT_EQ(Pixel(image, x, 542), Green) << x;
        EXPECT_EQ(Pixel(image, x, YAt(40)), Green) << x;
        EXPECT_EQ(Pixel(image, x, YAt(120)), Green) << x; // next cycle
    }
}

TEST_F(TimingBarsPaint, BarsAreTwoPixelsSideBySideAcrossTheLine)
{
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, 573, YAt(70)), White);
    EXPECT_EQ(Pixel(image, 578, YAt(70)), White);
}

TEST_F(TimingBarsPaint, BarsFillThePlotFromBottomToTop)
{
    const QImage image = paint();
    // Everything but the dashed cycle lines (y = 676, 484, 292) and the
    // ticks every 10 s at the page's edges.
    for (int y = PlotTop; y < PlotBottom; ++y) {
        const QRgb p = Pixel(image, 574, y);
        ASSERT_TRUE(p == Red || p == Yellow || p == Green || (OnCycleLine(y) && p == Black))
            << "y " << y;
    }
    // Nothing of the bar below the plot.
    EXPECT_NE(Pixel(image, 574, PlotBottom + 3), Red);
}

TEST_F(TimingBarsPaint, GreenLikeTheBackgroundIsNotPainted)
{
    c->Prefs.Colors.Colors[1] = 0xFFFFFF;
    const QImage image = PaintCase(*c, Screen96(), nullptr, Qt::white);
    EXPECT_EQ(Pixel(image, 574, YAt(40)), White);
    EXPECT_EQ(Pixel(image, 574, YAt(70)), Red);
}

TEST_F(TimingBarsPaint, OffsetMovesTheBars)
{
    c->at(0).Offset = 50.0f; // through from 40 s to 80 s
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, 574, YAt(30)), Red);
    EXPECT_EQ(Pixel(image, 574, YAt(60)), Green);
}

TEST_F(TimingBarsPaint, AlwaysGreenThroughHasNoBar)
{
    c->at(0).Approaches[0].Movements[MvThrough].Split = 100.0f;
    const QImage image = paint();
    for (int y = PlotTop; y < PlotBottom; ++y) {
        if (OnCycleLine(y))
            continue;
        ASSERT_EQ(Pixel(image, 574, y), White) << "y " << y;
        ASSERT_EQ(Pixel(image, 575, y), White) << "y " << y;
    }
    // The reverse bar stays.
    int red = 0;
    for (int y = PlotTop; y < PlotBottom; ++y)
        red += Pixel(image, 576, y) == Red;
    EXPECT_GT(red, 100);
}

TEST_F(TimingBarsPaint, NoTrafficDirectionHasNoBar)
{
    c->Artery->ArterialParms.OneWay = 1;
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, 574, YAt(70)), Red);
    for (int y = PlotTop; y < PlotBottom; ++y) {
        if (!OnCycleLine(y)) {
            ASSERT_EQ(Pixel(image, 577, y), White) << "y " << y;
        }
    }
}

TEST_F(TimingBarsPaint, LeadingPedestrianPhaseInItsColour)
{
    // Through 40 % from 20 s, the cross street to 92 s, the pedestrians to 100 s.
    IntersectionLink &x = c->at(0);
    x.Approaches[0].PedPhaseSeq = LpLead;
    x.Approaches[0].Movements[MvPedestrian].Split = 10.0f;
    x.Approaches[0].Movements[MvThrough].Split = 40.0f;
    x.Approaches[1].Movements[MvThrough].Split = 40.0f;
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, 574, YAt(96)), Maroon);
    EXPECT_EQ(Pixel(image, 574, YAt(70)), Red);
    EXPECT_EQ(Pixel(image, 574, YAt(40)), Green);
}

TEST_F(TimingBarsPaint, DualLeftTurnsAreHatched)
{
    // Both arterial lefts lead with 10 %: they run together from 12 s to
    // 20 s, then the through movements.
    IntersectionLink &x = c->at(0);
    for (int a : {0, 1}) {
        x.Approaches[a].LeftPhaseSeq = LpLead;
        x.Approaches[a].Movements[MvLeft].Split = 10.0f;
        x.Approaches[a].Movements[MvThrough].Split = 40.0f;
    }
    const QImage image = paint();
    int red = 0;
    int white = 0;
    for (int y = YAt(20) + 1; y < YAt(12); ++y)
        for (int column : {574, 575}) {
            const QRgb p = Pixel(image, column, y);
            red += p == Red;
            white += p == White;
            EXPECT_TRUE(p == Red || p == White) << "y " << y;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(Pixel(image, 574, YAt(30)), Green);
}

// The offset shown next to its reference point, with a tick in the split
// and offset colour 3 to 5 px beside the line.
class OffsetLabelPaint : public TimingBarsPaint
{
protected:
    void SetUp() override
    {
        TimingBarsPaint::SetUp();
        c->Prefs.Layout.OffsetPosition = OffsetNextToReferencePt;
    }
};

TEST_F(OffsetLabelPaint, ZeroOffsetSitsAtTheTopOfTheFirstCycle)
{
    c->at(0).Offset = 0.0f;
    const QImage image = paint();
    // The only intersection is the last one: the label goes to the left of
    // x = 576, its tick under the dashed cycle line at y = 484.
    EXPECT_GT(OliveIn(image, QRect(530, 476, 45, 17)), 10);
    EXPECT_EQ(OliveIn(image, QRect(530, 600, 45, 76)), 0);
}

TEST_F(OffsetLabelPaint, OffsetTickAtItsTime)
{
    c->at(0).Offset = 50.0f;
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, 572, YAt(40)), Olive);
    EXPECT_NE(Pixel(image, 572, YAt(80)), Olive);
}

TEST_F(OffsetLabelPaint, LabelGoesRightWhenTheNextIntersectionIsFarther)
{
    c = MakePaintCase({1000.0f, 1200.0f});
    c->Prefs.Layout.OffsetPosition = OffsetNextToReferencePt;
    c->at(0).Offset = 50.0f;
    const QImage image = paint();
    // The first intersection stands at x = 416.
    EXPECT_EQ(Pixel(image, 420, YAt(40)), Olive);
    EXPECT_NE(Pixel(image, 412, YAt(40)), Olive);
}

TEST_F(OffsetLabelPaint, NoOffsetsWhenTheyAreNotShown)
{
    c->Prefs.Layout.OffsetPosition = DontShowOffset;
    c->at(0).Offset = 50.0f;
    const QImage image = paint();
    EXPECT_EQ(Pixel(image, 572, YAt(40)), White);
}

TEST_F(TimingBarsPaint, PlotterDrawsBarsAsLines)
{
    TPaintTarget plotter;
    plotter.FillsShapes = false;
    const QImage image = PaintCase(*c, plotter);
    // One line a bar gap each side of the line at x = 576.
    EXPECT_EQ(Pixel(image, 574, YAt(70)), White);
    EXPECT_EQ(Pixel(image, 575, YAt(70)), Red);
    EXPECT_EQ(Pixel(image, 576, YAt(70)), White);
    EXPECT_EQ(Pixel(image, 577, YAt(70)), Red);
    EXPECT_EQ(Pixel(image, 575, YAt(40)), Green);
}

// Split labels beside the bars: the forward through split (20 s to 60 s)
// is labelled at 40 s (y = 580) left of the line, the reverse one right of
// it; the cross street's split (60 s to 100 s) at 80 s (y = 484).
class SplitLabelPaint : public TimingBarsPaint
{
protected:
    void SetUp() override
    {
        TimingBarsPaint::SetUp();
        c->Prefs.Layout.ShowSplits = true;
    }
    static QRect LeftOfLine(int baseline) { return QRect(500, baseline - 10, 72, 11); }
    static QRect RightOfLine(int baseline) { return QRect(580, baseline - 10, 72, 11); }
};

TEST_F(SplitLabelPaint, ArterialSplitsOnTheirSideInEveryCycle)
{
    const QImage image = paint();
    EXPECT_GT(OliveIn(image, LeftOfLine(580)), 10);
    EXPECT_GT(OliveIn(image, RightOfLine(580)), 10);
    EXPECT_GT(OliveIn(image, LeftOfLine(388)), 10); // 100 s to 140 s
    // The cross street's splits only when asked for.
    EXPECT_EQ(OliveIn(image, LeftOfLine(484)), 0);
}

TEST_F(SplitLabelPaint, CrossStreetSplitsWhenAskedFor)
{
    c->Prefs.Layout.ShowCrossStreetSplits = true;
    const QImage image = paint();
    EXPECT_GT(OliveIn(image, LeftOfLine(484)), 10);
    EXPECT_GT(OliveIn(image, RightOfLine(484)), 10);
}

TEST_F(SplitLabelPaint, SplitsJustOnce)
{
    c->Prefs.Layout.ShowSplitsJustOnce = true;
    const QImage image = paint();
    EXPECT_GT(OliveIn(image, LeftOfLine(580)), 10);
    EXPECT_EQ(OliveIn(image, LeftOfLine(388)), 0);
}

TEST_F(SplitLabelPaint, NoSplitsWhenTheyAreNotShown)
{
    c->Prefs.Layout.ShowSplits = false;
    EXPECT_EQ(OliveIn(paint(), LeftOfLine(580)), 0);
}

TEST(TimingBarsPaintAt600, BarsAreTenPixelsWide)
{
    auto c = MakePaintCase({1500.0f});
    TPaintTarget target;
    target.PpiX = target.PpiY = 600;
    // Only the plot area around the intersection: x = 600 + 3000 = 3600,
    // bars at 3590-3599 and 3600-3609; the cross street at 70 s is
    // y = 4225 - 1050.
    const QImage image = PaintCase(*c, target, nullptr, Qt::white, QSize(3700, 4300));
    const int y = 4225 - 1050;
    EXPECT_EQ(Pixel(image, 3589, y), White);
    for (int x = 3590; x < 3610; ++x)
        ASSERT_EQ(Pixel(image, x, y), Red) << x;
    EXPECT_EQ(Pixel(image, 3610, y), White);
}

} // namespace
} // namespace korva::test
