/*
 * Owns the program's single GPS receiver and drives it from the ViewGPS and ToggleGPSConnection
 * commands. PrepareReceiver reads the link from the open tracking window or from the stored
 * settings. It rebuilds the receiver and its port when the type or port identity changes, and
 * wires every receiver event to handle, which refreshes the status and passes the event on as
 * receiverEvent. The default ports hand bytes and losses to whichever receiver m_receiver holds
 * when they arrive. TGPSLogging is created here and listens to receiverEvent, so it sees each
 * event after this class has reacted to it.
 */
#include "GPSCommands.h"

#include "CommandActions.h"
#include "GPSLogging.h"
#include "GPSSetupPage.h"
#include "GPSStatusForm.h"
#include "TripLogsPage.h"
#include "MainMDI.h"
#include "gps/EarthmateReceiver.h"
#include "gps/NMEAReceiver.h"
#include "gps/SerialGPSPort.h"
#include "gps/TcpGPSPort.h"
#include "model/HelpTopics.h"
#include "model/Prompter.h"
#include "settings/SettingsEntries.h"
#include "views/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <charconv>

namespace korva {

// The receiver asks through whatever prompter the main window uses at the time.
class TForwardingPrompter : public TPrompter
{
public:
    explicit TForwardingPrompter(TKORVAMainMDI &main)
        : m_main(main)
    { }
    TAnswer ask(TMessageKind kind, const std::string &text, unsigned buttons,
                int helpTopic) override
    {
        return m_main.prompter().ask(kind, text, buttons, helpTopic);
    }
    TAnswer askTitled(const std::string &caption, TMessageKind kind, const std::string &text,
                      unsigned buttons, int helpTopic) override
    {
        return m_main.prompter().askTitled(caption, kind, text, buttons, helpTopic);
    }
    int choose(const TChoice &choice) override { return m_main.prompter().choose(choice); }

private:
    TKORVAMainMDI &m_main;
};

namespace {

// Any stored value above Gpsd's falls back to NMEA, so an unknown setting still yields a receiver.
TReceiverType TypeOf(std::uint8_t stored)
{
    return stored <= static_cast<std::uint8_t>(TReceiverType::Gpsd)
        ? static_cast<TReceiverType>(stored)
        : TReceiverType::NMEA;
}

// Converts the stored widths to the serial port's. Baud is capped at INT32_MAX. Parity is capped
// at 4 and software flow at 3, the last of the setup page's five parity and four flow entries.
// Hardware flow keeps only its four low bits, one per setup-page checkbox.
TSerialSettings SerialOf(const TGPSConnectionSettings &c)
{
    TSerialSettings s;
    s.ComNumber = static_cast<std::int16_t>(c.PortNumber);
    s.Baud = static_cast<std::int32_t>(std::min<std::uint32_t>(c.Baud, INT32_MAX));
    s.DataBits = static_cast<std::int16_t>(c.DataBits);
    s.StopBits = static_cast<std::int16_t>(c.StopBits);
    s.Parity = static_cast<TParity>(std::min<std::uint8_t>(c.Parity, 4));
    s.HWFlowOptions = c.HWFlow & 15;
    s.SwFlow = static_cast<TSwFlow>(std::min<std::uint8_t>(c.SWFlow, 3));
    s.EnableDTROnOpen = c.DTROn;
    return s;
}

} // namespace

// Splits at the last colon. "gps.local:3000" gives gps.local and 3000, and ":5000" gives localhost
// and 5000. "gps.local" has no colon, so the whole text is the host and the port is 2947.
// "gps.local:abc", "gps.local:0", "gps.local:" and "gps.local:70000" (out of range for uint16) all
// keep 2947.
std::pair<std::string, std::uint16_t> DaemonAddress(const std::string &text)
{
    const std::size_t colon = text.rfind(':');
    std::string host = text.substr(0, colon);
    if (host.empty())
        host = "localhost";
    std::uint16_t port = 2947;
    if (colon != std::string::npos) {
        const char *first = text.data() + colon + 1;
        const char *last = text.data() + text.size();
        std::uint16_t read = 0;
        const auto [end, error] = std::from_chars(first, last, read);
        // The whole remainder must parse: "host:80x" stops at the x, so end differs from last and
        // 2947 is kept.
        if (error == std::errc() && end == last && read != 0)
            port = read;
    }
    return {host, port};
}

QString GPSConnectFailedText(const std::string &reason)
{
    return QStringLiteral("Could not connect to the GPS receiver.\r\n")
        + QString::fromStdString(reason);
}

// Parented to the main window and deleted with it. The wake timer and the TGPSLogging made here
// are children of this object, so they go with it.
TGPSCommands::TGPSCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
    , m_prompter(std::make_unique<TForwardingPrompter>(main))
    , m_earthmateTimer(new QTimer(this))
{
    m_earthmateTimer->setObjectName(QStringLiteral("EarthmateWake"));
    m_earthmateTimer->setInterval(EarthmateWakeMs);
    connect(m_earthmateTimer, &QTimer::timeout, this, &TGPSCommands::earthmateWaitElapsed);
    m_logging = new TGPSLogging(main, *this);

    TCommandActions &commands = main.commands();
    commands.setHandler(TCommand::ViewGPS, [this] { ViewGPSExecute(); });
    commands.setHandler(TCommand::ToggleGPSConnection, [this] { ToggleGPSConnectionExecute(); });
}

// The receiver is destroyed only after this body, when members are destroyed. With every callback
// cleared first, any event raised during that teardown reaches no handler.
TGPSCommands::~TGPSCommands()
{
    // The receiver goes quietly: nothing is left to hear it.
    if (m_receiver)
        for (int e = 0; e < GPSEventCount; ++e)
            m_receiver->SetEvent(static_cast<TGPSEvent>(e), nullptr);
}

void TGPSCommands::setPortMaker(TPortMaker maker)
{
    m_portMaker = std::move(maker);
}

void TGPSCommands::setClock(TGPSClock *clock)
{
    m_clock = clock;
}

TGPSClock &TGPSCommands::clock()
{
    // Without an injected clock the member TSystemClock is used. An injected clock is not owned
    // here.
    return m_clock ? *m_clock : m_systemClock;
}

TGPSStatusForm *TGPSCommands::statusForm() const
{
    // m_formWindow is a QPointer and the window deletes itself on close, so this returns null once
    // the tracking window is closed.
    return m_formWindow ? qobject_cast<TGPSStatusForm *>(m_formWindow->widget()) : nullptr;
}

QAction *TGPSCommands::trackingAction() const
{
    return m_main.commands().action(TCommand::ToggleGPSConnection);
}

TGPSLink TGPSCommands::loadLink() const
{
    // An open tracking window wins, including edits not yet stored. Otherwise the settings are
    // read, and Daemon and AnyTalker fall back to TGPSLink's own defaults when not stored.
    if (const TGPSStatusForm *form = statusForm())
        return form->link();
    const TSettingsStore &store = m_main.settings();
    TGPSLink link;
    link.Connection = store.read(settings::GPSConnection);
    link.PortName = store.read(settings::GPSPortName);
    link.Daemon = store.read(settings::GPSDaemon, link.Daemon);
    link.AnyTalker = store.read(settings::GPSAnyTalker, link.AnyTalker);
    return link;
}

std::unique_ptr<TGPSPort> TGPSCommands::makePort(TReceiverType type, const TGPSLink &link)
{
    // An injected maker replaces both default ports, and its port gets none of the callbacks
    // below.
    if (m_portMaker)
        return m_portMaker(type, link);
    // Received bytes go to whichever receiver holds the port.
    auto deliver = [this](const std::uint8_t *data, std::size_t size) {
        if (m_receiver)
            m_receiver->Receive(data, size);
    };
    auto lost = [this] {
        if (m_receiver)
            m_receiver->PortLost();
    };
    if (type == TReceiverType::Gpsd) {
        const auto [host, port] = DaemonAddress(link.Daemon);
        auto tcp = std::make_unique<TTcpGPSPort>(host, port);
        tcp->OnData = deliver;
        tcp->OnLost = lost;
        // The connection is made in the background; one that cannot be made
        // ends tracking, and the user is told once the socket's signal is done.
        tcp->OnConnectFailed = [this](const std::string &reason) {
            // The receiver hears of the failure before StopGPSTracking, so the status that the
            // stop emits comes after it.
            if (m_receiver)
                m_receiver->ConnectFailed(reason);
            StopGPSTracking();
            // The reason is captured by value, because the reference passed in need not live until
            // the timer fires.
            QTimer::singleShot(0, this, [this, reason] { sayConnectFailed(reason); });
        };
        return tcp;
    }
    auto serial = std::make_unique<TSerialGPSPort>(link.PortName);
    serial->OnData = deliver;
    serial->OnLost = lost;
    return serial;
}

void TGPSCommands::wire(TGPSReceiver &receiver)
{
    for (int e = 0; e < GPSEventCount; ++e) {
        const auto event = static_cast<TGPSEvent>(e);
        // The receiver argument is ignored: handle always works on m_receiver.
        receiver.SetEvent(event, [this, event](TGPSReceiver &) { handle(event); });
    }
}

void TGPSCommands::PrepareReceiver()
{
    const TGPSLink link = loadLink();
    const TReceiverType type = TypeOf(link.Connection.ReceiverType);
    // A port is made for this identity: the daemon text for gpsd, the device path otherwise. With
    // an empty device path, changing only the port number leaves the identity unchanged. That
    // change is passed on only through SetSerialSettings.
    const std::string identity = type == TReceiverType::Gpsd ? link.Daemon : link.PortName;
    // A connected receiver keeps its port even when the settings name another. For example, while
    // tracking on /dev/ttyUSB0 the field is changed to /dev/ttyUSB1. Nothing is rebuilt until
    // tracking stops and PrepareReceiver runs again.
    const bool portChanged = identity != m_portIdentity && m_receiver && !m_receiver->Connected();
    if (!m_receiver || type != m_receiverType || portChanged) {
        // Only a type change gets here while connected. Tracking is stopped first, so logging and
        // the captions see the disconnect before the old receiver is destroyed.
        if (m_receiver && m_receiver->Connected())
            StopGPSTracking();
        // The old receiver and its port are gone before the new port is made.
        m_receiver.reset();
        m_receiver = CreateReceiver(type, makePort(type, link), clock(), *m_prompter);
        m_receiverType = type;
        m_portIdentity = identity;
        // Every new receiver gets these two fixed values; neither comes from the settings.
        m_receiver->OfferToUpdateSystemTime = true;
        m_receiver->SecondsTolerance = 5;
        wire(*m_receiver);
        emit receiverChanged();
    }
    // Applied on every call, even to a connected receiver. The unsigned stored value is capped at
    // INT32_MAX.
    m_receiver->SetToleratedInterruption(static_cast<std::int32_t>(
        std::min<std::uint32_t>(link.Connection.Interruption, INT32_MAX)));
    if (auto *nmea = dynamic_cast<TNMEAStandardGPSReceiver *>(m_receiver.get()))
        nmea->AnyTalker = link.AnyTalker;
    // Line settings are applied only while disconnected, so a running port keeps the settings it
    // was opened with.
    if (!m_receiver->Connected())
        m_receiver->SetSerialSettings(SerialOf(link.Connection));
    m_logging->applySettings(link.Connection);
    RefreshGPSStatus();
}

void TGPSCommands::StartGPSTracking()
{
    PrepareReceiver();
    // When already connected, only the captions are refreshed.
    if (!m_receiver->Connected()) {
        m_receiver->Connect();
        RefreshGPSStatus();
        // ConnectError is checked right after Connect. A gpsd connection made in the background
        // reports failure later, through OnConnectFailed in makePort.
        if (!m_receiver->ConnectError().empty())
            sayConnectFailed(m_receiver->ConnectError());
        else if (m_receiverType == TReceiverType::Earthmate)
            m_earthmateTimer->start();
    }
    RefreshTrackingCommand();
    m_logging->RefreshLoggingCommand();
}

void TGPSCommands::sayConnectFailed(const std::string &reason)
{
    m_main.prompter().ask(TMessageKind::Error, GPSConnectFailedText(reason).toStdString(),
                          BtnOk | BtnHelp, help::GpsSetup);
}

void TGPSCommands::StopGPSTracking()
{
    // Also works with no receiver: recording still stops and the captions are refreshed.
    m_earthmateTimer->stop();
    if (m_receiver)
        m_receiver->Disconnect();
    m_logging->stopRecording();
    RefreshGPSStatus();
    RefreshTrackingCommand();
    m_logging->RefreshLoggingCommand();
}

void TGPSCommands::ToggleGPSConnectionExecute()
{
    if (m_receiver && m_receiver->Connected())
        StopGPSTracking();
    else
        StartGPSTracking();
}

void TGPSCommands::RefreshGPSStatus()
{
    // Without a receiver nothing is emitted, so listeners keep the last text.
    if (m_receiver)
        emit statusChanged(QString::fromLatin1(m_receiver->StatusString()));
}

void TGPSCommands::RefreshTrackingCommand()
{
    const bool connected = m_receiver && m_receiver->Connected();
    trackingAction()->setText(connected ? QStringLiteral("&Stop GPS Tracking")
                                        : QStringLiteral("&Start GPS Tracking"));
}

void TGPSCommands::earthmateWaitElapsed()
{
    // The cast fails when the receiver was replaced by another type, and the timer then stops. The
    // timer also stops once WakeIfOnlyPrompting returns false. Otherwise it keeps firing every
    // EarthmateWakeMs.
    auto *earthmate = dynamic_cast<TEarthmateGPSReceiver *>(m_receiver.get());
    if (!earthmate || !earthmate->WakeIfOnlyPrompting())
        m_earthmateTimer->stop();
    RefreshGPSStatus();
}

void TGPSCommands::handle(TGPSEvent event)
{
    switch (event) {
    case TGPSEvent::OnReceiverID:
    case TGPSEvent::OnGeodeticPosition:
        RefreshGPSStatus();
        break;
    case TGPSEvent::OnForcedDisconnect:
        StopGPSTracking();
        // The receiver may still say why once its message is done.
        QTimer::singleShot(0, this, &TGPSCommands::RefreshGPSStatus);
        break;
    default:
        break;
    }
    // Emitted after this class's own handling, so TGPSLogging sees a forced disconnect after
    // recording has already stopped.
    emit receiverEvent(event);
}

void TGPSCommands::ViewGPSExecute()
{
    // There is only one tracking window: a second call restores and activates it.
    if (m_formWindow) {
        if (m_formWindow->isMinimized())
            m_formWindow->showNormal();
        m_main.mdiArea()->setActiveSubWindow(m_formWindow);
        return;
    }
    auto *form = new TGPSStatusForm(*this, m_main.settings(), m_main.preferences());
    // The trip-log page is added before the window is placed and shown.
    addTripLogsPage(*form);
    m_formWindow = m_main.mdiArea()->addSubWindow(form);
    // Closing deletes the window and clears m_formWindow, so the next call builds a fresh form.
    m_formWindow->setAttribute(Qt::WA_DeleteOnClose);
    RestoreWindowPlacement(m_formWindow, m_main.settings(),
                           QString::fromLatin1(GPSWindowPlacementName));
    form->show();
    RefreshGPSStatus();
    RefreshTrackingCommand();
    m_logging->RefreshLoggingCommand();
}

// The trip list, whose logging and download entries are these commands'.
void TGPSCommands::addTripLogsPage(TGPSStatusForm &form)
{
    auto *page = new TTripLogsPage(m_main);
    page->setObjectName(QStringLiteral("TripLogsPage"));
    page->StartLogging = [this] { m_logging->startLogging(); };
    // The download shows its own progress (see TGPSLogging).
    page->DownloadTrips = [this] {
        m_logging->downloadTrips();
        return QString();
    };
    const auto followLogging = [page](const QString &caption, bool enabled) {
        page->StartLoggingAction->setText(caption);
        page->StartLoggingAction->setEnabled(enabled);
    };
    // The page is the connection's context, so the connection ends when the page is destroyed. The
    // signal reports only later changes, so the caption and state are copied from the action once
    // right away.
    connect(m_logging, &TGPSLogging::loggingCommandChanged, page, followLogging);
    const QAction *logging = m_main.commands().action(TCommand::StartLoggingAction);
    followLogging(logging->text(), logging->isEnabled());
    // Only a Garmin receiver keeps a track log to download.
    TGPSSetupPage *setup = form.setupPage();
    const auto followType = [page, setup] {
        page->DownLoadLogsAction->setEnabled(
            setup->ReceiverType->currentIndex() == static_cast<int>(TReceiverType::Garmin));
    };
    // Evaluated now and whenever the combo's index changes, including changes made by showLink.
    connect(setup->ReceiverType, &QComboBox::currentIndexChanged, page, followType);
    followType();
    form.addPage(page, QStringLiteral("Trip Logs"));
}

void TGPSCommands::closeStatusForm()
{
    if (m_formWindow)
        m_formWindow->close();
}

} // namespace korva
