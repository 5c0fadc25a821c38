// korva triplog: trip logs into a diagram file from GPX or NMEA logs, and out
// of it as a table or a GPX track.

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "files/FileKind.h"
#include "gps/GPSTime.h"
#include "gps/GpxExport.h"
#include "gps/GpxImport.h"
#include "gps/NmeaImport.h"
#include "gps/TripLogExport.h"
#include "model/Text1252.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <iostream>

namespace korva {

namespace {

using Json = nlohmann::ordered_json;

// Tolerate is the NMEA gap in seconds and is 7 unless given. An empty Format means the choice is
// made from the log file's suffix.
struct TImportOptions
{
    std::string File;
    std::string Log;
    std::string Name;
    std::string Format;
    int Tolerate = 7;
    std::string Out;
};

// Log is the 1-based log number, checked against the file's log count in Export.
struct TExportOptions
{
    std::string File;
    int Log = 0;
    std::string Format = "text";
    std::string Out;
};

// Duration is the last point's Time scaled by SecondsPerDay and rounded to three decimals, so
// 12.34567 becomes 12.346; a log with no points gives 0. Any nonzero Downloaded is written as
// true.
Json ImportedJson(const TTripLog &log, std::size_t number)
{
    const double last = log.Points.empty() ? 0.0 : log.Points.back().Time * SecondsPerDay;
    return Json {{"Number", number},
                 {"Name", Cp1252ToUtf8(log.Header.Name)},
                 {"StartTime", FormatIsoTime(DecodeDateTime(log.Header.StartTime))},
                 {"Readings", log.Points.size()},
                 {"Duration", std::round(last * 1000.0) / 1000.0},
                 {"Downloaded", log.Header.Downloaded != 0}};
}

// Opens the diagram, reads the log as GPX or NMEA, appends every imported log to the network,
// saves to Out and prints one summary per added log. It returns ExitFailure if the diagram won't
// open, the log can't be read, no log was imported or the save fails.
int Import(const TImportOptions &options, TCliContext &context)
{
    TNetwork network;
    if (!context.open(options.File, network))
        return ExitFailure;
    QFile file(QString::fromStdString(options.Log));
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "korva: cannot read " << options.Log << ": "
                  << file.errorString().toStdString() << '\n';
        return ExitFailure;
    }
    // Without --format, a gpx suffix in any letter case (run.GPX counts) selects GPX and anything
    // else NMEA; with --format, only gpx selects GPX.
    const bool gpx = options.Format.empty()
        ? QFileInfo(file.fileName()).suffix().compare(QLatin1String("gpx"), Qt::CaseInsensitive)
            == 0
        : options.Format == "gpx";
    // The default base is the file name without its last suffix: logs/run.1.gpx gives run.1.
    const QString base = options.Name.empty() ? QFileInfo(file.fileName()).completeBaseName()
                                              : QString::fromStdString(options.Name);
    TTripLogImport imported = gpx ? ImportGpx(file, base, network.GPSSync.SyncTime)
                                  : ImportNmea(file, {options.Tolerate, network.GPSSync.SyncTime});
    // GPX logs keep the names ImportGpx gave them unless --name is set; NMEA logs are always named
    // from base.
    if (!gpx || !options.Name.empty())
        NameImportedLogs(imported.Logs, base);
    if (!imported.Warning.isEmpty())
        std::cerr << "korva: " << TConsolePrompter::forTerminal(imported.Warning.toStdString())
                  << '\n';
    // Having no imported log is a failure, and the diagram is then not saved.
    if (imported.Logs.empty()) {
        std::cerr << "korva: No GPS readings with time, position and speed in " << options.Log
                  << '\n';
        return ExitFailure;
    }
    Json logs = Json::array();
    for (auto &log : imported.Logs) {
        // Each log is moved into the network first and its summary is read back from the last
        // element. The printed number is therefore its 1-based place: in a diagram that already
        // holds 3 logs, the first imported one is number 4.
        network.TripLogs.append(std::move(log));
        logs.push_back(ImportedJson(network.TripLogs.at(network.TripLogs.size() - 1),
                                    network.TripLogs.size()));
    }
    network.Modified = true;
    if (!context.save(options.Out, network, CurrentDiagramVersion))
        return ExitFailure;
    std::cout << Json {{"Imported", std::move(logs)}}.dump(2) << '\n';
    return ExitSuccess;
}

int Export(const TExportOptions &options, TCliContext &context)
{
    TNetwork network;
    if (!context.open(options.File, network))
        return ExitFailure;
    const std::size_t count = network.TripLogs.size();
    // Log is 1-based: with 3 logs, 1 to 3 pass and 0 or 4 are refused. The cast to size_t comes
    // after the check for values below 1, so a negative number can't wrap.
    if (options.Log < 1 || static_cast<std::size_t>(options.Log) > count) {
        std::cerr << "korva: No trip log " << options.Log << " in " << options.File << " (it holds "
                  << count << ").\n";
        return ExitFailure;
    }
    const TTripLog &log = network.TripLogs.at(static_cast<std::size_t>(options.Log - 1));
    // Any format but gpx writes the table. The C locale keeps the decimal point a dot whatever the
    // system locale is.
    const QByteArray bytes =
        options.Format == "gpx" ? TripLogGpx(log) : TripLogTable(log, QLocale::c());
    const QString error = WriteExportFile(QString::fromStdString(options.Out), bytes);
    if (!error.isEmpty()) {
        std::cerr << "korva: cannot write " << options.Out << ": " << error.toStdString() << '\n';
        return ExitFailure;
    }
    std::cout << Json {{"Written", options.Out}, {"Readings", log.Points.size()}}.dump(2) << '\n';
    return ExitSuccess;
}

} // namespace

