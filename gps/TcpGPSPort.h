#pragma once

// The receivers' port on a TCP connection, for gpsd (localhost:2947 unless
// told). Received bytes are handed on as they arrive; a connection the other
// side closes is reported.

#include "gps/GPSPort.h"

#include <QTcpSocket>
#include <functional>
#include <string>

namespace korva {

class TTcpGPSPort : public TGPSPort
{
public:
    explicit TTcpGPSPort(std::string host = "localhost", std::uint16_t port = 2947);

    // Waits up to three seconds for the connection.
    std::string open(const TSerialSettings &settings) override;
    void close() override;
    bool isOpen() const override;
    void write(const std::vector<std::uint8_t> &block) override;
    // A stream has nothing to discard that matters: what arrived is read.
    void discardPendingInput() override { }

    std::function<void(const std::uint8_t *, std::size_t)> OnData;
    std::function<void()> OnLost;

private:
    std::string m_host;
    std::uint16_t m_port;
    QTcpSocket m_socket;
    bool m_closing = false;
};

} // namespace korva
