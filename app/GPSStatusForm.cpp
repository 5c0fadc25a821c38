/*
 * Builds the GPS tracking window as three tabs (position, setup and diagnostics) under a button
 * that carries the tracking command's action, and fills the setup page from the stored link. After
 * that the command object drives it: its status signal rewrites the status label, and its receiver
 * events refresh either the position rows or the raw-data view. Pages added by other windows go
 * before the setup page. Closing the window writes the parent frame's placement and the setup
 * page's link to the settings store.
 */
#include "GPSStatusForm.h"

#include "GPSSetupPage.h"
#include "gps/Geodesy.h"
#include "model/Preferences.h"
#include "model/Units.h"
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

namespace {

// These factors turn the receiver's metres into feet and its metres per second into miles per
// hour, before the unit helpers apply the user's chosen units.
constexpr double MetresPerFoot = 0.3048;
constexpr double MetresPerSecondPerMph = 0.44704;

} // namespace

TGPSStatusForm::TGPSStatusForm(TGPSCommands &gps, TSettingsStore &store, const TPreferences &prefs,
                               QWidget *parent)
    : QWidget(parent)
    , m_gps(gps)
    , m_store(store)
    , m_prefs(prefs)
{
    setObjectName(QStringLiteral("GPSStatusForm"));
    setWindowTitle(QStringLiteral("GPS Tracking"));
    m_pages = new QTabWidget(this);

    auto *position = new QWidget(m_pages);
    position->setObjectName(QStringLiteral("PositionPage"));
    auto *positionFields = new QFormLayout(position);
    const TGPSReceiver *receiver = gps.receiver();
    // With no receiver yet, the label starts at the not-connected text; after that, statusChanged
    // keeps it current.
    m_status = new QLabel(QString::fromLatin1(receiver ? receiver->StatusString()
                                                       : StatusText(TGPSStatus::GSNotConnected)),
                          position);
    m_status->setObjectName(QStringLiteral("StatusText"));
    positionFields->addRow(QStringLiteral("Status:"), m_status);
    const QString captions[5] = {QStringLiteral("Latitude:"), QStringLiteral("Longitude:"),
                                 QStringLiteral("Height:"), QStringLiteral("Speed:"),
                                 QStringLiteral("Accuracy:")};
    // The five rows are latitude, longitude, height, speed and accuracy, in the order
    // positionLabel indexes. The caption left in m_accuracyCaption after the loop is the fifth
    // one, so accuracy's caption and value can be shown or hidden together.
    for (int row = 0; row < 5; ++row) {
        m_position[row] = new QLabel(position);
        auto *caption = new QLabel(captions[row], position);
        positionFields->addRow(caption, m_position[row]);
        m_accuracyCaption = caption;
    }
    // Accuracy stays hidden until a fix reports a valid position error.
    m_accuracyCaption->hide();
    m_position[4]->hide();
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

    // The setup page keeps the link it last showed, so link() later returns these stored values
    // for any field that has no control.
    TGPSLink stored = gps.loadLink();
    m_setup->showLink(stored);

    connect(&gps, &TGPSCommands::statusChanged, m_status, &QLabel::setText);
    connect(&gps, &TGPSCommands::receiverEvent, this, &TGPSStatusForm::receiverEvent);
    // Switching tabs runs showRawData again, so the diagnostics page is filled as soon as it
    // becomes current even though updates were skipped while it was hidden.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { showRawData(); });
}

void TGPSStatusForm::addPage(QWidget *page, const QString &caption)
{
    // indexOf finds where the setup tab is now, so each added page lands just before it and after
    // any pages added earlier.
    m_pages->insertTab(m_pages->indexOf(m_setup), page, caption);
}

TGPSLink TGPSStatusForm::link() const
{
    return m_setup->link();
}

void TGPSStatusForm::saveSettings()
{
    // Reads the controls once through the setup page, writes the four link fields, then syncs the
    // store.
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
    // Only raw-data and geodetic-position events change this window; every other event is ignored.
    if (event == TGPSEvent::OnRawDataUpdate)
        showRawData();
    else if (event == TGPSEvent::OnGeodeticPosition)
        showPosition();
}

void TGPSStatusForm::showPosition()
{
    TGPSReceiver *receiver = m_gps.receiver();
    const TGeodeticFix fix = receiver->GetGeodeticPosition();
    // An invalid fix leaves the previous values on screen.
    if (!fix.Valid)
        return;
    const TUnitsOfMeasure &units = m_prefs.Units;
    // The helper returns longitude first, but the rows show latitude first, so the two are swapped
    // here.
    const auto [longitude, latitude] = FormatLongitudeLatitude(fix.Longitude, fix.Latitude);
    m_position[0]->setText(QString::fromStdString(latitude));
    m_position[1]->setText(QString::fromStdString(longitude));
    // Altitude in metres divided by 0.3048 gives feet, e.g. 100 m becomes 328.08 ft;
    // FormatDistance then renders that in the chosen distance unit.
    m_position[2]->setText(QString::fromStdString(
        FormatDistance(static_cast<float>(fix.Altitude / MetresPerFoot), units.DistanceUnit)));
    const TVelocity velocity = receiver->GetVelocity();
    // Speed in m/s divided by 0.44704 gives mph, e.g. 10 m/s becomes 22.37 mph; SpeedFactor then
    // scales it to the chosen unit, and the text shows two decimals followed by the unit word.
    const double speed = velocity.Speed / MetresPerSecondPerMph * SpeedFactor(units.SpeedUnit);
    m_position[3]->setText(QString::asprintf("%4.2f ", speed)
                           + QString::fromUtf8(SpeedUnitWord(units.SpeedUnit)));
    const TPositionError error = receiver->GetPositionError();
    // Caption and value follow the error's validity on every fix, so accuracy disappears again
    // when a later fix has no valid error.
    m_accuracyCaption->setVisible(error.Valid);
    m_position[4]->setVisible(error.Valid);
    if (error.Valid)
        m_position[4]->setText(QString::fromStdString(FormatDistance(
            static_cast<float>(error.Horizontal / MetresPerFoot), units.DistanceUnit)));
}

void TGPSStatusForm::showRawData()
{
    const TGPSReceiver *receiver = m_gps.receiver();
    // The view is rebuilt only while the diagnostics tab is current; the currentChanged hookup
    // catches up when the user switches to it.
    if (!receiver || m_pages->currentWidget() != m_diagnostics)
        return;
    QStringList lines;
    // Each line is decoded as Latin-1 using its explicit length, and the whole view is replaced
    // rather than appended to.
    for (const std::string &line : receiver->RawDataLines())
        lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    m_rawData->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace korva
