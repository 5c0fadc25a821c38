// Annotations on the diagram: where a new one goes, how its box follows the
// zoom and the page, and that its text is painted inside it on every kind
// of surface.

#include "PaintFixture.h"
#include "views/AnnotationPlace.h"
#include "views/DiagramExport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Big bold text in a colour nothing else of the test diagrams has.
constexpr std::string_view OrangeText =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
    "{\\colortbl ;\\red255\\green128\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs40 "
    "MMM\\par\r\n}";

// Allows a tolerance around pure orange (255, 128, 0) so that anti-aliased edges and the slightly
// different colours of the PNG painter and the SVG rasteriser still count; pixels blended far
// towards white or black fall outside it.
bool IsOrange(QRgb c)
{
    return qRed(c) > 215 && std::abs(qGreen(c) - 128) < 40 && qBlue(c) < 60;
}

// Tally of the orange pixels in one picture, which the tests use to tell where the annotation's
// text landed.
struct TOrange
{
    int Count = 0;
    // Orange pixels that lie outside the annotation's box; any text painted past its box shows up
    // here.
    int Outside = 0; // of the box
    // Smallest rectangle holding every orange pixel; it stays a null rectangle when none is found.
    QRect Bounds;
};

// Tests every pixel of the image, so the image must already be in a format whose pixel() gives
// plain RGB values (callers convert to RGB32 first).
TOrange FindOrange(const QImage &image, const QRect &box)
{
    TOrange o;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsOrange(image.pixel(x, y))) {
                ++o.Count;
                o.Outside += !box.contains(x, y);
                // Joining a 1 x 1 rectangle per hit grows the bounds from the null start to
                // exactly the hits' extent.
                o.Bounds |= QRect(x, y, 1, 1);
            }
    return o;
}

TDiagramGeometry Geometry(TPaintCase &c, const TPaintTarget &target)
{
    return ComputeDiagramGeometry(target, *c.Artery, c.Network, c.Prefs);
}

// A target with zoom applied and every other field left at its default, as for the window.
TPaintTarget Window(int zoom)
{
    TPaintTarget target;
    target.ApplyZoom = true;
    target.ZoomPercent = zoom;
    return target;
}

TEST(AnnotationPlace, NewAnnotationIsAnInchByHalfAnInchAtTheClick)
{
    const auto c = MakePaintCase({600.0f, 1500.0f});
    const TDiagramGeometry g = Geometry(*c, Window(100));
    const double shift = AnnotationShift(*c->Artery, c->Prefs, g);
    const QPoint click(300, 200);
    const TDiagramAnnotation a = CreateAnnotation(g, shift, click);
    // 1440 stored units make one inch, 96 px at 96 ppi, and 720 make half an inch, 48 px, as the
    // screen rectangle below confirms.
    EXPECT_EQ(a.Width, 1440);
    EXPECT_EQ(a.Height, 720);
    EXPECT_EQ(a.Shown, 1);
    EXPECT_EQ(a.Transparent, 0);
    EXPECT_TRUE(a.RichText.empty());
    // The click becomes the box's top-left corner.
    EXPECT_EQ(ScreenRect(a, g, shift), QRect(300, 200, 96, 48));
}

TEST(AnnotationPlace, ZoomScalesTheBoxButNotTheStoredSize)
{
    const auto c = MakePaintCase({600.0f, 1500.0f});
    const TDiagramGeometry g1 = Geometry(*c, Window(100));
    const TDiagramGeometry g2 = Geometry(*c, Window(200));
    const double shift = AnnotationShift(*c->Artery, c->Prefs, g1);
    // The shift does not depend on the zoom, so one shift serves both geometries.
    EXPECT_DOUBLE_EQ(AnnotationShift(*c->Artery, c->Prefs, g2), shift);
    const TDiagramAnnotation a = CreateAnnotation(g1, shift, QPoint(300, 200));
    const QRect at100 = ScreenRect(a, g1, shift);
    const QRect at200 = ScreenRect(a, g2, shift);
    EXPECT_EQ(at200.size(), at100.size() * 2);
    // The box keeps its place among the intersections.
    EXPECT_EQ(at200.left() - g2.IntersectionX[0], 2 * (at100.left() - g1.IntersectionX[0]));
    EXPECT_EQ(a.Width, 1440);
}

