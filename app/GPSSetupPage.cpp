/*
 * Builds the GPS setup page and converts between its controls and a TGPSLink. showLink fills every
 * control from a link and keeps a copy. link() reads the controls back over that copy, so
 * connection fields the page does not show pass through unchanged. The receiver-type combo's index
 * is the stored receiver type value. Choosing a type by hand loads that type's serial defaults and
 * enables only the controls it uses.
 */
#include "GPSSetupPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace korva {

namespace {

// The baud rates offered; a stored rate not in this list leaves the combo's selection as it was.
constexpr int Bauds[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                         19200, 38400, 56000, 57600, 115200, 128000, 256000};
// The port combo offers COM1 through COM32.
constexpr int MaxPorts = 32;

// Each entry's text is the number and its data is the same number, which ShowNumber searches and
// NumberOf reads.
QComboBox *NumberList(std::initializer_list<int> numbers, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (int n : numbers)
        box->addItem(QString::number(n), n);
    return box;
}

// A number list shows the value's entry, and is left as it is without one.
void ShowNumber(QComboBox *box, int value)
{
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

int NumberOf(const QComboBox *box, int empty)
{
    // Returns empty when nothing is selected.
    return box->currentIndex() < 0 ? empty : box->currentData().toInt();
}

} // namespace

TGPSSetupPage::TGPSSetupPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SetupPage"));
    auto *form = new QFormLayout;
    // For rows flagged serial, both label and field go into m_serialControls, which enableForType
    // switches together.
    auto addRow = [&](const QString &caption, QWidget *field, bool serial) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
        if (serial)
            m_serialControls << label << field;
    };

    // The entry order must follow the TReceiverType values, because the index is stored as the
    // type and compared with them.
    ReceiverType = new QComboBox(this);
    ReceiverType->addItems(
        {QStringLiteral("NMEA 0183 Standard Compatible"), QStringLiteral("DeLorme Earthmate"),
         QStringLiteral("Garmin in Proprietary Mode"), QStringLiteral("GPS Daemon (gpsd)")});
    addRow(QStringLiteral("&GPS Receiver Type:"), ReceiverType, false);

    Port = new QComboBox(this);
    for (int n = 1; n <= MaxPorts; ++n)
        Port->addItem(QStringLiteral("COM%1").arg(n, 2, 10, QLatin1Char(' ')), n);
    addRow(QStringLiteral("P&ort:"), Port, false);
    PortName = new QLineEdit(this);
    PortName->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    addRow(QStringLiteral("De&vice:"), PortName, false);

    Baud = new QComboBox(this);
    for (int b : Bauds)
        Baud->addItem(QString::number(b), b);
    addRow(QStringLiteral("&Baud Rate:"), Baud, true);
    DataBits = NumberList({5, 6, 7, 8}, this);
    addRow(QStringLiteral("Data B&its:"), DataBits, true);
    StopBits = NumberList({1, 2}, this);
    addRow(QStringLiteral("&Stop Bits:"), StopBits, true);
    Parity = new QComboBox(this);
    Parity->addItems({QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                      QStringLiteral("Mark"), QStringLiteral("Space")});
    addRow(QStringLiteral("&Parity:"), Parity, true);
    SoftwareFlow = new QComboBox(this);
    SoftwareFlow->addItems({QStringLiteral("None"), QStringLiteral("Receive"),
                            QStringLiteral("Transmit"), QStringLiteral("Both")});
    addRow(QStringLiteral("So&ftware Flow:"), SoftwareFlow, true);

    auto *hardware = new QGroupBox(QStringLiteral("Hardware Flow"), this);
    auto *grid = new QGridLayout(hardware);
    const QString flowCaptions[4] = {QStringLiteral("&Use DTR"), QStringLiteral("Us&e RTS"),
                                     QStringLiteral("&Require DSR"),
                                     QStringLiteral("Require &CTS")};
    // The checkbox index is the HWFlow bit: 0 DTR, 1 RTS, 2 DSR, 3 CTS, laid out two per row.
    for (int bit = 0; bit < 4; ++bit) {
        HWFlow[bit] = new QCheckBox(flowCaptions[bit], hardware);
        grid->addWidget(HWFlow[bit], bit / 2, bit % 2);
    }
    DTROn = new QCheckBox(QStringLiteral("&Turn DTR On"), this);
    // The hardware group and the DTR checkbox are not form rows, so they join the serial controls
    // here.
    m_serialControls << hardware << DTROn;

    Daemon = new QLineEdit(this);
    addRow(QStringLiteral("GPS &Daemon:"), Daemon, false);
    AnyTalker = new QCheckBox(QStringLiteral("Accept NMEA sentences of &any talker"), this);

    auto *page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(hardware);
    page->addWidget(DTROn);
    page->addWidget(AnyTalker);
    page->addStretch();

    // activated fires only on a user's choice, not on setCurrentIndex, so showLink never replaces
    // the shown serial settings with defaults.
    connect(ReceiverType, &QComboBox::activated, this, &TGPSSetupPage::receiverTypeChosen);
}

