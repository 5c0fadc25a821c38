#pragma once

// Adding, changing and deleting the annotations of an artery, each undoable.

#include "Network.h"
#include "UndoRecorder.h"

namespace korva {

// Appends the annotation to the artery's list; answers its index.
std::size_t AddAnnotation(TNetwork &network, TDiagramArterial &artery, TDiagramAnnotation note,
                          TUndoRecorder *recorder);

// Replaces the annotation at the index by the changed one, undoably; false
// (nothing recorded, the document left unmodified) when there is none or
// nothing changed.
bool EditAnnotation(TNetwork &network, TDiagramArterial &artery, std::size_t index,
                    TDiagramAnnotation changed, TUndoRecorder *recorder);

// Removes the annotation at the index; false when there is none.
bool DeleteAnnotation(TNetwork &network, TDiagramArterial &artery, std::size_t index,
                      TUndoRecorder *recorder);

} // namespace korva
