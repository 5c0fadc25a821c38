#pragma once

// The Optimize menu: the half-cycle method through its dialog, fine tuning,
// the plan transition and the exact bandwidth optimiser. Each takes one undo
// entry, marks the document modified and repaints the arteries that changed;
// a run stopped from its progress dialog leaves no trace.

#include "OptimizeProgress.h"
#include "maxband/MaxBandCommand.h"
#include "timing/OptimizeTerms.h"

#include <QObject>
#include <functional>

class QDialog;

namespace korva {

class TKORVAMainMDI;

class TOptimizeCommands : public QObject
{
    Q_OBJECT
public:
    explicit TOptimizeCommands(TKORVAMainMDI &main);

    // The program's optimisation settings, as last read or chosen.
    const TOptimizeSettings &settings() const { return m_settings; }
    const TMaxBandOptions &maxBandOptions() const { return m_maxBand; }
    // The clock and the delay before a progress dialog shows.
    void setProgressClock(TOptimizeClock clock, std::int64_t threshold);

    void OptimizeOffsetsExecute();
    void OptimizeFineTuneExecute();
    void OptimizePlanTransitionExecute();
    void OptimizeMaxBandwidthExecute();

private:
    using TRun = std::function<TOptimizeOutcome(const TOptimizeCommand &)>;
    // Runs under the busy cursor and the progress dialog, then repaints.
    void run(const QString &caption, const TRun &command);
    TDiagramArterial *currentArtery() const;
    // Shows the dialog; true when it closed with OK.
    bool confirmed(QDialog &dialog);

    TKORVAMainMDI &m_main;
    TOptimizeSettings m_settings;
    TMaxBandOptions m_maxBand;
    TOptimizeClock m_clock;
    std::int64_t m_threshold = TOptimizeProgressDialog::DefaultThreshold;
};

} // namespace korva