void TGPSSetupPage::showLink(const TGPSLink &link)
{
    m_link = link;
    const TGPSConnectionSettings &c = link.Connection;
    // A type beyond the list shows as the first entry.
    ReceiverType->setCurrentIndex(c.ReceiverType < ReceiverType->count() ? c.ReceiverType : 0);
    // A port number outside 1 to 32 leaves the previous selection.
    ShowNumber(Port, c.PortNumber);
    PortName->setText(QString::fromStdString(link.PortName));
    Daemon->setText(QString::fromStdString(link.Daemon));
    AnyTalker->setChecked(link.AnyTalker);
    showSerial(c);
    enableForType(ReceiverType->currentIndex());
}

void TGPSSetupPage::showSerial(const TGPSConnectionSettings &c)
{
    // The stored baud is capped at INT32_MAX before it is searched for.
    ShowNumber(Baud, static_cast<int>(std::min<std::uint32_t>(c.Baud, INT32_MAX)));
    ShowNumber(DataBits, c.DataBits);
    ShowNumber(StopBits, c.StopBits);
    Parity->setCurrentIndex(c.Parity < Parity->count() ? c.Parity : 0);
    SoftwareFlow->setCurrentIndex(c.SWFlow < SoftwareFlow->count() ? c.SWFlow : 0);
    for (int bit = 0; bit < 4; ++bit)
        HWFlow[bit]->setChecked(c.HWFlow & (1 << bit));
    DTROn->setChecked(c.DTROn);
}

TGPSLink TGPSSetupPage::link() const
{
    // Starting from the last shown link keeps the fields this page has no control for.
    TGPSLink link = m_link;
    TGPSConnectionSettings &c = link.Connection;
    // The fallbacks apply when a combo has no selection: port 1, 4800 baud, 8 data bits, 1 stop
    // bit, and index 0 for type, parity and flow.
    c.ReceiverType = static_cast<std::uint8_t>(std::max(ReceiverType->currentIndex(), 0));
    c.PortNumber = static_cast<std::uint16_t>(NumberOf(Port, 1));
    c.Baud = static_cast<std::uint32_t>(NumberOf(Baud, 4800));
    c.DataBits = static_cast<std::uint16_t>(NumberOf(DataBits, 8));
    c.StopBits = static_cast<std::uint16_t>(NumberOf(StopBits, 1));
    c.Parity = static_cast<std::uint8_t>(std::max(Parity->currentIndex(), 0));
    c.SWFlow = static_cast<std::uint8_t>(std::max(SoftwareFlow->currentIndex(), 0));
    // Rebuilt from scratch: for example, DTR and CTS checked give 1 | 8 = 9.
    c.HWFlow = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (HWFlow[bit]->isChecked())
            c.HWFlow |= static_cast<std::uint8_t>(1 << bit);
    c.DTROn = DTROn->isChecked();
    // Surrounding spaces are dropped, so a blank field stores an empty string.
    link.PortName = PortName->text().trimmed().toStdString();
    link.Daemon = Daemon->text().trimmed().toStdString();
    link.AnyTalker = AnyTalker->isChecked();
    return link;
}

void TGPSSetupPage::receiverTypeChosen(int index)
{
    // Starts from the page's current values, so only what the defaults change is replaced. The
    // port, device and daemon fields keep what they show.
    TGPSConnectionSettings c = link().Connection;
    ApplyReceiverTypeDefaults(c, static_cast<std::uint8_t>(index));
    showSerial(c);
    enableForType(index);
}

void TGPSSetupPage::enableForType(int type)
{
    // An Earthmate's line settings are fixed; gpsd has none.
    const bool serial = type != 1 && type != 3;
    for (QWidget *control : m_serialControls)
        control->setEnabled(serial);
    // Port and device stay enabled for an Earthmate; only gpsd turns them off, and only gpsd uses
    // the daemon field. Any-talker applies only to index 0, NMEA.
    Port->setEnabled(type != 3);
    PortName->setEnabled(type != 3);
    Daemon->setEnabled(type == 3);
    AnyTalker->setEnabled(type == 0);
}

} // namespace korva
