#pragma once

// What an optimisation may touch anywhere in the document (every
// intersection's record and position measurements, since linked copies
// follow, and each artery's stable intersection), taken before the change so
// that a stop or an undo puts it back exactly.

#include "OptimizeCommands.h"
#include "timing/Bands.h"

#include <cstdint>
#include <vector>

namespace korva {

struct TTimingSnapshot
{
    struct TIntersection
    {
        IntersectionRecord Record;
        std::vector<TGPSPositionMeasurement> Measurements;

        bool operator==(const TIntersection &) const = default;
    };
    std::vector<TIntersection> Intersections; // network order
    std::vector<std::uint16_t> OptimizeReferences; // per artery
};

TTimingSnapshot TakeTimingSnapshot(const TNetwork &network);
// Puts the snapshot back; the arteries where something changed are returned.
std::vector<TDiagramArterial *> PutTimingSnapshot(const TNetwork &network,
                                                  const TTimingSnapshot &snapshot);
// The arteries whose records differ from the snapshot.
std::vector<TDiagramArterial *> ChangedArteries(const TNetwork &network,
                                                const TTimingSnapshot &snapshot);

// Runs work (which returns a TOptimizeChoice) on the live network. When it
// finishes, the undo entry of kind is recorded against the state before it
// and the outcome names the changed arteries; when
// it is stopped, or fails, the state before it is put back and no entry made.
template<class Work>
TOptimizeChoice RunRecorded(const TOptimizeCommand &command, TUndoKind kind, TUndoTarget target,
                            Work work, TOptimizeOutcome &outcome)
{
    TNetwork &network = command.Network;
    const TTimingSnapshot before = TakeTimingSnapshot(network);
    TOptimizeChoice choice;
    try {
        choice = work();
    } catch (const TOptimizeStopped &) {
        PutTimingSnapshot(network, before);
        ComputeAllBands(network, command.Prefs.Layout);
        outcome.Status = TOptimizeStatus::Stopped;
        return choice;
    } catch (...) {
        PutTimingSnapshot(network, before);
        ComputeAllBands(network, command.Prefs.Layout);
        throw;
    }
    // The entry holds what was there before the change.
    const TTimingSnapshot after = TakeTimingSnapshot(network);
    PutTimingSnapshot(network, before);
    RecordUndo(command.Recorder, kind, std::move(target));
    PutTimingSnapshot(network, after);

    outcome.Redraw = ChangedArteries(network, before);
    // The searches computed bands under band actions of their own.
    ComputeAllBands(network, command.Prefs.Layout);
    network.Modified = true;
    outcome.Status = TOptimizeStatus::Done;
    return choice;
}

// An optimisation of one artery: nothing for an artery without
// intersections; refused (with the message) when a cycle or speed is not
// positive or refuse(artery) says so; else work(run) under RunRecorded.
template<class Work, class Refuse>
TOptimizeOutcome RunOnArtery(const TOptimizeCommand &command, TDiagramArterial &artery,
                             const TOptimizeSettings &settings, TUndoKind kind, Work work,
                             Refuse refuse)
{
    TOptimizeOutcome outcome;
    TNetwork &network = command.Network;
    if (artery.intersections().empty())
        return outcome;
    if (!CheckOptimisable(command, artery) || refuse(artery)) {
        outcome.Status = TOptimizeStatus::Refused;
        return outcome;
    }
    TCommandHooks hooks(command);
    const TOptimizeRun run {network, artery, command.Prefs.Layout, settings, &hooks};
    outcome.Choice = RunRecorded(
        command, kind, UndoTargetOf(network, artery), [&] { return work(run); }, outcome);
    return outcome;
}

} // namespace korva
