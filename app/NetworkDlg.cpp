/*
 * Shows and applies the network-wide parameters: the cycle length, whether diagram vertical and
 * horizontal scales are synchronized, and the flow baseline on platoon-progression diagrams.
 * RunNetworkDialog fills the dialog from the open document. On OK, ApplyNetworkSettings records
 * the change with the undo list, recomputes all bands, then every diagram window's page starts and
 * painting, and finally the command state. The dialog restores its placement under one settings
 * key when built and saves it whenever it closes.
 */
#include "NetworkDlg.h"

#include "Diagram.h"
#include "DiagramWindows.h"
#include "MainMDI.h"
#include "edit/UndoList.h"
#include "timing/Bands.h"
#include "views/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace korva {

namespace {

// This is the key under which the dialog's position is kept in the settings store.
const QString kPlacementName = QStringLiteral("NetworkParameters");

// The flow baselines, by SatFlowBase.
const QStringList kBaselines = {
    QStringLiteral("Link Downstream Saturation Flow"),
    QStringLiteral("Arterial Maximum Downstream Saturation Flow"),
    QStringLiteral("Network-wide Maximum Downstream Saturation Flow"),
};

} // namespace

TNetworkDlg::TNetworkDlg(const TNetworkSettings &settings, TSettingsStore &store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("TNetworkDlg"));
    setWindowTitle(QStringLiteral("Network Parameters"));

    m_cycle = new QDoubleSpinBox(this);
    m_cycle->setObjectName(QStringLiteral("CycleLength"));
    m_cycle->setDecimals(1);
    m_cycle->setRange(MinNetworkCycle, MaxNetworkCycle);
    m_cycle->setValue(settings.CycleLength);
    m_syncV = new QCheckBox(QStringLiteral("Synchronize &Vertical Scales"), this);
    m_syncV->setObjectName(QStringLiteral("SyncVScales"));
    m_syncV->setChecked(settings.SyncVScales);
    m_syncH = new QCheckBox(QStringLiteral("Synchronize &Horizontal Scales"), this);
    m_syncH->setObjectName(QStringLiteral("SyncHScales"));
    m_syncH->setChecked(settings.SyncHScales);
    m_baseline = new QComboBox(this);
    m_baseline->setObjectName(QStringLiteral("SatFlowBase"));
    m_baseline->addItems(kBaselines);
    // A stored baseline beyond the three choices falls back to the first, the link downstream
    // saturation flow.
    m_baseline->setCurrentIndex(settings.SatFlowBase < kBaselines.size() ? settings.SatFlowBase
                                                                         : 0);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Cycle Length (seconds)"), m_cycle);
    form->addRow(m_syncV);
    form->addRow(m_syncH);
    form->addRow(QStringLiteral("Flow Baseline on Platoon-Progression Diagrams"), m_baseline);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    RestoreWindowPlacement(this, m_store, kPlacementName);
}

TNetworkSettings TNetworkDlg::settings() const
{
    TNetworkSettings settings;
    settings.CycleLength = static_cast<float>(m_cycle->value());
    settings.SyncVScales = m_syncV->isChecked();
    settings.SyncHScales = m_syncH->isChecked();
    // currentIndex is -1 when there is no current item; clamping it keeps the cast from turning it
    // into 255.
    settings.SatFlowBase = static_cast<std::uint8_t>(std::max(0, m_baseline->currentIndex()));
    return settings;
}

void TNetworkDlg::done(int result)
{
    // Placement is saved on every close, whether OK or Cancel.
    SaveWindowPlacement(this, m_store, kPlacementName);
    QDialog::done(result);
}

bool ApplyNetworkSettings(TKORVAMainMDI &main, const TNetworkSettings &settings)
{
    // The range test is negated so that a NaN cycle, which fails both comparisons, is rejected
    // too. A rejected cycle leaves the document untouched and returns false.
    if (!(settings.CycleLength >= MinNetworkCycle && settings.CycleLength <= MaxNetworkCycle))
        return false;
    TNetwork &network = main.document();
    ChangeNetworkSettings(network, settings, main.prompter(), main.preferences(), &main.undoList());
    // Bands are recomputed from the changed settings before the windows redraw, so each window
    // paints the new bands.
    ComputeAllBands(network, main.preferences().Layout);
    for (TDiagramForm *form : main.diagramWindows().forms()) {
        form->RecomputePageStarts();
        form->Repaint();
    }
    main.RefreshCommandState();
    return true;
}

void RunNetworkDialog(TKORVAMainMDI &main)
{
    TNetworkDlg dialog(NetworkSettingsOf(main.document()), main.settings(), &main);
    // The spin box's range already keeps the cycle within the limits, so the result is not checked
    // here.
    if (dialog.exec() == QDialog::Accepted)
        ApplyNetworkSettings(main, dialog.settings());
}

} // namespace korva
