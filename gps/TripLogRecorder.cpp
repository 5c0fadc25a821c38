/*
 * Turns receiver fixes into trip log readings and keeps the document's list of logs and its
 * observer in step. One target log is held by pointer and used only while the network's list still
 * contains it. Alongside it the class keeps a flag for whether a download began that log, and a
 * count of readings since the last automatic save. Starting recording or a next trip first
 * finishes the previous log, which drops it when empty. RecordFix passes each valid fix through
 * AddFix to RecordTripFix.
 */
#include "gps/TripLogRecorder.h"

#include "edit/TripLogDeletion.h"
#include "files/TripLogClipboard.h"
#include "model/Text1252.h"
#include "model/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korva {

namespace {

constexpr double MetresPerSecondPerMph = 0.44704;

} // namespace

TPointAdded RecordTripFix(TTripLog &log, const TTripFix &fix)
{
    TTripLogHeader &h = log.Header;
    // The first fix becomes the base: every reading is stored as float offsets from it, so the
    // first reading is all zeros.
    if (log.Points.empty()) {
        h.StartTime = fix.Time;
        h.BaseLongitude = fix.Longitude;
        h.BaseLatitude = fix.Latitude;
        h.BaseAltitude = fix.Altitude;
        h.Visible = 1;
        log.PrepareDerivedValues();
    }
    TTripLogPoint point;
    point.Time = static_cast<float>(fix.Time - h.StartTime);
    point.Longitude = static_cast<float>(fix.Longitude - h.BaseLongitude);
    point.Latitude = static_cast<float>(fix.Latitude - h.BaseLatitude);
    point.Altitude = static_cast<float>(fix.Altitude - h.BaseAltitude);
    point.Speed = static_cast<float>(fix.Speed);
    point.Heading = static_cast<float>(fix.Heading);
    return log.AddPoint(point);
}

TTripLogRecorder::TTripLogRecorder(TNetwork &network, TDocumentObserver &observer)
    : m_network(network)
    , m_observer(observer)
{ }

TTripLog *TTripLogRecorder::CurrentLog() const
{
    // indexOf searches the document's list, so a log no longer listed yields nullptr and m_log is
    // not dereferenced after the list drops it.
    return m_log && m_network.TripLogs.indexOf(m_log) ? m_log : nullptr;
}

int TTripLogRecorder::IndexOf(const TTripLog &log) const
{
    const auto index = m_network.TripLogs.indexOf(&log);
    return index ? static_cast<int>(*index) : -1;
}

TTripLog &TTripLogRecorder::BeginLog(bool byDownload)
{
    auto log = std::make_unique<TTripLog>();
    m_log = log.get();
    m_logByDownload = byDownload;
    m_network.TripLogs.append(std::move(log));
    return *m_log;
}

void TTripLogRecorder::FinishLog()
{
    TTripLog *log = CurrentLog();
    m_log = nullptr;
    if (!log)
        return;
    // A log with readings stays, pruned to strictly increasing times; an empty one is taken out of
    // the list and the observer told.
    if (!log->Points.empty()) {
        log->RemoveNonIncreasingTimes();
        return;
    }
    const int index = IndexOf(*log);
    m_network.TripLogs.take(static_cast<std::size_t>(index));
    m_observer.TripLogListChanged();
}

void TTripLogRecorder::SetRecording(bool on)
{
    if (on == m_recording)
        return;
    // Switching either way finishes the previous log first, so an empty recording is discarded.
    FinishLog();
    if (on) {
        // The offer of a new file comes first: a new document would drop the log.
        if (BeforeNewLog)
            BeforeNewLog();
        BeginLog(false);
    }
    m_recording = on;
    m_readings = 0;
    m_observer.TripLogListChanged();
}

void TTripLogRecorder::StartNextTrip()
{
    // Stops any recording, which finishes its log, then finishes a download log as well, before
    // the new download log begins.
    SetRecording(false);
    FinishLog();
    if (BeforeNewLog)
        BeforeNewLog();
    BeginLog(true);
    m_observer.TripLogListChanged();
}

void TTripLogRecorder::EndDownload()
{
    if (m_logByDownload)
        FinishLog();
}

bool TTripLogRecorder::RecordFix(TGPSReceiver &receiver)
{
    const bool downloading = receiver.DownloadMode == TDownloadMode::Tracks;
    if (!m_recording && !downloading)
        return false;
    const TGeodeticFix position = receiver.GetGeodeticPosition();
    const TVelocity velocity = receiver.GetVelocity();
    const std::optional<double> time = receiver.GetUTCTime();
    // A fix lacking position, velocity or UTC time is dropped without touching any log.
    if (!position.Valid || !velocity.Valid || !time)
        return false;
    TTripLog *log = CurrentLog();
    // When the current log was begun by recording, SetRecording(false) finishes it, dropping it if
    // empty, before BeginLog(true) starts the download's own log.
    if (downloading && (!log || !m_logByDownload)) {
        // A download fills only logs it began itself.
        SetRecording(false);
        log = &BeginLog(true);
    } else if (!log) {
        SetRecording(false); // the recording log went with its document
        return false;
    }
    AddFix(*log,
           {*time, position.Latitude, position.Longitude, position.Altitude, velocity.Speed,
            velocity.Heading},
           downloading ? receiver.GetTrackName() : std::string(), !m_recording && downloading);
    // Only live-recorded readings count toward auto-save. max(SaveFrequency, 1) makes a frequency
    // of 0 or less save at every reading; with 15, the fifteenth reading saves and restarts the
    // count.
    if (AutoSave && m_recording && !downloading && ++m_readings >= std::max(SaveFrequency, 1)) {
        m_readings = 0;
        if (Save)
            Save();
    }
    return true;
}

