/*
 * Records trip logs into the main window's shared recorder and downloads a Garmin receiver's track
 * log. The constructor hooks the recorder's BeforeNewLog and Save callbacks and subscribes to
 * TGPSCommands::receiverEvent. The position, interruption, track-point and end-of-download events
 * drive recording and downloading. Calls that start or stop recording refresh the shared logging
 * action, which also reaches the trip-log page through loggingCommandChanged. Messages raised
 * while a receiver event is handled are deferred with zero-delay timers, and flags keep each from
 * appearing twice at once.
 */
#include "GPSLogging.h"

#include "CommandActions.h"
#include "DiagramTripPoints.h"
#include "DiagramWindows.h"
#include "FileCommands.h"
#include "FilePaths.h"
#include "GPSCommands.h"
#include "MainMDI.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"
#include "files/DiagramFile.h"
#include "gps/GarminReceiver.h"
#include "model/HelpTopics.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace korva {

namespace {

// Saving while recording asks nothing: a backup that cannot be made is skipped.
class TQuietPrompter : public TPrompter
{
public:
    // Picks OK when it is offered, else Yes, else No, so a question asked during the save is
    // accepted without a dialog. A choice takes its default entry.
    TAnswer ask(TMessageKind, const std::string &, unsigned buttons, int) override
    {
        return (buttons & BtnOk) ? TAnswer::Ok : (buttons & BtnYes) ? TAnswer::Yes : TAnswer::No;
    }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

} // namespace

// Parented to the commands object and deleted with it.
TGPSLogging::TGPSLogging(TKORVAMainMDI &main, TGPSCommands &gps)
    : QObject(&gps)
    , m_main(main)
    , m_gps(gps)
    , m_recorder(main.tripLogRecorder())
{
    m_recorder.BeforeNewLog = [this] {
        offerNewFile();
    };
    m_recorder.Save = [this] {
        autoSave();
    };
    connect(&gps, &TGPSCommands::receiverEvent, this, &TGPSLogging::onReceiverEvent);
    main.commands().setHandler(TCommand::StartLoggingAction,
                               [this] { StartLoggingActionExecute(); });
}

void TGPSLogging::applySettings(const TGPSConnectionSettings &settings)
{
    m_recorder.AutoSave = settings.AutoSaveWhenRecording;
    // A stored frequency of 0 becomes 1, and values above INT_MAX become INT_MAX, so the int never
    // wraps negative.
    m_recorder.SaveFrequency =
        static_cast<int>(std::clamp<std::uint32_t>(settings.SaveFrequency, 1, INT_MAX));
}

void TGPSLogging::StartLoggingActionExecute()
{
    // Stops whenever recording. Starting needs a receiver that is tracking; without one the call
    // does nothing, not even a refresh.
    if (m_recorder.Recording()) {
        m_recorder.SetRecording(false);
    } else {
        const TGPSReceiver *receiver = m_gps.receiver();
        if (!receiver || receiver->Status() != TGPSStatus::GSTracking)
            return;
        // Settings are re-read at each start, from the open tracking window if there is one.
        applySettings(m_gps.loadLink().Connection);
        // Each new recording may report one save failure again.
        m_saveFailureTold = false;
        m_recorder.SetRecording(true);
    }
    RefreshLoggingCommand();
    m_main.RefreshCommandState();
}

void TGPSLogging::stopRecording()
{
    m_recorder.SetRecording(false);
    RefreshLoggingCommand();
}

void TGPSLogging::RefreshLoggingCommand()
{
    const TGPSReceiver *receiver = m_gps.receiver();
    // The command is enabled only while tracking, whatever the recording state.
    const bool tracking = receiver && receiver->Status() == TGPSStatus::GSTracking;
    const QString caption = m_recorder.Recording() ? QStringLiteral("Stop &Logging Trips")
                                                   : QStringLiteral("Start &Logging Trips");
    FollowRecordingLog(m_recorder);
    QAction *action = m_main.commands().action(TCommand::StartLoggingAction);
    action->setText(caption);
    action->setEnabled(tracking);
    emit loggingCommandChanged(caption, tracking);
}

bool TGPSLogging::diagramWindowOpen() const
{
    const QList<QMdiSubWindow *> children = m_main.mdiArea()->subWindowList();
    return std::any_of(children.begin(), children.end(), [](QMdiSubWindow *child) {
        return TDiagramWindows::formOf(child) != nullptr;
    });
}

void TGPSLogging::offerNewFile()
{
    // Never in the middle of a download: a new file would drop the tracks already read.
    const TGPSReceiver *receiver = m_gps.receiver();
    // m_offering stops a second offer while the question is still open. No offer is made while any
    // diagram window is open.
    if (m_offering || diagramWindowOpen()
        || (receiver && receiver->DownloadMode != TDownloadMode::None))
        return;
    m_offering = true;
    const TAnswer answer = m_main.prompter().ask(TMessageKind::Confirmation, NewTripLogFileText,
                                                 BtnYes | BtnNo | BtnHelp, NewTripLogFileHelpTopic);
    if (answer == TAnswer::Yes)
        m_main.fileCommands().FileNewExecute();
    m_offering = false;
}

void TGPSLogging::autoSave()
{
    // An untitled document has no file to save to, so recording goes on without saving.
    const QString name = m_main.documentFileName();
    if (name == QLatin1String(UntitledDocumentName))
        return;
    // Window contents are pulled into the document before it is written.
    m_main.refreshDocumentFromWindows();
    m_main.undoList().SetBottomSaved(false);
    TQuietPrompter quiet;
    TSaveResult result;
    // A save that throws is treated as a failed one, with the exception's text as the error.
    try {
        result = SaveDiagramFile(FilePath(name), m_main.document(), CurrentDiagramVersion, quiet);
    } catch (const std::exception &error) {
        result.Error = error.what();
    }
    m_main.RefreshCommandState();
    // After the first failure, later failures stay silent until logging is started again and
    // clears m_saveFailureTold.
    if (result.Saved || m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    // Told once the receiver's message is handled.
    const std::string text = CannotSaveText(FilePath(name), result.Error);
    QTimer::singleShot(0, this, [this, text] {
        m_main.prompter().ask(TMessageKind::Error, text, BtnOk | BtnHelp);
    });
}

void TGPSLogging::onReceiverEvent(TGPSEvent event)
{
    switch (event) {
    case TGPSEvent::OnGeodeticPosition:
        // The refresh comes first, because a position may be the fix that makes the status
        // tracking and so enables the command.
        RefreshLoggingCommand();
        if (TGPSReceiver *receiver = m_gps.receiver())
            m_recorder.RecordFix(*receiver);
        break;
    case TGPSEvent::OnSignalInterrupted:
        signalInterrupted();
        break;
    case TGPSEvent::OnTrackPoint:
        onTrackPoint();
        break;
    case TGPSEvent::OnEndTrackDownload:
        onEndTrackDownload();
        break;
    default:
        break;
    }
}

void TGPSLogging::signalInterrupted()
{
    // Recording stops on every interruption, but the warning is shown only if it was recording.
    const bool wasRecording = m_recorder.Recording();
    m_recorder.SetRecording(false);
    RefreshLoggingCommand();
    if (!wasRecording || m_warning)
        return;
    m_warning = true;
    // Shown once the receiver's message is handled, and never two at once.
    QTimer::singleShot(0, this, [this] {
        m_main.prompter().ask(TMessageKind::Warning, RecordingInterruptedText, BtnOk | BtnHelp,
                              help::GpsTripLogs);
        // Cleared only after ask returns, so interruptions in the meantime add no second warning.
        m_warning = false;
    });
}

void TGPSLogging::downloadTrips()
{
    const TGPSLink link = m_gps.loadLink();
    // A receiver is prepared only when the settings say Garmin and none is connected. If a
    // receiver of another type is connected, the cast below fails and the call returns with no
    // message.
    if (link.Connection.ReceiverType == static_cast<std::uint8_t>(TReceiverType::Garmin)
        && (!m_gps.receiver() || !m_gps.receiver()->Connected()))
        m_gps.PrepareReceiver();
    auto *garmin = dynamic_cast<TGarminGPSReceiver *>(m_gps.receiver());
    if (!garmin)
        return;
    // Live recording is stopped and a new file offered before the first downloaded point arrives.
    stopRecording();
    offerNewFile();
    garmin->StartTrackDownload();
    m_gps.RefreshGPSStatus();
    m_gps.RefreshTrackingCommand();
    // A connect failure here is reported at once, not deferred.
    if (!garmin->ConnectError().empty()) {
        m_main.prompter().ask(TMessageKind::Error,
                              GPSConnectFailedText(garmin->ConnectError()).toStdString(),
                              BtnOk | BtnHelp, help::GpsSetup);
        return;
    }
    // Only one progress dialog exists; a second download command leaves the open one as it is.
    if (m_progress)
        return;
    // A range of 0 to 0 shows a busy indicator until onTrackPoint learns the record count.
    m_progress = new QProgressDialog(QString::fromLatin1(garmin->StatusString()),
                                     QStringLiteral("Cancel"), 0, 0, &m_main);
    m_progress->setObjectName(QStringLiteral("DownloadProgress"));
    m_progress->setWindowTitle(QStringLiteral("Download Trips"));
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    // Cancel looks up the receiver at click time; if it is no longer a Garmin, the click does
    // nothing.
    connect(m_progress, &QProgressDialog::canceled, this, [this] {
        if (auto *receiver = dynamic_cast<TGarminGPSReceiver *>(m_gps.receiver()))
            receiver->EndDownload();
    });
    m_progress->show();
}

void TGPSLogging::onTrackPoint()
{
    auto *garmin = dynamic_cast<TGarminGPSReceiver *>(m_gps.receiver());
    if (!garmin)
        return;
    if (m_progress) {
        // For example, 120 expected and 130 received sets the value to 120. A negative expected
        // count becomes 0, which keeps the busy indicator.
        const int expected = std::max(garmin->ExpectedRecords(), 0);
        m_progress->setLabelText(QString::fromLatin1(garmin->StatusString()));
        m_progress->setMaximum(expected);
        m_progress->setValue(std::clamp(garmin->ReceivedRecords(), 0, expected));
    }
    // The finished trip is announced and a new one begun before this point is recorded, so the
    // point opens the new trip.
    if (garmin->IsNewTrack()) {
        if (const TTripLog *log = m_recorder.CurrentLog())
            m_recorder.NotifyTripLogChanged(*log, false);
        m_recorder.StartNextTrip();
    }
    m_recorder.RecordFix(*garmin);
}

void TGPSLogging::onEndTrackDownload()
{
    // The last downloaded trip is announced before EndDownload.
    if (const TTripLog *log = m_recorder.CurrentLog())
        m_recorder.NotifyTripLogChanged(*log, false);
    m_recorder.EndDownload();
    // Closing deletes the dialog and clears m_progress, so the next download makes a new one.
    if (m_progress)
        m_progress->close();
    m_gps.RefreshGPSStatus();
    m_gps.RefreshTrackingCommand();
    RefreshLoggingCommand();
    m_main.RefreshCommandState();
}

} // namespace korva
