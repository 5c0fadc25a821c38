/*
 * Registers the handler for the import-trip-logs command, asks for one file with an open dialog
 * that starts in the document's folder, and appends the trip logs read from that file to the
 * document. ImportFile chooses the reader by the file's suffix alone. GPX files are read with the
 * file's base name. Any other file is read as NMEA sentences, split into drives at the gap set in
 * the tracking options, and the logs are then named after the base name. Each added log is
 * reported to the window observer and the document is marked modified. Errors and the reader's
 * warning reach the user through the prompter, with only an OK button.
 */
#include "TripLogImportCommand.h"

#include "CommandActions.h"
#include "FileDialogs.h"
#include "MainMDI.h"
#include "WindowObserver.h"
#include "gps/GpxImport.h"
#include "gps/NmeaImport.h"
#include "model/HelpTopics.h"
#include "model/Prompter.h"
#include "settings/SettingsEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace korva {

namespace {

// The gap in the data that ends one drive, as the tracking options set it.
int ToleratedSeconds(TKORVAMainMDI &main)
{
    // The stored setting is unsigned and unchecked here.
    const std::uint32_t seconds = main.settings().read(settings::GPSConnection).Interruption;
    // Keeps the gap between one second and an hour: a setting of 0 becomes 1 and 7200 becomes
    // 3600, and the clamp also keeps the cast to int from overflowing.
    return static_cast<int>(std::clamp<std::uint32_t>(seconds, 1, 3600));
}

void Tell(TKORVAMainMDI &main, TMessageKind kind, const QString &text)
{
    main.prompter().ask(kind, text.toStdString(), BtnOk);
}

} // namespace

QStringList TripLogImportFilters()
{
    return {QStringLiteral("GPS Exchange Format (*.gpx)"),
            QStringLiteral("NMEA Logs (*.nmea *.log *.txt)"), QStringLiteral("All Files (*)")};
}

TTripLogImportCommand::TTripLogImportCommand(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    // The command is parented to the main window, so it lives as long as the window that keeps
    // this handler.
    main.commands().setHandler(TCommand::ImportTripLogsAction, [this] { ImportTripLogsExecute(); });
}

bool TTripLogImportCommand::ImportTripLogsExecute()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Import Trip Logs");
    request.Filters = TripLogImportFilters();
    request.Folder = QFileInfo(m_main.documentFileName()).absolutePath();
    request.HelpTopic = help::GpsTripLogs;
    const std::optional<TFileDialogAnswer> answer = m_main.fileDialogs().runOpenDialog(request);
    // True only when a file was chosen and at least one log came from it; a cancelled dialog or a
    // failed import gives false.
    return answer && ImportFile(answer->Path) > 0;
}

int TTripLogImportCommand::ImportFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Tell(m_main, TMessageKind::Error,
             QStringLiteral("Cannot open file \"%1\". %2").arg(shown, file.errorString()));
        return 0;
    }
    TNetwork &network = m_main.document();
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    // Only the last suffix counts: "Track.GPX" is read as GPX, while "track.gpx.txt" has the
    // suffix "txt" and is read as NMEA.
    const bool gpx = info.suffix().compare(QLatin1String("gpx"), Qt::CaseInsensitive) == 0;
    TTripLogImport imported = gpx
        ? ImportGpx(file, base, network.GPSSync.SyncTime)
        : ImportNmea(file, {ToleratedSeconds(m_main), network.GPSSync.SyncTime});
    // The NMEA reader is not given the base name, so its logs are named here instead.
    if (!gpx)
        NameImportedLogs(imported.Logs, base);
    if (imported.Logs.empty()) {
        Tell(m_main, TMessageKind::Error,
             QStringLiteral("No GPS readings with time, position and speed in %1").arg(shown));
        return 0;
    }
    TDocumentObserver &observer = m_main.windowObserver();
    const int count = static_cast<int>(imported.Logs.size());
    // Each log is appended before the observer hears of it, so index is the log's own place: with
    // 3 logs already present, two imported logs are reported as 3 and 4.
    for (auto &log : imported.Logs) {
        network.TripLogs.append(std::move(log));
        const int index = static_cast<int>(network.TripLogs.size()) - 1;
        observer.NotifyTripLogChanged(index, false);
        observer.TripLogListed(index, true);
    }
    network.Modified = true;
    m_main.RefreshCommandState();
    // A warning does not undo the import: the logs stay added and count is still returned.
    if (!imported.Warning.isEmpty())
        Tell(m_main, TMessageKind::Warning, imported.Warning);
    return count;
}

} // namespace korva