// Registers triplog, which requires exactly one of import and export; each callback stores its
// function's result as the exit code.
void AddTripLogCommand(CLI::App &app, TCliContext &context)
{
    CLI::App *triplog = app.add_subcommand("triplog", "Bring GPS trip logs in and out.");
    triplog->require_subcommand(1);

    auto in = std::make_shared<TImportOptions>();
    CLI::App *import = triplog->add_subcommand(
        "import",
        "Add the trip logs of a GPX file or an NMEA log to FILE and save the result as OUT "
        "(version 13); prints the logs added as JSON.");
    import->add_option("FILE", in->File, "The diagram file to add to")->required();
    import->add_option("LOG", in->Log, "The GPX file or NMEA log")->required();
    import->add_option("--name", in->Name,
                       "Name the logs NAME, NAME #2, ... (instead of the track's or file's name)");
    import->add_option("--format", in->Format, "gpx or nmea (default: gpx for a .gpx file)")
        ->check(CLI::IsMember({"gpx", "nmea"}));
    import
        ->add_option("--tolerate", in->Tolerate,
                     "NMEA: seconds without a fix that do not yet begin a new log")
        ->check(CLI::Range(1, 86400))
        ->capture_default_str();
    import->add_option("--out", in->Out, "The diagram file to write")->required();
    AddAcceptPartialFlag(*import, context);
    import->callback([in, &context] { context.ExitCode = Import(*in, context);
});

auto out = std::make_shared<TExportOptions>();
CLI::App *exporter = triplog->add_subcommand(
    "export", "Write trip log N of FILE as a tab-separated table or a GPX 1.1 track.");
exporter->add_option("FILE", out->File, "The diagram file")->required();
exporter->add_option("--log", out->Log, "The log's number, from 1")->required();
exporter->add_option("--format", out->Format, "text or gpx")
    ->check(CLI::IsMember({"text", "gpx"}))
    ->capture_default_str();
exporter->add_option("--out", out->Out, "The file to write")->required();
exporter->callback([out, &context] { context.ExitCode = Export(*out, context); });
} // namespace korva

} // namespace korva
