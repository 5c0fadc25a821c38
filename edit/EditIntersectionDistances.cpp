/*
 * Works out this intersection's position from the editor's copy and the measurements on the stored
 * intersection, then offers a straight-line distance to each neighbour. OfferedDistance compares
 * the GPS distance with the travel distance, and AskDistance puts the question. A Yes for the
 * previous neighbour changes only the editor's copy, through enterValue. A Yes for the next
 * neighbour is written to that intersection at once, after an undo step has been recorded; the
 * artery's layout is flagged, the network marked modified and the linked arteries redrawn.
 */
#include "EditIntersection.h"
#include "gps/IntersectionPosition.h"
#include "model/Units.h"

#include <cmath>

namespace korva {

namespace {

// A travel distance closer than this to the straight line is left alone.
constexpr double DistanceTolerance = 20.0; // feet

// The straight-line distance from here to a neighbour, when both have
// positions and it differs enough from the travel distance.
std::optional<float> OfferedDistance(const TIntersectionPosition &here,
                                     const IntersectionLink &neighbour, float travel)
{
    const std::optional<TIntersectionPosition> there = IntersectionPosition(neighbour);
    if (!there)
        return std::nullopt;
    const double straight = StraightDistance(here.Position, there->Position);
    // A distance that is not above zero, including NaN, is never offered. With a travel distance
    // of 520, a straight line of 530 differs by 10, which is within 20, so nothing is offered;
    // with a travel distance of 500 it differs by 30, and 530 is offered.
    if (!(straight > 0.0) || std::fabs(straight - travel) <= DistanceTolerance)
        return std::nullopt;
    return static_cast<float>(straight);
}

bool AskDistance(const TEditIntersectionContext &context, const IntersectionLink &neighbour,
                 float straight, float travel)
{
    const int unit = context.Prefs.Units.DistanceUnit;
    const std::string text = "Based on the GPS positions, the \"straight line\" distance from this "
                             "intersection to "
        + neighbour.IntersectName + " is " + FormatDistance(straight, unit) + " instead of "
        + FormatDistance(travel, unit) + ".\r\nWould you like to set the travel distance to this?";
    return context.Prompter.ask(TMessageKind::Confirmation, text, BtnYes | BtnNo | BtnHelp)
        == TAnswer::Yes;
}

} // namespace

bool DistanceQuestions(const TEditIntersectionContext &context, TIntersectionWorkingCopy &copy,
                       bool tripLogButtonEnabled)
{
    IntersectionLink &x = copy.stored();
    // The coordinates dialog stores its measurements on the intersection itself.
    const std::optional<TIntersectionPosition> here =
        IntersectionPosition(copy.record(), x.Measurements);
    if (!here)
        return false;
    bool changed = false;
    // Direction 1 gives the previous intersection and direction 0 the next one; the previous one's
    // distance is the copy's own Distance field.
    const IntersectionLink *previous = NextIntersection(x, 1);
    const float own = copy.record().Distance;
    if (previous && !tripLogButtonEnabled)
        if (const std::optional<float> d = OfferedDistance(*here, *previous, own))
            if (AskDistance(context, *previous, *d, own))
                changed = copy.enterValue({TEditField::Distance}, *d);

    IntersectionLink *next = NextIntersection(x, 0);
    if (!next)
        return changed;
    if (const std::optional<float> d = OfferedDistance(*here, *next, next->Distance);
        d && AskDistance(context, *next, *d, next->Distance)) {
        // The undo step is recorded before next's Distance is overwritten; this branch never sets
        // changed, because the copy's own Distance is untouched.
        RecordUndo(context.Recorder, TUndoKind::ResetDistances, {});
        next->Distance = *d;
        copy.artery().LayoutChanged = true;
        context.Network.Modified = true;
        // Only the next intersection is passed; RedrawLinkedArteries extends the redraw to its
        // linked copies.
        RedrawLinkedArteries(context, {next});
    }
    return changed;
}

} // namespace korva
