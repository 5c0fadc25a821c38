// Starting and stopping GPS tracking from the main window, the receiver the
// settings choose, and the tracking window's pages and stored settings.

#include "GPSWindowTestUtil.h"
#include "app/GPSSetupPage.h"
#include "app/GPSStatusForm.h"
#include "gps/EarthmateReceiver.h"
#include "gps/GarminReceiver.h"
#include "gps/GpsdReceiver.h"
#include "gps/NMEAReceiver.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTcpServer>
#include <QTimer>

namespace korva::test {
namespace {

// Menu title passed to choose() to reach the GPS menu; the ampersand marks the mnemonic and has to
// match the menu text exactly.
const QString Gps = QStringLiteral("&GPS");

TEST(GPSDaemonAddressTest, HostAndPort)
{
    using A = std::pair<std::string, std::uint16_t>;
    // Each pair is the stored daemon text and the host and port expected from it. A missing host
    // becomes localhost, and a port that is missing, non-numeric, zero or above 65535 becomes
    // 2947. So "host:99999" keeps "host" and gets 2947, and empty text gets both defaults.
    const std::pair<const char *, A> cases[] = {
        {"localhost:2947", {"localhost", 2947}},
        {"gps.example:3000", {"gps.example", 3000}},
        {"10.0.0.2", {"10.0.0.2", 2947}},
        {":4000", {"localhost", 4000}},
        {"host:99999", {"host", 2947}},
        {"host:12x", {"host", 2947}},
        {"host:0", {"host", 2947}},
        {"", {"localhost", 2947}},
    };
    // Streaming the text into the assertion names the failing input in the report.
    for (const auto &[text, address] : cases)
        EXPECT_EQ(DaemonAddress(text), address) << text;
}

TEST_F(GPSWindowTest, APortThatDoesNotOpenLeavesNotConnectedAndSaysWhy)
{
    // Each TTestPort the fixture's port maker creates copies this reason. A non-empty reason makes
    // open() return it instead of opening.
    Refusal = "/dev/ttyS0: No such file or directory";
    // Opening the tracking window first means its status label exists to be checked after the
    // failed start.
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    choose(Gps, QStringLiteral("&Start GPS Tracking"));
    // The failed open raises exactly one error message: a fixed line and the port's reason, joined
    // by CR LF.
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    EXPECT_EQ(prompter.Asked[0].Text,
              "Could not connect to the GPS receiver.\r\n/dev/ttyS0: No such file or directory");
    // After the failure the receiver is left not connected and the command reverts to Start, so
    // the user can try again.
    EXPECT_EQ(gps().receiver()->Status(), TGPSStatus::GSNotConnected);
    EXPECT_EQ(command(TCommand::ToggleGPSConnection)->text(),
              QStringLiteral("&Start GPS Tracking"));
    EXPECT_EQ(gps().statusForm()->statusLabel()->text(), QStringLiteral("Not Connected"));
}

TEST_F(GPSWindowTest, AGpsdThatRefusesIsToldOnceTheConnectionFails)
{
    // Listening on port 0 lets the system pick a free port. Closing the server straight away
    // leaves a port known to refuse connections.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const std::string address = "127.0.0.1:" + std::to_string(server.serverPort());
    server.close();
    // Without a port maker the commands build their real gpsd port, so the refusal comes from an
    // actual TCP connect.
    gps().setPortMaker(nullptr); // the real gpsd port
    TGPSConnectionSettings stored;
    // Type 3 gives the gpsd receiver, as the receiver-type test shows. The defaults fill the
    // type-dependent fields before the type itself is set.
    ApplyReceiverTypeDefaults(stored, 3);
    stored.ReceiverType = 3;
    storeConnection(stored);
    // The daemon address is a separate entry from the connection blob and is read when tracking
    // starts.
    TSettingsStore(iniFile()).write(settings::GPSDaemon, address);

    gps().StartGPSTracking(); // returns before the connection is made
    // The connect runs asynchronously, so at first the receiver is still polling, the command
    // already reads Stop and nothing has been asked.
    EXPECT_EQ(gps().receiver()->Status(), TGPSStatus::GSPolling);
    EXPECT_EQ(command(TCommand::ToggleGPSConnection)->text(), QStringLiteral("&Stop GPS Tracking"));
    EXPECT_TRUE(prompter.Asked.empty());
    QElapsedTimer waited;
    waited.start();
    // Events are processed in 10 ms slices for up to 3 s until the message arrives. The socket
    // error is only delivered through the event loop.
    while (prompter.Asked.empty() && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text,
              "Could not connect to the GPS receiver.\r\n" + address + ": Connection refused");
    // The message carries the address and the socket's reason, and the state returns to not
    // connected as with a port that will not open.
    EXPECT_EQ(gps().receiver()->Status(), TGPSStatus::GSNotConnected);
    EXPECT_EQ(command(TCommand::ToggleGPSConnection)->text(),
              QStringLiteral("&Start GPS Tracking"));
}

TEST_F(GPSWindowTest, TrackingStartsAndStopsWithTheStatusShown)
{
    TGPSConnectionSettings stored;
    stored.PortNumber = 3;
    stored.Baud = 9600;
    stored.Parity = 2;
    // The checks below show how these values reach the port and receiver: port 3 stays ComNumber
    // 3, parity 2 becomes TParity::Even, and the interruption goes to ToleratedInterruption().
    stored.Interruption = 12;
    storeConnection(stored);
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    const QLabel *status = gps().statusForm()->statusLabel();
    EXPECT_EQ(status->text(), QStringLiteral("Not Connected"));

    choose(Gps, QStringLiteral("&Start GPS Tracking"));
    EXPECT_EQ(status->text(), QStringLiteral("Polling Device"));
    EXPECT_EQ(command(TCommand::ToggleGPSConnection)->text(), QStringLiteral("&Stop GPS Tracking"));
    // Logging stays disabled while the receiver is only polling.
    EXPECT_FALSE(command(TCommand::StartLoggingAction)->isEnabled());
    ASSERT_TRUE(port->isOpen());
    EXPECT_EQ(port->Settings.ComNumber, 3);
    EXPECT_EQ(port->Settings.Baud, 9600);
    EXPECT_EQ(port->Settings.Parity, TParity::Even);
    EXPECT_EQ(port->Settings.HWFlowOptions, 10);
    EXPECT_EQ(gps().receiver()->ToleratedInterruption(), 12);
    EXPECT_TRUE(gps().receiver()->OfferToUpdateSystemTime);

    // The receiver counts a position only on the second valid sentence in a row. Seconds 0 and 1
    // therefore bring tracking, and with it logging.
    feed(DriveFix(0) + DriveFix(1));
    EXPECT_EQ(status->text(), QStringLiteral("Tracking"));
    EXPECT_TRUE(command(TCommand::StartLoggingAction)->isEnabled());
    feed(DriveFix(1)); // the same instant again is no fix
    // A repeated second-1 sentence gives no time advance, so the status drops back to searching
    // and logging is disabled again.
    EXPECT_EQ(status->text(), QStringLiteral("Searching for Fix"));
    EXPECT_FALSE(command(TCommand::StartLoggingAction)->isEnabled());

    choose(Gps, QStringLiteral("&Stop GPS Tracking"));
    EXPECT_EQ(status->text(), QStringLiteral("Not Connected"));
    // Stopping closes the memory port. Nothing is asked, because nothing failed.
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(command(TCommand::ToggleGPSConnection)->text(),
              QStringLiteral("&Start GPS Tracking"));
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST_F(GPSWindowTest, TheStoredTypeChoosesTheReceiverAndOnlyAnotherTypeReplacesIt)
{
    // Each start reads the connection settings from the store, so storing a new type before
    // StartGPSTracking chooses the receiver.
    auto startAs = [this](std::uint8_t type) {
        TGPSConnectionSettings stored;
        ApplyReceiverTypeDefaults(stored, type);
        stored.ReceiverType = type;
        storeConnection(stored);
        gps().StartGPSTracking();
        return gps().receiver();
    };
    TGPSReceiver *nmea = startAs(0);
    EXPECT_NE(dynamic_cast<TNMEAStandardGPSReceiver *>(nmea), nullptr);
    // The NMEA defaults accept sentences from any talker.
    EXPECT_TRUE(static_cast<TNMEAStandardGPSReceiver *>(nmea)->AnyTalker);
    gps().StopGPSTracking();
    // Starting again with the same type returns the same receiver object rather than building a
    // new one.
    EXPECT_EQ(startAs(0), nmea);
    gps().StopGPSTracking();
    EXPECT_NE(dynamic_cast<TEarthmateGPSReceiver *>(startAs(1)), nullptr);
    gps().StopGPSTracking();
    EXPECT_NE(dynamic_cast<TGarminGPSReceiver *>(startAs(2)), nullptr);
    gps().StopGPSTracking();
    TSettingsStore(iniFile()).write(settings::GPSDaemon, std::string("gpshost:3001"));
    EXPECT_NE(dynamic_cast<TGpsdReceiver *>(startAs(3)), nullptr);
    // Five starts made only four ports: the restart with an unchanged type made no new port.
    ASSERT_EQ(Made.size(), 4u);
    EXPECT_EQ(Made.back().first, TReceiverType::Gpsd);
    EXPECT_EQ(Made.back().second.Daemon, "gpshost:3001");
    // The first link was made before any daemon was stored, so it carries the default address. The
    // gpsd link carries the stored one.
    EXPECT_EQ(Made.front().second.Daemon, "localhost:2947");
}

TEST_F(GPSWindowTest, AForcedDisconnectStopsTracking)
{
    track();
    gps().receiver()->PortLost();
    // Queued reactions to the lost port run before the checks.
    ProcessEvents();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(gps().receiver()->Status(), TGPSStatus::GSNotConnected);
    EXPECT_EQ(command(TCommand::ToggleGPSConnection)->text(),
              QStringLiteral("&Start GPS Tracking"));
}

TEST_F(GPSWindowTest, EveryEventIsPassedOnInOrder)
{
    std::vector<TGPSEvent> heard;
    QObject::connect(&gps(), &TGPSCommands::receiverEvent,
                     [&heard](TGPSEvent e) { heard.push_back(e); });
    gps().StartGPSTracking();
    // Every sentence raises a raw-data event. Second 0 gives no position, second 1 gives one, and
    // the 9-second jump to second 10 raises an interruption before its position.
    feed(DriveFix(0) + DriveFix(1) + DriveFix(10));
    using E = TGPSEvent;
    EXPECT_EQ(heard,
              (std::vector<E> {E::OnRawDataUpdate, E::OnRawDataUpdate, E::OnGeodeticPosition,
                               E::OnRawDataUpdate, E::OnSignalInterrupted, E::OnGeodeticPosition}));
}

TEST_F(GPSWindowTest, EarthmatePromptingAtConnectIsWokenAfterTwoSeconds)
{
    TGPSConnectionSettings stored;
    ApplyReceiverTypeDefaults(stored, 1);
    storeConnection(stored);
    gps().StartGPSTracking();
    QTimer *wake = gps().earthmateTimer();
    ASSERT_TRUE(wake->isActive());
    // Starting the Earthmate type arms the wake timer with a 2000 ms interval.
    EXPECT_EQ(wake->interval(), 2000);
    const std::string prompt = "EARTHA\r\n";
    feed(prompt + prompt + prompt);
    // Prompts that arrive before the wait has elapsed are not answered.
    EXPECT_TRUE(port->Sent.empty()); // a prompt already running is not answered
    // Calling the timeout slot directly stands in for waiting two seconds. The receiver is still
    // polling afterwards.
    gps().earthmateWaitElapsed();
    EXPECT_EQ(gps().receiver()->Status(), TGPSStatus::GSPolling);
    feed(prompt);
    ASSERT_EQ(port->Sent.size(), 1u);
    EXPECT_EQ(std::string(port->Sent[0].begin(), port->Sent[0].end()), prompt);
    // After the wait, the next prompt is echoed back once, and the receiver moves on to searching.
    EXPECT_EQ(gps().receiver()->Status(), TGPSStatus::GSSearchingForFix);
    EXPECT_TRUE(wake->isActive());
    gps().earthmateWaitElapsed(); // the handshake is done: nothing more to wait for
    // A timeout after the handshake stops the timer without sending anything.
    EXPECT_FALSE(wake->isActive());
    EXPECT_EQ(port->Sent.size(), 1u);
}

TEST_F(GPSWindowTest, ClosingTheWindowStoresTheSettingsAsShown)
{
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    TGPSStatusForm *form = gps().statusForm();
    ASSERT_NE(form, nullptr);
    TGPSSetupPage *setup = form->setupPage();
    QStringList tabs;
    for (int i = 0; i < form->pages()->count(); ++i)
        tabs << form->pages()->tabText(i);
    EXPECT_EQ(tabs, (QStringList {"Position", "Trip Logs", "Setup", "Diagnostics"}));
    // A page added later goes in front of the setup.
    form->addPage(new QWidget, QStringLiteral("Options"));
    // addPage inserts before Setup, so the new page takes index 2 and Setup moves to index 3.
    EXPECT_EQ(form->pages()->tabText(2), QStringLiteral("Options"));

    setup->ReceiverType->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the page's
    // handler. For type 1 that handler disables the baud and DTR fields.
    emit setup->ReceiverType->activated(1);
    EXPECT_FALSE(setup->Baud->isEnabled());
    EXPECT_FALSE(setup->DTROn->isEnabled());
    setup->Port->setCurrentIndex(4);
    setup->PortName->setText(QStringLiteral("/dev/ttyUSB1"));
    // The combo index is zero-based and shows the port number one higher: index 4 reads COM 5 and
    // is stored as PortNumber 5.
    EXPECT_EQ(setup->Port->currentText(), QStringLiteral("COM 5"));
    gps().closeStatusForm();
    ProcessEvents();
    // Processing events lets the deferred deletion of the closed window finish, after which
    // statusForm() returns null.
    EXPECT_EQ(gps().statusForm(), nullptr);

    TSettingsStore store(iniFile());
    TGPSConnectionSettings expected;
    ApplyReceiverTypeDefaults(expected, 1);
    expected.PortNumber = 5;
    // The stored blob must equal, byte for byte, the encoding of the type-1 defaults with only the
    // port changed.
    EXPECT_EQ(store.binaryValue(QStringLiteral("GPSConnection")), EncodeGPSConnection(expected));
    EXPECT_EQ(store.read(settings::GPSPortName), "/dev/ttyUSB1");
    EXPECT_EQ(store.read(settings::GPSDaemon), "localhost:2947");
    // The port name, daemon address and any-talker flag are kept as entries separate from the
    // blob.
    EXPECT_TRUE(store.read(settings::GPSAnyTalker, false));
    // 9600 baud, no hardware flow, DTR on.
    const std::vector<std::uint8_t> bytes = *store.binaryValue(QStringLiteral("GPSConnection"));
    // The baud is little-endian across bytes 4 and 5: 0x80 | 0x25 << 8 = 9600.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 9600);
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ(bytes[14], 0);
}

TEST_F(GPSWindowTest, ThePositionPageShowsTheFix)
{
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    TGPSStatusForm *form = gps().statusForm();
    track();
    // This GGA sentence supplies the altitude. The RMC sentence for second 2 that follows then
    // supplies the speed.
    feed(NMEA("GPGGA,100002.000,4800.0108,N,01100.000,E,1,08,1.0,123.4,M,47.0,M,,") + DriveFix(2));
    QStringList shown;
    for (int row = 0; row < 4; ++row)
        shown << form->positionLabel(row)->text();
    // 123.4 m up; 10 m/s is 22.37 miles/hour.
    EXPECT_EQ(
        shown,
        (QStringList {QStringLiteral("N 48\u00B0  0.0108'"), QStringLiteral("E 11\u00B0  0.0000'"),
                      QStringLiteral("405 feet"), QStringLiteral("22.37 miles/hour")}));
    // Only the first four position rows are filled here. The fifth stays hidden.
    EXPECT_TRUE(form->positionLabel(4)->isHidden());
}

TEST_F(GPSWindowTest, TheWindowOpensWhereItWasClosed)
{
    // Showing the window gives the tracking window's frame a real geometry to store.
    show();
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    QWidget *frame = gps().statusForm()->parentWidget();
    frame->setGeometry(30, 40, 520, 410);
    choose(Gps, QStringLiteral("&GPS Receiver...")); // brings it forward, no second one
    // Choosing the item again while the window is open raises the same frame instead of making a
    // second one.
    EXPECT_EQ(gps().statusForm()->parentWidget(), frame);
    gps().closeStatusForm();
    ProcessEvents();
    ASSERT_EQ(gps().statusForm(), nullptr);
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    // The frame reopens at the geometry it had when it was closed.
    EXPECT_EQ(gps().statusForm()->parentWidget()->geometry(), QRect(30, 40, 520, 410));
}

TEST_F(GPSWindowTest, TheSettingsShownAreUsedWhileTheWindowIsOpen)
{
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    TGPSSetupPage *setup = gps().statusForm()->setupPage();
    setup->ReceiverType->setCurrentIndex(2);
    emit setup->ReceiverType->activated(2);
    // The receiver type chosen on the open setup page is used without closing the window: a Garmin
    // receiver is made with its own port defaults.
    choose(Gps, QStringLiteral("&Start GPS Tracking"));
    EXPECT_NE(dynamic_cast<TGarminGPSReceiver *>(gps().receiver()), nullptr);
    EXPECT_EQ(port->Settings.Baud, 9600);
    EXPECT_EQ(port->Settings.HWFlowOptions, 2);
}

TEST_F(GPSWindowTest, DiagnosticsShowTheRawLinesWhileActive)
{
    choose(Gps, QStringLiteral("&GPS Receiver..."));
    TGPSStatusForm *form = gps().statusForm();
    gps().StartGPSTracking();
    feed(DriveFix(0));
    // Raw lines are kept but not shown while Diagnostics is not the current page.
    EXPECT_TRUE(form->rawData()->toPlainText().isEmpty());
    form->pages()->setCurrentIndex(form->pages()->count() - 1);
    feed(DriveFix(1));
    const QString first = QString::fromStdString(DriveFix(0)).trimmed();
    const QString second = QString::fromStdString(DriveFix(1)).trimmed();
    // Once the last tab (Diagnostics) is current, the kept line and the new one both appear.
    // trimmed() removes each sentence's trailing line break, since the page separates lines with a
    // single newline.
    EXPECT_EQ(form->rawData()->toPlainText(), first + QLatin1Char('\n') + second);
}

} // namespace
} // namespace korva::test
