/*
 * Builds undo targets from an artery or an intersection by turning the model pointers into the
 * model's numbers.
 */
#include "UndoRecorder.h"

namespace korva {

TUndoTarget UndoTargetOf(const TNetwork &network, const TDiagramArterial &artery)
{
    TUndoTarget target;
    target.Artery = ArteryNumber(network, &artery);
    return target;
}

TUndoTarget UndoTargetOf(const TNetwork &network, const IntersectionLink &intersection)
{
    TUndoTarget target;
    // An intersection that is not on an artery gives a target with both numbers left at 0.
    if (const TDiagramArterial *artery = intersection.artery()) {
        target.Artery = ArteryNumber(network, artery);
        target.Intersection = IntersectionNumber(*artery, &intersection);
    }
    return target;
}

} // namespace korva
