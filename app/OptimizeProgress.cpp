/*
 * Reports progress for a long optimisation. Construction sets the wait cursor and destruction
 * restores it. Step creates a modal progress dialog only once the clock shows threshold
 * milliseconds since construction. Until then Step returns false, meaning not cancelled, without
 * processing events. After that, each Step moves the bar on a 0 to 1000 scale, processes pending
 * events and returns whether Cancel was pressed.
 */
#include "OptimizeProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace korva {

namespace {

// Bar resolution: a done of 0.4567 shows as 456 of 1000.
constexpr int kSteps = 1000;

} // namespace

TOptimizeClock SteadyOptimizeClock()
{
    return [] {
        // The epoch is arbitrary; only differences against the start are used.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    };
}

// m_start reads the clock that was just moved into m_clock, which depends on m_clock being
// declared before m_start.
TOptimizeProgressDialog::TOptimizeProgressDialog(QWidget *parent, const QString &caption,
                                                 TOptimizeClock clock, std::int64_t threshold)
    : m_parent(parent)
    , m_caption(caption)
    , m_clock(std::move(clock))
    , m_start(m_clock())
    , m_threshold(threshold)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TOptimizeProgressDialog::~TOptimizeProgressDialog()
{
    // The QPointer is null if the dialog was already destroyed with its parent, or was never
    // shown; deleting null does nothing.
    delete m_dialog;
    QApplication::restoreOverrideCursor();
}

QProgressDialog *TOptimizeProgressDialog::dialog() const
{
    return m_dialog;
}

bool TOptimizeProgressDialog::Step(double done)
{
    if (!m_dialog) {
        if (m_clock() - m_start < m_threshold)
            return false;
        // Modal: while it shows, the events it lets through reach only it.
        m_dialog = new QProgressDialog(m_caption, QStringLiteral("Cancel"), 0, kSteps, m_parent);
        m_dialog->setObjectName(QStringLiteral("OptimizeProgress"));
        m_dialog->setWindowTitle(m_caption);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        // With no minimum duration the dialog shows at once, since the delay was already applied
        // above. Without auto close or reset, reaching the maximum neither hides the dialog nor
        // clears its cancelled state.
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    // NaN or infinity shows as 0, and out-of-range values clamp, so 1.3 gives 1000.
    const double share = std::isfinite(done) ? std::clamp(done, 0.0, 1.0) : 0.0;
    m_dialog->setValue(static_cast<int>(share * kSteps));
    // Lets a click on Cancel be delivered before it is checked.
    QCoreApplication::processEvents();
    return m_dialog->wasCanceled();
}

} // namespace korva
