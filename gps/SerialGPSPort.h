#pragma once

// The receivers' port on a real serial device (or a pseudo-terminal) through
// QSerialPort. Received bytes are handed on as they arrive, on the thread of
// the event loop; a port that goes away (unplugged) is reported.

#include "gps/GPSPort.h"

#include <QSerialPort>
#include <functional>
#include <string>

namespace korva {

class TSerialGPSPort : public TGPSPort
{
public:
    // A typed path ("/dev/ttyUSB0") wins over the port number of the settings.
    explicit TSerialGPSPort(std::string portName = {});

    std::string open(const TSerialSettings &settings) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    void write(const std::vector<std::uint8_t> &block) override;
    void discardPendingInput() override;

    // The device of a 1-based port number: the ports the system lists, by name.
    static std::string PortNameFor(int comNumber);

    std::function<void(const std::uint8_t *, std::size_t)> OnData;
    std::function<void()> OnLost;

private:
    void readAvailable();

    std::string m_portName;
    QSerialPort m_port;
};

} // namespace korva
