/*
 * Removes trip logs by index with one undo entry per removed log, and marks the document modified
 * when any log went.
 */
#include "TripLogDeletion.h"

#include <algorithm>
#include <functional>

namespace korva {

int DeleteTripLogs(TNetwork &network, std::vector<int> indices, TUndoRecorder *recorder)
{
    // From the back, so that every index still names the log it named.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    // Once sorted in descending order, duplicates sit together and are dropped, so an index is
    // never taken twice. Taking it twice would remove the next log. For example, {1, 3, 1} becomes
    // {3, 1}.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    int removed = 0;
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= network.TripLogs.size())
            continue;
        TUndoTarget target;
        target.Which = index;
        // take removes the log from the list and hands it to the undo target. Without a recorder,
        // what happens to it is left to RecordUndo.
        target.RemovedLog = network.TripLogs.take(static_cast<std::size_t>(index));
        RecordUndo(recorder, TUndoKind::DeleteTripLog, std::move(target));
        ++removed;
    }
    if (removed > 0)
        network.Modified = true;
    return removed;
}

} // namespace korva
