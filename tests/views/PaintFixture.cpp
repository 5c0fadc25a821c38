/*
 * Builds the diagrams that the view tests paint, and opens diagram files for them. MakePaintCase
 * resets a network and sets an 80 s cycle and a time-space page with fixed scales. It applies
 * preferences that keep only bars and band edges in distinct colours, and adds one intersection
 * per given distance, each with through splits of 50 and no bands. PaintCase draws a case into an
 * RGB32 image, sized from the target unless a size is given, and can hand back the geometry it
 * drew. OpenDiagramCase reads a file with a prompter that answers Ok and takes each choice's
 * default, and returns null when the file does not open.
 */
#include "PaintFixture.h"

#include "files/DiagramFile.h"
#include "model/Defaults.h"
#include "views/DiagramPainter.h"

#include <QPainter>

namespace korva::test {

namespace {

void SetTiming(IntersectionLink &x)
{
    // An offset of 25 from reference 0 and a full adjusted cycle give every intersection the same
    // timing.
    x.OffsetReference = 0;
    x.Offset = 25.0f;
    x.AdjustedCycle = AcFull;
    for (int a = 0; a < 4; ++a) {
        // All four approaches get the same speed and split, and every other movement is reset so
        // that only the through movement has a split.
        ApproachRecord &approach = x.Approaches[static_cast<std::size_t>(a)];
        approach.LeftPhaseSeq = LpNone;
        approach.PedPhaseSeq = 0;
        approach.Speed = 40.0f;
        for (MovementRecord &m : approach.Movements)
            m = MovementRecord {};
        MovementRecord &through = approach.Movements[MvThrough];
        through.Split = 50.0f;
        through.SplitYellow = 3.0f;
        through.SplitRed = 1.0f;
        // Approaches 0 to 3 get phases 2, 6, 4 and 8.
        through.SplitPhase = static_cast<std::uint8_t>(a == 0 ? 2 : a == 1 ? 6 : a == 2 ? 4 : 8);
    }
    // Every band is set to stop, with zero start and width, so each test adds only the bands it
    // needs.
    for (auto &direction : x.Bands)
        for (BandParm &band : direction)
            band = BandParm {0.0f, 0.0f, BAStop};
}

// What makes the bars and edges stand out, and nothing else in the way.
void SetQuietPrefs(TPreferences &prefs)
{
    prefs.Colors.Colors[1] = 0x00FF00; // green time
    prefs.Colors.Colors[6] = 0xFF0000; // band start: blue
    prefs.Colors.Colors[7] = 0xFF00FF; // band end: magenta
    prefs.Layout.ShowSplits = false;
    prefs.Layout.OffsetPosition = DontShowOffset;
    prefs.Layout.ShowBandSpeeds = false;
    prefs.Layout.ShowBandWidths = false;
    prefs.Layout.FillGreenBand = false;
    prefs.Layout.ShowDateAndTime = false;
}

} // namespace

std::unique_ptr<TPaintCase> MakePaintCase(const std::vector<float> &distances)
{
    auto c = std::make_unique<TPaintCase>();
    SetQuietPrefs(c->Prefs);
    ResetNetwork(c->Network);
    c->Network.Parameters.CycleLength = 80.0f;
    c->Artery = &NewArtery(c->Network, c->Prefs);
    DiagramParmRecord &parms = c->Artery->DiagramParms;
    parms.Width = 9.0f;
    parms.Height = 6.5f;
    parms.LeftMargin = 1.0f;
    parms.TopMargin = 1.0f;
    parms.VScale = 40.0f;
    parms.HScale = 300.0f;
    // Automatic scaling is off, so pixel positions follow only the fixed scales above.
    parms.AutoVScale = 0;
    parms.AutoHScale = false;
    parms.DiagramType = DtTimeSpace;
    c->Artery->ArterialParms.DiagramName = "Test Road";
    c->Artery->ArterialParms.OneWay = 2;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        // Intersections are numbered from 1, and their names follow the same count: Street 1,
        // Street 2 and so on.
        IntersectionLink &x = c->Artery->appendIntersection(
            NewIntersection(c->Network, *c->Artery, static_cast<int>(i) + 1, c->Prefs));
        SetTiming(x);
        // The distance and name are set after SetTiming, which leaves them untouched.
        x.Distance = distances[i];
        x.IntersectName = "Street " + std::to_string(i + 1);
    }
    return c;
}

QImage PaintCase(TPaintCase &c, const TPaintTarget &target, TDiagramGeometry *geometry, QColor fill,
                 QSize size)
{
    // An invalid size, the default, means the diagram's own pixel size.
    if (!size.isValid())
        size = DiagramPixelSize(target, *c.Artery);
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    QPainter painter(&image);
    const TDiagramGeometry drawn = DrawDiagram(painter, target, *c.Artery, c.Network, c.Prefs);
    // The geometry is optional, so callers that need only the pixels pass null.
    if (geometry)
        *geometry = drawn;
    return image;
}

namespace {

class TSilentPrompter : public TPrompter
{
public:
    // Every question answers Ok, so opening a file never waits on a dialog.
    TAnswer ask(TMessageKind, const std::string &, unsigned, int) override { return TAnswer::Ok; }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

} // namespace

std::unique_ptr<TExampleCase> OpenDiagramCase(const std::filesystem::path &path)
{
    auto c = std::make_unique<TExampleCase>();
    TSilentPrompter prompter;
    // Only the Opened flag is looked at, and any other part of the result is dropped.
    if (!OpenDiagramFile(path, TReadMode::Open, c->Network, prompter, c->Prefs).Opened)
        return nullptr;
    return c;
}

std::unique_ptr<TExampleCase> OpenExampleCase(const std::string &fileName)
{
    // Example files are read from the examples folder under the source directory.
    return OpenDiagramCase(std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / fileName);
}

} // namespace korva::test
