/*
 * Writes the intersection dialog's working copy back to the stored intersection and follows up on
 * what changed. One undo entry is recorded, and the changes are detected against the stored
 * record. The record is then copied while the stored links are kept. Next come offers to carry the
 * ID, speed, through lanes, band action, queue lane group or forward direction further downstream,
 * each asked only when it changed. Linked copies, capacities and the band drawings of every artery
 * reached, including the arteries of linked copies, are then updated, and the working copy is
 * reloaded last.
 */
#include "EditIntersection.h"

#include "DownstreamQuestions.h"
#include "LinkedCopies.h"
#include "model/LinkRings.h"
#include "model/Scales.h"
#include "model/Units.h"
#include "timing/Bands.h"
#include "timing/Capacity.h"
#include "timing/Offsets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace korva {

namespace {

// What the copy changes, found before it is written back.
struct TEditChanges
{
    bool ID = false;
    bool Distance = false;
    bool Forward = false;
    bool Offset = false;
    bool Lanes = false; // any lane count of the arterial approaches
    bool DownStreamCapacity = false;
    // The per-direction flags stay false for the direction whose index equals the artery's OneWay
    // value.
    std::array<bool, 2> Speed {};
    std::array<bool, 2> BandAction {};
    std::array<bool, 2> Queue {};
    std::array<bool, 2> ThroughLanes {};
};

// First means nothing upstream, that is, no intersection in the other direction.
bool FirstInDirection(const IntersectionLink &x, int direction)
{
    return NextIntersection(x, 1 - direction) == nullptr;
}

TEditChanges DetectChanges(const TDiagramArterial &artery, const IntersectionLink &stored,
                           const IntersectionLink &copy)
{
    TEditChanges c;
    c.ID = copy.IDNumber != stored.IDNumber;
    c.Distance = copy.Distance != stored.Distance;
    c.Forward = EffectiveDirection(artery, copy) != EffectiveDirection(artery, stored);
    c.Offset = copy.Offset != stored.Offset;
    for (int d = 0; d < 2; ++d) {
        const auto i = static_cast<std::size_t>(d);
        const ApproachRecord &was = stored.Approaches[i];
        const ApproachRecord &now = copy.Approaches[i];
        for (int g = 0; g < LaneGroupCount; ++g)
            c.Lanes = c.Lanes || was.LaneGroups[g].NumOfLanes != now.LaneGroups[g].NumOfLanes;
        c.DownStreamCapacity =
            c.DownStreamCapacity || was.DownStreamCapacity != now.DownStreamCapacity;
        if (artery.ArterialParms.OneWay == d)
            continue;
        // A speed counts as changed only when it moves by more than 0.1; 30.0 to 30.05 asks
        // nothing.
        c.Speed[i] = std::abs(static_cast<double>(now.Speed) - was.Speed) > 0.1;
        const std::uint8_t before = stored.Bands[i][0].BandAction;
        const std::uint8_t after = copy.Bands[i][0].BandAction;
        // At the first intersection of a direction, only a change to or from BAStop counts;
        // elsewhere any change does.
        c.BandAction[i] =
            FirstInDirection(stored, d) ? (before == BAStop) != (after == BAStop) : before != after;
        c.Queue[i] = was.ShowQueue != now.ShowQueue;
        c.ThroughLanes[i] =
            was.LaneGroups[LgThrough].NumOfLanes != now.LaneGroups[LgThrough].NumOfLanes;
    }
    return c;
}

// True when some other intersection of the artery sits elsewhere on the
// network view in both coordinates.
bool OthersPlacedApart(const TDiagramArterial &artery, const IntersectionLink &x)
{
    // Both coordinates must differ, so an intersection sharing either coordinate with x, x itself
    // included, never counts.
    return std::any_of(artery.intersections().begin(), artery.intersections().end(),
                       [&](const auto &other) { return other->X != x.X && other->Y != x.Y; });
}

bool Confirm(TPrompter &prompter, const std::string &text)
{
    return prompter.ask(TMessageKind::Confirmation, text, BtnYes | BtnNo | BtnHelp) == TAnswer::Yes;
}

// A format takes the name as %s, then a double, then an optional %s unit; text beyond 511
// characters is cut.
std::string Printf(const char *format, const std::string &name, double value,
                   const std::string &unit = {})
{
    char text[512];
    std::snprintf(text, sizeof text, format, name.c_str(), value, unit.c_str());
    return text;
}

// Applies the intersection's value of direction d to every intersection
// downstream after one undo entry, collecting the ones that changed.
class TDownstreamEdit
{
public:
    TDownstreamEdit(const TEditIntersectionContext &context, IntersectionLink &x)
        : m_context(context)
        , m_x(x)
    { }

