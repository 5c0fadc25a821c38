// korva render, run as a user runs it: the files it writes and what it
// says when it cannot.

#include "CliFixture.h"

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Tests korva render on the example diagrams, writing PNG, SVG and PDF pictures and an optional
// JSON geometry file into the test's own folder. render() adds --default-prefs and the subcommand,
// Example() finds an input, and files() lists what a run left behind. Each test can thus check
// both what was written and that a refused or failed run left no output, no partial file and no
// changed old file. Sizes follow from a 9 x 6.5 inch diagram at 96 pixels per inch, unless --dpi,
// --zoom or the PDF page say otherwise.
class RenderCliTest : public TKorvaCliFixture
{
protected:
    static std::string Example(const std::string &name)
    {
        // KORVA_SOURCE_DIR is a macro naming the source folder, so the examples are read from
        // where they sit in the source tree.
        return (fs::path(KORVA_SOURCE_DIR) / "examples" / name).string();
    }

    // korva with the default preferences and a settings folder of the test's own.
    TRun render(const std::vector<std::string> &args) const
    {
        std::vector<std::string> all = {"--default-prefs", "render"};
        all.insert(all.end(), args.begin(), args.end());
        return korva(all);
    }

    // Files of the test's folder other than korva's own output streams.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            // stdout, stderr and config are left out, so what remains is what render wrote or what
            // a test placed there.
            if (name != "stdout" && name != "stderr" && name != "config")
                names.push_back(name);
        }
        // Sorted because directory_iterator's order is unspecified and the tests compare against
        // lists in name order.
        std::sort(names.begin(), names.end());
        return names;
    }

    static void ExpectOneLineError(const TRun &run)
    {
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_FALSE(run.err.empty());
        // The first newline must be the last character, so stderr is exactly one line. The
        // emptiness check comes first because on an empty string size() - 1 wraps to npos, which
        // is also what find returns, and the check would pass.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
};

