/*
 * Runs the optimisation commands on a document and passes the timing searches' events back to it.
 * Artery optimisations go through RunOnArtery, which checks CheckOptimisable and runs the search
 * under a snapshot. TCommandHooks carries each sequence change to linked copies and each progress
 * step to the listener. MinimizePlanTransition shifts the offsets of every artery by a single
 * amount, without a snapshot.
 */
#include "OptimizeCommands.h"

#include "LinkedCopies.h"
#include "OptimizeSnapshot.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"

#include <cmath>

namespace korva {

namespace {

bool Positive(double value)
{
    // Infinity passes the first test, so isfinite is also needed; NaN fails both tests.
    return value > 0.0 && std::isfinite(value);
}

} // namespace

void TCommandHooks::SequencesChanged(IntersectionLink &x)
{
    // No skip is passed, so every other member of both rings is brought into step.
    PropagateLinked(m_command.Network, m_command.Prefs, x);
}

bool TCommandHooks::Progress(double done)
{
    // Without a listener the search is never asked to stop.
    return m_command.Progress && m_command.Progress->Step(done);
}

bool CheckOptimisable(const TOptimizeCommand &command, const TDiagramArterial &artery)
{
    // The first intersection with a non-positive cycle, or a non-positive speed on either
    // approach, refuses the whole artery with one message.
    for (const auto &x : artery.intersections())
        if (!Positive(EffectiveCycle(command.Network, *x)) || !Positive(x->Approaches[0].Speed)
            || !Positive(x->Approaches[1].Speed)) {
            if (command.Prompter)
                command.Prompter->ask(TMessageKind::Error, ZeroCycleOrSpeedText, BtnOk);
            return false;
        }
    return true;
}

TOptimizeOutcome OptimizeArteryOffsets(const TOptimizeCommand &command, TDiagramArterial &artery,
                                       const TOptimizeSettings &settings)
{
    // The refuse callback always answers false, so only CheckOptimisable can refuse these two
    // commands.
    return RunOnArtery(
        command, artery, settings, TUndoKind::OptimizeDgm,
        [](const TOptimizeRun &run) { return OptimizeOffsets(run); },
        [](const TDiagramArterial &) { return false; });
}

TOptimizeOutcome FineTuneArteryOffsets(const TOptimizeCommand &command, TDiagramArterial &artery)
{
    return RunOnArtery(
        command, artery, TOptimizeSettings {}, TUndoKind::FineTuneDgm,
        [](const TOptimizeRun &run) { return FineTuneOffsets(run); },
        [](const TDiagramArterial &) { return false; });
}

TOptimizeOutcome MinimizePlanTransition(const TOptimizeCommand &command)
{
    TOptimizeOutcome outcome;
    TNetwork &network = command.Network;
    const double shift = BestPlanShift(network, command.Prefs.Units.OffsetDecimals);
    // The negated test also returns on NaN; a zero or negative shift leaves the status at Nothing
    // and records no undo entry.
    if (!(shift > 0.0))
        return outcome;
    TUndoTarget target;
    target.Shift = shift;
    // The undo entry is recorded before any offset moves and holds only the shift.
    RecordUndo(command.Recorder, TUndoKind::OffsetShiftOperation, std::move(target));
    for (const auto &artery : network.arteries()) {
        for (const auto &x : artery->intersections())
            ShiftOffset(*x, EffectiveCycle(network, *x), shift);
        outcome.Redraw.push_back(artery.get());
    }
    // The whole network's bands are recomputed once, after every offset has moved.
    ComputeAllBands(network, command.Prefs.Layout);
    network.Modified = true;
    outcome.Shift = shift;
    outcome.Status = TOptimizeStatus::Done;
    return outcome;
}

} // namespace korva