    // Without a downstream intersection or a Yes nothing is recorded. Otherwise one undo entry
    // comes before every intersection downstream receives the value and joins Changed.
    void offer(int d, const std::string &question, TUndoKind kind,
               const std::function<void(IntersectionLink &)> &put)
    {
        if (!NextIntersection(m_x, d) || !Confirm(m_context.Prompter, question))
            return;
        TUndoTarget target = UndoTargetOf(m_context.Network, m_x);
        target.Which = d;
        RecordUndo(m_context.Recorder, kind, std::move(target));
        for (IntersectionLink *n = NextIntersection(m_x, d); n; n = NextIntersection(*n, d)) {
            put(*n);
            add(n);
        }
    }

    // Keeps Changed free of duplicates when several offers reach the same intersection.
    void add(IntersectionLink *n)
    {
        if (std::find(Changed.begin(), Changed.end(), n) == Changed.end())
            Changed.push_back(n);
    }

    std::vector<IntersectionLink *> Changed;

private:
    const TEditIntersectionContext &m_context;
    IntersectionLink &m_x;
};

void OfferIDs(const TEditIntersectionContext &context, IntersectionLink &x, TDownstreamEdit &edit)
{
    const IntersectionLink *next = NextIntersection(x, 0);
    // Offered only when the next intersection forward has no ID yet (0).
    if (!next || next->IDNumber != 0)
        return;
    const int option = context.Prompter.choose(IDIncrementChoice(x.IDNumber));
    // Option 0 counts up and option 1 counts down; a negative result means nothing was chosen.
    if (option < 0)
        return;
    for (IntersectionLink *n : NumberDownstream(x, x.IDNumber, option == 0 ? 1 : -1))
        edit.add(n);
}

void OfferForwardDirection(const TEditIntersectionContext &context, TDiagramArterial &artery,
                           IntersectionLink &x)
{
    const int direction = EffectiveDirection(artery, x);
    if (!IsCompassDirection(direction))
        return;
    const std::string prefix = "You have changed the forward direction to "
        + std::string(EnumText(DirectionTextsId + direction).value_or("")) + ".\r\n";
    // An unset arterial forward direction is offered first; a Yes there ends the function without
    // the downstream question.
    if (!IsCompassDirection(artery.ArterialParms.ForwardDirection)
        && Confirm(context.Prompter,
                   prefix
                       + "Would you like to set arterial forward direction, which is not yet "
                         "specified, to match?")) {
        artery.ArterialParms.ForwardDirection = static_cast<std::uint8_t>(direction);
        return;
    }
    // Otherwise, when an intersection follows forward, the raw ForwardDirection of x, not its
    // effective direction, is copied to each one.
    if (NextIntersection(x, 0)
        && Confirm(context.Prompter,
                   prefix
                       + "Would you like to set the forward direction at all intersections "
                         "further downstream to match?"))
        for (IntersectionLink *n = NextIntersection(x, 0); n; n = NextIntersection(*n, 0))
            n->ForwardDirection = x.ForwardDirection;
}

// The arteries of the intersections and of all their linked copies.
std::vector<TDiagramArterial *> ArteriesReached(const TNetwork &network,
                                                const std::vector<IntersectionLink *> &xs)
{
    std::vector<TDiagramArterial *> arteries;
    const auto add = [&](const IntersectionLink &x) {
        // Each artery is listed once, even when several intersections or ring members share it.
        if (x.artery() && std::find(arteries.begin(), arteries.end(), x.artery()) == arteries.end())
            arteries.push_back(x.artery());
    };
    for (const IntersectionLink *x : xs) {
        add(*x);
        // Ring members of every link kind count, so arteries holding linked copies are redrawn
        // too.
        for (int k = 0; k < LinkKindCount; ++k)
            for (const IntersectionLink *member : RingMembers(network, *x, k))
                add(*member);
    }
    return arteries;
}

} // namespace