TEST(AnnotationPlace, ALaterPageMovesTheBoxWithTheIntersections)
{
    // The third intersection at 9000 ft lies well beyond one page, so the artery has a later page.
    const auto c = MakePaintCase({600.0f, 1500.0f, 9000.0f});
    const TDiagramGeometry first = Geometry(*c, Window(100));
    const TDiagramAnnotation a =
        CreateAnnotation(first, AnnotationShift(*c->Artery, c->Prefs, first), QPoint(500, 150));
    const QRect onFirst = ScreenRect(a, first, AnnotationShift(*c->Artery, c->Prefs, first));
    // The next page starts 2400 feet further along.
    c->at(0).Distance -= 2400.0f;
    const TDiagramGeometry next = Geometry(*c, Window(100));
    const QRect onNext = ScreenRect(a, next, AnnotationShift(*c->Artery, c->Prefs, next));
    EXPECT_EQ(onNext.left() - onFirst.left(), next.IntersectionX[0] - first.IntersectionX[0]);
    // The vertical place follows time, which paging does not change.
    EXPECT_EQ(onNext.top(), onFirst.top());
}

TEST(AnnotationPlace, DamagedSizesGiveNoBox)
{
    const auto c = MakePaintCase({600.0f});
    const TDiagramGeometry g = Geometry(*c, Window(100));
    // A shift of 0.0 is enough here, since only the empty result is checked.
    TDiagramAnnotation a = CreateAnnotation(g, 0.0, QPoint(100, 100));
    a.Width = -5;
    EXPECT_TRUE(ScreenRect(a, g, 0.0).isEmpty());
    a.Width = 1440;
    a.Height = 0;
    EXPECT_TRUE(ScreenRect(a, g, 0.0).isEmpty());
}

class AnnotationPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Export writes its files into this directory, so a failure here stops the test before any
        // path is used.
        ASSERT_TRUE(m_dir.isValid());
        m_case = MakePaintCase({600.0f, 1500.0f});
        const TDiagramGeometry g = Geometry(*m_case, Window(100));
        TDiagramAnnotation a =
            CreateAnnotation(g, AnnotationShift(*m_case->Artery, m_case->Prefs, g), {300, 200});
        // Twice the default width, so the big text fits across its box.
        a.Width = 2880;
        a.RichText = OrangeText;
        m_case->Artery->Annotations.push_back(a);
    }

    // The picture of the case in a format, with where its annotation lies.
    QImage Export(TDiagramFileFormat format, int zoom, QRect &box)
    {
        TDiagramExportOptions options;
        options.ZoomPercent = zoom;
        // Fixed time, so any date stamp on the picture is the same on every run.
        options.Now = QDateTime(QDate(2024, 5, 6), QTime(7, 8));
        const bool svg = format == TDiagramFileFormat::Svg;
        const QString path = m_dir.filePath(svg ? "d.svg" : "d.png");
        const TDiagramExportResult result =
            ExportDiagram(path, format, options, *m_case->Artery, m_case->Network, m_case->Prefs);
        EXPECT_TRUE(result.Written) << result.Error.toStdString();
        // The box comes from the geometry that the export itself used, so it matches the written
        // picture's pixels.
        box = ScreenRect(m_case->Artery->Annotations.front(), result.Geometry,
                         AnnotationShift(*m_case->Artery, m_case->Prefs, result.Geometry));
        if (!svg)
            return QImage(path);
        // SVG output is rasterised to PNG by rsvg-convert so the same pixel search works on both
        // formats.
        const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
        EXPECT_FALSE(rsvg.isEmpty()) << "rsvg-convert (librsvg2-bin) is not installed";
        const QString png = m_dir.filePath("svg.png");
        QProcess run;
        run.start(rsvg, {"-o", png, path});
        // Waits at most 60 s; a missing or hung converter leaves a null image, which Orange then
        // reports.
        EXPECT_TRUE(run.waitForFinished(60000));
        return QImage(png);
    }

    TOrange Orange(TDiagramFileFormat format, int zoom)
    {
        QRect box;
        const QImage image = Export(format, zoom, box);
        EXPECT_FALSE(image.isNull());
        EXPECT_FALSE(box.isEmpty());
        // Converted to RGB32 so IsOrange sees plain RGB values whatever format the file was read
        // in.
        return FindOrange(image.convertToFormat(QImage::Format_RGB32), box);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TPaintCase> m_case;
};

