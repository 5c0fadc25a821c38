/*
 * Resolves the artery and intersection an entry names by number and supplies the base Undo steps.
 * A diagram entry deselects its artery, flags it for layout and repaints it; an intersection entry
 * also needs its intersection number to resolve.
 */
#include "UndoOperation.h"

namespace korva {

TDiagramArterial *ExactArtery(const TNetwork &network, int n)
{
    // There is no clamping: an n of 0, or 5 on a network of four arteries, gives null.
    return n >= 1 && n <= ArteryCount(network) ? ArteryByNumber(network, n) : nullptr;
}

bool TUndoOperation::Undo(TUndoContext &)
{
    return true;
}

TDiagramArterial *TUndoDiagramOperation::artery(const TUndoContext &context) const
{
    return ExactArtery(context.Network, m_artery);
}

bool TUndoDiagramOperation::Undo(TUndoContext &context)
{
    TUndoOperation::Undo(context);
    TDiagramArterial *found = artery(context);
    if (!found)
        return false;
    found->SelectionState = SSNothing;
    found->LayoutChanged = true;
    context.Observer->ArteryChanged(*found, false);
    return true;
}

IntersectionLink *TUndoIntersectionOperation::intersection(const TUndoContext &context) const
{
    const TDiagramArterial *found = artery(context);
    return found ? IntersectionByNumber(*found, m_intersection) : nullptr;
}

bool TUndoIntersectionOperation::Undo(TUndoContext &context)
{
    // The artery is still repainted when the intersection is missing, though the result is then
    // false.
    return TUndoDiagramOperation::Undo(context) && intersection(context) != nullptr;
}

} // namespace korva
