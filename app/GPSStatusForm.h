#pragma once

// The GPS tracking window: the receiver's status, the connection settings
// and the raw data the receiver last sent, one page each. Other pages are
// added by the windows that own them. Closing it stores the settings.

#include "GPSCommands.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace korva {

class TGPSSetupPage;
class TSettingsStore;

class TGPSStatusForm : public QWidget
{
    Q_OBJECT
public:
    TGPSStatusForm(TGPSCommands &gps, TSettingsStore &store, QWidget *parent = nullptr);

    // A page inserted before the settings pages.
    void addPage(QWidget *page, const QString &caption);

    TGPSLink link() const;
    // Writes the settings as the controls show them.
    void saveSettings();

    QTabWidget *pages() const { return m_pages; }
    TGPSSetupPage *setupPage() const { return m_setup; }
    QLabel *statusLabel() const { return m_status; }
    QPlainTextEdit *rawData() const { return m_rawData; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void receiverEvent(TGPSEvent event);
    void showRawData();

    TGPSCommands &m_gps;
    TSettingsStore &m_store;
    QTabWidget *m_pages = nullptr;
    QLabel *m_status = nullptr;
    TGPSSetupPage *m_setup = nullptr;
    QWidget *m_diagnostics = nullptr;
    QPlainTextEdit *m_rawData = nullptr;
};

} // namespace korva
