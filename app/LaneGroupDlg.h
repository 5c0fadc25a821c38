#pragma once

// "Lane Group Parameters": the volume and saturation-flow adjustment factors
// of one lane group, with the factors they give shown as they change, and
// where else the values go.

#include "ParameterScopeBox.h"
#include "model/Preferences.h"
#include "timing/LaneGroupEdit.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace korva {

class TSatFlowAdjustFactDlg : public QDialog
{
    Q_OBJECT
public:
    // The factors shown, in order: the peak hour factor itself, lane width,
    // heavy vehicles, grade, parking, bus blockage, area type, utilisation.
    enum TFactor {
        PeakHour,
        Width,
        HeavyVehicles,
        Grade,
        Parking,
        BusBlockage,
        AreaType,
        LaneUtilization,
        FactorCount
    };

    // x is the intersection as the editor holds it; store (if any) keeps the
    // window placement.
    TSatFlowAdjustFactDlg(const TDiagramArterial &artery, const IntersectionLink &x,
                          const TPreferences &prefs, int approach, int group, TSettingsStore *store,
                          QWidget *parent = nullptr);

    // What OK applies.
    TLaneGroupEdit edit() const;

    QLabel *factor(TFactor f) const { return m_factors[static_cast<std::size_t>(f)]; }
    TParameterScopeBox *scopeBox() const { return m_scope; }

    void done(int result) override;

private:
    QWidget *numberRow(QGridLayout *grid, int item, const char *name, const QString &caption,
                       int decimals, double minimum, double maximum, float &value,
                       float factor = 1.0f, TFactor shows = FactorCount);
    void buildParking(QGridLayout *grid);
    void buildUtilization(QGridLayout *grid);
    void highestEntered(int highest);
    void refresh();
    LaneGroupRecord &edited();

    TLaneGroupEdit m_edit;
    IntersectionRecord m_work; // the intersection with the values as chosen
    std::uint16_t m_volume = 0; // of the assembled group
    std::uint16_t m_lanes = 0;
    TSettingsStore *m_store;
    TParameterScopeBox *m_scope = nullptr;
    std::array<QCheckBox *, LgItemCount> m_items {};
    std::array<QLabel *, FactorCount> m_factors {};
    QDoubleSpinBox *m_maneuvers = nullptr;
    QSpinBox *m_highest = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

inline constexpr const char *LaneGroupPlacementName = "VolumeAndSaturationFlowAdjustmentFactors";

} // namespace korva
