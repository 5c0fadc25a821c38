#pragma once

// The GPS menu's receiver half: the one receiver of the program, created,
// replaced and wired from the connection settings; starting and stopping
// tracking; and every receiver event, passed on as a signal so the windows
// that show what the receiver says subscribe here.

#include "gps/GPSClock.h"
#include "gps/GPSConnectionSettings.h"
#include "gps/GPSReceiver.h"
#include "gps/ReceiverTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMdiSubWindow;
class QTimer;

namespace korva {

class TGPSLogging;
class TGPSStatusForm;
class TKORVAMainMDI;

// Everything that decides which receiver and port the program uses.
struct TGPSLink
{
    TGPSConnectionSettings Connection;
    std::string PortName; // a typed device path; empty: the port number's device
    std::string Daemon = "localhost:2947"; // gpsd's host:port
    bool AnyTalker = true;
};

// "host:port" split; the port 2947 when none (or an unreadable one) is given.
std::pair<std::string, std::uint16_t> DaemonAddress(const std::string &text);

// Told when the receiver's port cannot be opened.
QString GPSConnectFailedText(const std::string &reason);

// The tracking window's placement among the settings.
inline constexpr const char *GPSWindowPlacementName = "GPSReceiverView";

// How long an Earthmate that only prompts is given before it is woken again.
inline constexpr int EarthmateWakeMs = 2000;

class TGPSCommands : public QObject
{
    Q_OBJECT
public:
    explicit TGPSCommands(TKORVAMainMDI &main);
    ~TGPSCommands() override;

    // Makes the port of a new receiver; by default a serial port or, for
    // gpsd, a TCP connection. The port hands received bytes to receiver().
    using TPortMaker = std::function<std::unique_ptr<TGPSPort>(TReceiverType, const TGPSLink &)>;
    void setPortMaker(TPortMaker maker);
    // The clock the receivers read (and may set); null: the computer's.
    void setClock(TGPSClock *clock);

    TGPSReceiver *receiver() const { return m_receiver.get(); }
    TGPSLogging &logging() { return *m_logging; }
    TGPSStatusForm *statusForm() const;
    // The main window's start/stop command, which the tracking window shows too.
    QAction *trackingAction() const;

    // The connection settings: from the open tracking window, else stored.
    TGPSLink loadLink() const;

    void ViewGPSExecute();
    // Closes the tracking window, which stores its settings.
    void closeStatusForm();
    void ToggleGPSConnectionExecute();
    // Creates or replaces the receiver for the settings, without connecting.
    void PrepareReceiver();
    void StartGPSTracking();
    void StopGPSTracking();
    void RefreshGPSStatus();
    void RefreshTrackingCommand();

    // The Earthmate wake timer (running while only prompts may be arriving).
    QTimer *earthmateTimer() const { return m_earthmateTimer; }
    void earthmateWaitElapsed();

signals:
    // Every event of the receiver, in the order raised.
    void receiverEvent(korva::TGPSEvent event);
    // The status text after a refresh.
    void statusChanged(const QString &status);
    // The receiver came, went or was replaced.
    void receiverChanged();

private:
    void addTripLogsPage(TGPSStatusForm &form);
    void wire(TGPSReceiver &receiver);
    void handle(TGPSEvent event);
    void sayConnectFailed(const std::string &reason);
    std::unique_ptr<TGPSPort> makePort(TReceiverType type, const TGPSLink &link);
    TGPSClock &clock();

    TKORVAMainMDI &m_main;
    std::unique_ptr<class TForwardingPrompter> m_prompter;
    TSystemClock m_systemClock;
    TGPSClock *m_clock = nullptr;
    TPortMaker m_portMaker;
    std::unique_ptr<TGPSReceiver> m_receiver;
    TReceiverType m_receiverType = TReceiverType::NMEA;
    std::string m_portIdentity; // what the receiver's port was made for
    TGPSLogging *m_logging = nullptr;
    QPointer<QMdiSubWindow> m_formWindow;
    QTimer *m_earthmateTimer = nullptr;
};

} // namespace korva
