/*
 * Reads UTDF data into a fresh exchange and, only when every step succeeds, moves it and a newly
 * built network into the main window. TUtdfReading uses the layout file's first bytes to decide
 * between one combined file and the separate tables, then offers to take counts that lie outside
 * the chosen range. BuildDocument requires at least one common timing plan and at least one built
 * artery. Exceptions thrown while reading or building are caught and shown as errors. The open
 * document is asked to close only once the new one is ready; then the bands are computed, the
 * document is marked modified and untitled, and the timing-plan menu is rebuilt.
 */
#include "UTDFImport.h"

#include "FilePaths.h"
#include "MainMDI.h"
#include "ScrollableWarning.h"
#include "UTDFCommands.h"
#include "edit/UtdfImport.h"
#include "edit/UtdfPlanTiming.h"
#include "files/UtdfCombined.h"
#include "files/UtdfDate.h"
#include "files/UtdfPlans.h"
#include "files/UtdfSource.h"
#include "files/UtdfTable.h"
#include "model/Text1252.h"
#include "timing/Bands.h"

#include <QLocale>
#include <cmath>
#include <exception>

namespace korva {

namespace {

// %1 and %2 take the earliest and latest counts as formatted by CountText; \r\n breaks the message
// into lines.
constexpr const char *kNoCountsInRangeText =
    "The Volume Data file has no counts in the \"From - To\" range you selected.\r\nThe counts "
    "in the file are between %1 and %2.\r\nWould you like to use these volume counts anyway?";
constexpr const char *kCombinedWarningsText = "The UTDF file was read with these remarks:";

// A count's date-time: the time of day with seconds, then the user's long date.
QString CountText(TUtdfDateTime dateTime)
{
    // A default-constructed QLocale is the application's default locale, so the long date follows
    // the user's settings.
    const QLocale locale;
    return locale.toString(UtdfTimePart(dateTime), QStringLiteral("HH:mm:ss"))
        + QStringLiteral(", ") + locale.toString(UtdfDatePart(dateTime), QLocale::LongFormat);
}

// The first bytes of a file: enough to tell a combined file from a table.
std::string FileStart(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB is read; a file that cannot be opened yields an empty string.
    return file.read(64 * 1024).toStdString();
}

class TUtdfReading
{
public:
    TUtdfReading(TKORVAMainMDI &main, TUtdfImportRequest &request, QWidget *parent)
        : m_main(main)
        , m_request(request)
        , m_parent(parent)
    {
        // The requested range is put into the fresh exchange before any table is read.
        m_fresh.Counts.From = request.From;
        m_fresh.Counts.To = request.To;
    }

    // Reads the nodes; false when the import ends here.
    bool read()
    {
        const QString &layout = m_request.Files[UtdfLayout];
        const std::string start = FileStart(layout);
        // Only the layout box is checked for a combined file; when it is one, the other boxes are
        // ignored.
        if (IsCombinedUtdf(start))
            return readCombined(layout);
        for (int kind = UtdfTiming; kind <= UtdfVolume; ++kind)
            readTable(kind);
        return askForCountsOutsideRange();
    }

    TUtdfExchange &exchange() { return m_fresh; }

private:
    void readTable(int kind)
    {
        const QString &name = m_request.Files[static_cast<std::size_t>(kind)];
        // A box left empty names no table (the layout's was checked before).
        if (!name.trimmed().isEmpty())
            MakeUtdfTable(kind, m_fresh)->ReadFile(FilePath(name), m_main.prompter());
    }

    bool readCombined(const QString &path)
    {
        const TUtdfSourceRead read = ReadUtdfSource(FilePath(path), m_fresh);
        // A combined file without a layout section ends the import with the same error as an empty
        // layout box.
        if (!read.HasLayout) {
            m_main.prompter().ask(TMessageKind::Error, NoLayoutText, BtnOk | BtnHelp,
                                  UtdfHelpTopic);
            return false;
        }
        if (!read.Warnings.empty()) {
            TScrollableWarning warning;
            warning.Text = kCombinedWarningsText;
            warning.HelpTopic = UtdfHelpTopic;
            for (const TUtdfWarning &w : read.Warnings) {
                std::string line = w.Line > 0 ? "Line " + std::to_string(w.Line) + ": " : "";
                if (!w.Section.empty())
                    line += "[" + w.Section + "] ";
                warning.Lines.push_back(Utf8ToCp1252(line + w.Text));
            }
            ShowScrollableWarning(warning, m_parent);
        }
        return true;
    }

