// Exporting a trip log from the page's popup and importing a GPX track
// from the GPS menu.

#include "TripLogTestUtil.h"
#include "app/TripLogExportDlg.h"
#include "gps/GpxExport.h"
#include "gps/TripLogExport.h"
#include "settings/SettingsEntries.h"

#include <QDir>
#include <QFile>

namespace korva::test {
namespace {

// Fixture with one log, "North/South: 1", selected, so the popup's export acts on it.
class TripLogFiles : public TripLogPageTest
{
protected:
    void SetUp() override
    {
        TripLogPageTest::SetUp();
        // Readings at 0, 1 and 90.04 s after day 39000.5, with type Neither.
        addLog(MakeTripLog("North/South: 1", 39000.5, TripNeither, {0, 1, 90.04}));
        select({0});
    }
    // Writes the bytes to a file in the test folder and returns that file's path, for handing to
    // the fake open dialog.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path(name);
    }
};

TEST_F(TripLogFiles, ExportWritesTheTableOrTheTrackWhereTheDialogSays)
{
    window->setDocumentFileName(path(QStringLiteral("Study.Dgm")));
    // Filter 0 is the first filter, Tab Separated Variables.
    dialogs.SaveAnswers.push_back({path(QStringLiteral("Out.TSV")), 0});
    choosePopup(QStringLiteral("&Export Trip Log..."));
    ASSERT_EQ(dialogs.SaveRequests.size(), 1u);
    const TFileDialogRequest &asked = dialogs.SaveRequests[0];
    EXPECT_EQ(asked.Title, QStringLiteral("Export Trip Log"));
    EXPECT_EQ(asked.Filters,
              (QStringList {"Tab Separated Variables (*.TSV)", "GPS Exchange Format (*.gpx)",
                            "All Files (*.*)"}));
    // The suggested name replaces the slash and the colon of "North/South: 1" with underscores,
    // giving "North_South_ 1".
    EXPECT_EQ(asked.FileName, QStringLiteral("Trip Log North_South_ 1.TSV"));
    EXPECT_EQ(asked.Folder, QFileInfo(path(QStringLiteral("Study.Dgm"))).absolutePath());
    EXPECT_EQ(asked.HelpTopic, 229);
    // The expected bytes come from the same TripLogTable function, so the file is compared with it
    // byte for byte.
    const QByteArray table = TripLogTable(log(0), QLocale::system());
    EXPECT_EQ(FileBytes(path(QStringLiteral("Out.TSV"))),
              std::vector<std::uint8_t>(table.begin(), table.end()));
    // The third reading: 90.04 s is shown as 90.0, -1.3 is the base longitude, and the latitude is
    // 0.7 + 90.04 * 10 / 6378137 = 0.700141.
    EXPECT_TRUE(table.contains("\r\n90.0\t-1.300000000\t0.70014"));

    // The name has no extension, so only the GPX filter can decide the format.
    dialogs.SaveAnswers.push_back({path(QStringLiteral("Out")), ExportGpxFilter});
    choosePopup(QStringLiteral("&Export Trip Log..."));
    const QByteArray gpx = TripLogGpx(log(0));
    EXPECT_EQ(FileBytes(path(QStringLiteral("Out"))),
              std::vector<std::uint8_t>(gpx.begin(), gpx.end()));
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST_F(TripLogFiles, AnUnwritableFolderShowsTheSystemsErrorAndWritesNothing)
{
    // The Missing folder is never created, so the file cannot be opened for writing.
    const QString target = path(QStringLiteral("Missing/Out.TSV"));
    dialogs.SaveAnswers.push_back({target, 0});
    choosePopup(QStringLiteral("&Export Trip Log..."));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    // The path in the error text uses the platform's native separators.
    EXPECT_EQ(prompter.Asked[0].Text,
              QStringLiteral("Cannot create file \"%1\". No such file or directory")
                  .arg(QDir::toNativeSeparators(target))
                  .toStdString());
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(TripLogFiles, TheGpsMenuImportsAGpxTrackIntoTheList)
{
    const QString track = write(
        QStringLiteral("Drive.gpx"),
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
        "<trk><name>Loop</name><type>After</type><trkseg>"
        "<trkpt lat=\"40.0\" lon=\"-75.0\"><ele>10</ele><time>2006-10-10T12:00:00Z</time></trkpt>"
        "<trkpt lat=\"40.001\" lon=\"-75.0\"><ele>10</ele><time>2006-10-10T12:00:10Z</time></trkpt>"
        "<trkpt lat=\"40.002\" lon=\"-75.0\"><ele>10</ele><time>2006-10-10T12:00:20Z</time></trkpt>"
        "</trkseg></trk></gpx>\n");
    // Cleared so that the later check shows the import itself marked the document as modified.
    window->document().Modified = false;
    dialogs.OpenAnswers.push_back({track, 0});
    choose(QStringLiteral("&GPS"), QStringLiteral("&Import Trip Logs..."));
    ASSERT_EQ(dialogs.OpenRequests.size(), 1u);
    EXPECT_EQ(dialogs.OpenRequests[0].Title, QStringLiteral("Import Trip Logs"));
    EXPECT_TRUE(prompter.Asked.empty());
    // The imported track is appended after the existing log.
    ASSERT_EQ(window->document().TripLogs.size(), 2u);
    const TTripLog &loop = log(1);
    EXPECT_EQ(loop.Header.Name, "Loop");
    EXPECT_EQ(loop.Header.Type, TripAfter);
    EXPECT_EQ(loop.Points.size(), 3u);
    EXPECT_EQ(loop.Header.Downloaded, 1);
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(rowNames(), (QStringList {"North/South: 1", "Loop"}));
    // The duration runs from the first to the last trkpt time, 12:00:00 to 12:00:20.
    EXPECT_EQ(list().topLevelItem(1)->text(ColDuration), QStringLiteral("0:00:20"));

    const QString empty = write(
        QStringLiteral("Empty.gpx"),
        "<gpx version=\"1.1\"><trk><trkseg><trkpt lat=\"40\" lon=\"-75\"/></trkseg></trk></gpx>");
    dialogs.OpenAnswers.push_back({empty, 0});
    choose(QStringLiteral("&GPS"), QStringLiteral("&Import Trip Logs..."));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text,
              "No GPS readings with time, position and speed in "
                  + QDir::toNativeSeparators(empty).toStdString());
    // A failed import adds no log.
    EXPECT_EQ(window->document().TripLogs.size(), 2u);
}

TEST_F(TripLogFiles, AnNmeaLogSplitsAtGapsLongerThanTheToleratedInterruption)
{
    const QString corpus = QStringLiteral(KORVA_CORPUS_DIR);
    // KORVA_CORPUS_DIR expands to an empty string when no corpus is configured, and the test is
    // then skipped.
    if (corpus.isEmpty())
        GTEST_SKIP() << "no corpus";
    const QString drive = path(QStringLiteral("nl2008u.log"));
    // Copying the file into the test folder makes the log names start from its base name, nl2008u.
    ASSERT_TRUE(QFile::copy(corpus + QStringLiteral("/gpsd/nl2008u.log"), drive));
    // The gap of 152 s is an interruption at the 7 s of a new installation.
    dialogs.OpenAnswers.push_back({drive, 0});
    choose(QStringLiteral("&GPS"), QStringLiteral("&Import Trip Logs..."));
    // At the default tolerance the 152 s gap splits the drive into two logs, and the second is
    // named with " #2".
    EXPECT_EQ(rowNames(), (QStringList {"North/South: 1", "nl2008u", "nl2008u #2"}));

    TGPSConnectionSettings options;
    // 200 s is longer than the 152 s gap, so the next import keeps the drive in one piece.
    options.Interruption = 200;
    window->settings().write(settings::GPSConnection, options);
    dialogs.OpenAnswers.push_back({drive, 0});
    choose(QStringLiteral("&GPS"), QStringLiteral("&Import Trip Logs..."));
    // One log is added this time, taking the count from 3 to 4.
    EXPECT_EQ(window->document().TripLogs.size(), 4u);
    EXPECT_EQ(log(3).Header.Name, "nl2008u");
    EXPECT_EQ(log(3).Points.size(), 6u);
}

} // namespace
} // namespace korva::test
