#pragma once

// The tracking window's "Setup" page: the receiver type and the serial
// settings of the connection, plus a typed device, gpsd's address and
// whether NMEA sentences of any talker count.

#include "GPSCommands.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace korva {

class TGPSSetupPage : public QWidget
{
    Q_OBJECT
public:
    explicit TGPSSetupPage(QWidget *parent = nullptr);

    void showLink(const TGPSLink &link);
    // The controls' values over the link last shown (fields without a control keep theirs).
    TGPSLink link() const;

    QComboBox *ReceiverType = nullptr;
    QComboBox *Port = nullptr;
    QComboBox *Baud = nullptr;
    QComboBox *DataBits = nullptr;
    QComboBox *StopBits = nullptr;
    QComboBox *Parity = nullptr;
    QComboBox *SoftwareFlow = nullptr;
    QCheckBox *HWFlow[4] = {};
    QCheckBox *DTROn = nullptr;
    QLineEdit *PortName = nullptr;
    QLineEdit *Daemon = nullptr;
    QCheckBox *AnyTalker = nullptr;

private:
    void receiverTypeChosen(int index);
    void showSerial(const TGPSConnectionSettings &settings);
    void enableForType(int type);

    TGPSLink m_link;
    QList<QWidget *> m_serialControls; // with their labels
};

} // namespace korva
