// The gpsd client on a TCP connection: a fake gpsd that answers the watch
// request with the reports of a capture, and daemons that refuse or never
// answer, all without the event loop waiting for the connection.

#include "gps/TcpGPSPort.h"

#include "GPSTestSupport.h"
#include "QtEventLoop.h"
#include "gps/GpsdReceiver.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::test {
namespace {

TEST(TcpGPSPortTest, FakeGpsdReplaysACapture)
{
    KORVA_REQUIRE_CORPUS();
    App();
    const std::string reports = Capture("gpsd/haicom-305N.log.chk");
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0)); // a spare port
    std::string request;
    QTcpSocket *client = nullptr;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        client = server.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, [&] {
            request += client->readAll().toStdString();
            if (request.find('\n') != std::string::npos) {
                client->write(reports.data(), static_cast<qint64>(reports.size()));
                client->flush();
                client->disconnectFromHost();
            }
        });
    });

    TFixedClock clock(At(2026, 12, 13, 7, 0, 0));
    TScriptedPrompter prompter;
    std::ostringstream expected;
    TGpsdReceiver memory(std::make_unique<TMemoryPort>(), clock, prompter);
    RecordTrace(memory, expected);
    memory.Connect();
    memory.Receive(reinterpret_cast<const std::uint8_t *>(reports.data()), reports.size());

    auto port = std::make_unique<TTcpGPSPort>("127.0.0.1", server.serverPort());
    TTcpGPSPort &tcp = *port;
    TGpsdReceiver receiver(std::move(port), clock, prompter);
    std::ostringstream seen;
    RecordTrace(receiver, seen);
    bool lost = false;
    tcp.OnData = [&receiver](const std::uint8_t *data, std::size_t size) {
        receiver.Receive(data, size);
    };
    tcp.OnLost = [&lost] {
        lost = true;
    };
    receiver.Connect();
    // Connecting does not wait: the watch request goes out once connected.
    ASSERT_EQ(receiver.ConnectError(), "");
    EXPECT_TRUE(tcp.connecting());
    EXPECT_EQ(receiver.Status(), TGPSStatus::GSPolling);
    Pump([&] { return lost; });
    EXPECT_EQ(request, "?WATCH={\"enable\":true,\"json\":true}\n");
    EXPECT_TRUE(lost);
    EXPECT_EQ(seen.str(), expected.str());
}

// A gpsd client whose connection fails after Connect returned.
struct TFailingConnection
{
    TFailingConnection(quint16 port, int timeoutMs)
        : Clock(At(2026, 12, 13, 7, 0, 0))
    {
        auto tcp = std::make_unique<TTcpGPSPort>("127.0.0.1", port, timeoutMs);
        Port = tcp.get();
        Receiver = std::make_unique<TGpsdReceiver>(std::move(tcp), Clock, Prompter);
        Receiver->SetEvent(TGPSEvent::OnForcedDisconnect, [this](TGPSReceiver &) { ++Lost; });
        Port->OnConnectFailed = [this](const std::string &reason) {
            Receiver->ConnectFailed(reason);
            ++Failures;
        };
    }

    // Connects, then waits for the failure; returns the reason.
    std::string Fail()
    {
        Receiver->Connect();
        EXPECT_EQ(Receiver->Status(), TGPSStatus::GSPolling);
        EXPECT_TRUE(Receiver->Connected());
        Pump([this] { return Failures > 0; });
        EXPECT_EQ(Failures, 1);
        EXPECT_EQ(Lost, 0); // a connection never made is not a lost one
        EXPECT_EQ(Receiver->Status(), TGPSStatus::GSNotConnected);
        EXPECT_FALSE(Receiver->Connected());
        return Receiver->ConnectError();
    }

    TFixedClock Clock;
    TScriptedPrompter Prompter;
    TTcpGPSPort *Port = nullptr;
    std::unique_ptr<TGpsdReceiver> Receiver;
    int Failures = 0;
    int Lost = 0;
};

TEST(TcpGPSPortTest, NoDaemonSaysWhyOnceRefused)
{
    App();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = server.serverPort();
    server.close();
    TFailingConnection connection(closedPort, 3000);
    EXPECT_EQ(connection.Fail(),
              "127.0.0.1:" + std::to_string(closedPort) + ": Connection refused");
}

TEST(TcpGPSPortTest, ADaemonThatNeverAcceptsTimesOut)
{
    App();
    // A listener whose queue of unaccepted connections is full: the kernel
    // leaves further connections unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const quint16 port = ntohs(address.sin_port);
    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(first.waitForConnected(1000));

    TFailingConnection connection(port, 50);
    EXPECT_EQ(connection.Fail(), "127.0.0.1:" + std::to_string(port) + ": Connection timed out");
    ::close(listener);
}

} // namespace
} // namespace korva::test
