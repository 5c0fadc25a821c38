// korva render: a diagram as a PNG, SVG or PDF file.

#include "cli/Commands.h"
#include "cli/GeometryJson.h"
#include "files/DiagramFile.h"
#include "views/DiagramExport.h"
#include "views/FlowBrushes.h"
#include "views/TripLogLayer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <iostream>
#include <map>
#include <memory>

namespace korva {

namespace {

struct TRenderOptions
{
    std::string File;
    std::string Artery = "1";
    std::string Out;
    // A Dpi or Zoom of 0 means the option was not given. A Zoom above 0 is accepted only for PNG
    // output.
    double Dpi = 0;
    int Zoom = 0;
    std::string Geometry;
    std::string Type; // empty: the artery's own diagram type
    std::string FlowFills; // empty: the preferences'
    bool FoldRuns = false;
};

// Maps --type names to diagram types. The IsMember check on --type limits Type to these keys, so
// the later lookup with at finds a match.
const std::map<std::string, DiagramTypeIndex> DiagramTypeNames {{"time-space", DtTimeSpace},
                                                                {"platoon", DtPlatoonProgression},
                                                                {"time-location", DtTimeLocation}};

// Qt's notes about the headless session (no runtime folder and the like)
// are not the user's business; its warnings are.
void QtMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug, info and QStandardPaths messages are dropped. Everything else goes to stderr with the
    // program's prefix.
    if (type == QtDebugMsg || type == QtInfoMsg
        || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::cerr << "korva: " << message.toStdString() << '\n';
}

// Painting needs a GUI application (none when there is one already);
// without a display it paints offscreen.
std::unique_ptr<QGuiApplication> MakeGuiApplication()
{
    // Returns null when an application already exists. The caller holds the result only to keep
    // the application alive while painting.
    if (QCoreApplication::instance())
        return nullptr;
    // Chooses offscreen only when the variable is unset or empty, so a platform the user set still
    // applies.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QtMessage);
    // These are static because QGuiApplication keeps references to argc and argv, which must stay
    // valid as long as the application exists.
    static int argc = 1;
    static char name[] = "korva";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// "name.ext" becomes "name-2.ext" for the second of several arteries.
std::string NumberedPath(const std::string &path, int number, bool numbered)
{
    if (!numbered)
        return path;
    const QFileInfo info(QString::fromStdString(path));
    const QString suffix = info.suffix();
    QString stem = QString::fromStdString(path);
    // The suffix is the text after the last dot. "out/plan.png" with number 2 gives
    // "out/plan-2.png", "plan" gives "plan-2", and "a.tar.gz" gives "a.tar-2.gz".
    if (!suffix.isEmpty())
        stem.chop(suffix.size() + 1);
    QString result = stem + QLatin1Char('-') + QString::number(number);
    if (!suffix.isEmpty())
        result += QLatin1Char('.') + suffix;
    return result.toStdString();
}

class TRenderRun
{
public:
    TRenderRun(const TRenderOptions &options, TCliContext &context)
        : m_options(options)
        , m_context(context)
    { }

    // Returns the exit code.
    int run()
    {
        // The format comes from the output's extension. An unknown extension fails before the
        // diagram file is opened.
        const auto format = DiagramFileFormatOf(QString::fromStdString(m_options.Out));
        if (!format)
            return fail("the output file must end in .png, .svg or .pdf: " + m_options.Out);
        if (m_options.Zoom > 0 && *format != TDiagramFileFormat::Png)
            return fail("--zoom applies to PNG output only");
        TNetwork network;
        TOpenResult opened;
        // On a failed open the context reports the error, and this returns exit code 1.
        if (!m_context.open(m_options.File, network, &opened))
            return 1;
        const int count = ArteryCount(network);
        if (count == 0)
            return fail("the file has no diagram to render");
        int first = 1;
        int last = count;
        // "all" renders arteries 1 to count. Any other value must name exactly one artery.
        if (m_options.Artery != "all") {
            first = last = arteryNumber(count);
            if (first == 0)
                return fail("--artery must be \"all\" or a number from 1 to "
                            + std::to_string(count) + ": " + m_options.Artery);
        }
        const bool numbered = m_options.Artery == "all";
        // Every output path of every artery is compared with the opened file before anything is
        // painted, so no output can overwrite the source.
        for (int n = first; n <= last; ++n)
            for (const std::string &out : outputsOf(n, numbered))
                if (IsSameFile(opened.Path, out))
                    return fail("the output would write over the diagram file itself: " + out);

        // Every output is written, or none: all go in place together at the end.
        const std::unique_ptr<QGuiApplication> app = MakeGuiApplication();
        TStagedFiles staged;
        for (int n = first; n <= last; ++n)
            if (!renderArtery(network, *ArteryByNumber(network, n), n, *format, numbered, staged))
                return 1;
        const std::string error = staged.commit();
        if (!error.empty())
            return fail("cannot put the output in place: " + error);
        return 0;
    }

private:
    int fail(const std::string &message) const
    {
        std::cerr << "korva render: " << message << '\n';
        return 1;
    }

    // Returns the number only when the whole string is digits in 1..count, otherwise 0. For
    // example, "2x" leaves characters unused, "3" with two arteries is out of range, and "x" makes
    // stoi throw.
    int arteryNumber(int count) const
    {
        try {
            std::size_t used = 0;
            const int n = std::stoi(m_options.Artery, &used);
            return used == m_options.Artery.size() && n >= 1 && n <= count ? n : 0;
        } catch (const std::exception &) {
            return 0;
        }
    }

    // The files written for the artery numbered n: the picture, and the geometry when asked.
    std::vector<std::string> outputsOf(int n, bool numbered) const
    {
        // The picture comes first, then the geometry file when --geometry was given. Both are
        // numbered the same way.
        std::vector<std::string> outputs {NumberedPath(m_options.Out, n, numbered)};
        if (!m_options.Geometry.empty())
            outputs.push_back(NumberedPath(m_options.Geometry, n, numbered));
        return outputs;
    }

    bool renderArtery(const TNetwork &network, TDiagramArterial &artery, int number,
                      TDiagramFileFormat format, bool numbered, TStagedFiles &staged)
    {
        TDiagramExportOptions options;
        options.Dpi = m_options.Dpi;
        options.ZoomPercent = m_options.Zoom;
        const std::string out = NumberedPath(m_options.Out, number, numbered);
        // --type changes the artery's diagram type in the loaded network. The change is only
        // painted, because this command never saves the file.
        if (!m_options.Type.empty())
            artery.DiagramParms.DiagramType = DiagramTypeNames.at(m_options.Type);
        // The preferences are copied so the flow-fill override affects this render only.
        TPreferences prefs = m_context.prefs();
        if (!m_options.FlowFills.empty())
            prefs.Layout.SolidFlowFills =
                m_options.FlowFills == "patterns" ? FlowFillsPatterns : FlowFillsSolid;
        // Sets the fold state for this artery before painting, so ExportDiagram draws trip logs
        // folded or not as asked.
        TripLogLayerState().SetFolded(artery, m_options.FoldRuns);
        const TDiagramExportResult result =
            ExportDiagram(QString::fromStdString(staged.stage(out).string()), format, options,
                          artery, network, prefs);
        if (!result.Written) {
            fail("cannot write " + out + ": " + result.Error.toStdString());
            return false;
        }
        if (m_options.Geometry.empty())
            return true;
        const std::string geometryPath = NumberedPath(m_options.Geometry, number, numbered);
        // The geometry is written as indented JSON with a trailing newline, through the same
        // staging as the picture.
        const std::string text = DumpGeometry(result.Geometry).dump(2) + "\n";
        const std::string error = WriteFileReplacing(
            staged.stage(geometryPath), std::vector<std::uint8_t>(text.begin(), text.end()));
        if (!error.empty()) {
            fail("cannot write " + geometryPath + ": " + error);
            return false;
        }
        return true;
    }

    const TRenderOptions &m_options;
    TCliContext &m_context;
};

} // namespace

void AddRenderCommand(CLI::App &app, TCliContext &context)
{
    auto options = std::make_shared<TRenderOptions>();
    CLI::App *command =
        app.add_subcommand("render", "Paint the diagram of an artery into a PNG, SVG or PDF file.");
    command->add_option("FILE", options->File, "The diagram file")->required();
    command
        ->add_option("--artery", options->Artery,
                     "The artery's number (from 1), or \"all\" for one file per artery "
                     "(\"-1\", \"-2\"... before the extension)")
        ->capture_default_str();
    command->add_option("--out", options->Out, "The file to write: .png, .svg or .pdf")->required();
    command
        ->add_option("--dpi", options->Dpi,
                     "Pixels per inch (default 96 for PNG and SVG, 600 for PDF)")
        ->check(CLI::Range(10.0, 2400.0));
    command
        ->add_option("--zoom", options->Zoom,
                     "PNG only: paint as the diagram window at this zoom, percent "
                     "(without the margins)")
        ->check(CLI::Range(10, 1000));
    command
        ->add_option("--type", options->Type,
                     "Paint as this kind of diagram instead of the artery's own: time-space, "
                     "platoon or time-location")
        ->check(CLI::IsMember({"time-space", "platoon", "time-location"}));
    command
        ->add_option("--flow-fills", options->FlowFills,
                     "Fill the flows of a platoon-progression diagram with solid colours or dot "
                     "patterns instead of as the preferences say: solid or patterns")
        ->check(CLI::IsMember({"solid", "patterns"}));
    command->add_flag("--fold-runs", options->FoldRuns,
                      "Draw each trip log's crossings of the intersections as ticks at their "
                      "time within each intersection's cycle, in every cycle shown");
    command->add_option("--geometry", options->Geometry,
                        "Also write the geometry of the paint as JSON to this file");
    command->callback(
        [options, &context] { context.ExitCode = TRenderRun(*options, context).run(); });
}

} // namespace korva
