// Receivers on a real serial device: a pseudo-terminal opened by QSerialPort.

#include "gps/SerialGPSPort.h"

#include "GPSTestSupport.h"
#include "QtEventLoop.h"
#include "gps/NMEAReceiver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korva::test {
namespace {

// A raw-mode pseudo-terminal pair. The port under test opens the slave side by Path, and the test
// writes bytes to Master; cfmakeraw keeps the bytes from line-discipline translation.
struct TPty
{
    TPty()
    {
        termios raw {};
        cfmakeraw(&raw);
        char name[128] {};
        EXPECT_EQ(::openpty(&Master, &Slave, name, &raw, nullptr), 0);
        Path = name;
    }
    ~TPty()
    {
        // A test may close Master early and set it to -1, so it is closed here only if still open.
        if (Master >= 0)
            ::close(Master);
        ::close(Slave);
    }
    int Master = -1;
    int Slave = -1;
    std::string Path;
};

struct SerialTest : ::testing::Test
{
    // Creates the one QCoreApplication before any port needs the event loop.
    void SetUp() override { App(); }
};

TEST_F(SerialTest, CaptureThroughAPseudoTerminalReadsAsWhole)
{
    KORVA_REQUIRE_CORPUS();
    const std::string bytes = Capture("gpsd/haicom-305N.log");
    TFixedClock clock(At(2026, 12, 13, 7, 0, 0));
    TScriptedPrompter prompter;

    std::ostringstream expected;
    // The expected trace comes from one receiver fed the whole capture at once through a memory
    // port.
    TNMEAStandardGPSReceiver memory(std::make_unique<TMemoryPort>(), clock, prompter);
    RecordTrace(memory, expected);
    memory.Connect();
    memory.Receive(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());

    TPty pty;
    auto port = std::make_unique<TSerialGPSPort>(pty.Path);
    // The reference is kept so OnData can be set after the receiver takes ownership of the port.
    TSerialGPSPort &serial = *port;
    TNMEAStandardGPSReceiver receiver(std::move(port), clock, prompter);
    serial.OnData = [&receiver](const std::uint8_t *data, std::size_t size) {
        receiver.Receive(data, size);
    };
    std::ostringstream seen;
    RecordTrace(receiver, seen);
    receiver.Connect();
    ASSERT_EQ(receiver.ConnectError(), "");
    ASSERT_EQ(receiver.Status(), TGPSStatus::GSPolling);
    // Blocks of varied sizes, each written once the last has been read.
    std::size_t at = 0;
    // Block sizes go 1, 14, 27, … 92, 105, then 21, 34, … as block % 97 + 13 wraps, splitting
    // sentences at varied points.
    for (std::size_t block = 1; at < bytes.size(); block = block % 97 + 13) {
        const std::size_t size = std::min(block, bytes.size() - at);
        ASSERT_EQ(::write(pty.Master, bytes.data() + at, size), static_cast<ssize_t>(size));
        at += size;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            int pending = 0;
            // TIOCOUTQ on Master counts bytes the slave side has not yet read. Zero means the port
            // has drained this block, so the next write arrives separately.
            if (::ioctl(pty.Master, TIOCOUTQ, &pending) == 0 && pending == 0)
                break;
        }
    }
    // Extra event rounds let the final block's data be delivered before the traces are compared.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(seen.str(), expected.str());
}

TEST_F(SerialTest, LostPortForcesADisconnect)
{
    TFixedClock clock(At(2026, 12, 13, 7, 0, 0));
    TScriptedPrompter prompter;
    TPty pty;
    auto port = std::make_unique<TSerialGPSPort>(pty.Path);
    TSerialGPSPort &serial = *port;
    TNMEAStandardGPSReceiver receiver(std::move(port), clock, prompter);
    int forced = 0;
    serial.OnLost = [&receiver] {
        receiver.PortLost();
    };
    receiver.SetEvent(TGPSEvent::OnForcedDisconnect, [&forced](TGPSReceiver &r) {
        ++forced;
        r.Disconnect();
    });
    receiver.Connect();
    ASSERT_TRUE(receiver.Connected());
    ::close(pty.Master);
    pty.Master = -1;
    Pump([&forced] { return forced > 0; });
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(receiver.Status(), TGPSStatus::GSNotConnected);
}

TEST_F(SerialTest, FailedOpenSaysWhyAndStaysDisconnected)
{
    TFixedClock clock(At(2026, 12, 13, 7, 0, 0));
    TScriptedPrompter prompter;
    TNMEAStandardGPSReceiver receiver(std::make_unique<TSerialGPSPort>("/dev/korva-no-such-port"),
                                      clock, prompter);
    receiver.Connect();
    EXPECT_EQ(receiver.Status(), TGPSStatus::GSNotConnected);
    // rfind with position 0 returning 0 means ConnectError begins with the device path and ": ".
    EXPECT_EQ(receiver.ConnectError().rfind("/dev/korva-no-such-port: ", 0), 0u)
        << receiver.ConnectError();
}

} // namespace
} // namespace korva::test
