/*
 * Routes a change kind to each group's factory in turn (network, artery, intersection, trip log)
 * and returns the first entry built; the trip-log factory's answer is final.
 */
#include "UndoKinds.h"

namespace korva {

std::unique_ptr<TUndoOperation> MakeUndoEntry(const TUndoContext &context, TUndoKind kind,
                                              TUndoTarget target)
{
    if (auto entry = MakeNetworkUndo(context, kind, target))
        return entry;
    if (auto entry = MakeArteryUndo(context, kind, target))
        return entry;
    if (auto entry = MakeIntersectionUndo(context, kind, target))
        return entry;
    return MakeTripLogUndo(context, kind, target);
}

} // namespace korva
