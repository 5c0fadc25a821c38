/*
 * Serves the GPS port over a TCP socket that connects in the background. open marks the port open
 * and starts both the connection and a single-shot timer. connected stops the timer and sends the
 * blocks buffered meanwhile. A timeout or a socket error while connecting goes through failed,
 * which closes the port and calls OnConnectFailed.
 */
#include "gps/TcpGPSPort.h"

#include <utility>

namespace korva {

TTcpGPSPort::TTcpGPSPort(std::string host, std::uint16_t port, int connectTimeoutMs)
    : m_host(std::move(host))
    , m_port(port)
{
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(connectTimeoutMs);
    QObject::connect(&m_connectTimer, &QTimer::timeout,
                     [this] { failed(QStringLiteral("Connection timed out")); });
    QObject::connect(&m_socket, &QTcpSocket::connected, [this] { connected(); });
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, [this] {
        // Errors after the connection is made are left to the disconnected handler.
        if (connecting())
            failed(m_socket.errorString());
    });
    QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
        const QByteArray bytes = m_socket.readAll();
        if (OnData && !bytes.isEmpty())
            OnData(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                   static_cast<std::size_t>(bytes.size()));
    });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] {
        // exchange clears m_open, so OnLost fires once per loss, and not at all when close cleared
        // it first.
        if (std::exchange(m_open, false) && OnLost)
            OnLost();
    });
}

std::string TTcpGPSPort::open(const TSerialSettings &)
{
    // Drops any earlier connection and its pending bytes; the settings play no part.
    close();
    m_open = true;
    m_connectTimer.start();
    m_socket.connectToHost(QString::fromStdString(m_host), m_port);
    return {};
}

void TTcpGPSPort::connected()
{
    m_connectTimer.stop();
    if (!m_pending.isEmpty())
        m_socket.write(std::exchange(m_pending, {}));
}

void TTcpGPSPort::failed(const QString &reason)
{
    close();
    if (OnConnectFailed)
        OnConnectFailed(m_host + ":" + std::to_string(m_port) + ": " + reason.toStdString());
}

void TTcpGPSPort::close()
{
    // m_open goes false before abort, so a disconnected signal raised by abort does not reach
    // OnLost.
    m_open = false;
    m_connectTimer.stop();
    m_pending.clear();
    m_socket.abort();
}

bool TTcpGPSPort::isOpen() const
{
    return m_open;
}

bool TTcpGPSPort::connecting() const
{
    return m_open && m_socket.state() != QAbstractSocket::ConnectedState;
}

void TTcpGPSPort::write(const std::vector<std::uint8_t> &block)
{
    const auto *data = reinterpret_cast<const char *>(block.data());
    // Blocks written while the port is closed are dropped.
    if (connecting())
        m_pending.append(data, static_cast<qsizetype>(block.size()));
    else if (m_open)
        m_socket.write(data, static_cast<qint64>(block.size()));
}

} // namespace korva
