/*
 * Adds, edits and deletes an artery's annotations. Each change records an undo entry before the
 * list changes, then marks the network modified. Edit and delete both record the EditDgmAnnotation
 * kind with the annotation's index in Which; delete also sets Delete. Out-of-range indices change
 * nothing and record nothing.
 */
#include "AnnotationEdits.h"

namespace korva {

std::size_t AddAnnotation(TNetwork &network, TDiagramArterial &artery, TDiagramAnnotation note,
                          TUndoRecorder *recorder)
{
    RecordUndo(recorder, TUndoKind::AddDgmAnnotation, UndoTargetOf(network, artery));
    artery.Annotations.push_back(std::move(note));
    network.Modified = true;
    // The appended note is last, so its index is the new size minus 1.
    return artery.Annotations.size() - 1;
}

bool EditAnnotation(TNetwork &network, TDiagramArterial &artery, std::size_t index,
                    TDiagramAnnotation changed, TUndoRecorder *recorder)
{
    // The defaulted equality compares every field, text included, so an edit that changes nothing
    // records no undo and leaves Modified alone.
    if (index >= artery.Annotations.size() || artery.Annotations[index] == changed)
        return false;
    TUndoTarget target = UndoTargetOf(network, artery);
    target.Which = static_cast<int>(index);
    RecordUndo(recorder, TUndoKind::EditDgmAnnotation, std::move(target));
    artery.Annotations[index] = std::move(changed);
    network.Modified = true;
    return true;
}

bool DeleteAnnotation(TNetwork &network, TDiagramArterial &artery, std::size_t index,
                      TUndoRecorder *recorder)
{
    if (index >= artery.Annotations.size())
        return false;
    TUndoTarget target = UndoTargetOf(network, artery);
    target.Which = static_cast<int>(index);
    target.Delete = true;
    // A deletion is recorded as an edit of that index flagged Delete.
    RecordUndo(recorder, TUndoKind::EditDgmAnnotation, std::move(target));
    artery.Annotations.erase(artery.Annotations.begin() + static_cast<std::ptrdiff_t>(index));
    network.Modified = true;
    return true;
}

} // namespace korva
