#pragma once

// "Travel Time and Delay Report": the logs that run along an artery, with
// their runs and travel direction, the two speed thresholds the report
// counts time below, and the report's columns.

#include "TripSelectionForm.h"
#include "gps/NodeCrossings.h"

#include <array>

class QDoubleSpinBox;

namespace korva {

class TArteryRuns;
class TReportColumnsDlg;

// The runs of a log along an artery: the most times any one link (either
// way) was driven, and the directions driven.
struct TTripRunSummary
{
    int Runs = 0;
    std::array<bool, 2> Directions {};
};
TTripRunSummary SummariseTripRuns(const std::vector<TNodeCrossing> &crossings);

class TTripTravelTimeAndDelayForm : public TTripSelectionForm
{
    Q_OBJECT
public:
    // A row per log; each must run along the artery.
    TTripTravelTimeAndDelayForm(TSettingsStore &store, const TPreferences &prefs,
                                const TDiagramArterial &artery, TArteryRuns &runs,
                                const std::vector<const TTripLog *> &logs,
                                QWidget *parent = nullptr);

    QDoubleSpinBox *threshold(int i) const { return m_thresholds[static_cast<std::size_t>(i)]; }
    // The checked logs, top to bottom.
    std::vector<const TTripLog *> chosenLogs() const;

    // "Co&lumns...": the switches change when that dialog closes with OK.
    TReportColumnsDlg *ColumnsExecute();

    // Closing keeps the thresholds in the options.
    void done(int result) override;

protected:
    QString resultCaption() const override;

private:
    const TUnitsOfMeasure &m_units;
    std::array<QDoubleSpinBox *, 2> m_thresholds {};
    std::array<double, 2> m_shown {};
};

} // namespace korva
