// The gpsd client on a TCP connection to a fake gpsd that answers the watch
// request with the reports of a capture.

#include "gps/TcpGPSPort.h"

#include "GPSTestSupport.h"
#include "QtEventLoop.h"
#include "gps/GpsdReceiver.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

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
    ASSERT_EQ(receiver.ConnectError(), "");
    Pump([&] { return lost; });
    EXPECT_EQ(request, "?WATCH={\"enable\":true,\"json\":true}\n");
    EXPECT_TRUE(lost);
    EXPECT_EQ(seen.str(), expected.str());
}

TEST(TcpGPSPortTest, NoDaemonSaysWhy)
{
    App();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = server.serverPort();
    server.close();
    TFixedClock clock(At(2026, 12, 13, 7, 0, 0));
    TScriptedPrompter prompter;
    TGpsdReceiver receiver(std::make_unique<TTcpGPSPort>("127.0.0.1", closedPort), clock, prompter);
    receiver.Connect();
    EXPECT_EQ(receiver.Status(), TGPSStatus::GSNotConnected);
    EXPECT_EQ(receiver.ConnectError().rfind("127.0.0.1:" + std::to_string(closedPort) + ": ", 0),
              0u)
        << receiver.ConnectError();
}

} // namespace
} // namespace korva::test
