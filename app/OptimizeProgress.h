#pragma once

// How a long optimisation looks while it runs: the busy cursor from the
// start and, once it has taken longer than a moment, a progress dialog
// whose Cancel stops it (the command then puts everything back).

#include "edit/OptimizeCommands.h"

#include <QPointer>
#include <cstdint>
#include <functional>

class QProgressDialog;
class QWidget;

namespace korva {

// Milliseconds on a steady clock.
using TOptimizeClock = std::function<std::int64_t()>;
TOptimizeClock SteadyOptimizeClock();

class TOptimizeProgressDialog : public TOptimizeProgress
{
public:
    // The dialog shows once threshold milliseconds have passed since
    // construction, as the clock tells.
    static constexpr std::int64_t DefaultThreshold = 500;

    TOptimizeProgressDialog(QWidget *parent, const QString &caption, TOptimizeClock clock,
                            std::int64_t threshold = DefaultThreshold);
    ~TOptimizeProgressDialog() override;
    TOptimizeProgressDialog(const TOptimizeProgressDialog &) = delete;
    TOptimizeProgressDialog &operator=(const TOptimizeProgressDialog &) = delete;

    bool Step(double done) override;

    // Null until the run has taken long enough to show it.
    QProgressDialog *dialog() const;

private:
    QWidget *m_parent;
    QString m_caption;
    TOptimizeClock m_clock;
    std::int64_t m_start;
    std::int64_t m_threshold;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace korva
