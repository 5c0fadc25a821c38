/*
 * Drives the trip-log recorder with a receiver whose position, velocity, time and track name are
 * set by hand. The fixture builds a network, a fixed clock, that receiver, an observer that keeps
 * every notice, the recorder and an undo list. Fix moves the clock on one second and the latitude
 * 12 m north before each RecordFix. The tests cover starting and stopping, which fixes are
 * refused, the header taken from the first fix, autosave every fifteen readings, pasting, deleting
 * logs and readings with undo, and downloads in which each track opens its own log.
 */
#include "gps/TripLogRecorder.h"

#include "GPSTestSupport.h"
#include "edit/UndoList.h"
#include "files/TripLogClipboard.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korva {
namespace {

using test::At;
using test::TScriptedPrompter;

// A receiver whose fix the test sets.
class TScriptedReceiver : public TGPSReceiver
{
public:
    // The base receiver gets an in-memory port, so no device is read and ReceiveByte below can
    // ignore every byte.
    explicit TScriptedReceiver(TGPSClock &clock, TPrompter &prompter)
        : TGPSReceiver(std::make_unique<TMemoryPort>(), clock, prompter)
    { }
    // Each override returns a public field below, so a test changes the fix just by assigning to
    // that field.
    TGeodeticFix GetGeodeticPosition() const override { return Position; }
    TVelocity GetVelocity() const override { return Velocity; }
    std::optional<double> GetUTCTime() override { return Time; }
    std::string GetTrackName() const override { return TrackName; }

    TGeodeticFix Position {true, 0.7, -1.5, 200.0};
    TVelocity Velocity {true, 12.0, 1.0};
    // Time is counted in days, as Fix shows by adding 1/86400 for one second.
    std::optional<double> Time = At(2026, 5, 4, 10, 0, 0);
    std::string TrackName;

protected:
    void ReceiveByte(std::uint8_t) override { }
};

// Every notice the recorder gives.
struct TNotices : TDocumentObserver
{
    // Keeps the index and the forget flag of each change in order, so tests can check both the
    // logs touched and the sequence.
    void NotifyTripLogChanged(int index, bool forget) override
    {
        Changed.push_back({index, forget});
    }
    void TripLogListChanged() override { ++ListChanges; }
    void TripLogListed(int index, bool show) override { Listed.push_back({index, show}); }
    void TripLogLineChanged(int index) override { Lines.push_back(index); }

    std::vector<std::pair<int, bool>> Changed, Listed;
    std::vector<int> Lines;
    int ListChanges = 0;
};

class TripLogRecording : public ::testing::Test
{
protected:
    // Members are built in declaration order, which puts Clock and Prompter before Receiver, and
    // Network and Notices before Recorder and Undo, as these constructors need.
    TripLogRecording()
        : Clock(At(2026, 5, 4, 10, 0, 0))
        , Receiver(Clock, Prompter)
        , Recorder(Network, Notices)
        , Undo(TUndoContext {Network, Prefs, &Prompter, &Notices})
    {
        // SyncTime is copied into the header of a new log, as TheFirstFixFillsTheHeader checks.
        Network.GPSSync.SyncTime = 46000.5;
    }

    // A fix every second, moving north at 12 m/s.
    bool Fix()
    {
        Receiver.Time = *Receiver.Time + 1.0 / 86400.0;
        // 12 m over an earth radius of 6.37e6 m, in radians; after two more fixes the offset is 24
        // / 6.37e6, the value the third point stores.
        Receiver.Position.Latitude += 12.0 / 6.37e6;
        return Recorder.RecordFix(Receiver);
    }
    std::size_t Logs() const { return Network.TripLogs.size(); }
    TTripLog &Log(std::size_t i) { return Network.TripLogs.at(i); }

