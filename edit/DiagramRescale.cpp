/*
 * Fits the horizontal scale to a span of intersections or, when none is given, to the whole
 * artery; a locked scale needs a Yes first. ZoomToSpan derives feet per inch from the span and the
 * room between the side margins. It then moves the first intersection's Distance, which holds the
 * diagram's shift, so that the span's start sits at the left margin.
 */
#include "DiagramRescale.h"

#include "model/Scales.h"

#include <algorithm>

namespace korva {

namespace {

// Feet from the first intersection to intersection i.
double PositionOf(const TDiagramArterial &artery, int i)
{
    // Intersection 0's own Distance is the shift, not a gap, so the sum starts at 1.
    double position = 0.0;
    for (int k = 1; k <= i; ++k)
        position += artery.intersections()[static_cast<std::size_t>(k)]->Distance;
    return position;
}

bool ZoomToSpan(TDiagramArterial &artery, const TPreferences &prefs, int first, int last,
                TUndoRecorder *recorder, const TTextWidthInches &textWidth)
{
    const int count = static_cast<int>(artery.intersections().size());
    int q = std::clamp(first, 0, count - 1);
    int r = std::clamp(last, q, count - 1);
    // A single intersection widens to its neighbours, on one side only at an end; first 3 and last
    // 1 clamp to 3..3 and become 2..4.
    if (q == r) {
        q = std::max(q - 1, 0);
        r = std::min(r + 1, count - 1);
    }
    const double span = PositionOf(artery, r) - PositionOf(artery, q);
    const double margin = SideMargin(artery, prefs, textWidth);
    const double usable = artery.DiagramParms.Width - 2.0 * margin;
    // A span of no length (or a negative one, from damaged distances) and a
    // diagram without room between its side margins keep the scale.
    if (!(span > 0.0) || !(usable > 0.0))
        return false;
    // The undo entry is recorded only once the span and width have proved usable.
    RecordUndo(recorder, TUndoKind::RescaleOperation, {});
    // A 3000-foot span on a 10-inch width with half-inch margins gives 3000 / 9, about 333 feet
    // per inch.
    float scale = static_cast<float>(span / usable);
    if (prefs.Layout.StandardHScale)
        scale = StandardiseScale(scale);
    artery.DiagramParms.HScale = scale;
    // With that scale the margin is about 167 feet, so a q at 1200 feet gives a Distance of about
    // -1033.
    artery.intersections().front()->Distance =
        static_cast<float>(margin * scale - PositionOf(artery, q));
    return true;
}

} // namespace

bool RescaleToSelection(TNetwork &network, TDiagramArterial &artery, const TPreferences &prefs,
                        TPrompter &prompter, int first, int last, TUndoRecorder *recorder,
                        const TTextWidthInches &textWidth)
{
    if (artery.intersections().empty())
        return false;
    if (!artery.DiagramParms.AutoHScale
        && prompter.ask(TMessageKind::Confirmation, LockedHScaleQuestion, BtnYes | BtnNo)
            != TAnswer::Yes)
        return false;
    if (first >= 0) {
        if (!ZoomToSpan(artery, prefs, first, last, recorder, textWidth))
            return false;
    } else {
        RecordUndo(recorder, TUndoKind::RescaleOperation, {});
        RecomputeHorizontalScale(artery, prefs, textWidth);
        PlaceFirstIntersection(artery, prefs, textWidth);
    }
    // Marks the layout changed so that the page layout is worked out again.
    artery.LayoutChanged = true;
    SynchroniseScales(network, prefs, &artery, textWidth);
    network.Modified = true;
    return true;
}

} // namespace korva
