/*
 * Feeds captured bytes to a receiver through a pseudo-terminal. The receiver's serial port opens
 * the slave end, while run writes the capture into the master end in chunks and pumps the Qt event
 * loop, so the port's data callback hands the bytes to the receiver. Whatever the receiver writes
 * back is recorded by the port and drained from the master. port() must be called before run,
 * since run uses the recording port it created.
 */
#include "cli/GpsPtyFeed.h"

#include "gps/SerialGPSPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korva {

class TPtyFeed::TRecordingPort : public TGPSPort
{
public:
    TRecordingPort(const std::string &path, std::vector<std::vector<std::uint8_t>> &sent)
        : Serial(path)
        , m_sent(sent)
    { }
    std::string open(const TSerialSettings &settings) override { return Serial.open(settings); }
    void close() override { Serial.close(); }
    bool isOpen() const override { return Serial.isOpen(); }
    // Each block is recorded in Sent before it goes out on the line.
    void write(const std::vector<std::uint8_t> &block) override
    {
        m_sent.push_back(block);
        Serial.write(block);
    }
    void discardPendingInput() override { Serial.discardPendingInput(); }

    TSerialGPSPort Serial;

private:
    std::vector<std::vector<std::uint8_t>> &m_sent;
};

TPtyFeed::TPtyFeed(int baud, bool realPace)
    : m_baud(std::max(baud, 300))
    , m_realPace(realPace)
{
    termios raw {};
    cfmakeraw(&raw);
    char name[256] {};
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        m_error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
    // On failure, the path is whatever openpty left in the zeroed buffer, and error() reports why.
    m_path = name;
}

TPtyFeed::~TPtyFeed()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

std::unique_ptr<TGPSPort> TPtyFeed::port()
{
    auto port = std::make_unique<TRecordingPort>(m_path, Sent);
    m_port = port.get();
    return port;
}

void TPtyFeed::run(TGPSReceiver &receiver, const std::vector<std::uint8_t> &bytes)
{
    m_port->Serial.OnData = [&receiver](const std::uint8_t *data, std::size_t size) {
        receiver.Receive(data, size);
    };
    const auto drain = [this] {
        // What the receiver sends is read off the other end, so the line never fills.
        int waiting = 0;
        char scratch[4096];
        while (::ioctl(m_master, FIONREAD, &waiting) == 0 && waiting > 0)
            if (::read(m_master, scratch, sizeof scratch) <= 0)
                break;
    };
    std::size_t at = 0;
    for (std::size_t block = 1; at < bytes.size() && receiver.Connected();
         block = block % 97 + 13) {
        const std::size_t size = std::min(block, bytes.size() - at);
        if (::write(m_master, bytes.data() + at, size) != static_cast<ssize_t>(size))
            break;
        at += size;
        QElapsedTimer timer;
        timer.start();
        int unread = 1;
        // After each chunk, events are pumped for up to five seconds, until no written bytes
        // remain unread or the receiver disconnects.
        while (timer.elapsed() < 5000 && receiver.Connected()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            drain();
            if (::ioctl(m_master, TIOCOUTQ, &unread) != 0 || unread == 0)
                break;
        }
        if (m_realPace)
            QThread::usleep(static_cast<unsigned long>(size * 10 * 1000000 / m_baud));
    }
    // After the last chunk, ten short event passes let the receiver finish with the tail, and a
    // final drain clears its replies.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    drain();
}

} // namespace korva
