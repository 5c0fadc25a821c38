#pragma once

// The edits of trip logs made from the list of logs: rename, show or hide,
// type and properties. Each marks the document modified and tells the
// windows.

#include "edit/DocumentObserver.h"
#include "model/Network.h"
#include "model/UndoRecorder.h"

#include <optional>
#include <string>
#include <vector>

namespace korva {

// A new name (Windows-1252), its first 63 characters kept; a change of case
// alone applies too. False (nothing recorded) when the name stays as it is.
bool RenameTripLog(TNetwork &network, int index, const std::string &name, TUndoRecorder *recorder,
                   TDocumentObserver &observer);

enum class TVisibleEdit { Check, Uncheck, Toggle };

// The logs the check commands act on: the selected ones, or all when fewer
// than two are selected.
std::vector<int> CheckCommandLogs(const TNetwork &network, const std::vector<int> &selected);
void SetTripLogsVisible(TNetwork &network, const std::vector<int> &indices, TVisibleEdit edit,
                        TDocumentObserver &observer);

void SetTripLogsType(TNetwork &network, const std::vector<int> &indices, int type,
                     TDocumentObserver &observer);
// The type all the logs share, none when they differ (or there are none).
std::optional<int> CommonTripLogType(const TNetwork &network, const std::vector<int> &indices);

// Writes a new header (name cut to 63 characters), undoable; false, and
// nothing recorded, when it equals the one held.
bool ApplyTripLogProperties(TNetwork &network, int index, TTripLogHeader header,
                            TUndoRecorder *recorder, TDocumentObserver &observer);

} // namespace korva
