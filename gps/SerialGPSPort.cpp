/*
 * Serves the GPS port from a serial device through QSerialPort. The constructor wires arriving
 * data to readAvailable, which passes each non-empty read to OnData. It wires read or resource
 * errors on an open port to a close followed by OnLost. open resolves the device, applies the
 * settings and opens it, returning an error text or an empty string. close, write and
 * discardPendingInput do nothing while the port is closed.
 */
#include "gps/SerialGPSPort.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace korva {

namespace {

QSerialPort::Parity ToParity(TParity parity)
{
    switch (parity) {
    case TParity::Odd:
        return QSerialPort::OddParity;
    case TParity::Even:
        return QSerialPort::EvenParity;
    case TParity::Mark:
        return QSerialPort::MarkParity;
    case TParity::Space:
        return QSerialPort::SpaceParity;
    case TParity::None:
        break;
    }
    // None, and any value outside the enumerators, maps to no parity.
    return QSerialPort::NoParity;
}

} // namespace

TSerialGPSPort::TSerialGPSPort(std::string portName)
    : m_portName(std::move(portName))
{
    QObject::connect(&m_port, &QSerialPort::readyRead, [this] { readAvailable(); });
    QObject::connect(&m_port, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        // Closing here leaves the port closed, so further errors from the same loss no longer
        // reach OnLost.
        if ((e == QSerialPort::ResourceError || e == QSerialPort::ReadError) && m_port.isOpen()) {
            m_port.close();
            if (OnLost)
                OnLost();
        }
    });
}

std::string TSerialGPSPort::PortNameFor(int comNumber)
{
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // Sorting by device path keeps the numbering independent of the system's listing order.
    // Example: with /dev/ttyS0 and /dev/ttyUSB0, number 2 is /dev/ttyUSB0.
    std::sort(ports.begin(), ports.end(), [](const QSerialPortInfo &a, const QSerialPortInfo &b) {
        return a.systemLocation() < b.systemLocation();
    });
    if (comNumber < 1 || comNumber > ports.size())
        return {};
    return ports[comNumber - 1].systemLocation().toStdString();
}

std::string TSerialGPSPort::open(const TSerialSettings &settings)
{
    const std::string name = m_portName.empty() ? PortNameFor(settings.ComNumber) : m_portName;
    if (name.empty())
        return "There is no serial port " + std::to_string(settings.ComNumber) + ".";
    m_port.setPortName(QString::fromStdString(name));
    m_port.setBaudRate(settings.Baud);
    m_port.setDataBits(
        static_cast<QSerialPort::DataBits>(std::clamp<int>(settings.DataBits, 5, 8)));
    m_port.setStopBits(settings.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port.setParity(ToParity(settings.Parity));
    // Requiring CTS selects hardware flow control and takes precedence over software flow.
    m_port.setFlowControl((settings.HWFlowOptions & HwRequireCTS) ? QSerialPort::HardwareControl
                              : settings.SwFlow != TSwFlow::None  ? QSerialPort::SoftwareControl
                                                                  : QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite))
        return name + ": " + m_port.errorString().toStdString();
    // Modem lines that the device lacks (a pseudo-terminal has none) are no reason to fail.
    m_port.setDataTerminalReady(settings.EnableDTROnOpen);
    // With CTS required the port runs under hardware flow control, and RTS is left alone.
    if ((settings.HWFlowOptions & (HwUseRTS | HwRequireCTS)) == HwUseRTS)
        m_port.setRequestToSend(true);
    // Discards any error the modem-line calls left, so the open still counts as a success.
    m_port.clearError();
    return {};
}

void TSerialGPSPort::close()
{
    if (m_port.isOpen())
        m_port.close();
}

void TSerialGPSPort::write(const std::vector<std::uint8_t> &block)
{
    if (m_port.isOpen())
        m_port.write(reinterpret_cast<const char *>(block.data()),
                     static_cast<qint64>(block.size()));
}

void TSerialGPSPort::discardPendingInput()
{
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

void TSerialGPSPort::readAvailable()
{
    const QByteArray bytes = m_port.readAll();
    if (OnData && !bytes.isEmpty())
        OnData(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
               static_cast<std::size_t>(bytes.size()));
}

} // namespace korva
