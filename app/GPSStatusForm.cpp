#include "GPSStatusForm.h"

#include "GPSSetupPage.h"
#include "settings/SettingsEntries.h"
#include "views/WindowPlacement.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TGPSStatusForm::TGPSStatusForm(TGPSCommands &gps, TSettingsStore &store, QWidget *parent)
    : QWidget(parent)
    , m_gps(gps)
    , m_store(store)
{
    setObjectName(QStringLiteral("GPSStatusForm"));
    setWindowTitle(QStringLiteral("GPS Tracking"));
    m_pages = new QTabWidget(this);

    auto *position = new QWidget(m_pages);
    position->setObjectName(QStringLiteral("PositionPage"));
    auto *positionFields = new QFormLayout(position);
    const TGPSReceiver *receiver = gps.receiver();
    m_status = new QLabel(QString::fromLatin1(receiver ? receiver->StatusString()
                                                       : StatusText(TGPSStatus::GSNotConnected)),
                          position);
    m_status->setObjectName(QStringLiteral("StatusText"));
    positionFields->addRow(QStringLiteral("Status:"), m_status);
    m_pages->addTab(position, QStringLiteral("Position"));

    m_setup = new TGPSSetupPage(m_pages);
    m_pages->addTab(m_setup, QStringLiteral("Setup"));

    m_diagnostics = new QWidget(m_pages);
    m_diagnostics->setObjectName(QStringLiteral("DiagnosticsPage"));
    auto *diagnostics = new QVBoxLayout(m_diagnostics);
    m_rawData = new QPlainTextEdit(m_diagnostics);
    m_rawData->setReadOnly(true);
    m_rawData->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *rawCaption =
        new QLabel(QStringLiteral("Raw Data on Connected Serial Port:"), m_diagnostics);
    rawCaption->setBuddy(m_rawData);
    diagnostics->addWidget(rawCaption);
    diagnostics->addWidget(m_rawData);
    m_pages->addTab(m_diagnostics, QStringLiteral("Diagnostics"));

    auto *tracking = new QToolButton(this);
    tracking->setObjectName(QStringLiteral("TrackingButton"));
    tracking->setDefaultAction(gps.trackingAction());
    tracking->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tracking);
    layout->addWidget(m_pages);

    TGPSLink stored = gps.loadLink();
    m_setup->showLink(stored);

    connect(&gps, &TGPSCommands::statusChanged, m_status, &QLabel::setText);
    connect(&gps, &TGPSCommands::receiverEvent, this, &TGPSStatusForm::receiverEvent);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { showRawData(); });
}

void TGPSStatusForm::addPage(QWidget *page, const QString &caption)
{
    m_pages->insertTab(m_pages->indexOf(m_setup), page, caption);
}

TGPSLink TGPSStatusForm::link() const
{
    return m_setup->link();
}

void TGPSStatusForm::saveSettings()
{
    const TGPSLink settings = link();
    m_store.write(settings::GPSConnection, settings.Connection);
    m_store.write(settings::GPSPortName, settings.PortName);
    m_store.write(settings::GPSDaemon, settings.Daemon);
    m_store.write(settings::GPSAnyTalker, settings.AnyTalker);
    m_store.sync();
}

void TGPSStatusForm::closeEvent(QCloseEvent *event)
{
    // The frame the window sits in keeps the placement.
    if (const QWidget *frame = parentWidget())
        SaveWindowPlacement(frame, m_store, QString::fromLatin1(GPSWindowPlacementName));
    saveSettings();
    QWidget::closeEvent(event);
}

void TGPSStatusForm::receiverEvent(TGPSEvent event)
{
    if (event == TGPSEvent::OnRawDataUpdate)
        showRawData();
}

void TGPSStatusForm::showRawData()
{
    const TGPSReceiver *receiver = m_gps.receiver();
    if (!receiver || m_pages->currentWidget() != m_diagnostics)
        return;
    QStringList lines;
    for (const std::string &line : receiver->RawDataLines())
        lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    m_rawData->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace korva
