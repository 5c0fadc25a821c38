#pragma once

// The dialogs of the Optimize menu: "Optimize Arterial Offsets" for the
// half-cycle method and the exact bandwidth dialog. Both let the user
// choose the intersection whose offset stays as it is, stored with the
// artery whenever the dialog closes, and show the through bandwidth.

#include "maxband/MaxBandCommand.h"
#include "timing/OptimizeTerms.h"

#include <QDialog>
#include <string_view>

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QVBoxLayout;

namespace korva {

class TSettingsStore;

// What both dialogs share: the stable intersection's list, the bandwidth
// line, OK, Cancel and Help.
class TOptimizeDialogBase : public QDialog
{
    Q_OBJECT
public:
    // Stores the selected position in the artery (the document is marked
    // modified when it changed), then closes.
    void done(int result) override;

protected:
    TOptimizeDialogBase(TNetwork &network, TDiagramArterial &artery, const QString &bandwidthLine,
                        std::string_view helpPage, QWidget *parent);
    // The dialog's own controls go between the list and the bandwidth line.
    QVBoxLayout *optionsLayout() const { return m_options; }

private:
    TNetwork &m_network;
    TDiagramArterial &m_artery;
    QListWidget *m_stable = nullptr;
    QVBoxLayout *m_options = nullptr;
};

class TOptimizeForm : public TOptimizeDialogBase
{
    Q_OBJECT
public:
    // Reads the "Optimization" value of the store into settings first (a
    // missing or damaged value keeps them) and shows them. OK copies the
    // controls back into settings and writes the value.
    TOptimizeForm(TNetwork &network, TDiagramArterial &artery, TOptimizeSettings &settings,
                  TSettingsStore &store, const QString &bandwidthLine, QWidget *parent = nullptr);

    void done(int result) override;

private:
    TOptimizeSettings &m_settings;
    TSettingsStore &m_store;
    QCheckBox *m_sequences = nullptr;
    QCheckBox *m_groups = nullptr;
    QSpinBox *m_signals = nullptr;
    QLabel *m_signalsLabel = nullptr;
};

class TMaxBandwidthForm : public TOptimizeDialogBase
{
    Q_OBJECT
public:
    // Shows options; OK copies the check boxes back into them.
    TMaxBandwidthForm(TNetwork &network, TDiagramArterial &artery, TMaxBandOptions &options,
                      const QString &bandwidthLine, QWidget *parent = nullptr);

    void done(int result) override;

private:
    TMaxBandOptions &m_options;
    QCheckBox *m_sequences = nullptr;
    QCheckBox *m_equal = nullptr;
};

} // namespace korva
