/*
 * Applies edits made in the trip-log list to the network's TripLogs. Rename and property changes
 * record one undo entry each, while visibility and type changes record none. Every actual change
 * goes through Changed, which sets Modified and then tells the observer that the list line and the
 * log changed. Logs that would stay as they are are skipped, so the observer hears only of real
 * changes.
 */
#include "TripLogEdits.h"

namespace korva {

namespace {

void Changed(TNetwork &network, int index, TDocumentObserver &observer)
{
    network.Modified = true;
    observer.TripLogLineChanged(index);
    observer.NotifyTripLogChanged(index, false);
}

} // namespace

bool RenameTripLog(TNetwork &network, int index, const std::string &name, TUndoRecorder *recorder,
                   TDocumentObserver &observer)
{
    TTripLog *log = network.TripLogs.item(index);
    // The name is cut before comparing, so a name that differs only past the limit counts as
    // unchanged. The comparison is case-sensitive. An index that item does not resolve returns
    // false.
    const std::string kept = name.substr(0, TTripLogHeader::NameLength);
    if (!log || kept == log->Header.Name)
        return false;
    TUndoTarget target;
    target.Which = index;
    RecordUndo(recorder, TUndoKind::RenameTripLog, std::move(target));
    log->Header.Name = kept;
    Changed(network, index, observer);
    return true;
}

std::vector<int> CheckCommandLogs(const TNetwork &network, const std::vector<int> &selected)
{
    // Two or more selected indices are used as given. With zero or one selected, every index from
    // 0 to size - 1 is returned.
    if (selected.size() >= 2)
        return selected;
    std::vector<int> all;
    for (std::size_t i = 0; i < network.TripLogs.size(); ++i)
        all.push_back(static_cast<int>(i));
    return all;
}

void SetTripLogsVisible(TNetwork &network, const std::vector<int> &indices, TVisibleEdit edit,
                        TDocumentObserver &observer)
{
    for (int index : indices) {
        TTripLog *log = network.TripLogs.item(index);
        if (!log)
            continue;
        const std::uint8_t visible =
            edit == TVisibleEdit::Toggle ? !log->Header.Visible : edit == TVisibleEdit::Check;
        if (visible == log->Header.Visible)
            continue;
        log->Header.Visible = visible;
        Changed(network, index, observer);
    }
}

void SetTripLogsType(TNetwork &network, const std::vector<int> &indices, int type,
                     TDocumentObserver &observer)
{
    // A type outside 0 to TripLogTypeCount - 1 leaves every log untouched.
    if (type < 0 || type >= TripLogTypeCount)
        return;
    for (int index : indices) {
        TTripLog *log = network.TripLogs.item(index);
        if (!log || log->Header.Type == type)
            continue;
        log->Header.Type = static_cast<std::uint8_t>(type);
        Changed(network, index, observer);
    }
}

std::optional<int> CommonTripLogType(const TNetwork &network, const std::vector<int> &indices)
{
    std::optional<int> common;
    for (int index : indices) {
        // Any index out of range makes the answer none. An empty list also gives none, because
        // common is never set.
        if (index < 0 || static_cast<std::size_t>(index) >= network.TripLogs.size())
            return std::nullopt;
        const int type = network.TripLogs.at(static_cast<std::size_t>(index)).Header.Type;
        if (common && *common != type)
            return std::nullopt;
        common = type;
    }
    return common;
}

bool ApplyTripLogProperties(TNetwork &network, int index, TTripLogHeader header,
                            TUndoRecorder *recorder, TDocumentObserver &observer)
{
    TTripLog *log = network.TripLogs.item(index);
    // The name is cut before comparing, as in RenameTripLog, so an over-long name equal in its
    // kept part changes nothing.
    header.Name.resize(std::min(header.Name.size(), TTripLogHeader::NameLength));
    if (!log || header == log->Header)
        return false;
    TUndoTarget target;
    target.Which = index;
    RecordUndo(recorder, TUndoKind::ChangeTripLog, std::move(target));
    log->Header = header;
    Changed(network, index, observer);
    return true;
}

} // namespace korva
