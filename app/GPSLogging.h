#pragma once

// Recording trip logs from the receiver's fixes and downloading them from a
// Garmin receiver's track log: the logging command, the offer of a new file,
// automatic saving, and stopping when the data stream is interrupted.

#include "gps/GPSConnectionSettings.h"
#include "gps/GPSReceiver.h"
#include "gps/TripLogRecorder.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>

namespace korva {

class TGPSCommands;
class TKORVAMainMDI;

inline constexpr const char *RecordingInterruptedText =
    "Stopped recording the Trip Log.\r\nThe data stream from the GPS receiver was interrupted.\r\n"
    "Make sure the data cable is securely connected to your computer and GPS receiver and the "
    "power to the GPS receiver is reliable.";

class TGPSLogging : public QObject
{
    Q_OBJECT
public:
    TGPSLogging(TKORVAMainMDI &main, TGPSCommands &gps);

    TTripLogRecorder &recorder() { return m_recorder; }

    void StartLoggingActionExecute();
    // The logging command's caption and state: enabled only while tracking.
    void RefreshLoggingCommand();
    // For the trip-log list's entries: start (or stop) logging, download the track log.
    void startLogging() { StartLoggingActionExecute(); }
    void downloadTrips();
    // Recording ends with the connection.
    void stopRecording();
    // Automatic saving as the connection settings say.
    void applySettings(const TGPSConnectionSettings &settings);

    QProgressDialog *downloadProgress() const { return m_progress; }

signals:
    // The caption and state the logging command took.
    void loggingCommandChanged(const QString &caption, bool enabled);

private:
    void onReceiverEvent(TGPSEvent event);
    void onTrackPoint();
    void onEndTrackDownload();
    void signalInterrupted();
    void offerNewFile();
    void autoSave();
    bool diagramWindowOpen() const;

    TKORVAMainMDI &m_main;
    TGPSCommands &m_gps;
    // The document's one recorder, shared with the trip-log list.
    TTripLogRecorder &m_recorder;
    QPointer<QProgressDialog> m_progress;
    bool m_offering = false;
    bool m_warning = false;
    bool m_saveFailureTold = false;
};

} // namespace korva