void TTripLogRecorder::AddFix(TTripLog &log, const TTripFix &fix, std::string_view trackName,
                              bool downloaded)
{
    // first is read before RecordTripFix adds the reading, because the header is filled only while
    // the log is empty.
    const bool first = log.Points.empty();
    if (first) {
        TTripLogHeader &h = log.Header;
        if (!trackName.empty()) {
            h.Name = std::string(trackName.substr(0, TTripLogHeader::NameLength));
        } else {
            char name[32];
            // The log is already in the list, so the list size numbers it: the third listed log is
            // named "Trip #3".
            std::snprintf(name, sizeof name, "Trip #%zu", m_network.TripLogs.size());
            h.Name = name;
        }
        h.SyncTime = m_network.GPSSync.SyncTime;
        h.Downloaded = downloaded ? 1 : 0;
    }
    if (RecordTripFix(log, fix) == TPointAdded::Ignored)
        return;
    m_network.Modified = true;
    if (first) {
        // After the first accepted reading the derived values are refreshed, and the observer
        // lists the log with show set.
        PrepareDerivedValues(log, true);
        m_readings = 0;
    }
    m_observer.TripLogLineChanged(IndexOf(log));
}

void TTripLogRecorder::PrepareDerivedValues(TTripLog &log, bool show)
{
    log.PrepareDerivedValues();
    m_observer.TripLogListed(IndexOf(log), show);
}

void TTripLogRecorder::NotifyTripLogChanged(const TTripLog &log, bool forget)
{
    const int index = IndexOf(log);
    if (index >= 0)
        m_observer.NotifyTripLogChanged(index, forget);
}

int TTripLogRecorder::DeleteTripLogs(std::vector<int> indices, TUndoRecorder *recorder)
{
    if (TTripLog *log = CurrentLog();
        log && std::find(indices.begin(), indices.end(), IndexOf(*log)) != indices.end()) {
        // Its log goes as it is: recording stops without a log to finish.
        m_log = nullptr;
        if (m_recording) {
            m_recording = false;
            m_readings = 0;
        }
    }
    // Highest index first with duplicates removed, so removing one log never shifts the index of
    // one still to be removed; {1, 4, 1} becomes {4, 1}.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    const int removed = korva::DeleteTripLogs(m_network, indices, recorder);
    if (removed == 0)
        return 0;
    for (int index : indices)
        m_observer.NotifyTripLogChanged(index, true);
    m_observer.TripLogListChanged();
    return removed;
}

int TTripLogRecorder::PasteTripLogs(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::unique_ptr<TTripLog>> logs;
    // A refused block returns -1; a block with no logs returns 0 and leaves the document
    // unmodified.
    if (!DecodeTripLogClipboard(data, size, logs))
        return -1;
    for (auto &log : logs) {
        m_network.TripLogs.append(std::move(log));
        m_observer.NotifyTripLogChanged(static_cast<int>(m_network.TripLogs.size()) - 1, false);
    }
    if (!logs.empty()) {
        m_network.Modified = true;
        m_observer.TripLogListChanged();
    }
    // logs keeps its size after its pointers are moved out, so this counts the appended logs.
    return static_cast<int>(logs.size());
}

void TTripLogRecorder::DeleteAllTripLogs()
{
    m_recording = false;
    m_log = nullptr;
    m_readings = 0;
    m_network.TripLogs.clear();
    m_observer.TripLogListChanged();
}

std::string DeletePointText(const TTripLog &log, int pointIndex, int speedUnit)
{
    const TTripLogPoint &point = log.Points.at(static_cast<std::size_t>(pointIndex));
    // Readings store m/s. Dividing by the mph factor gives mph, and SpeedFactor then scales to the
    // chosen unit; 13.4112 m/s is 30 mph.
    const double speed = point.Speed / MetresPerSecondPerMph * SpeedFactor(speedUnit);
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "\r\tPoint #%d, at %.0f seconds, %.1f ", pointIndex + 1,
                  point.Time * SecondsPerDay, speed);
    return "Delete this GPS reading from the Trip Log \"" + Cp1252ToUtf8(log.Header.Name) + "\"?"
        + numbers + std::string(SpeedUnitWord(speedUnit))
        + "\rClicking \"Yes\" will affect this plot as well as all future Travel Time && Delay "
          "reports and other calculations from this Trip Log.";
}

bool TTripLogRecorder::DeletePoint(int logIndex, int pointIndex, TPrompter &prompter, int speedUnit,
                                   TUndoRecorder *recorder)
{
    TTripLog *found = m_network.TripLogs.item(logIndex);
    if (!found || pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= found->Points.size())
        return false;
    TTripLog &log = *found;
    if (prompter.ask(TMessageKind::Confirmation, DeletePointText(log, pointIndex, speedUnit),
                     BtnYes | BtnNo | BtnHelp, DeletePointHelpTopic)
        != TAnswer::Yes)
        return false;
    // The undo entry names the log by index and is recorded while the reading is still present.
    TUndoTarget target;
    target.Which = logIndex;
    RecordUndo(recorder, TUndoKind::FilterTripLog, std::move(target));
    log.Points.erase(log.Points.begin() + pointIndex);
    m_network.Modified = true;
    m_observer.TripLogLineChanged(logIndex);
    m_observer.NotifyTripLogChanged(logIndex, true);
    return true;
}

} // namespace korva