TEST_F(AnnotationPaint, TextLiesInItsBoxInPngAndSvg)
{
    const TOrange png = Orange(TDiagramFileFormat::Png, 0);
    const TOrange svg = Orange(TDiagramFileFormat::Svg, 0);
    EXPECT_GT(png.Count, 100);
    EXPECT_EQ(png.Outside, 0);
    EXPECT_GT(svg.Count, 100);
    EXPECT_EQ(svg.Outside, 0);
    // The same words in the same place on both.
    EXPECT_LE((png.Bounds.topLeft() - svg.Bounds.topLeft()).manhattanLength(), 3);
    EXPECT_LE(std::abs(png.Bounds.width() - svg.Bounds.width()), 3);
}

TEST_F(AnnotationPaint, TextGrowsWithTheZoom)
{
    const TOrange at100 = Orange(TDiagramFileFormat::Png, 100);
    const TOrange at200 = Orange(TDiagramFileFormat::Png, 200);
    EXPECT_EQ(at100.Outside, 0);
    EXPECT_EQ(at200.Outside, 0);
    // The text's bounds double with the zoom, within 4 px for rounding and glyph hinting.
    EXPECT_NEAR(at200.Bounds.width(), 2 * at100.Bounds.width(), 4);
    EXPECT_NEAR(at200.Bounds.height(), 2 * at100.Bounds.height(), 4);
}

TEST_F(AnnotationPaint, HiddenOffPageAndTimeLocationAnnotationsAreNotDrawn)
{
    TDiagramAnnotation &a = m_case->Artery->Annotations.front();
    a.Shown = 0;
    // Each step changes one thing and repaints: hidden, then shown but placed far off the page,
    // then back on the page, where the text appears, and finally a time-location diagram, where it
    // disappears again.
    EXPECT_EQ(Orange(TDiagramFileFormat::Png, 100).Count, 0);
    a.Shown = 1;
    a.Distance = 1.0e6f;
    EXPECT_EQ(Orange(TDiagramFileFormat::Png, 100).Count, 0);
    a.Distance = 0.0f;
    EXPECT_GT(Orange(TDiagramFileFormat::Png, 100).Count, 100);
    m_case->Artery->DiagramParms.DiagramType = DtTimeLocation;
    EXPECT_EQ(Orange(TDiagramFileFormat::Png, 100).Count, 0);
}

TEST_F(AnnotationPaint, TheEditedAnnotationIsLeftToItsEditor)
{
    const TDiagramGeometry g = Geometry(*m_case, Window(100));
    TDiagramAnnotation second = m_case->Artery->Annotations.front();
    // Lowering the time moves the copy down the plot, as the assertion that the two boxes do not
    // meet then checks.
    second.Time -= 40.0f; // below the first
    m_case->Artery->Annotations.push_back(second);
    const double shift = AnnotationShift(*m_case->Artery, m_case->Prefs, g);
    const QRect first = ScreenRect(m_case->Artery->Annotations[0], g, shift);
    const QRect below = ScreenRect(second, g, shift);
    // The boxes must not overlap, so orange inside one box can only come from that annotation.
    ASSERT_FALSE(first.intersects(below));
    // -1 edits none, 0 the first and 1 the second; only the edited one's text is missing.
    for (const int edited : {-1, 0, 1}) {
        TPaintTarget target = Window(100);
        target.EditedAnnotation = edited;
        const QImage image = PaintCase(*m_case, target).convertToFormat(QImage::Format_RGB32);
        // Count minus Outside is the number of orange pixels inside that box.
        EXPECT_EQ(FindOrange(image, first).Count - FindOrange(image, first).Outside > 0,
                  edited != 0)
            << edited;
        EXPECT_EQ(FindOrange(image, below).Count - FindOrange(image, below).Outside > 0,
                  edited != 1)
            << edited;
    }
}

} // namespace
} // namespace korva::test
