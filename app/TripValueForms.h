#pragma once

// The dialogs that set an intersection's value to the average of trip logs'
// runs: its travel distance, its offset (from the travel time), a design
// speed and a start-up lost time. Each lists the runs' values, one row per
// run, and gives the average of the checked ones.

#include "TripSelectionForm.h"
#include "gps/ArteryRuns.h"

#include <functional>
#include <optional>

namespace korva {

class TTripValueForm : public TTripSelectionForm
{
    Q_OBJECT
public:
    // One run's value: numerator / denominator; the average of the checked
    // runs is the sum of the numerators over the sum of the denominators.
    struct TRun
    {
        const TTripLog *Log = nullptr;
        int Run = 0; // from 1, within the log
        double Numerator = 0.0;
        double Denominator = 1.0;
    };
    using TFormat = std::function<QString(double)>;

    TTripValueForm(TSettingsStore &store, const TPreferences &prefs, const QString &caption,
                   const QString &label, const QString &valueCaption, std::vector<TRun> runs,
                   TFormat formatRow, TFormat formatResult, QWidget *parent = nullptr);

    // The average of the checked runs; none without a checked run or with
    // no denominator.
    std::optional<double> result() const;

protected:
    QString resultCaption() const override;
    QString resultText(const std::vector<int> &entries) const override;

private:
    std::optional<double> average(const std::vector<int> &entries) const;

    std::vector<TRun> m_runs;
    TFormat m_formatResult;
};

// The node's neighbour along the artery: the next in direction d (d 0 along
// the list), or with before the one before it in d; none past the ends.
const IntersectionLink *NeighbourInDirection(const TDiagramArterial &artery, int node, int d,
                                             bool before);

// "Travel Distance to ..."; runs collected at node; the mean in feet.
TTripValueForm *MakeTripDistanceForm(TSettingsStore &store, const TPreferences &prefs,
                                     const TCollectedRuns &runs, const TDiagramArterial &artery,
                                     int node, QWidget *parent = nullptr);
// "Travel Time to ..."; runs collected at the intersection before node in
// d; the mean travel time in seconds (SetOffsetFromTravelTime turns it into
// the offset).
TTripValueForm *MakeTripOffsetForm(TSettingsStore &store, const TPreferences &prefs,
                                   const TCollectedRuns &runsBefore, const TDiagramArterial &artery,
                                   int node, int d, QWidget *parent = nullptr);
// "Travel Speed from ..."; runs collected at node; the mean speed in mph.
TTripValueForm *MakeTripSpeedForm(TSettingsStore &store, const TPreferences &prefs,
                                  const TCollectedRuns &runs, const TDiagramArterial &artery,
                                  int node, int d, QWidget *parent = nullptr);
// "Start Up Lost Time from ..."; runs collected at node; the mean in seconds.
TTripValueForm *MakeTripStartUpLostTimeForm(TSettingsStore &store, const TPreferences &prefs,
                                            const TCollectedRuns &runs,
                                            const TDiagramArterial &artery, int node, int d,
                                            QWidget *parent = nullptr);

// Runs a made form modally: its result on OK; none on Cancel or when the
// form has no runs (then it is not shown).
std::optional<double> ChooseTripValue(TTripValueForm *form);

} // namespace korva
