/*
 * Builds the questions offered after a band action or queue lane group changed at one
 * intersection. On a Yes, the value is copied to each intersection reached by following
 * NextIntersection in that direction. AskAndApply is the shared path: no question is asked without
 * a downstream intersection, and one undo entry tagged with the direction is recorded before any
 * change. After that come the walk and the modified flag.
 */
#include "DownstreamQuestions.h"

#include "model/Enums.h"

#include <functional>

namespace korva {

namespace {

// Applies f to every intersection after this one in direction d.
void Downstream(const IntersectionLink &intersection, int direction,
                const std::function<void(IntersectionLink &)> &f)
{
    // The walk begins after the given intersection, so that intersection itself is never changed.
    for (IntersectionLink *x = NextIntersection(intersection, direction); x;
         x = NextIntersection(*x, direction))
        f(*x);
}

bool AskAndApply(TNetwork &network, const IntersectionLink &intersection, int direction,
                 TPrompter &prompter, const std::string &text,
                 const std::function<void(IntersectionLink &)> &f, TUndoRecorder *recorder,
                 TUndoKind kind)
{
    if (!NextIntersection(intersection, direction))
        return false;
    // No, Help or a closed prompt all leave everything unchanged.
    if (prompter.ask(TMessageKind::Confirmation, text, BtnYes | BtnNo | BtnHelp) != TAnswer::Yes)
        return false;
    TUndoTarget target = UndoTargetOf(network, intersection);
    target.Which = direction;
    RecordUndo(recorder, kind, std::move(target));
    Downstream(intersection, direction, f);
    network.Modified = true;
    return true;
}

} // namespace

std::string BoundName(const IntersectionLink &intersection, int direction)
{
    // An intersection on an artery names its approach from the artery's effective direction, a
    // detached one from its own forward direction; a missing text yields an empty name.
    const int forward = intersection.artery()
        ? EffectiveDirection(*intersection.artery(), intersection)
        : intersection.ForwardDirection;
    const auto text = EnumText(DirectionTextsId + ApproachDirectionName(forward, direction));
    return text ? std::string(*text) : std::string();
}

std::string QueueLaneGroupName(int showQueue)
{
    static const char *const names[] = {"Through", "Left-Turn", "Right-Turn", "Maximum"};
    // Values outside 0..3 give an empty name.
    return showQueue >= 0 && showQueue < 4 ? names[showQueue] : "";
}

std::string BandActionQuestion(const IntersectionLink &intersection, int direction)
{
    // The action's text comes from the value of band 0 of the direction, offset into the band
    // action texts.
    const auto action = EnumText(
        BandActionTextsId + intersection.Bands[static_cast<std::size_t>(direction)][0].BandAction);
    return "You have changed the " + BoundName(intersection, direction)
        + "-bound through band action to " + (action ? std::string(*action) : std::string())
        + ".\r\nWould you like to set all through band actions further downstream to match?";
}

std::string QueueLaneGroupQuestion(const IntersectionLink &intersection, int direction)
{
    return "You have changed the " + BoundName(intersection, direction)
        + "-bound queue lane group to "
        + QueueLaneGroupName(intersection.Approaches[static_cast<std::size_t>(direction)].ShowQueue)
        + ".\r\nWould you like to set all queue lane groups further downstream to match?";
}

bool PropagateBandAction(TNetwork &network, const IntersectionLink &intersection, int direction,
                         TPrompter &prompter, TUndoRecorder *recorder)
{
    const auto d = static_cast<std::size_t>(direction);
    // Captured before the question; the lambda reads it by reference, which holds because
    // AskAndApply finishes before these locals end.
    const std::uint8_t action = intersection.Bands[d][0].BandAction;
    return AskAndApply(
        network, intersection, direction, prompter, BandActionQuestion(intersection, direction),
        [&](IntersectionLink &x) { x.Bands[d][0].BandAction = action; }, recorder,
        TUndoKind::DownstreamBandAction);
}

bool PropagateQueueLaneGroup(TNetwork &network, const IntersectionLink &intersection, int direction,
                             TPrompter &prompter, TUndoRecorder *recorder)
{
    const auto d = static_cast<std::size_t>(direction);
    const std::uint8_t queue = intersection.Approaches[d].ShowQueue;
    return AskAndApply(
        network, intersection, direction, prompter, QueueLaneGroupQuestion(intersection, direction),
        [&](IntersectionLink &x) { x.Approaches[d].ShowQueue = queue; }, recorder,
        TUndoKind::QueueLaneGroup);
}

} // namespace korva