    TNetwork Network;
    TPreferences Prefs;
    TScriptedPrompter Prompter;
    TFixedClock Clock;
    TScriptedReceiver Receiver;
    TNotices Notices;
    TTripLogRecorder Recorder;
    TUndoList Undo;
};

TEST_F(TripLogRecording, StartAndStopWithoutAFixChangeNothing)
{
    int offers = 0;
    // The hook runs before the new log is appended, so the count it sees is still 0.
    Recorder.BeforeNewLog = [&] {
        ++offers;
        EXPECT_EQ(Logs(), 0u); // asked before the log exists
    };
    Recorder.SetRecording(true);
    EXPECT_TRUE(Recorder.Recording());
    EXPECT_EQ(Logs(), 1u);
    // A log that got no points is removed again on stop, and the network is not marked modified.
    Recorder.SetRecording(false);
    EXPECT_FALSE(Recorder.Recording());
    EXPECT_EQ(Logs(), 0u);
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(Network.Modified);
}

TEST_F(TripLogRecording, FixesWithoutPositionSpeedOrTimeAreNotRecorded)
{
    Recorder.SetRecording(true);
    Receiver.Position.Valid = false;
    EXPECT_FALSE(Fix());
    Receiver.Position.Valid = true;
    Receiver.Velocity.Valid = false;
    EXPECT_FALSE(Fix());
    Receiver.Velocity.Valid = true;
    const double time = *Receiver.Time;
    Receiver.Time.reset();
    // RecordFix is called directly here because Fix would dereference the empty Time.
    EXPECT_FALSE(Recorder.RecordFix(Receiver));
    EXPECT_TRUE(Log(0).Points.empty());
    Receiver.Time = time;
    Recorder.SetRecording(false);
    EXPECT_EQ(Logs(), 0u);
    EXPECT_FALSE(Fix()); // not recording
}

TEST_F(TripLogRecording, TheFirstFixFillsTheHeader)
{
    // An existing log makes the recorded one the second, so it is named "Trip #2" and its notices
    // carry index 1.
    Network.TripLogs.append(std::make_unique<TTripLog>());
    Recorder.SetRecording(true);
    ASSERT_TRUE(Fix());
    // The first fix sets the start time and base latitude that later points are measured from.
    const double start = *Receiver.Time;
    const double latitude = Receiver.Position.Latitude;
    ASSERT_TRUE(Fix());
    ASSERT_TRUE(Fix());
    Recorder.SetRecording(false);

    const TTripLog &log = Log(1);
    EXPECT_EQ(log.Header.Name, "Trip #2");
    EXPECT_EQ(log.Header.StartTime, start);
    EXPECT_EQ(log.Header.SyncTime, 46000.5);
    EXPECT_EQ(log.Header.BaseLatitude, latitude);
    EXPECT_EQ(log.Header.BaseLongitude, -1.5);
    EXPECT_EQ(log.Header.BaseAltitude, 200.0);
    EXPECT_EQ(log.Header.Visible, 1);
    EXPECT_EQ(log.Header.Downloaded, 0);
    ASSERT_EQ(log.Points.size(), 3u);
    // Point times are kept relative to the start, in days: the third fix is 2 s in, so Time is
    // 2/86400 and times 86400 give 2.
    EXPECT_FLOAT_EQ(log.Points[2].Time * 86400.0f, 2.0f);
    // Point latitudes are offsets from the base latitude of the first fix: two fixes of 12 m give
    // 24 / 6.37e6.
    EXPECT_FLOAT_EQ(log.Points[2].Latitude, static_cast<float>(24.0 / 6.37e6));
    EXPECT_FLOAT_EQ(log.Points[2].Speed, 12.0f);
    EXPECT_FLOAT_EQ(log.Points[2].Heading, 1.0f);
    EXPECT_NEAR(log.DerivedCosine, std::cos(latitude), 1e-12);
    EXPECT_EQ(Notices.Listed, (std::vector<std::pair<int, bool>> {{1, true}}));
    // Each recorded point gives one line notice for the log, while the log was listed only once.
    EXPECT_EQ(Notices.Lines, (std::vector<int> {1, 1, 1}));
    EXPECT_TRUE(Network.Modified);
}

TEST_F(TripLogRecording, TheFifteenthRecordedReadingSaves)
{
    int saves = 0;
    Recorder.AutoSave = true;
    Recorder.Save = [&] {
        ++saves;
    };
    Recorder.SetRecording(true);
    // Fourteen readings leave the counter short of fifteen, so nothing is saved yet.
    for (int i = 1; i <= 14; ++i)
        Fix();
    EXPECT_EQ(saves, 0);
    Fix();
    EXPECT_EQ(saves, 1);
    // A save resets the count, so the next save comes only after fifteen more readings.
    EXPECT_EQ(Recorder.ReadingsSinceSave(), 0);
    for (int i = 1; i <= 15; ++i)
        Fix();
    EXPECT_EQ(saves, 2);

    // Downloaded readings do not count.
    Recorder.SetRecording(false);
    // Fixes during a track download are recorded into a downloaded log but do not count toward
    // autosave.
    Receiver.DownloadMode = TDownloadMode::Tracks;
    for (int i = 1; i <= 40; ++i)
        Fix();
    EXPECT_EQ(saves, 2);
}

TEST_F(TripLogRecording, FixesGoToTheRecordingLogAfterAPaste)
{
    Recorder.SetRecording(true);
    Fix();
    Fix();
    // The clipboard holds the recording log with its two points.
    const std::vector<std::uint8_t> copied = EncodeTripLogClipboard({&Log(0)});
    EXPECT_EQ(Recorder.PasteTripLogs(copied.data(), copied.size()), 1);
    Fix();
    ASSERT_EQ(Logs(), 2u);
    EXPECT_EQ(Log(0).Points.size(), 3u);
    EXPECT_EQ(Log(1).Points.size(), 2u); // the copy is not recorded into
    EXPECT_EQ(Log(1).Header, Log(0).Header);
    // A buffer one byte short is refused with -1, and no log is added.
    EXPECT_EQ(Recorder.PasteTripLogs(copied.data(), copied.size() - 1), -1);
    EXPECT_EQ(Logs(), 2u);
}

TEST_F(TripLogRecording, DeletingTheRecordingLogStopsRecording)
{
    Network.TripLogs.append(std::make_unique<TTripLog>());
    Recorder.SetRecording(true);
    Fix();
    Fix();
    // Index 1 is the recording log; deleting it reports one deletion and ends recording.
    EXPECT_EQ(Recorder.DeleteTripLogs({1}, &Undo), 1);
    EXPECT_FALSE(Recorder.Recording());
    EXPECT_EQ(Recorder.CurrentLog(), nullptr);
    EXPECT_FALSE(Fix());
    EXPECT_EQ(Logs(), 1u);
    // Undo puts the log back with its points, but recording is not restarted.
    Undo.UndoLast();
    ASSERT_EQ(Logs(), 2u);
    EXPECT_EQ(Log(1).Points.size(), 2u);
    EXPECT_FALSE(Fix()); // the log put back is not recorded into
    EXPECT_EQ(Log(1).Points.size(), 2u);
}

TEST_F(TripLogRecording, ADownloadOfTwoTracksMakesTwoLogs)
{
    Receiver.DownloadMode = TDownloadMode::Tracks;
    Receiver.TrackName = "Morning";
    for (int i = 0; i < 3; ++i)
        Fix();
    // The next fix begins a new log, which takes the receiver's current track name.
    Recorder.StartNextTrip(); // the next track's first point
    // A 70-character name is cut to 63 characters in the header, as the check below shows.
    Receiver.TrackName = std::string(70, 'E');
    Fix();
    Fix();
    Recorder.StartNextTrip();
    // The header opened by the last StartNextTrip got no point, so no third log is left.
    Recorder.EndDownload(); // no point after the last header
    ASSERT_EQ(Logs(), 2u);
    EXPECT_EQ(Log(0).Header.Name, "Morning");
    EXPECT_EQ(Log(0).Points.size(), 3u);
    EXPECT_EQ(Log(1).Header.Name, std::string(63, 'E'));
    EXPECT_EQ(Log(1).Points.size(), 2u);
    EXPECT_EQ(Log(0).Header.Downloaded, 1);
    EXPECT_EQ(Log(1).Header.Downloaded, 1);
}

TEST_F(TripLogRecording, ADownloadNeverExtendsALogItDidNotBegin)
{
    Recorder.SetRecording(true);
    Fix();
    Receiver.DownloadMode = TDownloadMode::Tracks;
    // A download fix while a recorded log is open opens a new log and ends recording, leaving the
    // first log at its one point.
    Fix();
    Fix();
    Recorder.EndDownload();
    ASSERT_EQ(Logs(), 2u);
    EXPECT_EQ(Log(0).Points.size(), 1u);
    EXPECT_EQ(Log(1).Points.size(), 2u);
    EXPECT_FALSE(Recorder.Recording());
}

TEST_F(TripLogRecording, DeletingLogsTwoAndFourOfFiveIsUndoneOneByOne)
{
    for (int i = 1; i <= 5; ++i) {
        auto log = std::make_unique<TTripLog>();
        log->Header.Name = "Log " + std::to_string(i);
        Network.TripLogs.append(std::move(log));
    }
    // Indices 1 and 3 go; the notices show 3 removed before 1, so the lower index still names the
    // same log. Each deletion is its own undo entry, and undoing both brings back the original
    // order.
    EXPECT_EQ(Recorder.DeleteTripLogs({1, 3}, &Undo), 2);
    ASSERT_EQ(Logs(), 3u);
    EXPECT_EQ(Log(1).Header.Name, "Log 3");
    EXPECT_EQ(Undo.size(), 2u);
    EXPECT_EQ(Notices.Changed, (std::vector<std::pair<int, bool>> {{3, true}, {1, true}}));
    Undo.UndoLast();
    EXPECT_EQ(Logs(), 4u);
    Undo.UndoLast();
    ASSERT_EQ(Logs(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Log(static_cast<std::size_t>(i)).Header.Name, "Log " + std::to_string(i + 1));
}

TEST_F(TripLogRecording, DeleteAllStopsRecordingWithoutUndo)
{
    Recorder.SetRecording(true);
    Fix();
    Recorder.DeleteAllTripLogs();
    EXPECT_EQ(Logs(), 0u);
    EXPECT_FALSE(Recorder.Recording());
    EXPECT_TRUE(Undo.empty());
}

TEST_F(TripLogRecording, DeletingAReadingAsksAndIsUndone)
{
    Recorder.SetRecording(true);
    Fix();
    Fix();
    // 13.4112 m/s is 30 mph, which the prompt shows as "30.0 miles/hour".
    Receiver.Velocity.Speed = 13.4112; // 30 mph
    Fix();
    Recorder.SetRecording(false);
    Log(0).Header.Name = "North";
    const std::vector<TTripLogPoint> before = Log(0).Points;

    // The first answer refuses the deletion and leaves the points as they were; the second answer
    // deletes.
    Prompter.Answers = {TAnswer::No, TAnswer::Yes};
    // Point index 2 is the third reading, shown as "Point #3" at 2 seconds from the start.
    EXPECT_FALSE(Recorder.DeletePoint(0, 2, Prompter, 2, &Undo));
    EXPECT_EQ(Log(0).Points, before);
    EXPECT_TRUE(Recorder.DeletePoint(0, 2, Prompter, 2, &Undo));
    ASSERT_EQ(Prompter.Asked.size(), 2u);
    EXPECT_EQ(Prompter.Asked[1].Text,
              "Delete this GPS reading from the Trip Log \"North\"?\r\tPoint #3, at 2 seconds, "
              "30.0 miles/hour\rClicking \"Yes\" will affect this plot as well as all future "
              "Travel Time && Delay reports and other calculations from this Trip Log.");
    EXPECT_EQ(Prompter.Asked[1].Buttons, BtnYes | BtnNo | BtnHelp);
    EXPECT_EQ(Log(0).Points.size(), 2u);
    EXPECT_EQ(Notices.Changed.back(), (std::pair<int, bool> {0, true}));
    Undo.UndoLast();
    EXPECT_EQ(Log(0).Points, before);
    // After undo there are three points again, so index 3 is past the last one and nothing is
    // asked or deleted.
    EXPECT_FALSE(Recorder.DeletePoint(0, 3, Prompter, 2, &Undo)); // no such reading
}

TEST_F(TripLogRecording, PropertiesAreUndone)
{
    Network.TripLogs.append(std::make_unique<TTripLog>());
    Log(0).Header.Name = "Before edit";
    const TTripLogHeader old = Log(0).Header;
    TUndoTarget target;
    target.Which = 0;
    // The snapshot is taken before the header is edited, so undo returns the name, time shift and
    // colour in one step.
    Undo.record(TUndoKind::ChangeTripLog, std::move(target));
    Log(0).Header.Name = "After edit";
    Log(0).Header.TimeShift = 2.5f;
    Log(0).Header.CustomColor = 1;
    Undo.UndoLast();
    EXPECT_EQ(Log(0).Header, old);
}

} // namespace
} // namespace korva
