/*
 * Binds the four Optimize menu commands to the main window's command table and runs them. Offsets
 * and maximum bandwidth need a current artery window and a dialog closed with OK. Fine tuning
 * needs only the artery, and the plan transition works on the whole document. Every run builds a
 * progress dialog from the stored clock and threshold and hands the command the document,
 * preferences, undo list, prompter and progress. It then repaints each artery the outcome lists
 * and refreshes the command state.
 */
#include "OptimizeCommands.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "MainMDI.h"
#include "OptimizeBandwidth.h"
#include "OptimizeDlg.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"

#include <exception>

namespace korva {

// Parented to the main window, so it is destroyed with it; runs use the steady clock until
// setProgressClock replaces it.
TOptimizeCommands::TOptimizeCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
    , m_clock(SteadyOptimizeClock())
{
    TCommandActions &commands = main.commands();
    commands.setHandler(TCommand::OptimizeOffsetsAction, [this] { OptimizeOffsetsExecute(); });
    commands.setHandler(TCommand::OptimizeFineTuneAction, [this] { OptimizeFineTuneExecute(); });
    commands.setHandler(TCommand::OptimizePlanTransitionAction,
                        [this] { OptimizePlanTransitionExecute(); });
    commands.setHandler(TCommand::OptimizeMaxBandwidthAction,
                        [this] { OptimizeMaxBandwidthExecute(); });
}

// Takes effect from the next run, since each run builds its own progress dialog from these.
void TOptimizeCommands::setProgressClock(TOptimizeClock clock, std::int64_t threshold)
{
    m_clock = std::move(clock);
    m_threshold = threshold;
}

TDiagramArterial *TOptimizeCommands::currentArtery() const
{
    TDiagramForm *form = m_main.CurrentArteryWindow(false);
    // Null when there is no current artery window; the commands then do nothing.
    return form ? &form->artery() : nullptr;
}

void TOptimizeCommands::run(const QString &caption, const TRun &command)
{
    TOptimizeOutcome outcome;
    try {
        // Scoped inside the try so the progress object is destroyed before the error message or
        // the repaint. That restores the cursor and deletes any progress dialog first.
        TOptimizeProgressDialog progress(&m_main, caption, m_clock, m_threshold);
        outcome = command({m_main.document(), m_main.preferences(), &m_main.undoList(),
                           &m_main.prompter(), &progress});
    } catch (const std::exception &error) {
        // The document is as it was before the run (edit/ puts it back).
        m_main.prompter().ask(TMessageKind::Error, error.what(), BtnOk);
    }
    // After an exception the outcome is still default-constructed, so this repaints whatever its
    // Redraw holds by default.
    for (TDiagramArterial *artery : outcome.Redraw)
        m_main.windowObserver().ArteryChanged(*artery, false);
    m_main.RefreshCommandState();
}

bool TOptimizeCommands::confirmed(QDialog &dialog)
{
    // Runs the dialog modally; the refresh below happens for OK and Cancel alike.
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Closing may have stored the stable intersection.
    m_main.RefreshCommandState();
    return ok;
}

void TOptimizeCommands::OptimizeOffsetsExecute()
{
    TDiagramArterial *artery = currentArtery();
    if (!artery)
        return;
    TNetwork &network = m_main.document();
    // The dialog edits m_settings in place, and the bandwidth line is worked out before it opens.
    // That can hold the wait cursor for the five-second attainable search.
    TOptimizeForm dialog(network, *artery, m_settings, m_main.settings(),
                         BandwidthLine(network, *artery, m_main.preferences()), &m_main);
    if (!confirmed(dialog))
        return;
    // The lambda captures the artery by reference, which holds because run calls it before
    // returning.
    run(QStringLiteral("Optimize Offsets"), [&](const TOptimizeCommand &command) {
        return OptimizeArteryOffsets(command, *artery, m_settings);
    });
}

void TOptimizeCommands::OptimizeFineTuneExecute()
{
    if (TDiagramArterial *artery = currentArtery())
        run(QStringLiteral("Fine Tune Offsets"), [&](const TOptimizeCommand &command) {
            return FineTuneArteryOffsets(command, *artery);
        });
}

void TOptimizeCommands::OptimizePlanTransitionExecute()
{
    // Needs no artery window, so it runs even when none is current.
    run(QStringLiteral("Minimize Timing Plan Transition"),
        [](const TOptimizeCommand &command) { return MinimizePlanTransition(command); });
}

void TOptimizeCommands::OptimizeMaxBandwidthExecute()
{
    TDiagramArterial *artery = currentArtery();
    if (!artery)
        return;
    TNetwork &network = m_main.document();
    // On OK the dialog has written its check boxes into m_maxBand, which the optimiser then reads.
    TMaxBandwidthForm dialog(network, *artery, m_maxBand,
                             BandwidthLine(network, *artery, m_main.preferences()), &m_main);
    if (!confirmed(dialog))
        return;
    run(QStringLiteral("Maximize Bandwidth"), [&](const TOptimizeCommand &command) {
        return OptimizeMaxBandwidth(command, *artery, m_maxBand);
    });
}

} // namespace korva