TChoice IDIncrementChoice(std::int32_t id)
{
    TChoice choice;
    choice.Title = "ID Numbers";
    choice.Text = "You have changed the ID number " + std::to_string(id)
        + ".\r\nWould you like to set all unset ID numbers further downstream to this new number "
          "incremented (or decremented) at each intersection?";
    choice.Options = {"&Increasing ID Numbers", "&Decreasing ID Numbers"};
    return choice;
}

std::vector<IntersectionLink *> NumberDownstream(const IntersectionLink &intersection,
                                                 std::int32_t id, int step)
{
    std::vector<IntersectionLink *> numbered;
    // The running ID is 64-bit, so a step past INT32_MAX or below 1 is caught and ends the walk.
    // It advances at every intersection, but only unset IDs take it: going up from 10 over IDs 0,
    // 7, 0 gives 11, keeps 7 and gives 13.
    std::int64_t running = id;
    for (IntersectionLink *n = NextIntersection(intersection, 0); n; n = NextIntersection(*n, 0)) {
        running += step;
        if (running < 1 || running > INT32_MAX)
            break;
        if (n->IDNumber == 0) {
            n->IDNumber = static_cast<std::int32_t>(running);
            numbered.push_back(n);
        }
    }
    return numbered;
}

void RedrawLinkedArteries(const TEditIntersectionContext &context,
                          const std::vector<IntersectionLink *> &changed)
{
    for (TDiagramArterial *a : ArteriesReached(context.Network, changed)) {
        // Band sets for both directions and both kinds are recomputed before the observer is told,
        // with relayout taken from the artery's LayoutChanged flag.
        for (int d = 0; d < 2; ++d)
            for (int kind = 0; kind < 2; ++kind)
                ComputeBandSet(context.Network, *a, d, kind, context.Prefs.Layout);
        if (context.Observer)
            context.Observer->ArteryChanged(*a, a->LayoutChanged);
    }
}

