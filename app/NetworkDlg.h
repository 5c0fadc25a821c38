#pragma once

// The network parameters dialog: the cycle length, scale synchronisation
// and the flow baseline of platoon-progression diagrams. Only OK applies.

#include "timing/CycleChange.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace korva {

class TKORVAMainMDI;
class TSettingsStore;

// The cycle lengths the dialog accepts, seconds.
inline constexpr double MinNetworkCycle = 1.0;
inline constexpr double MaxNetworkCycle = 10000.0;

class TNetworkDlg : public QDialog
{
    Q_OBJECT
public:
    TNetworkDlg(const TNetworkSettings &settings, TSettingsStore &store, QWidget *parent = nullptr);

    TNetworkSettings settings() const;

    void done(int result) override;

private:
    TSettingsStore &m_store;
    QDoubleSpinBox *m_cycle = nullptr;
    QCheckBox *m_syncV = nullptr;
    QCheckBox *m_syncH = nullptr;
    QComboBox *m_baseline = nullptr;
};

// Applies the settings as one undoable change and repaints every diagram
// window; false, with nothing changed, for a cycle outside the range.
bool ApplyNetworkSettings(TKORVAMainMDI &main, const TNetworkSettings &settings);

// The "&Network..." command: the dialog, then on OK the change.
void RunNetworkDialog(TKORVAMainMDI &main);

} // namespace korva
