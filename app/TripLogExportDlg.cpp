/*
 * Exports trip logs one file each, as a tab-separated table or as GPX. The GPX filter is inserted
 * at ExportGpxFilter, so IsGpx can rely on that index. ExportTripLogs runs a save dialog for each
 * valid index in turn. Cancel ends the run as a success, and a failed write shows an error and
 * ends the run as a failure.
 */
#include "TripLogExportDlg.h"

#include "FileDialogs.h"
#include "MainMDI.h"
#include "gps/GpxExport.h"
#include "gps/TripLogExport.h"
#include "model/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace korva {

namespace {

// "Text (*.TSV)|*.TSV|..." as the dialog's filters, "Text (*.TSV)".
QStringList DialogFilters(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Only even parts are labels. Example: "A (*.a)|*.a|B (*.b)|*.b" gives "A (*.a)" and "B
    // (*.b)". A lone trailing part is dropped by the i + 1 test.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters;
}

// The file's folder, or the working folder for a document never saved.
QString DocumentFolder(const TKORVAMainMDI &main)
{
    const QFileInfo file(main.documentFileName());
    return file.isAbsolute() ? file.absolutePath() : QDir::currentPath();
}

bool IsGpx(const TFileDialogAnswer &answer)
{
    const QString suffix = QFileInfo(answer.Path).suffix();
    // A name without a suffix counts as GPX only when the GPX filter was chosen.
    return suffix.compare(QLatin1String("gpx"), Qt::CaseInsensitive) == 0
        || (suffix.isEmpty() && answer.FilterIndex == ExportGpxFilter);
}

} // namespace

QStringList TripLogExportFilters()
{
    QStringList filters = DialogFilters(QString::fromLatin1(ExportTripLogFilter));
    filters.insert(ExportGpxFilter, QStringLiteral("GPS Exchange Format (*.gpx)"));
    return filters;
}

bool ExportTripLogs(TKORVAMainMDI &main, const std::vector<int> &indices)
{
    for (int index : indices) {
        const TTripLog *log = main.document().TripLogs.item(index);
        // Indices without a log are skipped silently.
        if (!log)
            continue;
        TFileDialogRequest request;
        request.Title = QString::fromLatin1(ExportTripLogCaption);
        request.Filters = TripLogExportFilters();
        request.Folder = DocumentFolder(main);
        request.FileName = TripLogExportName(*log);
        request.DefaultSuffix = QStringLiteral("TSV");
        request.HelpTopic = ExportTripLogHelpTopic;
        const std::optional<TFileDialogAnswer> answer = main.fileDialogs().runSaveDialog(request);
        // Cancelling ends the whole export, even with indices left, and still counts as success.
        if (!answer)
            return true;
        const QByteArray bytes =
            IsGpx(*answer) ? TripLogGpx(*log) : TripLogTable(*log, QLocale::system());
        const QString error = WriteExportFile(answer->Path, bytes);
        if (!error.isEmpty()) {
            main.prompter().ask(TMessageKind::Error,
                                QStringLiteral("Cannot create file \"%1\". %2")
                                    .arg(QDir::toNativeSeparators(answer->Path), error)
                                    .toStdString(),
                                BtnOk);
            // The first failed write stops the run, and later logs are not offered.
            return false;
        }
    }
    return true;
}

} // namespace korva
