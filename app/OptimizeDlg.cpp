/*
 * Builds the two Optimize dialogs on a shared base. The base lists the artery's intersections in
 * order and preselects the position StableIntersection gives, which is 1-based. Whenever the
 * dialog closes, it writes the selected row back as the 1-based OptimizeReference. The network is
 * marked modified only when that value really changes. Each subclass puts its check boxes into the
 * base's options layout, between the list and the bandwidth line. Each subclass's done copies its
 * own controls before the base stores the stable intersection and closes.
 */
#include "OptimizeDlg.h"

#include "model/HelpTopics.h"
#include "model/Text1252.h"
#include "settings/SettingsEntries.h"
#include "timing/OptimizeOffsets.h"
#include "views/HelpPages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korva {

namespace {

// The object name is Latin-1 so controls can be looked up by name; an ampersand in the caption
// marks its shortcut key.
QCheckBox *CheckBox(const char *name, const char *caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

} // namespace

TOptimizeDialogBase::TOptimizeDialogBase(TNetwork &network, TDiagramArterial &artery,
                                         const QString &bandwidthLine, std::string_view helpPage,
                                         QWidget *parent)
    : QDialog(parent)
    , m_network(network)
    , m_artery(artery)
{
    m_stable = new QListWidget(this);
    m_stable->setObjectName(QStringLiteral("StableIntersection"));
    for (const auto &x : artery.intersections())
        m_stable->addItem(QString::fromStdString(Cp1252ToUtf8(x->IntersectName)));
    if (!artery.intersections().empty())
        m_stable->setCurrentRow(StableIntersection(network, artery) - 1);
    auto *stableLabel = new QLabel(QStringLiteral("&Hold Stable the Offset at:"), this);
    stableLabel->setBuddy(m_stable);

    auto *line = new QLabel(bandwidthLine, this);
    line->setObjectName(QStringLiteral("BandwidthLine"));
    // BandwidthLine returns an empty string for an artery without intersections, so the label is
    // hidden then.
    line->setVisible(!bandwidthLine.isEmpty());

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Copied into an owned string because the lambda outlives the constructor, while the
    // string_view it was given may not.
    const std::string page(helpPage);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [page] { ShowHelpPage(page); });
    SetHelpPage(this, helpPage);

    // Made without a parent; it is adopted when added to the dialog's layout below.
    m_options = new QVBoxLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stableLabel);
    layout->addWidget(m_stable);
    layout->addLayout(m_options);
    layout->addWidget(line);
    layout->addWidget(buttons);
}

void TOptimizeDialogBase::done(int result)
{
    // Runs on OK and Cancel alike, so a changed stable intersection is kept even after Cancel. A
    // row of -1, when nothing is selected, stores nothing.
    const int row = m_stable->currentRow();
    if (!m_artery.intersections().empty() && row >= 0) {
        // Row 0 becomes position 1, matching the 1-based value StableIntersection gave when the
        // list was filled.
        const auto position = static_cast<std::uint16_t>(row + 1);
        if (m_artery.ArterialParms.OptimizeReference != position) {
            m_artery.ArterialParms.OptimizeReference = position;
            m_network.Modified = true;
        }
    }
    QDialog::done(result);
}

TOptimizeForm::TOptimizeForm(TNetwork &network, TDiagramArterial &artery,
                             TOptimizeSettings &settings, TSettingsStore &store,
                             const QString &bandwidthLine, QWidget *parent)
    : TOptimizeDialogBase(network, artery, bandwidthLine, help::page::OptimizeOffsets, parent)
    , m_settings(settings)
    , m_store(store)
{
    setObjectName(QStringLiteral("TOptimizeForm"));
    setWindowTitle(QStringLiteral("Optimize Arterial Offsets"));
    // Done before the controls are built so they show the stored values; note that this overwrites
    // the caller's settings even if the dialog is later cancelled.
    m_settings = m_store.read(settings::Optimization, m_settings);

    auto *method = new QLabel(QStringLiteral("Half-cycle Multiples"), this);
    method->setObjectName(QStringLiteral("OptimizationMethodLabel"));
    m_sequences = CheckBox("OptimizePhaseSequences", "Optimize &Phase Sequences",
                           m_settings.OptimizePhaseSequences, this);
    m_groups = CheckBox("OptimizeSignalGroups", "Optimize &Artery in Sections of",
                        m_settings.OptimizeSignalGroups, this);
    m_signals = new QSpinBox(this);
    m_signals->setObjectName(QStringLiteral("SignalsPerGroup"));
    // setValue clamps a stored count outside this range, and OK then writes back the clamped
    // number.
    m_signals->setRange(TOptimizeSettings::MinSignalsPerGroup,
                        TOptimizeSettings::MaxSignalsPerGroup);
    m_signals->setValue(m_settings.SignalsPerGroup);
    m_signalsLabel = new QLabel(QStringLiteral("&Signals Each"), this);
    m_signalsLabel->setBuddy(m_signals);
    // The section size and its label are usable only while sections are checked; the direct call
    // below sets the initial state, since toggled fires only on change.
    const auto follow = [this] {
        m_signals->setEnabled(m_groups->isChecked());
        m_signalsLabel->setEnabled(m_groups->isChecked());
    };
    connect(m_groups, &QCheckBox::toggled, this, follow);
    follow();

    auto *sections = new QHBoxLayout;
    sections->addWidget(m_groups);
    sections->addWidget(m_signals);
    sections->addWidget(m_signalsLabel);
    sections->addStretch();
    optionsLayout()->addWidget(method);
    optionsLayout()->addWidget(m_sequences);
    optionsLayout()->addLayout(sections);
}

void TOptimizeForm::done(int result)
{
    // Only OK copies the controls and writes the store; Cancel leaves the settings as they were
    // read at construction.
    if (result == Accepted) {
        m_settings.OptimizePhaseSequences = m_sequences->isChecked();
        m_settings.OptimizeSignalGroups = m_groups->isChecked();
        m_settings.SignalsPerGroup = m_signals->value();
        m_store.write(settings::Optimization, m_settings);
    }
    // The subclass copies first, then the base stores the stable intersection and closes.
    TOptimizeDialogBase::done(result);
}

TMaxBandwidthForm::TMaxBandwidthForm(TNetwork &network, TDiagramArterial &artery,
                                     TMaxBandOptions &options, const QString &bandwidthLine,
                                     QWidget *parent)
    : TOptimizeDialogBase(network, artery, bandwidthLine, help::page::MaxBandwidth, parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("TMaxBandwidthForm"));
    setWindowTitle(QStringLiteral("Maximize Bandwidth"));
    m_sequences = CheckBox("ChooseSequences", "Also choose &lead/lag sequences",
                           options.PhaseSequences, this);
    m_equal = CheckBox("EqualBands", "&Equal bands both ways", options.EqualBands, this);
    optionsLayout()->addWidget(m_sequences);
    optionsLayout()->addWidget(m_equal);
}

void TMaxBandwidthForm::done(int result)
{
    // These options are not written to a settings store; they live only in the caller's object.
    if (result == Accepted) {
        m_options.PhaseSequences = m_sequences->isChecked();
        m_options.EqualBands = m_equal->isChecked();
    }
    TOptimizeDialogBase::done(result);
}

} // namespace korva
