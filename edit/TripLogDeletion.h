#pragma once

// Removing trip logs from the document, each removal undoable on its own.

#include "model/Network.h"
#include "model/UndoRecorder.h"

#include <vector>

namespace korva {

// Removes the logs at the given indices (0-based; duplicates and indices out
// of range are ignored). With a recorder each removed log goes into its own
// entry; without one it is freed. Returns how many were removed.
int DeleteTripLogs(TNetwork &network, std::vector<int> indices, TUndoRecorder *recorder = nullptr);

} // namespace korva
