#include "gps/TcpGPSPort.h"

namespace korva {

TTcpGPSPort::TTcpGPSPort(std::string host, std::uint16_t port)
    : m_host(std::move(host))
    , m_port(port)
{
    QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
        const QByteArray bytes = m_socket.readAll();
        if (OnData && !bytes.isEmpty())
            OnData(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                   static_cast<std::size_t>(bytes.size()));
    });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] {
        if (!m_closing && OnLost)
            OnLost();
    });
}

std::string TTcpGPSPort::open(const TSerialSettings &)
{
    m_closing = false;
    m_socket.connectToHost(QString::fromStdString(m_host), m_port);
    if (!m_socket.waitForConnected(3000)) {
        const std::string reason = m_socket.errorString().toStdString();
        m_socket.abort();
        return m_host + ":" + std::to_string(m_port) + ": " + reason;
    }
    return {};
}

void TTcpGPSPort::close()
{
    m_closing = true;
    m_socket.abort();
}

bool TTcpGPSPort::isOpen() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void TTcpGPSPort::write(const std::vector<std::uint8_t> &block)
{
    if (isOpen())
        m_socket.write(reinterpret_cast<const char *>(block.data()),
                       static_cast<qint64>(block.size()));
}

} // namespace korva
