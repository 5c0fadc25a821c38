#pragma once

// Building the entry of each kind of change from the live network, just
// before the change (or, for a new artery or intersection, just after it).

#include "UndoOperation.h"
#include "model/UndoRecorder.h"

#include <memory>

namespace korva {

// Null when the target does not resolve.
std::unique_ptr<TUndoOperation> MakeUndoEntry(const TUndoContext &context, TUndoKind kind,
                                              TUndoTarget target);

// The entries of each group; null for a kind of another group.
std::unique_ptr<TUndoOperation> MakeNetworkUndo(const TUndoContext &context, TUndoKind kind,
                                                TUndoTarget &target);
std::unique_ptr<TUndoOperation> MakeArteryUndo(const TUndoContext &context, TUndoKind kind,
                                               TUndoTarget &target);
std::unique_ptr<TUndoOperation> MakeIntersectionUndo(const TUndoContext &context, TUndoKind kind,
                                                     TUndoTarget &target);
std::unique_ptr<TUndoOperation> MakeTripLogUndo(const TUndoContext &context, TUndoKind kind,
                                                TUndoTarget &target);

} // namespace korva
