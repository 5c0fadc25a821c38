#pragma once

// Recording, downloading and deleting the trip logs of the open document.
// Fixes go to the log that recording (or a download) started, held by
// identity, so logs pasted, merged or put back by undo meanwhile never
// receive them.

#include "edit/DocumentObserver.h"
#include "gps/GPSReceiver.h"
#include "model/Network.h"
#include "model/Prompter.h"
#include "model/UndoRecorder.h"

#include <functional>
#include <string_view>
#include <vector>

namespace korva {

// One fix as a trip log takes it.
struct TTripFix
{
    double Time = 0.0; // UTC days since 30 December 1899
    double Latitude = 0.0; // radians
    double Longitude = 0.0; // radians
    double Altitude = 0.0; // metres
    double Speed = 0.0; // metres per second
    double Heading = 0.0; // radians clockwise from north
};

inline constexpr const char *NewTripLogFileText =
    "In order to save the trip log now recording, you'll need to create a new file.\r"
    "Would you like to create that now?";
inline constexpr int NewTripLogFileHelpTopic = 81;
inline constexpr int DeletePointHelpTopic = 200;

class TTripLogRecorder
{
public:
    TTripLogRecorder(TNetwork &network, TDocumentObserver &observer);

    bool Recording() const { return m_recording; }
    // The log fixes go to, while it is still in the document.
    TTripLog *CurrentLog() const;
    int ReadingsSinceSave() const { return m_readings; }

    void SetRecording(bool on);
    // Stops recording and begins a new empty log (the next track of a download).
    void StartNextTrip();
    // Records the receiver's fix while recording or downloading a track log;
    // true when the fix was taken.
    bool RecordFix(TGPSReceiver &receiver);
    // The end of a track download: an empty log it began is removed.
    void EndDownload();

    // Adds a fix to the current log; the first fills the header (name, start
    // time, base position). trackName names a downloaded log.
    void AddFix(TTripLog &log, const TTripFix &fix, std::string_view trackName, bool downloaded);

    // Removes the logs at the indices (0-based), each undoable on its own;
    // recording stops when its log goes.
    int DeleteTripLogs(std::vector<int> indices, TUndoRecorder *recorder);
    // Appends the logs of a clipboard block; -1 when the block is refused.
    int PasteTripLogs(const std::uint8_t *data, std::size_t size);
    // Stops recording and frees every log, without undo.
    void DeleteAllTripLogs();
    // Asks, then removes one reading (undoable); true when it went.
    bool DeletePoint(int logIndex, int pointIndex, TPrompter &prompter, int speedUnit,
                     TUndoRecorder *recorder);

    void PrepareDerivedValues(TTripLog &log, bool show);
    void NotifyTripLogChanged(const TTripLog &log, bool forget);

    // Automatic saving every SaveFrequency recorded readings (not downloaded ones).
    bool AutoSave = false;
    int SaveFrequency = 15;
    std::function<void()> Save;
    // Runs before recording appends its new log (the offer of a new file).
    std::function<void()> BeforeNewLog;

private:
    TTripLog &BeginLog(bool byDownload);
    // Ends the current log: kept with strictly increasing times, or dropped when empty.
    void FinishLog();
    int IndexOf(const TTripLog &log) const;

    TNetwork &m_network;
    TDocumentObserver &m_observer;
    bool m_recording = false;
    TTripLog *m_log = nullptr; // compared, and used only while the document holds it
    bool m_logByDownload = false;
    int m_readings = 0;
};

// Adds a fix to a log as a reading; the first one also sets the start time,
// the base position and the derived values.
TPointAdded RecordTripFix(TTripLog &log, const TTripFix &fix);

// "Delete this GPS reading from the Trip Log ..." for a reading.
std::string DeletePointText(const TTripLog &log, int pointIndex, int speedUnit);

} // namespace korva