TEST_F(RenderCliTest, PngHoldsTheDiagramWithItsMarginsAt96PixelsPerInch)
{
    // 9 x 6.5 inches with 1 inch margins on every side.
    const TRun run = render({Example("Main Street.Dgm"), "--out", path("main.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const QImage image(QString::fromStdString(path("main.png").string()));
    ASSERT_FALSE(image.isNull());
    // 11 x 8.5 inches with margins, times 96, gives 1056 x 816.
    EXPECT_EQ(image.size(), QSize(1056, 816));
    // The margins are the background; the plot has the red of the bars.
    EXPECT_EQ(image.pixel(40, 40) | 0xFF000000u, 0xFFFFFFFFu);
    int red = 0;
    // The scanned rectangle is the plot area that the geometry test reports: x from 103 to 953, y
    // from 118 to 676.
    for (int y = 118; y < 676; ++y)
        for (int x = 103; x < 953; ++x)
            red += (image.pixel(x, y) | 0xFF000000u) == 0xFFFF0000u;
    // More than 1000 red pixels inside the plot shows that the bars were drawn there.
    EXPECT_GT(red, 1000);
}

TEST_F(RenderCliTest, DpiScalesThePicture)
{
    const TRun run =
        render({Example("Main Street.Dgm"), "--out", path("main.png").string(), "--dpi", "150"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // At 150 pixels per inch, the same 11 x 8.5 inches give 1650 x 1275.
    EXPECT_EQ(QImage(QString::fromStdString(path("main.png").string())).size(), QSize(1650, 1275));
}

TEST_F(RenderCliTest, ZoomPaintsTheWindowsViewWithoutMargins)
{
    const TRun run =
        render({Example("Main Street.Dgm"), "--out", path("main.png").string(), "--zoom", "50"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Zoom 50 halves the 9 x 6.5 inch diagram at 96 pixels per inch and adds no margins: 432 x
    // 312.
    EXPECT_EQ(QImage(QString::fromStdString(path("main.png").string())).size(), QSize(432, 312));
}

TEST_F(RenderCliTest, GeometryTellsWhereThingsWent)
{
    const TRun run = render({Example("Main Street.Dgm"), "--out", path("main.png").string(),
                             "--geometry", path("main.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json g = json::parse(Slurp(path("main.json")));
    EXPECT_EQ(g["ppiX"], 96.0);
    EXPECT_EQ(g["ppiY"], 96.0);
    // The page rectangle is the diagram inside the margins: 96 + 9 x 96 = 960 and 96 + 6.5 x 96 =
    // 720.
    EXPECT_EQ(g["page"], json({{"left", 96}, {"top", 96}, {"right", 960}, {"bottom", 720}}));
    // Title and names rows of 11 point fonts: 22 px.
    EXPECT_EQ(g["plot"], json({{"left", 103}, {"top", 118}, {"right", 953}, {"bottom", 676}}));
    EXPECT_EQ(g["barWidth"], 2);
    EXPECT_EQ(g["barGap"], 1);
    EXPECT_EQ(g["lineWidthHorizontal"], 1);
    EXPECT_EQ(g["lineWidthVertical"], 1);
    // The file's scales: 1057.2076 ft and 37.84946 s per inch.
    EXPECT_NEAR(g["distancePerPixel"].get<double>(), 1057.2076 / 96.0, 1e-4);
    EXPECT_NEAR(g["pixelsPerSecond"].get<double>(), 96.0 / 37.84946, 1e-6);
    EXPECT_NEAR(g["pixelsPerPercent"].get<double>(), 96.0 / 37.84946 * 1.1, 1e-6);
    // There is one x per intersection of the file's ten, in order, and each lies strictly inside
    // the page's 96 to 960.
    const auto xs = g["intersectionX"].get<std::vector<int>>();
    ASSERT_EQ(xs.size(), 10u);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_GT(xs.front(), 96);
    EXPECT_LT(xs.back(), 960);
}

TEST_F(RenderCliTest, SvgIsAPictureOfTheSameSize)
{
    const TRun run = render({Example("Main Street.Dgm"), "--out", path("main.svg").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string svg = Slurp(path("main.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The SVG's viewBox has the same 1056 x 816 as the PNG, and the title is the diagram's name.
    EXPECT_NE(svg.find("viewBox=\"0 0 1056 816\""), std::string::npos);
    EXPECT_NE(svg.find("<title>Main Street</title>"), std::string::npos);
    EXPECT_NE(svg.find("Harbor Drive"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST_F(RenderCliTest, PdfCentresTheDiagramOnALandscapeLetterPage)
{
    const TRun run = render({Example("Main Street.Dgm"), "--out", path("main.pdf").string(),
                             "--geometry", path("main.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string pdf = Slurp(path("main.pdf"));
    // rfind at position 0 is a starts-with test, so the file must begin with the PDF header.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // 792 points is 11 inches at 72 points per inch, the width of a landscape letter page.
    EXPECT_NE(pdf.find("/MediaBox [0 0 792"), std::string::npos);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    // At 600 ppi, (11 - 9) / 2 and (8.5 - 6.5) / 2 inches from the edges.
    const json g = json::parse(Slurp(path("main.json")));
    EXPECT_EQ(g["ppiX"], 600.0);
    EXPECT_EQ(g["page"]["left"], 600);
    EXPECT_EQ(g["page"]["top"], 600);
    // The bars here are 10 px wide, against 2 px in the 96 ppi PNG.
    EXPECT_EQ(g["barWidth"], 10);
}

TEST_F(RenderCliTest, AllArteriesGiveOneFileEach)
{
    // With --artery all, -N is put before the extension of each output name, for the picture and
    // the geometry alike: cross.png gives cross-1.png and cross-2.png.
    const TRun run =
        render({Example("Crossing Arteries.Dgm"), "--artery", "all", "--out",
                path("cross.png").string(), "--geometry", path("cross.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(
        files(),
        (std::vector<std::string> {"cross-1.json", "cross-1.png", "cross-2.json", "cross-2.png"}));
    // The two pictures must differ, so each file holds its own artery.
    EXPECT_NE(Slurp(path("cross-1.png")), Slurp(path("cross-2.png")));
}

TEST_F(RenderCliTest, ChosenArtery)
{
    const TRun run = render(
        {Example("Crossing Arteries.Dgm"), "--artery", "2", "--out", path("oak.svg").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Artery 2 of the example is named Oak Street, and that name becomes the SVG title.
    EXPECT_NE(Slurp(path("oak.svg")).find("<title>Oak Street</title>"), std::string::npos);
}

TEST_F(RenderCliTest, UnknownOutputKindIsRefused)
{
    const TRun run = render({Example("Main Street.Dgm"), "--out", path("main.bmp").string()});
    ExpectOneLineError(run);
    // The refusal names the accepted kinds, and nothing may be written.
    EXPECT_NE(run.err.find(".png, .svg or .pdf"), std::string::npos);
    EXPECT_TRUE(files().empty());
}

TEST_F(RenderCliTest, ArteryOutOfRangeIsRefused)
{
    // 0 and 3 fall outside the example's two arteries; x and 1x are refused as not wholly numeric,
    // with the same range message.
    for (const char *artery : {"3", "0", "x", "1x"}) {
        const TRun run = render({Example("Crossing Arteries.Dgm"), "--artery", artery, "--out",
                                 path("cross.png").string()});
        ExpectOneLineError(run);
        EXPECT_NE(run.err.find("1 to 2"), std::string::npos) << run.err;
    }
    // Checked once after the loop: none of the four runs wrote anything.
    EXPECT_TRUE(files().empty());
}

TEST_F(RenderCliTest, ZoomIsForPngOnly)
{
    // --zoom with an .svg output must give a one-line error.
    const TRun run =
        render({Example("Main Street.Dgm"), "--out", path("main.svg").string(), "--zoom", "100"});
    ExpectOneLineError(run);
    EXPECT_TRUE(files().empty());
}

TEST_F(RenderCliTest, MissingFileFails)
{
    const TRun run = render({path("none.Dgm").string(), "--out", path("none.png").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(files().empty());
}

TEST_F(RenderCliTest, UnwritableOutputLeavesNothingBehind)
{
    // The output's folder does not exist. files() would also list a created missing folder, so the
    // check shows that none was made.
    const TRun run =
        render({Example("Main Street.Dgm"), "--out", path("missing/folder/main.png").string()});
    ExpectOneLineError(run);
    EXPECT_TRUE(files().empty());
}

TEST_F(RenderCliTest, FailedRenderKeepsTheOldFile)
{
    // The placeholder is not a picture; a failed run must leave its text as it is.
    std::ofstream(path("main.png")) << "old picture";
    const TRun run =
        render({Example("Main Street.Dgm"), "--artery", "5", "--out", path("main.png").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Slurp(path("main.png")), "old picture");
    // Only main.png remains, so the failed run left no temporary or partial file.
    EXPECT_EQ(files(), std::vector<std::string> {"main.png"});
}

TEST_F(RenderCliTest, RenderReplacesAnOldFileWhole)
{
    std::ofstream(path("main.svg")) << "old picture";
    const TRun run = render({Example("Main Street.Dgm"), "--out", path("main.svg").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The new SVG starts with an XML declaration, so the old text is gone from its start, and the
    // folder still holds just the one file.
    EXPECT_EQ(Slurp(path("main.svg")).rfind("<?xml", 0), 0u);
    EXPECT_EQ(files(), std::vector<std::string> {"main.svg"});
}

TEST_F(RenderCliTest, GeometryThatCannotBeWrittenLeavesEveryOutputAsItWas)
{
    std::ofstream(path("main.png")) << "old picture";
    // Run for one artery and for all. With all, the geometry name would get a -N suffix, so the
    // message below is matched only up to the extension.
    for (const char *artery : {"1", "all"}) {
        SCOPED_TRACE(artery);
        const TRun run = render({Example("Crossing Arteries.Dgm"), "--artery", artery, "--out",
                                 path("main.png").string(), "--geometry",
                                 path("missing/geometry.json").string()});
        ExpectOneLineError(run);
        // A starts-with test: the message must begin with the unwritable geometry path.
        EXPECT_EQ(
            run.err.rfind("korva render: cannot write " + path("missing/geometry").string(), 0), 0u)
            << run.err;
        // The picture is not replaced when the geometry cannot be written, and with all, no
        // main-1.png or main-2.png appears either.
        EXPECT_EQ(Slurp(path("main.png")), "old picture");
        EXPECT_EQ(files(), std::vector<std::string> {"main.png"});
    }
}

TEST_F(RenderCliTest, TheDiagramFileItselfIsNeverAnOutput)
{
    const std::string example = Slurp(Example("Main Street.Dgm"));
    std::ofstream(path("main.Dgm"), std::ios::binary) << example;
    // Both files hold the example diagram, so main.svg shows that the check goes by the file, not
    // by its extension.
    std::ofstream(path("main.svg"), std::ios::binary) << example; // a diagram file named .svg
    struct Case
    {
        std::string input;
        std::vector<std::string> options;
        std::string overwritten;
    };
    // Three ways to point an output at the input: the geometry at main.Dgm, the picture at
    // main.svg, and an input given as main while the geometry names ./main.Dgm, which must still
    // be seen as the same file.
    const Case cases[] = {
        {path("main.Dgm").string(),
         {"--out", path("main.png").string(), "--geometry", path("main.Dgm").string()},
         path("main.Dgm").string()},
        {path("main.svg").string(),
         {"--out", path("main.svg").string()},
         path("main.svg").string()},
        {path("main").string(),
         {"--out", path("x.png").string(), "--geometry", path("./main.Dgm").string()},
         path("./main.Dgm").string()},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {c.input};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const TRun run = render(args);
        EXPECT_EQ(run.exitCode, 1);
        // The message ends with the output path exactly as it was given, ./ included.
        EXPECT_EQ(run.err,
                  "korva render: the output would write over the diagram file itself: "
                      + c.overwritten + "\n");
        // Every case is refused before writing: both diagram files are byte for byte as before,
        // and no other file appeared.
        EXPECT_EQ(Slurp(path("main.Dgm")), example);
        EXPECT_EQ(Slurp(path("main.svg")), example);
        EXPECT_EQ(files(), (std::vector<std::string> {"main.Dgm", "main.svg"}));
    }
}

TEST_F(RenderCliTest, HelpNamesTheOptions)
{
    // --help exits with 0 and lists every option on stdout.
    const TRun run = render({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *option : {"--artery", "--out", "--dpi", "--zoom", "--geometry"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

} // namespace
} // namespace korva::test
