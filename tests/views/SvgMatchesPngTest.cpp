// An SVG shows the picture the PNG of the same paint shows: the SVG is
// rasterised with rsvg-convert at the PNG's size and the two are compared
// pixel by pixel. The SVG recorder writes no clip paths, so this holds only
// when the painter cuts its own shapes to the plot.
//
// The rule: the PNG is drawn without anti-aliasing, the rasterised SVG with
// it, so every edge of the PNG (a line, a dot, the rim of a shape or a
// glyph) comes out shaded in the SVG, often half a pixel aside. Pixels next
// to an edge of the PNG (any of the eight neighbours has another colour)
// are therefore left out. Every other pixel differs when no pixel of the
// SVG within one pixel of it has all three channels within 48 of it. A
// shape the SVG draws where the PNG shows plain background, or a shape it
// misses, differs over its whole area. At most 1 % of the picture may
// differ.

#include "PaintFixture.h"
#include "views/DiagramExport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

constexpr int ChannelTolerance = 48;
constexpr double MostDiffering = 0.01;

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= ChannelTolerance
        && std::abs(qGreen(a) - qGreen(b)) <= ChannelTolerance
        && std::abs(qBlue(a) - qBlue(b)) <= ChannelTolerance;
}

// Whether the pixel and its eight neighbours (those on the picture) have
// one colour.
bool Flat(const QImage &image, int x, int y)
{
    const QRgb color = image.pixel(x, y);
    for (int v = std::max(0, y - 1); v <= std::min(image.height() - 1, y + 1); ++v)
        for (int u = std::max(0, x - 1); u <= std::min(image.width() - 1, x + 1); ++u)
            if (image.pixel(u, v) != color)
                return false;
    return true;
}

bool HasNear(const QImage &image, int x, int y, QRgb color)
{
    for (int v = std::max(0, y - 1); v <= std::min(image.height() - 1, y + 1); ++v)
        for (int u = std::max(0, x - 1); u <= std::min(image.width() - 1, x + 1); ++u)
            if (Near(image.pixel(u, v), color))
                return true;
    return false;
}

bool Differs(const QImage &png, const QImage &svg, int x, int y)
{
    return Flat(png, x, y) && !HasNear(svg, x, y, png.pixel(x, y));
}

// The share of pixels that differ between two pictures of one size.
double DifferingShare(const QImage &png, const QImage &svg)
{
    long long differing = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            differing += Differs(png, svg, x, y);
    return static_cast<double>(differing) / (static_cast<double>(png.width()) * png.height());
}

class SvgMatchesPng : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        ASSERT_FALSE(m_rsvg.isEmpty()) << "rsvg-convert (librsvg2-bin) is not installed";
    }

    // The share of differing pixels between the PNG of the artery and its
    // SVG rasterised at the same size.
    double compare(TDiagramArterial &artery, const TNetwork &network, const TPreferences &prefs)
    {
        TDiagramExportOptions options;
        options.Now = QDateTime(QDate(2024, 5, 6), QTime(7, 8));
        const QString png = m_dir.filePath(QStringLiteral("d.png"));
        const QString svg = m_dir.filePath(QStringLiteral("d.svg"));
        const QString rasterised = m_dir.filePath(QStringLiteral("d-svg.png"));
        for (const auto &[path, format] :
             {std::pair {png, TDiagramFileFormat::Png}, std::pair {svg, TDiagramFileFormat::Svg}}) {
            const TDiagramExportResult result =
                ExportDiagram(path, format, options, artery, network, prefs);
            EXPECT_TRUE(result.Written) << result.Error.toStdString();
        }
        const QImage picture(png);
        QProcess rsvg;
        rsvg.start(m_rsvg,
                   {QStringLiteral("-w"), QString::number(picture.width()), QStringLiteral("-h"),
                    QString::number(picture.height()), QStringLiteral("-o"), rasterised, svg});
        EXPECT_TRUE(rsvg.waitForFinished(60000));
        EXPECT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
        const QImage drawn = QImage(rasterised).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(drawn.size(), picture.size());
        if (drawn.size() != picture.size() || picture.isNull())
            return 1.0;
        return DifferingShare(picture.convertToFormat(QImage::Format_RGB32), drawn);
    }

    QTemporaryDir m_dir;
    QString m_rsvg;
};

TEST_F(SvgMatchesPng, EveryArteryOfTheExamples)
{
    for (const std::string name : {"Main Street.Dgm", "Crossing Arteries.Dgm"}) {
        const auto example = OpenExampleCase(name);
        ASSERT_TRUE(example) << name;
        std::size_t number = 0;
        for (const auto &artery : example->Network.arteries()) {
            ++number;
            EXPECT_LE(compare(*artery, example->Network, example->Prefs), MostDiffering)
                << name << ", artery " << number;
        }
    }
}

TEST_F(SvgMatchesPng, BandsAndBarsThatRunPastThePlot)
{
    // The third intersection lies beyond the page's right edge, the bands
    // are filled and labelled, and they climb through the title row.
    for (const int type : {DtTimeSpace, DtTimeLocation, DtPlatoonProgression}) {
        const auto c = MakePaintCase({600.0f, 1000.0f, 2400.0f});
        for (std::size_t i = 0; i < 3; ++i)
            c->at(i).Bands[0][0] = BandParm {25.0f, 20.0f, i == 0 ? BAStart : BAContinue};
        TLayoutSettings &layout = c->Prefs.Layout;
        layout.FillGreenBand = true;
        layout.ShowBandWidths = true;
        layout.ShowSplits = true;
        layout.ShowDateAndTime = true;
        c->Artery->DiagramParms.VScale = 25.0f;
        c->Artery->DiagramParms.DiagramType = static_cast<std::uint8_t>(type);
        EXPECT_LE(compare(*c->Artery, c->Network, c->Prefs), MostDiffering) << "type " << type;
    }
}

} // namespace
} // namespace korva::test
