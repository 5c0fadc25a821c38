// Painting stays within the plot and within bounds whatever a file holds:
// the shapes cut to a rectangle, the limits on pixel positions and font
// sizes, and damaged files found by fuzzing that once stalled the painter
// or overflowed its arithmetic.

#include "PaintFixture.h"
#include "views/BandRepeats.h"
#include "views/ClipGeometry.h"
#include "views/DiagramPainter.h"
#include "views/DiagramStyle.h"

#include <QPainter>
#include <QPicture>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korva::test {
namespace {

// Pixels 10 .. 109 across and 20 .. 69 down.
const QRect Clip(10, 20, 100, 50);

struct TLineCase
{
    const char *Name;
    QLineF Line;
    std::optional<QLineF> Cut;
};

TEST(ClipGeometry, LinesAreCutToThePixelsOfTheRectangle)
{
    const TLineCase cases[] = {
        {"inside", QLineF(20, 30, 90, 60), QLineF(20, 30, 90, 60)},
        {"across", QLineF(0, 40, 200, 40), QLineF(10, 40, 109, 40)},
        {"down through", QLineF(50, 0, 50, 100), QLineF(50, 20, 50, 69)},
        {"slanted through two sides", QLineF(10, 70, 110, 20), QLineF(12, 69, 109, 20.5)},
        {"above", QLineF(0, 10, 200, 10), std::nullopt},
        {"left of it", QLineF(5, 0, 5, 100), std::nullopt},
        {"passing the corner", QLineF(0, 15, 20, -5), std::nullopt},
        {"a point inside", QLineF(30, 30, 30, 30), QLineF(30, 30, 30, 30)},
    };
    for (const TLineCase &c : cases) {
        const std::optional<QLineF> cut = ClipLine(c.Line, Clip);
        ASSERT_EQ(cut.has_value(), c.Cut.has_value()) << c.Name;
        if (!cut)
            continue;
        EXPECT_NEAR(cut->x1(), c.Cut->x1(), 1e-9) << c.Name;
        EXPECT_NEAR(cut->y1(), c.Cut->y1(), 1e-9) << c.Name;
        EXPECT_NEAR(cut->x2(), c.Cut->x2(), 1e-9) << c.Name;
        EXPECT_NEAR(cut->y2(), c.Cut->y2(), 1e-9) << c.Name;
    }
}

TEST(ClipGeometry, PolygonsAreCutToTheAreaOfTheRectangle)
{
    // A band-like parallelogram rising out of the top right corner.
    const QPolygonF band({QPointF(50, 60), QPointF(150, 0), QPointF(150, 20), QPointF(50, 80)});
    const QPolygonF cut = ClipPolygon(band, Clip);
    ASSERT_GE(cut.size(), 3);
    const QRectF bounds = cut.boundingRect();
    EXPECT_DOUBLE_EQ(bounds.left(), 50);
    EXPECT_DOUBLE_EQ(bounds.right(), 110);
    EXPECT_DOUBLE_EQ(bounds.top(), 24);
    EXPECT_DOUBLE_EQ(bounds.bottom(), 70);
    // Twice the area of the part inside, by the shoelace formula.
    double twiceArea = 0;
    for (qsizetype i = 0; i < cut.size(); ++i) {
        const QPointF &a = cut[i];
        const QPointF &b = cut[(i + 1) % cut.size()];
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    // The strip between y = 60 - 0.6 (x - 50) and 20 px lower, from x = 50
    // to 110, less what lies below y = 70 (a triangle 16.7 wide, 10 high).
    const double expected = 60 * 20 - 0.5 * (50.0 / 3.0) * 10;
    EXPECT_NEAR(std::abs(twiceArea) / 2, expected, 1e-6);

    EXPECT_TRUE(ClipPolygon(band.translated(0, 200), Clip).isEmpty());
    const QPolygonF inside({QPointF(20, 30), QPointF(40, 30), QPointF(30, 50)});
    EXPECT_EQ(ClipPolygon(inside, Clip), inside);
}

TEST(ClipGeometry, TextBoxesFitOrNot)
{
    EXPECT_TRUE(ClipHolds(Clip, QRectF(10, 20, 100, 50)));
    EXPECT_TRUE(ClipHolds(Clip, QRectF(9.6, 30, 20, 10))); // metrics' rounding
    EXPECT_FALSE(ClipHolds(Clip, QRectF(5, 30, 20, 10)));
    EXPECT_FALSE(ClipHolds(Clip, QRectF(100, 60, 20, 20)));
    EXPECT_FALSE(ClipHolds(QRect(), QRectF(0, 0, 1, 1)));
}

struct TRepeatCase
{
    const char *Name;
    TBandRepeat Band;
    std::vector<long long> Repeats;
};

std::vector<long long> EveryNth(long long first, long long last, long long step)
{
    std::vector<long long> ks;
    for (long long k = first; k <= last; k += step)
        ks.push_back(k);
    return ks;
}

TEST(BandRepeats, OnlyRepetitionsThatCanBeSeenAreDrawn)
{
    // 0 .. 240 s shown, half a second a pixel; repeats start up to 232 s.
    const TSecondsShown shown {0.0, 240.0, 232.0, 0.5};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TRepeatCase cases[] = {
        {"every cycle up the plot", {20, 80, 20, 17}, {0, 1, 2}},
        {"from below the plot", {-160, 80, 20, 17}, {2, 3, 4}},
        {"arriving into the plot", {-30, 80, 20, 17}, {0, 1, 2, 3}},
        {"from a million seconds below", {-1.19e6, 120, 40, 0}, {9917, 9918}},
        {"beyond ten thousand repetitions", {-1.2e6, 120, 40, 0}, {}},
        {"wider than all it can reach", {-1.2e6, 120, 3.7e19, 0}, {0}},
        {"a hundredth of a second apart", {0, 0.01, 0.005, 0}, EveryNth(0, 9999, 50)},
        {"above the plot", {300, 80, 20, 17}, {}},
        {"without a start", {nan, 80, 20, 17}, {}},
        {"without a period", {20, 0, 20, 17}, {}},
    };
    for (const TRepeatCase &c : cases)
        EXPECT_EQ(VisibleBandRepeats(c.Band, shown, 10000), c.Repeats) << c.Name;
}

TEST(PaintBounds, PixelPositionsStayWithinTenMillion)
{
    EXPECT_EQ(RoundToInt(12.5), 13);
    EXPECT_EQ(RoundToInt(-12.5), -13);
    EXPECT_EQ(RoundToInt(3.0e9), 10000000);
    EXPECT_EQ(RoundToInt(-3.0e9), -10000000);
    EXPECT_EQ(RoundToInt(std::numeric_limits<double>::infinity()), 10000000);
    EXPECT_EQ(RoundToInt(std::numeric_limits<double>::quiet_NaN()), -10000000);
}

TEST(PaintBounds, FontSizesAreThoseAFontCanHave)
{
    DiagramFont font;
    for (const auto &[stored, points] :
         {std::pair {11, 11.0}, std::pair {1638, 1638.0}, std::pair {1900671690, 1638.0},
          std::pair {0, 1.0}, std::pair {-1610612736, 1.0}}) {
        font.FontSize = stored;
        EXPECT_EQ(DiagramFontPoints(font), points) << stored;
        EXPECT_EQ(DiagramQFont(font, 96).pixelSize(), std::lround(points * 96 / 72)) << stored;
    }
}

// The size of the recorded paint: it grows with every shape and label.
uint RecordedSize(TDiagramArterial &artery, const TNetwork &network, const TPreferences &prefs)
{
    QPicture picture;
    QPainter painter(&picture);
    DrawDiagram(painter, TPaintTarget {}, artery, network, prefs);
    painter.end();
    return picture.size();
}

TEST(PaintBounds, SplitsCloserThanAPixelAreLabelledOncePerPixel)
{
    // Every split a thousandth of a percent: a hundred thousand elements
    // climb each bar within the plot, a hundred and some to a pixel.
    const auto c = MakePaintCase({600.0f, 1000.0f, 1400.0f});
    c->Prefs.Layout.ShowSplits = true;
    c->Prefs.Layout.ShowSplitsJustOnce = false;
    const uint ordinary = RecordedSize(*c->Artery, c->Network, c->Prefs);
    for (std::size_t i = 0; i < 3; ++i)
        for (ApproachRecord &a : c->at(i).Approaches)
            a.Movements[MvThrough] = MovementRecord {0.001f};
    const uint tiny = RecordedSize(*c->Artery, c->Network, c->Prefs);
    // At most a label per element and pixel row of the plot (558 rows).
    EXPECT_LT(tiny, 4u << 20) << ordinary;
}

// Files that once stalled the painter or overflowed its arithmetic: each
// paints every artery, draws nothing outside the page, keeps the plot
// inside the page, and records a picture of bounded size (its bytes grow
// with every shape drawn).
struct TFinding
{
    const char *File;
    int NameFontPoints; // as drawn
};

void PrintTo(const TFinding &finding, std::ostream *out)
{
    *out << finding.File;
}

class FuzzFindingPaint : public ::testing::TestWithParam<TFinding>
{
};

TEST_P(FuzzFindingPaint, PaintsWhatCanBeSeen)
{
    const auto opened = OpenDiagramCase(std::filesystem::path(KORVA_TEST_DATA_DIR) / "fuzz-findings"
                                        / GetParam().File);
    ASSERT_TRUE(opened);
    ASSERT_FALSE(opened->Network.arteries().empty());
    for (const auto &artery : opened->Network.arteries()) {
        TPaintTarget target;
        target.Now = QDateTime(QDate(2024, 5, 6), QTime(7, 8));
        const QSize size = DiagramPixelSize(target, *artery);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        TDiagramGeometry g;
        {
            QPainter painter(&image);
            g = DrawDiagram(painter, target, *artery, opened->Network, opened->Prefs);
        }
        EXPECT_EQ(g.NameRowHeight, RoundToInt(96.0 * GetParam().NameFontPoints / 48.0));
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(g.Page));
        if (g.Plot.height() > 0)
            EXPECT_TRUE(g.Page.contains(g.Plot));
        // Nothing but the background around the page.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (!g.Page.contains(x, y))
                    ASSERT_EQ(Pixel(image, x, y), White) << x << ", " << y;
        // The title row carries the title.
        int title = 0;
        for (int y = g.Page.top(); y < g.Page.top() + g.TitleRowHeight; ++y)
            for (int x = g.Page.left(); x < g.Page.left() + g.Page.width(); ++x)
                title += Pixel(image, x, y) != White;
        EXPECT_GT(title, 100);

        QPicture picture;
        {
            QPainter painter(&picture);
            DrawDiagram(painter, target, *artery, opened->Network, opened->Prefs);
        }
        EXPECT_LT(picture.size(), 1u << 20) << picture.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzFindingPaint,
                         ::testing::Values(TFinding {"render-slow-bandlayer.Dgm", 11},
                                           TFinding {"render-slow-huge-namefont.Dgm", 1638},
                                           TFinding {"ub-negative-namefont-size.Dgm", 1}),
                         [](const auto &info) {
                             std::string name = info.param.File;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace korva::test
