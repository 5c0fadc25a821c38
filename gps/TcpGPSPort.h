#pragma once

// The receivers' port on a TCP connection, for gpsd (localhost:2947 unless
// told). Opening only starts the connection, so the event loop never waits
// for it: the port counts as open while it connects, blocks written meanwhile
// go out once it is made, and a connection that cannot be made is reported
// through OnConnectFailed. Received bytes are handed on as they arrive; a
// made connection the other side closes is reported through OnLost.

#include "gps/GPSPort.h"

#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <string>

namespace korva {

class TTcpGPSPort : public TGPSPort
{
public:
    explicit TTcpGPSPort(std::string host = "localhost", std::uint16_t port = 2947,
                         int connectTimeoutMs = 3000);
    // Closes quietly, while the handlers can still be reached.
    ~TTcpGPSPort() override { close(); }

    // Starts connecting; the reason is empty unless the address is unusable.
    std::string open(const TSerialSettings &settings) override;
    void close() override;
    bool isOpen() const override;
    bool connecting() const;
    void write(const std::vector<std::uint8_t> &block) override;
    // A stream has nothing to discard that matters: what arrived is read.
    void discardPendingInput() override { }

    std::function<void(const std::uint8_t *, std::size_t)> OnData;
    std::function<void()> OnLost;
    // "host:port: reason"; the port is closed again when this is called.
    std::function<void(const std::string &)> OnConnectFailed;

private:
    void connected();
    void failed(const QString &reason);

    std::string m_host;
    std::uint16_t m_port;
    QTcpSocket m_socket;
    QTimer m_connectTimer;
    QByteArray m_pending; // written while connecting
    bool m_open = false;
};

} // namespace korva