void ApplyIntersectionEdit(const TEditIntersectionContext &context, TIntersectionWorkingCopy &copy)
{
    TNetwork &network = context.Network;
    TDiagramArterial &artery = copy.artery();
    IntersectionLink &x = copy.stored();
    // The undo entry is recorded before the stored intersection changes.
    RecordUndo(context.Recorder, TUndoKind::EditIntersection, UndoTargetOf(network, x));

    IntersectionLink &edited = copy.record();
    // Changes are found before the write-back overwrites the stored values.
    const TEditChanges changes = DetectChanges(artery, x, edited);
    const float oldOffset = x.Offset;
    bool unplaced = false;
    if (changes.Distance) {
        // A moved intersection whose artery has no member placed apart in both coordinates loses
        // its network-view position; the view is told after the write.
        if (!OthersPlacedApart(artery, x)) {
            edited.X = NotPlacedMarker;
            edited.Y = NotPlacedMarker;
            unplaced = true;
        }
        artery.LayoutChanged = true;
    }

    // The record assignment also takes the working copy's Links, so the stored ones are saved and
    // put back and ring membership stays as it was.
    const std::array<LinkRef, LinkKindCount> links = x.Links;
    static_cast<IntersectionRecord &>(x) = edited;
    x.Links = links;

    if (unplaced && context.Observer)
        context.Observer->NetworkViewChanged();
    // The automatic horizontal scale follows a distance change only when IntersectionNumber is
    // above 1.
    if (changes.Distance && artery.DiagramParms.AutoHScale && IntersectionNumber(artery, &x) > 1) {
        RecomputeHorizontalScale(artery, context.Prefs);
        SynchroniseScales(network, context.Prefs, &artery);
    }

    TDownstreamEdit downstream(context, x);
    if (changes.ID)
        OfferIDs(context, x, downstream);
    const TUnitsOfMeasure &units = context.Prefs.Units;
    for (int d = 0; d < 2; ++d) {
        if (!changes.Speed[d])
            continue;
        const float speed = x.Approaches[d].Speed;
        // The question shows the speed converted by SpeedFactor into the user's unit, while the
        // stored value is copied unconverted.
        downstream.offer(d,
                         Printf("You have changed the %s-bound downstream design speed to %.1f "
                                "%s.\r\nWould you like to set all speeds further downstream to "
                                "this new design speed?",
                                BoundName(x, d), speed * SpeedFactor(units.SpeedUnit),
                                std::string(SpeedUnitShort(units.SpeedUnit))),
                         TUndoKind::DownstreamSpeedAction,
                         [d, speed](IntersectionLink &n) { n.Approaches[d].Speed = speed; });
    }
    for (int d = 0; d < 2; ++d) {
        if (!changes.ThroughLanes[d])
            continue;
        const std::uint16_t lanes = x.Approaches[d].LaneGroups[LgThrough].NumOfLanes;
        // The lane count goes to the formatter as a double, and %.0f shows it as a whole number.
        downstream.offer(d,
                         Printf("You have changed the number of %s-bound through lanes to "
                                "%.0f.\r\nWould you like to set all through lanes further "
                                "downstream to the new number?",
                                BoundName(x, d), lanes),
                         TUndoKind::DownstreamLanesAction, [d, lanes](IntersectionLink &n) {
                             n.Approaches[d].LaneGroups[LgThrough].NumOfLanes = lanes;
                         });
    }
    for (int d = 0; d < 2; ++d) {
        // These two ask through the shared downstream questions, each with its own undo entry.
        if (changes.BandAction[d])
            PropagateBandAction(network, x, d, context.Prompter, context.Recorder);
        if (changes.Queue[d])
            PropagateQueueLaneGroup(network, x, d, context.Prompter, context.Recorder);
    }
    if (changes.Forward)
        OfferForwardDirection(context, artery, x);

    // The offset difference is scaled by the cycle over 100: going from 10 to 25 with an effective
    // cycle of 80 shifts linked offsets by 12.
    if (changes.Offset)
        ShiftLinkedOffsets(network, x,
                           static_cast<double>(x.Offset - oldOffset) * EffectiveCycle(network, x)
                               / 100.0);
    // Linked copies follow x and every intersection changed downstream.
    PropagateLinked(network, context.Prefs, x);
    for (IntersectionLink *n : downstream.Changed)
        PropagateLinked(network, context.Prefs, *n);
    // A lane change recomputes the artery's maximum downstream capacity; a capacity change
    // recomputes the network's maximum downstream saturation flow.
    if (changes.Lanes)
        RecomputeMaxDownStreamCapacity(artery);
    if (changes.DownStreamCapacity)
        RecomputeMaxDownStreamSatFlow(network);

    // x together with the downstream changes decides which arteries are redrawn.
    std::vector<IntersectionLink *> reached {&x};
    reached.insert(reached.end(), downstream.Changed.begin(), downstream.Changed.end());
    RedrawLinkedArteries(context, reached);
    if (context.Observer)
        context.Observer->OutlineEntryChanged(artery, &x);
    network.Modified = true;
    // Reloads the working copy from the stored intersection so the dialog shows what was written.
    copy.reload(x);
}

} // namespace korva
