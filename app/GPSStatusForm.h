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
struct TPreferences;

class TGPSStatusForm : public QWidget
{
    Q_OBJECT
public:
    // The preferences give the units of the position page.
    TGPSStatusForm(TGPSCommands &gps, TSettingsStore &store, const TPreferences &prefs,
                   QWidget *parent = nullptr);

    // A page inserted before the settings pages.
    void addPage(QWidget *page, const QString &caption);

    TGPSLink link() const;
    // Writes the settings as the controls show them.
    void saveSettings();

    QTabWidget *pages() const { return m_pages; }
    TGPSSetupPage *setupPage() const { return m_setup; }
    QLabel *statusLabel() const { return m_status; }
    QPlainTextEdit *rawData() const { return m_rawData; }
    // Latitude, longitude, height, speed, accuracy.
    QLabel *positionLabel(int row) const { return m_position[row]; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void receiverEvent(TGPSEvent event);
    void showRawData();
    void showPosition();

    TGPSCommands &m_gps;
    TSettingsStore &m_store;
    QTabWidget *m_pages = nullptr;
    QLabel *m_status = nullptr;
    const TPreferences &m_prefs;
    QLabel *m_position[5] = {};
    QLabel *m_accuracyCaption = nullptr;
    TGPSSetupPage *m_setup = nullptr;
    QWidget *m_diagnostics = nullptr;
    QPlainTextEdit *m_rawData = nullptr;
};

} // namespace korva
