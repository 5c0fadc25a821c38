/*
 * Runs the lane group and movement dialogs' edits either on the editor's copy alone or on the
 * document. FromEditor holds the shared steps, and the lambda given to it performs the actual
 * edit. The document path applies the edit to the stored intersection with the undo recorder. It
 * then passes each visited intersection to its linked copies, redraws their arteries and flags the
 * arteries whose layout changed. Last, it runs the same edit, narrowed to one intersection, on the
 * copy.
 */
#include "IntersectionBulkEdits.h"

#include "LinkedCopies.h"

namespace korva {

namespace {

template<class Edit, class Apply>
auto FromEditor(const TEditIntersectionContext &context, TIntersectionWorkingCopy &copy,
                const Edit &edit, Apply apply)
{
    TNetwork &network = context.Network;
    // The copy alone: the document stays as it is.
    const auto onCopy = [&](const Edit &e) {
        // apply may set Modified even when only the copy changed, so the earlier value is put
        // back.
        const bool modified = network.Modified;
        auto result = apply(network, copy.artery(), copy.record(), e, nullptr);
        network.Modified = modified;
        return result;
    };
    if (!edit.Scope.AllIntersections)
        return onCopy(edit);

    // The stored intersection is used here, not the copy's record, so this run changes the
    // document and records undo.
    auto result = apply(network, copy.artery(), copy.stored(), edit, context.Recorder);
    for (IntersectionLink *x : result.Visited)
        PropagateLinked(network, context.Prefs, *x);
    RedrawLinkedArteries(context, result.Visited);
    // A lane width changed on an artery's own approaches: its diagram is laid out again.
    for (TDiagramArterial *artery : result.Redraw) {
        artery->LayoutChanged = true;
        if (context.Observer)
            context.Observer->ArteryChanged(*artery, true);
    }
    // Both scope flags are cleared so that this run touches only the copy. Its result is dropped,
    // and the document run's result is returned.
    Edit own = edit;
    own.Scope.AllIntersections = false;
    own.Scope.AllArteries = false;
    onCopy(own);
    return result;
}

} // namespace

TBulkEditResult EditLaneGroupsFromEditor(const TEditIntersectionContext &context,
                                         TIntersectionWorkingCopy &copy, const TLaneGroupEdit &edit)
{
    return FromEditor(context, copy, edit,
                      [](TNetwork &network, TDiagramArterial &artery, IntersectionLink &x,
                         const TLaneGroupEdit &e, TUndoRecorder *recorder) {
                          return ApplyLaneGroupEdit(network, artery, x, e, recorder);
                      });
}

TMovementEditResult EditMovementsFromEditor(const TEditIntersectionContext &context,
                                            TIntersectionWorkingCopy &copy,
                                            const TMovementEdit &edit)
{
    return FromEditor(
        context, copy, edit,
        [](TNetwork &network, TDiagramArterial &artery, IntersectionLink &x, const TMovementEdit &e,
           TUndoRecorder *recorder) { return ApplyMovementEdit(network, artery, x, e, recorder); });
}

} // namespace korva
