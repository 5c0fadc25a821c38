#pragma once

// "Phase & Movement Parameters": minimum split, clearance, lost times and
// phase number of one movement, and where else the values go.

#include "ParameterScopeBox.h"
#include "model/Preferences.h"
#include "model/ScrollableWarning.h"
#include "timing/MovementEdit.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;

namespace korva {

class TMovementParametersForm : public QDialog
{
    Q_OBJECT
public:
    // x is the intersection as the editor holds it; store (if any) keeps the
    // window placement.
    TMovementParametersForm(const TNetwork &network, const TDiagramArterial &artery,
                            const IntersectionLink &x, const TPreferences &prefs, int approach,
                            int movement, TSettingsStore *store, QWidget *parent = nullptr);

    // What OK applies.
    TMovementEdit edit() const;

    TParameterScopeBox *scopeBox() const { return m_scope; }
    QPushButton *tripLogButton() const { return m_tripLog; }
    // Enables the start-up lost time's "..." button: it asks choose for a
    // value (seconds; none on Cancel), which then fills the field as if typed.
    void setStartUpLostTimeSource(std::function<std::optional<double>()> choose);

    void done(int result) override;

private:
    void addRow(QGridLayout *grid, int item, const char *name, const QString &caption,
                double maximum, float &value, QWidget *after = nullptr);

    TMovementEdit m_edit;
    TSettingsStore *m_store;
    TParameterScopeBox *m_scope = nullptr;
    std::array<QCheckBox *, MvItemCount> m_items {};
    std::array<std::array<QWidget *, 3>, MvItemCount> m_rows {}; // box, field, after
    QPushButton *m_tripLog = nullptr;
    std::function<std::optional<double>()> m_chooseLostTime;
};

inline constexpr const char *MovementPlacementName = "PhaseParameters";

// The window that lists the movements whose clearance was not changed.
TScrollableWarning RejectedClearanceWarning(const TMovementEditResult &result, int driveRule);

} // namespace korva
