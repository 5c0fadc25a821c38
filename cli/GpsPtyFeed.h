#pragma once

// Feeds a capture to a receiver through a pseudo-terminal that the receiver
// opens as a serial port, in blocks of varied sizes, each once the last has
// been read.

#include "gps/GPSReceiver.h"

#include <memory>
#include <string>
#include <vector>

namespace korva {

class TPtyFeed
{
public:
    // realPace: blocks follow each other at the line's rate (10 bits a byte).
    TPtyFeed(int baud, bool realPace);
    ~TPtyFeed();

    // Why the pseudo-terminal could not be made, else empty.
    const std::string &error() const { return m_error; }
    // The receiver's port: the pseudo-terminal's device, recording what is written.
    std::unique_ptr<TGPSPort> port();
    // Writes the bytes while the receiver's port stays open, running the event loop.
    void run(TGPSReceiver &receiver, const std::vector<std::uint8_t> &bytes);

    std::vector<std::vector<std::uint8_t>> Sent;

private:
    int m_baud;
    bool m_realPace;
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
    std::string m_error;
    class TRecordingPort;
    TRecordingPort *m_port = nullptr;
};

} // namespace korva
