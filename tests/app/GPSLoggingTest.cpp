// Recording trip logs from a scripted drive: the logging command, the offer
// of a new file, automatic saving, stopping, and a Garmin track download.

#include "GPSWindowTestUtil.h"
#include "app/GPSSetupPage.h"
#include "app/GPSStatusForm.h"
#include "app/TripLogList.h"
#include "app/TripLogsPage.h"
#include "gps/GarminReceiver.h"

#include <QComboBox>
#include <QDir>
#include <QProgressDialog>
#include <cstring>
#include <numbers>

namespace korva::test {
namespace {

// The logging command switches its text between these two menu strings.
const QString Gps = QStringLiteral("&GPS");
const QString StartLogging = QStringLiteral("Start &Logging Trips");
const QString StopLogging = QStringLiteral("Stop &Logging Trips");

class GPSLoggingTest : public GPSWindowTest
{
protected:
    // Tracking with a document open (so no new file is offered).
    void trackWithDocument(const QString &file)
    {
        // An ASSERT inside this helper returns only from the helper. The test itself continues
        // after a failure.
        open(file);
        track();
        ASSERT_EQ(gps().receiver()->Status(), TGPSStatus::GSTracking);
    }
    // The reference points into the window's live document, so sizes read later reflect recorded
    // logs.
    TTripLogCollection &logs() { return window->document().TripLogs; }
};

TEST_F(GPSLoggingTest, ADriveIsRecordedIntoTheDocument)
{
    trackWithDocument(example(QStringLiteral("Main Street.Dgm")));
    const std::size_t before = logs().size();
    choose(Gps, StartLogging);
    EXPECT_EQ(command(TCommand::StartLoggingAction)->text(), StopLogging);
    // Readings for seconds 2 through 11 are ten sentences, recorded as ten points.
    drive(2, 11);
    choose(Gps, StopLogging);
    EXPECT_EQ(command(TCommand::StartLoggingAction)->text(), StartLogging);
    ASSERT_EQ(logs().size(), before + 1);
    const TTripLog &log = *logs().item(before);
    // A new log is named after its position in the collection, counting from one.
    EXPECT_EQ(log.Header.Name, "Trip #" + std::to_string(before + 1));
    ASSERT_EQ(log.Points.size(), 10u);
    // The start time is a day count: the second-2 reading lies 2/86400 of a day after the drive's
    // start.
    EXPECT_DOUBLE_EQ(log.Header.StartTime, DriveStart() + 2.0 / 86400.0);
    EXPECT_NEAR(log.Points[9].Time * 86400.0, 9.0, 1e-3);
    // 19.438 knots × 0.514444 gives about 10 m/s.
    EXPECT_NEAR(log.Points[9].Speed, 19.438 * 0.514444, 1e-3);
    // The tenth point's latitude is 9 s × 0.0054' = 0.0486' = 0.00081° past the first reading,
    // about 1.414e-5 rad. Latitude is therefore kept in radians relative to the log's first point.
    EXPECT_NEAR(log.Points[9].Latitude, 9 * 0.0054 / 60 * std::numbers::pi / 180, 1e-9);
    EXPECT_TRUE(window->document().Modified);
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST_F(GPSLoggingTest, TheFifteenthReadingSavesANamedDocument)
{
    const QString file = example(QStringLiteral("Main Street.Dgm"));
    trackWithDocument(file);
    const std::vector<std::uint8_t> original = FileBytes(file);
    choose(Gps, StartLogging);
    // Seconds 2 to 15 are fourteen readings, one short of the save.
    drive(2, 15);
    EXPECT_EQ(FileBytes(file), original);
    drive(16, 16);
    // The fifteenth reading triggers the save, and Modified is cleared.
    EXPECT_NE(FileBytes(file), original);
    EXPECT_FALSE(window->document().Modified);
    EXPECT_TRUE(prompter.Asked.empty());
    // The saved file holds the log with its fifteen readings.
    TNetwork saved;
    // Reopening the saved file shows that the log was written with all fifteen readings.
    ASSERT_TRUE(
        OpenDiagramFile(file.toStdString(), TReadMode::Open, saved, prompter, TPreferences())
            .Opened);
    ASSERT_EQ(saved.TripLogs.size(), logs().size());
    EXPECT_EQ(saved.TripLogs.item(logs().size() - 1)->Points.size(), 15u);
}

TEST_F(GPSLoggingTest, AnUntitledDocumentIsNotSavedWhileRecording)
{
    choose(QStringLiteral("&File"), QStringLiteral("&New"));
    track();
    choose(Gps, StartLogging);
    // Thirty readings pass two multiples of fifteen, yet an untitled document asks for no file
    // name and is left modified.
    drive(2, 31);
    EXPECT_TRUE(dialogs.SaveRequests.empty());
    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(window->document().TripLogs.item(0)->Points.size(), 30u);
}

TEST_F(GPSLoggingTest, AFailedAutomaticSaveIsToldOncePerRecording)
{
    const QString file = example(QStringLiteral("Main Street.Dgm"));
    trackWithDocument(file);
    QFile::remove(file);
    // A folder at the document's path makes each automatic save fail.
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file was
    choose(Gps, StartLogging);
    drive(2, 46);
    // Forty-five readings reach three save points, but only the first failure is reported.
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    EXPECT_NE(prompter.Asked[0].Text.find("This is a folder, not a file."), std::string::npos);
    choose(Gps, StopLogging);
    choose(Gps, StartLogging);
    drive(47, 61);
    // Restarting resets the report. Readings 47 to 61 reach one more save point, whose failure is
    // reported again.
    EXPECT_EQ(prompter.Asked.size(), 2u);
}

TEST_F(GPSLoggingTest, StoppingTrackingStopsRecordingAndKeepsTheLog)
{
    trackWithDocument(example(QStringLiteral("Main Street.Dgm")));
    const std::size_t before = logs().size();
    choose(Gps, StartLogging);
    drive(2, 4);
    choose(Gps, QStringLiteral("&Stop GPS Tracking"));
    // Stopping tracking also ends the recording and keeps its three points from seconds 2 to 4.
    EXPECT_FALSE(recorder().Recording());
    EXPECT_EQ(command(TCommand::StartLoggingAction)->text(), StartLogging);
    // Without tracking, logging cannot be started.
    EXPECT_FALSE(command(TCommand::StartLoggingAction)->isEnabled());
    ASSERT_EQ(logs().size(), before + 1);
    EXPECT_EQ(logs().item(before)->Points.size(), 3u);
}

TEST_F(GPSLoggingTest, AnInterruptionStopsRecordingWithOneWarning)
{
    trackWithDocument(example(QStringLiteral("Main Street.Dgm")));
    choose(Gps, StartLogging);
    drive(2, 4);
    // The jumps to seconds 12 and 31 break the stream. Recording stops at the first one and only
    // one warning is raised.
    feed(DriveFix(12) + DriveFix(13) + DriveFix(31));
    EXPECT_FALSE(recorder().Recording());
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(prompter.Asked[0].Text,
              "Stopped recording the Trip Log.\r\nThe data stream from the GPS receiver was "
              "interrupted.\r\nMake sure the data cable is securely connected to your computer and "
              "GPS receiver and the power to the GPS receiver is reliable.");
    EXPECT_EQ(prompter.Asked[0].Buttons, unsigned(BtnOk | BtnHelp));
    EXPECT_EQ(command(TCommand::StartLoggingAction)->text(), StartLogging);
    // Not recording, an interruption says nothing.
    feed(DriveFix(51));
    EXPECT_EQ(prompter.Asked.size(), 1u);
}

TEST_F(GPSLoggingTest, WithoutADiagramANewFileIsOfferedFirst)
{
    for (const TAnswer answer : {TAnswer::Yes, TAnswer::No}) {
        SCOPED_TRACE(answer == TAnswer::Yes ? "Yes" : "No");
        // Each answer gets a fresh window through SetUp.
        SetUp(); // a new window
        track();
        prompter.Asked.clear();
        // Without a window, starting again offers again; No keeps the document.
        prompter.Answers = {answer, TAnswer::No};
        choose(Gps, StartLogging);
        ASSERT_EQ(prompter.Asked.size(), 1u);
        EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Confirmation);
        EXPECT_EQ(prompter.Asked[0].Text,
                  "In order to save the trip log now recording, you'll need to create a new "
                  "file.\rWould you like to create that now?");
        EXPECT_EQ(prompter.Asked[0].Buttons, unsigned(BtnYes | BtnNo | BtnHelp));
        // Yes opens a new diagram window, and No opens none.
        EXPECT_EQ(children().size(), answer == TAnswer::Yes ? 1 : 0);
        drive(2, 3);
        ASSERT_EQ(logs().size(), 1u);
        // Seconds 2 and 3 are recorded either way, into the document.
        EXPECT_EQ(logs().item(0)->Points.size(), 2u);
        // Asked once: stopping and starting again with a window open asks nothing.
        choose(Gps, StopLogging);
        choose(Gps, StartLogging);
        // With Yes the window now exists, so starting again asks nothing. With No the offer is
        // made again.
        EXPECT_EQ(prompter.Asked.size(), answer == TAnswer::Yes ? 1u : 2u);
    }
}

// A Garmin track download: points of two tracks go to two logs.
std::string GarminFrame(std::uint8_t id, const std::vector<std::uint8_t> &data)
{
    // The framed bytes are turned into a string so feed() can pass them to the receiver.
    const std::vector<std::uint8_t> frame = TGarminGPSReceiver::Frame(id, data);
    return std::string(frame.begin(), frame.end());
}

std::string GarminPoint(double latitude, std::uint32_t time, bool newTrack)
{
    std::vector<std::uint8_t> data(13);
    // Latitude goes in as a signed 32-bit count of 2^31 parts of π radians. Bytes 4 to 7 stay
    // zero.
    const auto lat = static_cast<std::int32_t>(latitude / std::numbers::pi * 2147483648.0);
    std::memcpy(data.data(), &lat, 4);
    std::memcpy(data.data() + 8, &time, 4);
    data[12] = newTrack;
    // Bytes 8 to 11 hold the time and byte 12 marks the start of a new track.
    return GarminFrame(34, data);
}

TEST_F(GPSLoggingTest, ADownloadFillsALogPerTrack)
{
    open(example(QStringLiteral("Main Street.Dgm")));
    const std::size_t before = logs().size();
    TGPSConnectionSettings stored;
    ApplyReceiverTypeDefaults(stored, 2);
    storeConnection(stored);
    // Starting a download makes a Garmin receiver in track mode and opens a progress dialog.
    gps().logging().downloadTrips();
    auto *garmin = dynamic_cast<TGarminGPSReceiver *>(gps().receiver());
    ASSERT_NE(garmin, nullptr);
    EXPECT_EQ(garmin->DownloadMode, TDownloadMode::Tracks);
    ASSERT_NE(gps().logging().downloadProgress(), nullptr);
    const double lat = 0.8;
    const double step = 1e-6;
    feed(GarminFrame(255, std::vector<std::uint8_t>(4, 'p')) + GarminFrame(27, {8, 0})
         + GarminFrame(99, {1, 0, 'O', 'n', 'e', 0}) + GarminPoint(lat, 1000, true)
         + GarminPoint(lat + step, 1010, false) + GarminPoint(lat + 2 * step, 1020, false)
         + GarminFrame(99, {1, 0, 'T', 'w', 'o', 0}) + GarminPoint(lat, 2000, true)
         + GarminPoint(lat + step, 2010, false) + GarminPoint(lat + 2 * step, 2020, false));
    // Progress reaches 8 after the two named frames and six point frames that follow.
    EXPECT_EQ(gps().logging().downloadProgress()->value(), 8);
    feed(GarminFrame(12, {}));
    // The closing frame removes the progress dialog and disconnects the receiver.
    EXPECT_EQ(gps().logging().downloadProgress(), nullptr);
    EXPECT_EQ(garmin->Status(), TGPSStatus::GSNotConnected);
    // Each name frame begins a log, so the two tracks give two logs.
    ASSERT_EQ(logs().size(), before + 2);
    // The download's first point has no velocity and is not recorded; a later
    // track's first point takes its velocity from the point before it.
    for (int i = 0; i < 2; ++i) {
        const TTripLog &log = *logs().item(before + i);
        EXPECT_EQ(log.Header.Name, i == 0 ? "One" : "Two");
        EXPECT_EQ(log.Header.Downloaded, 1);
        EXPECT_EQ(log.Points.size(), i == 0 ? 2u : 3u);
    }
    EXPECT_TRUE(prompter.Asked.empty());
}

// The tracking window's trip list starts and stops logging like the menu,
// lists what was recorded, and offers a download for a Garmin receiver only.
TEST_F(GPSLoggingTest, TheTrackingWindowsTripListLogsLikeTheMenu)
{
    TGPSConnectionSettings garmin;
    garmin.ReceiverType = static_cast<std::uint8_t>(TReceiverType::Garmin);
    // With Garmin stored as the type, the trip list offers a download.
    storeConnection(garmin);
    open(example(QStringLiteral("Main Street.Dgm")));
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    auto *page = gps().statusForm()->findChild<TTripLogsPage *>(QStringLiteral("TripLogsPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->DownLoadLogsAction->isEnabled());
    auto *type = gps().statusForm()->setupPage()->ReceiverType;
    // Changing only the combo index, without activated, already updates the page's actions.
    // Starting logging is disabled because nothing is tracking.
    type->setCurrentIndex(static_cast<int>(TReceiverType::NMEA));
    EXPECT_FALSE(page->DownLoadLogsAction->isEnabled());
    EXPECT_FALSE(page->StartLoggingAction->isEnabled());

    // Closing the window stores the NMEA choice. The reopened window has a new page, so the page
    // is looked up again.
    gps().statusForm()->close(); // the NMEA choice is stored
    ProcessEvents();
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    page = gps().statusForm()->findChild<TTripLogsPage *>(QStringLiteral("TripLogsPage"));
    ASSERT_NE(page, nullptr);
    track();
    ASSERT_TRUE(page->StartLoggingAction->isEnabled());
    EXPECT_EQ(page->StartLoggingAction->text(), StartLogging);
    const int rows = page->list()->topLevelItemCount();
    page->StartLoggingAction->trigger();
    EXPECT_EQ(page->StartLoggingAction->text(), StopLogging);
    // The page's action and the menu command share one logging state and change text together.
    EXPECT_EQ(command(TCommand::StartLoggingAction)->text(), StopLogging);
    drive(2, 6);
    page->StartLoggingAction->trigger();
    EXPECT_EQ(page->StartLoggingAction->text(), StartLogging);
    ASSERT_EQ(page->list()->topLevelItemCount(), rows + 1);
    // Seconds 2 to 6 give five points, and the list gains one row for the new log.
    EXPECT_EQ(logs().item(logs().size() - 1)->Points.size(), 5u);
}

} // namespace
} // namespace korva::test
