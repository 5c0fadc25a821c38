#pragma once

// How an editing operation announces that it is about to change the model,
// so that the change can be taken back. Operations take a recorder pointer;
// null means the change is not undoable. The entries themselves are built
// above the model, from the live network, when the recorder is called.

#include "Network.h"
#include "TripLog.h"

#include <memory>

namespace korva {

// Every kind of change that can be taken back.
enum class TUndoKind : int {
    // the whole network
    NetworkOperation,
    RescaleOperation,
    OffsetShiftOperation,
    NetworkLayout,
    ExtrapolateGPSPositions,
    EditGPSPositions,
    EditMovement,
    EditLaneGroup,
    ScaleSpeeds,
    ResetDistances,
    // one artery
    AddDiagram,
    DeleteDiagram,
    EditDiagram,
    PageDiagram,
    RenameDiagram,
    FlipOrientation,
    ToggleDgmType,
    ShowFlow,
    EditDgmAnnotation,
    AddDgmAnnotation,
    OptimizeDgm,
    FineTuneDgm,
    // one intersection
    EditIntersection,
    EditIntersectionGPSPosition,
    AddIntersection,
    RenameIntersection,
    LinkIntersection,
    Offset,
    PhaseSequence,
    CycleLength,
    OffsetReference,
    BandAction,
    DownstreamSpeedAction,
    DownstreamLanesAction,
    DownstreamBandAction,
    QueueLaneGroup,
    NetworkMove,
    // one trip log
    DeleteTripLog,
    FilterTripLog,
    RenameTripLog,
    ChangeTripLog,
};
inline constexpr int UndoKindCount = static_cast<int>(TUndoKind::ChangeTripLog) + 1;

// What a change is about to touch. Numbers are 1-based as in the model.
struct TUndoTarget
{
    int Artery = 0;
    int Intersection = 0;
    // The direction, approach, link kind, annotation index or trip-log index
    // the change concerns.
    int Which = 0;
    double Shift = 0.0; // seconds of an overall offset shift
    bool Delete = false; // an annotation or intersection is about to go
    // A network change that also rewrites splits, band widths and adjusted
    // cycles (a new cycle length).
    bool WithTiming = false;
    // A trip log already taken out of the collection; the entry keeps it.
    std::unique_ptr<TTripLog> RemovedLog;
};

// The target naming an artery, or an intersection with its artery.
TUndoTarget UndoTargetOf(const TNetwork &network, const TDiagramArterial &artery);
TUndoTarget UndoTargetOf(const TNetwork &network, const IntersectionLink &intersection);

class TUndoRecorder
{
public:
    virtual ~TUndoRecorder() = default;
    virtual void record(TUndoKind kind, TUndoTarget target) = 0;
};

// Records when there is a recorder.
inline void RecordUndo(TUndoRecorder *recorder, TUndoKind kind, TUndoTarget target)
{
    if (recorder)
        recorder->record(kind, std::move(target));
}

} // namespace korva