    // Counts were read but none in the range: the user may take them all.
    bool askForCountsOutsideRange()
    {
        TUtdfCountRange &counts = m_fresh.Counts;
        // Nothing is asked when counts fell in the range or when Earliest is 0, which this code
        // treats as no counts read.
        if (counts.InRange || counts.Earliest == 0)
            return true;
        const QString text = QString::fromLatin1(kNoCountsInRangeText)
                                 .arg(CountText(counts.Earliest), CountText(counts.Latest));
        const TAnswer answer = m_main.prompter().ask(TMessageKind::Confirmation, text.toStdString(),
                                                     BtnYes | BtnNo | BtnHelp, UtdfHelpTopic);
        // Declining still continues the import with the volumes as read; only Yes reads them
        // again.
        if (answer != TAnswer::Yes)
            return true;
        // The new range goes into both the exchange and the caller's request, so the dialog shows
        // it afterwards; the volume table is then read again with that range.
        counts.From = m_request.From = counts.Earliest;
        counts.To = m_request.To = counts.Latest;
        readTable(UtdfVolume);
        return true;
    }

    TKORVAMainMDI &m_main;
    TUtdfImportRequest &m_request;
    QWidget *m_parent;
    TUtdfExchange m_fresh;
};

// The import's document, built aside; false when there is none.
bool BuildDocument(TKORVAMainMDI &main, TUtdfExchange &exchange, TNetwork &network, QWidget *parent)
{
    TPrompter &prompter = main.prompter();
    // The network is built only when a common plan exists, and it is built from the first entry of
    // exchange.CommonPlans.
    if (CommonTimingPlans(exchange).empty()) {
        prompter.ask(TMessageKind::Error, NoCommonPlanText, BtnOk | BtnHelp, UtdfHelpTopic);
        return false;
    }
    const TUtdfBuildResult built = BuildNetworkFromUtdf(
        network, exchange, exchange.CommonPlans.front(), main.preferences(), &prompter);
    // Dangling legs are shown even when the artery check below then ends the import.
    ShowScrollableWarning(built.DanglingLegs, parent);
    if (built.ArteriesBuilt == 0) {
        prompter.ask(TMessageKind::Error, NoArteryText, BtnOk | BtnHelp, UtdfHelpTopic);
        return false;
    }
    return true;
}

} // namespace

TUtdfDateTime UtdfDateTime(QDate date, QTime time)
{
    const TUtdfDateTime day = UtdfDateFromCivil(date.year(), date.month(), date.day());
    // The time is added as a fraction of a day: 18:00 adds 64800000 / 86400000 = 0.75.
    return day + time.msecsSinceStartOfDay() / 86400000.0;
}

QDate UtdfDatePart(TUtdfDateTime dateTime)
{
    // Day 0 is 1899-12-30, and floor keeps negative values on earlier days: -0.25 gives
    // 1899-12-29.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dateTime)));
}

QTime UtdfTimePart(TUtdfDateTime dateTime)
{
    const double fraction = dateTime - std::floor(dateTime);
    // Rounds to the nearest second; % 86400 folds a fraction that rounds to a full day back to
    // midnight: 0.999999 × 86400 = 86399.91, which rounds to 86400 and becomes 0.
    const int seconds = static_cast<int>(std::lround(fraction * 86400.0)) % 86400;
    return QTime(0, 0).addSecs(seconds);
}

bool ImportUtdfFiles(TKORVAMainMDI &main, TUtdfImportRequest &request, QWidget *parent)
{
    TPrompter &prompter = main.prompter();
    // The layout box is required even when the tables are separate, because it also decides
    // whether a combined file is read.
    if (request.Files[UtdfLayout].trimmed().isEmpty()) {
        prompter.ask(TMessageKind::Error, NoLayoutText, BtnOk | BtnHelp, UtdfHelpTopic);
        return false;
    }
    TUtdfReading reading(main, request, parent);
    // The network is built aside, so any failure leaves the open document untouched.
    TNetwork network;
    try {
        if (!reading.read() || !BuildDocument(main, reading.exchange(), network, parent))
            return false;
    } catch (const EColumnInvalid &error) {
        prompter.ask(TMessageKind::Error, error.describe(), BtnOk);
        return false;
    } catch (const std::exception &error) {
        prompter.ask(TMessageKind::Error, error.what(), BtnOk);
        return false;
    }
    // The user is asked about the open document only after reading and building have succeeded;
    // declining discards the new network.
    if (!main.CanCloseDocument())
        return false;
    ComputeAllBands(network, main.preferences().Layout);
    network.Modified = true;
    main.replaceDocument(std::move(network));
    // The exchange is moved in before CommonTimingPlansChanged, which reads the main window's
    // exchange to rebuild the menu.
    main.utdfExchange() = std::move(reading.exchange());
    main.setDocumentFileName(QString::fromLatin1(UntitledDocumentName));
    main.utdfCommands().CommonTimingPlansChanged();
    return true;
}

} // namespace korva
