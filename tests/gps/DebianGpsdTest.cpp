// The gpsd client against Debian's gpsd, which reads NMEA from a
// pseudo-terminal this test writes to and serves its reports on a spare
// localhost port. Skipped when gpsd is not installed. Starting gpsd and
// waiting for its reports takes about a second (up to about 3 s on a busy
// machine; it gives up after 8), which makes this the one test of the folder
// over a second; filter it out with --gtest_filter=-DebianGpsd* or ctest -E
// DebianGpsd.

#include "GPSTestSupport.h"
#include "QtEventLoop.h"
#include "gps/GpsdReceiver.h"
#include "gps/TcpGPSPort.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace korva::test {
namespace {

constexpr double Degrees = 180.0 / std::numbers::pi;

// The fix of second n of the drive: moving north-east, 2 m/s.
double LatitudeAt(int n)
{
    return 52.0 + 0.0001 * n;
}
double LongitudeAt(int n)
{
    return 5.0 + 0.0002 * n;
}

std::string Sentences(int n)
{
    char time[16], lat[32], lon[32];
    std::snprintf(time, sizeof time, "0700%02d.00", n);
    const double la = LatitudeAt(n), lo = LongitudeAt(n);
    std::snprintf(lat, sizeof lat, "%02d%09.6f,N", static_cast<int>(la),
                  (la - std::floor(la)) * 60);
    std::snprintf(lon, sizeof lon, "%03d%09.6f,E", static_cast<int>(lo),
                  (lo - std::floor(lo)) * 60);
    return NMEA(std::string("GPRMC,") + time + ",A," + lat + "," + lon + ",3.9,45.0,131226,,,A")
        + NMEA(std::string("GPGGA,") + time + "," + lat + "," + lon + ",1,08,1.0,12.5,M,46.9,M,,");
}

struct TDaemon
{
    ~TDaemon()
    {
        Process.kill();
        Process.waitForFinished(2000);
        if (Master >= 0)
            ::close(Master);
        if (Slave >= 0)
            ::close(Slave);
    }
    QProcess Process;
    int Master = -1;
    int Slave = -1;
};

TEST(DebianGpsdTest, FirstFixFromAFedPseudoTerminal)
{
    App();
    const QString gpsd = QStandardPaths::findExecutable(
        QStringLiteral("gpsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    if (gpsd.isEmpty())
        GTEST_SKIP() << "gpsd is not installed";

    TDaemon daemon;
    termios raw {};
    cfmakeraw(&raw);
    char path[128] {};
    ASSERT_EQ(::openpty(&daemon.Master, &daemon.Slave, path, &raw, nullptr), 0);
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0)); // a spare port
    const quint16 port = probe.serverPort();
    probe.close();
    // Foreground, no waiting for a client, never writing to the device.
    daemon.Process.start(gpsd,
                         {QStringLiteral("-N"), QStringLiteral("-n"), QStringLiteral("-b"),
                          QStringLiteral("-S"), QString::number(port), QString::fromLatin1(path)});
    ASSERT_TRUE(daemon.Process.waitForStarted(2000));

    TFixedClock clock(At(2026, 12, 13, 7, 0, 0));
    TScriptedPrompter prompter;
    auto tcp = std::make_unique<TTcpGPSPort>("127.0.0.1", port, 500);
    TTcpGPSPort &socket = *tcp;
    TGpsdReceiver receiver(std::move(tcp), clock, prompter);
    std::string replies;
    socket.OnData = [&](const std::uint8_t *data, std::size_t size) {
        replies.append(reinterpret_cast<const char *>(data), size);
        receiver.Receive(data, size);
    };
    // gpsd may not listen yet: try again a little later.
    socket.OnConnectFailed = [&](const std::string &) {
        QTimer::singleShot(50, [&] { receiver.Connect(); });
    };
    std::optional<TGeodeticFix> first;
    std::string firstTime;
    receiver.SetEvent(TGPSEvent::OnGeodeticPosition, [&](TGPSReceiver &r) {
        if (!first && r.GetGeodeticPosition().Valid) {
            first = r.GetGeodeticPosition();
            firstTime = FormatIsoTime(r.GetUTCSystemTime());
        }
    });
    receiver.Connect();

    // Once gpsd has answered the watch request, a second of the drive every 100 ms.
    int second = 0;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        if (replies.find("\"class\":\"WATCH\"") == std::string::npos || second >= 59)
            return;
        const std::string bytes = Sentences(second++);
        ASSERT_EQ(::write(daemon.Master, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    });
    feed.start(100);
    QElapsedTimer overall;
    overall.start();
    // gpsd reports RMC's fix at once, then the same instant again with GGA's height.
    const auto done = [&] {
        return first && receiver.GetGeodeticPosition().Altitude != 0.0;
    };
    while (!done() && overall.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    feed.stop();

    ASSERT_TRUE(first.has_value()) << "no fix within 8 s; gpsd said: " << replies;
    // The fix is one of the seconds fed, with that second's position.
    ASSERT_EQ(firstTime.substr(0, 17), "2026-12-13T07:00:");
    const int n = std::stoi(firstTime.substr(17, 2));
    EXPECT_LT(n, second);
    EXPECT_NEAR(first->Latitude * Degrees, LatitudeAt(n), 1e-6);
    EXPECT_NEAR(first->Longitude * Degrees, LongitudeAt(n), 1e-6);
    EXPECT_NEAR(receiver.GetGeodeticPosition().Altitude, 12.5, 1e-6) << replies;
    EXPECT_EQ(FormatIsoTime(receiver.GetUTCSystemTime()), firstTime);
}

} // namespace
} // namespace korva::test
