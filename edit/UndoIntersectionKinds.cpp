// The entries about one intersection.

#include "LinkedCopies.h"
#include "UndoCaptures.h"
#include "UndoKinds.h"
#include "UndoNetworkLayout.h"
#include "model/ArteryLists.h"
#include "model/LinkRings.h"
#include "model/LinkSlots.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>

namespace korva {

namespace {

// Recomputes the band offsets of both directions, 0 and 1, at the intersection's effective cycle.
// The offset, phase sequence and offset reference entries call it after writing their value back,
// because each of those values changes where the bands start.
void ResetBothBandOffsets(const TNetwork &network, IntersectionLink &x)
{
    for (int d = 0; d < 2; ++d)
        ResetBandOffsets(x, EffectiveCycle(network, x), d);
}

// The other members of the rings follow an offset moved by delta percent.
void ShiftRingsBy(const TNetwork &network, const IntersectionLink &x, float delta)
{
    // A zero delta skips the ring walk entirely. Otherwise the percent is turned into cycle units:
    // a delta of 10 at an effective cycle of 90 shifts the linked offsets by 10 * 90 / 100 = 9.
    if (delta != 0.0f)
        ShiftLinkedOffsets(network, x,
                           static_cast<double>(delta) * EffectiveCycle(network, x) / 100.0);
}

// Returns a reference, so callers can compare the speed of approach `direction` and overwrite it
// in place. The direction is used directly as the Approaches index, so it must be 0 or 1 here.
float &SpeedOf(IntersectionLink &x, int direction)
{
    return x.Approaches[static_cast<std::size_t>(direction)].Speed;
}

// The through band actions of both directions.
using TThroughActions = std::array<std::uint8_t, 2>;

// Band 0 of each direction is taken as the through band. The result holds direction 0 first, then
// direction 1.
TThroughActions ThroughActions(const IntersectionLink &x)
{
    return {x.Bands[0][0].BandAction, x.Bands[1][0].BandAction};
}

// Writes both through band actions back in the same order ThroughActions read them.
void PutThroughActions(IntersectionLink &x, const TThroughActions &actions)
{
    x.Bands[0][0].BandAction = actions[0];
    x.Bands[1][0].BandAction = actions[1];
}

// An intersection's neighbour on its artery, as it was before a deletion.
struct TNeighbour
{
    // False when there was no neighbour on that side; every restore below then leaves that side
    // alone.
    bool Exists = false;
    // Only the downstream neighbour (m_next) ever gets its Distance put back; the upstream one
    // gets only its band actions.
    float Distance = 0.0f;
    TThroughActions Actions {};
};

// A null pointer gives a default TNeighbour with Exists false, so a missing neighbour at either
// end of the artery is recorded as absent.
TNeighbour NeighbourOf(const IntersectionLink *x)
{
    return x ? TNeighbour {true, x->Distance, ThroughActions(*x)} : TNeighbour {};
}

// The first intersection's Distance (the room left of the diagram), which an
// automatic horizontal scale resets when intersections come or go.
float FirstDistance(const TDiagramArterial &artery)
{
    // Intersection numbers start at 1. An artery with no intersections gives 0.
    const IntersectionLink *first = IntersectionByNumber(artery, 1);
    return first ? first->Distance : 0.0f;
}

void PutFirstDistance(TDiagramArterial &artery, float distance)
{
    // Does nothing when the artery has no intersection number 1.
    if (IntersectionLink *first = IntersectionByNumber(artery, 1))
        first->Distance = distance;
}

// Undoes either an edit of one intersection or its deletion. The constructor's `deleting` argument
// chooses which state is kept, and Undo later tells the two apart by whether m_layout is set. Both
// cases keep the intersection's clipboard form, its ring slots and the artery's diagram
// parameters.
class TUndoEditIntersection : public TUndoIntersectionOperation
{
public:
    // Reads x, its neighbours and the other arteries as they are at this call, so it has to be
    // built before the change is applied.
    TUndoEditIntersection(const TNetwork &network, const IntersectionLink &x, int artery,
                          int number, bool deleting)
        : TUndoIntersectionOperation(artery, number)
        , m_form(CopyIntersection(x))
        , m_links(x.Links)
        , m_diagram(x.artery()->DiagramParms)
    {
        // The deletion branch returns early. For a deletion, m_speeds, m_downstream, m_scales and
        // m_copies therefore stay empty, and m_arteryForward keeps 0.
        if (deleting) {
            m_layout = std::make_unique<TUndoNetworkLayout>(network);
            // Direction 1 is treated as upstream and direction 0 as downstream. undoDeletion uses
            // the same convention when it puts the neighbours back with NextIntersection(*pasted,
            // 1) and NextIntersection(*pasted, 0).
            m_previous = NeighbourOf(NextIntersection(x, 1));
            m_next = NeighbourOf(NextIntersection(x, 0));
            m_optimizeReference = x.artery()->ArterialParms.OptimizeReference;
            m_first = FirstDistance(*x.artery());
            m_sync = network.GPSSync;
            return;
        }
        // For each direction d, speeds[0] is this intersection's own speed and the rest follow it
        // downstream in direction d. undoEdit walks from x the same way, so index i matches the
        // i-th step of that walk.
        for (int d = 0; d < 2; ++d) {
            std::vector<float> &speeds = m_speeds[static_cast<std::size_t>(d)];
            speeds.push_back(x.Approaches[static_cast<std::size_t>(d)].Speed);
            const auto after = CaptureDownstream<float>(x, d, [d](const IntersectionLink &n) {
                return n.Approaches[static_cast<std::size_t>(d)].Speed;
            });
            speeds.insert(speeds.end(), after.begin(), after.end());
        }
        // The editor may also number and turn the intersections downstream,
        // and give the artery its forward direction.
        m_downstream = CaptureDownstream<TIdAndDirection>(x, 0, [](const IntersectionLink &n) {
            return TIdAndDirection {n.IDNumber, n.ForwardDirection};
        });
        m_arteryForward = x.artery()->ArterialParms.ForwardDirection;
        m_first = FirstDistance(*x.artery());
        // Done last, after the artery's own state, so the scales and linked copies of every artery
        // are also captured before the edit runs.
        captureOthers(network, *x.artery());
    }

    // Returns false when the artery number no longer resolves. Otherwise the presence of m_layout
    // sends a deletion and an edit down separate paths.
    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        TDiagramArterial *a = artery(context);
        if (!a)
            return false;
        return m_layout ? undoDeletion(context, *a) : undoEdit(context, *a);
    }
    std::string Caption() const override { return "Intersection Change"; }

private:
    // Pastes the stored form back into place and rejoins its rings, then overwrites the record
    // with the stored bytes. After that it restores the neighbours, the artery parameters and the
    // GPS sync, and undoes the network layout last. The result is the layout undo's result.
    bool undoDeletion(TUndoContext &context, TDiagramArterial &a)
    {
        TNetwork &network = context.Network;
        const int count = IntersectionCount(a);
        // Number 1 is pasted with no predecessor, at the front. Any other number is pasted after
        // number m_intersection - 1, clamped to the current count: a deleted number 5 on an artery
        // that now has 3 intersections goes after number 3.
        const IntersectionLink *after = m_intersection <= 1
            ? nullptr
            : IntersectionByNumber(a, std::min(m_intersection - 1, count));
        IntersectionLink *pasted =
            PasteIntersection(network, &a, after, m_form, context.Prefs, *context.Prompter);
        // A failed paste returns false before anything else in the network is touched.
        if (!pasted)
            return false;
        rejoinRings(network, *pasted);
        // The stored bytes again over what the paste set (band actions, position).
        const std::array<LinkRef, LinkKindCount> links = pasted->Links;
        IntersectionRecord stored;
        Decode(m_form.data(), stored);
        static_cast<IntersectionRecord &>(*pasted) = stored;
        pasted->Links = links;
        // After the paste, the former downstream neighbour is NextIntersection(*pasted, 0). It
        // gets back the Distance and through band actions it had before the deletion.
        if (IntersectionLink *next = NextIntersection(*pasted, 0); next && m_next.Exists) {
            next->Distance = m_next.Distance;
            PutThroughActions(*next, m_next.Actions);
        }
        if (IntersectionLink *previous = NextIntersection(*pasted, 1);
            previous && m_previous.Exists)
            PutThroughActions(*previous, m_previous.Actions);
        a.ArterialParms.OptimizeReference = m_optimizeReference;
        PutFirstDistance(a, m_first);
        network.GPSSync = m_sync;
        // Marked stale because rejoinRings and the paste changed ring slots.
        network.LinksStale = true;
        context.Observer->NotifyStructureChanged();

        a.DiagramParms = m_diagram;
        // Runs after the diagram parameters are back, so the linked copies take the fully restored
        // intersection.
        PropagateLinked(network, context.Prefs, *pasted);
        // The layout undo runs last. Its result becomes the method's result, but the artery is
        // marked changed and reported either way.
        const bool laidOut = m_layout->Undo(context);
        a.SelectionState = SSNothing;
        a.LayoutChanged = true;
        context.Observer->ArteryChanged(a, true);
        network.Modified = true;
        return laidOut;
    }

    // Puts the pasted intersection back into each ring it was in.
    void rejoinRings(TNetwork &network, IntersectionLink &pasted)
    {
        for (int k = 0; k < LinkKindCount; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            if (m_links[slot] == pasted.Links[slot])
                continue;
            IntersectionLink *successor = ResolveLink(network, m_links[slot]);
            if (!successor || successor == &pasted)
                continue;
            IntersectionLink &member = RingPredecessor(network, *successor, k);
            std::swap(member.Links[slot], pasted.Links[slot]);
            // In the LinkEverything ring, members share one network position; TUndoNetworkMove
            // moves them all together. The pasted intersection therefore takes its successor's X
            // and Y.
            if (k == LinkEverything) {
                pasted.X = successor->X;
                pasted.Y = successor->Y;
            }
        }
        network.LinksStale = true;
    }

    bool undoEdit(TUndoContext &context, TDiagramArterial &a)
    {
        // A false result from the base Undo stops the method before any field is written.
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        TNetwork &network = context.Network;
        IntersectionLink &x = *intersection(context);
        // Kept from before the restore, for the ring shift: a current offset of 30 and a stored
        // one of 25 shift the rings by 25 - 30 = -5 percent.
        const float offset = x.Offset;
        // The slots stay as they are: other members of the rings name this one.
        const std::array<LinkRef, LinkKindCount> links = x.Links;
        IntersectionRecord stored;
        Decode(m_form.data(), stored);
        static_cast<IntersectionRecord &>(x) = stored;
        x.Links = links;
        // Measurements come from the bytes after the record, which the Decode above does not read.
        x.Measurements = storedMeasurements();
        a.DiagramParms = m_diagram;
        a.ArterialParms.ForwardDirection = m_arteryForward;
        PutFirstDistance(a, m_first);
        // Collects only the downstream intersections whose ID or direction actually differed, so
        // only those are propagated again.
        std::vector<IntersectionLink *> renumbered;
        RestoreDownstream(x, 0, m_downstream, [&](IntersectionLink &n, const TIdAndDirection &v) {
            if (n.IDNumber == v.ID && n.ForwardDirection == v.Direction)
                return;
            n.IDNumber = v.ID;
            n.ForwardDirection = v.Direction;
            renumbered.push_back(&n);
        });
        // The copies move back with the offset first, so that the linked
        // ones are already in step when they take the restored values.
        ShiftRingsBy(network, x, x.Offset - offset);
        PropagateLinked(network, context.Prefs, x);
        for (IntersectionLink *n : renumbered)
            PropagateLinked(network, context.Prefs, *n);
        // Unlike the downstream entries, this walk starts at x itself, matching speeds[0]. Only
        // speeds that differ are written and propagated, and the walk stops at the shorter of the
        // stored list and the artery.
        for (int d = 0; d < 2; ++d) {
            const std::vector<float> &speeds = m_speeds[static_cast<std::size_t>(d)];
            std::size_t i = 0;
            for (IntersectionLink *n = &x; n && i < speeds.size(); n = NextIntersection(*n, d), ++i)
                if (SpeedOf(*n, d) != speeds[i]) {
                    SpeedOf(*n, d) = speeds[i];
                    PropagateLinked(network, context.Prefs, *n);
                }
        }
        // Runs after all the propagation above, so the stored scales and the stored records of
        // linked copies on other arteries are what finally remains.
        restoreOthers(context);
        network.Modified = true;
        return true;
    }

    // What the edit may change beyond its artery: the linked copies of its
    // intersections (a copy that a new forward direction made parallel takes
    // the speeds, and does not give them back when the direction returns),
    // and the scales and first distances that synchronised scales move.
    void captureOthers(const TNetwork &network, const TDiagramArterial &artery)
    {
        m_scales = CaptureArteries<TScales>(network, [](const TDiagramArterial &a) {
            return TScales {a.DiagramParms.VScale, a.DiagramParms.HScale, FirstDistance(a)};
        });
        std::vector<const IntersectionLink *> seen;
        for (const auto &n : artery.intersections())
            for (int kind = 0; kind < LinkKindCount; ++kind)
                for (const IntersectionLink *m : RingMembers(network, *n, kind)) {
                    // Members on this same artery are left out, because undoEdit restores those
                    // itself. The seen list keeps an intersection that is in several rings from
                    // being stored twice.
                    if (m->artery() == &artery
                        || std::find(seen.begin(), seen.end(), m) != seen.end())
                        continue;
                    seen.push_back(m);
                    m_copies.push_back({ArteryNumber(network, m->artery()),
                                        IntersectionNumber(*m->artery(), m), *m});
                }
    }

    // Arteries whose scales and first distance already match are skipped. Changed ones are written
    // back, marked for layout and reported. Copies are found again by number; missing or already
    // equal ones are skipped, and ring slots are always kept.
    void restoreOthers(TUndoContext &context)
    {
        TNetwork &network = context.Network;
        RestoreArteries(network, m_scales, [&](TDiagramArterial &a, const TScales &v) {
            if (a.DiagramParms.VScale == v.VScale && a.DiagramParms.HScale == v.HScale
                && FirstDistance(a) == v.First)
                return;
            a.DiagramParms.VScale = v.VScale;
            a.DiagramParms.HScale = v.HScale;
            PutFirstDistance(a, v.First);
            a.LayoutChanged = true;
            context.Observer->ArteryChanged(a, true);
        });
        for (const TLinkedCopy &c : m_copies) {
            TDiagramArterial *a = ExactArtery(network, c.Artery);
            IntersectionLink *m = a ? IntersectionByNumber(*a, c.Intersection) : nullptr;
            // Compares only the IntersectionRecord part, so an unchanged copy is neither written
            // nor reported.
            if (!m || static_cast<const IntersectionRecord &>(*m) == c.Record)
                continue;
            const std::array<LinkRef, LinkKindCount> links = m->Links;
            static_cast<IntersectionRecord &>(*m) = c.Record;
            m->Links = links;
            context.Observer->ArteryChanged(*a, false);
        }
    }

    // The measurements of the stored clipboard form (whole: it was made here).
    std::vector<TGPSPositionMeasurement> storedMeasurements() const
    {
        // Reads a form laid out as a record of IntersectionRecord::Size bytes, then a 4-byte
        // count, then that many measurements of TGPSPositionMeasurement::Size bytes each. With a
        // count of 2, the measurements start at Size + 4 and at Size + 4 +
        // TGPSPositionMeasurement::Size.
        std::vector<TGPSPositionMeasurement> measurements;
        std::int32_t count = 0;
        // Copied byte-wise into the integer, so the read does not depend on the alignment of that
        // offset.
        std::memcpy(&count, m_form.data() + IntersectionRecord::Size, 4);
        const std::uint8_t *at = m_form.data() + IntersectionRecord::Size + 4;
        for (std::int32_t i = 0; i < count; ++i, at += TGPSPositionMeasurement::Size)
            measurements.push_back(DecodePositionMeasurement(at));
        return measurements;
    }

    std::vector<std::uint8_t> m_form; // the clipboard form
    // The ring slots at capture time. rejoinRings compares them with the pasted intersection's
    // slots to find the kinds that need rejoining.
    std::array<LinkRef, LinkKindCount> m_links;
    DiagramParmRecord m_diagram;
    // A deletion:
    std::unique_ptr<TUndoNetworkLayout> m_layout;
    TNeighbour m_previous;
    TNeighbour m_next;
    std::uint16_t m_optimizeReference = 0;
    float m_first = 0.0f; // also kept by an edit, whose rescale moves it
    GPSSynchronization m_sync;
    // An edit: the speeds of approach d from here downstream in direction d,
    // the ID numbers and forward directions downstream, the artery's direction.
    std::array<std::vector<float>, 2> m_speeds;
    struct TIdAndDirection
    {
        std::int32_t ID;
        std::uint8_t Direction;
    };
    std::vector<TIdAndDirection> m_downstream;
    std::uint8_t m_arteryForward = 0;
    // Of every artery; and the linked copies on other arteries.
    struct TScales
    {
        float VScale, HScale, First;
    };
    std::vector<TScales> m_scales;
    // Holds numbers rather than pointers, so each copy is looked up again at undo time and skipped
    // if it is gone.
    struct TLinkedCopy
    {
        int Artery, Intersection;
        IntersectionRecord Record;
    };
    std::vector<TLinkedCopy> m_copies;
};

class TUndoEditIntersectionGPSPosition : public TUndoIntersectionOperation
{
public:
    TUndoEditIntersectionGPSPosition(const IntersectionLink &x, int artery, int number)
        : TUndoIntersectionOperation(artery, number)
        , m_measurements(x.Measurements)
    { }

    // Puts the stored measurements back and propagates them to the linked copies. The network view
    // is notified even when the intersection is not found.
    bool Undo(TUndoContext &context) override
    {
        const bool found = TUndoIntersectionOperation::Undo(context);
        if (found) {
            IntersectionLink &x = *intersection(context);
            x.Measurements = m_measurements;
            PropagateLinked(context.Network, context.Prefs, x);
            context.Network.Modified = true;
        }
        context.Observer->NetworkViewChanged();
        return found;
    }
    std::string Caption() const override { return "Geographic Coordinates Change"; }

private:
    std::vector<TGPSPositionMeasurement> m_measurements;
};

// Taken just after the intersection was created, when its neighbours still
// hold what they held before: the deletion that takes it back changes their
// distance and band actions, which are put back too.
class TUndoAddIntersection : public TUndoIntersectionOperation
{
public:
    // The neighbours are read on both sides of the new intersection at this call, with the same
    // upstream and downstream directions as the deletion entry.
    TUndoAddIntersection(const IntersectionLink &x, int artery, int number)
        : TUndoIntersectionOperation(artery, number)
        , m_previous(NeighbourOf(NextIntersection(x, 1)))
        , m_next(NeighbourOf(NextIntersection(x, 0)))
        , m_diagram(x.artery()->DiagramParms)
        , m_first(FirstDistance(*x.artery()))
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        TDiagramArterial &a = *artery(context);
        // Deletes the intersection at its stored number. The neighbours and parameters are
        // restored only when the deletion succeeds.
        const bool deleted = DeleteIntersection(context.Network, a, m_intersection, context.Prefs,
                                                *context.Prompter);
        if (deleted) {
            // The neighbours now sit at m_intersection - 1 and m_intersection.
            if (IntersectionLink *previous = IntersectionByNumber(a, m_intersection - 1);
                previous && m_previous.Exists)
                PutThroughActions(*previous, m_previous.Actions);
            if (IntersectionLink *next = IntersectionByNumber(a, m_intersection);
                next && m_next.Exists) {
                next->Distance = m_next.Distance;
                PutThroughActions(*next, m_next.Actions);
            }
            a.DiagramParms = m_diagram;
            // When the added intersection was number 1, m_first was its own Distance, so it is not
            // written onto the new first intersection.
            if (m_intersection > 1)
                PutFirstDistance(a, m_first);
        }
        // Both notifications are sent whether or not the deletion succeeded.
        context.Observer->NotifyStructureChanged();
        context.Observer->ArteryChanged(a, true);
        return deleted;
    }
    std::string Caption() const override { return "New Intersection"; }

private:
    TNeighbour m_previous;
    TNeighbour m_next;
    DiagramParmRecord m_diagram;
    float m_first; // meaningless when the new one is the first
};

class TUndoRenameIntersection : public TUndoIntersectionOperation
{
public:
    TUndoRenameIntersection(const IntersectionLink &x, int artery, int number)
        : TUndoIntersectionOperation(artery, number)
        , m_name(x.IntersectName)
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        IntersectionLink &x = *intersection(context);
        // The restored name is cut to at most IntersectionRecord::TextLength characters.
        x.IntersectName = m_name.substr(0, IntersectionRecord::TextLength);
        context.Network.Modified = true;
        context.Observer->OutlineEntryChanged(*artery(context), &x);
        return true;
    }
    std::string Caption() const override { return "Intersection Rename"; }

private:
    std::string m_name;
};

class TUndoLinkIntersection : public TUndoIntersectionOperation
{
public:
    // Keeps the slot of one link kind. Only for LinkEverything does it also keep the whole network
    // layout, which is undone after the slots.
    TUndoLinkIntersection(const TNetwork &network, const IntersectionLink &x, int artery,
                          int number, int kind)
        : TUndoIntersectionOperation(artery, number)
        , m_kind(kind)
        , m_slot(x.Links[static_cast<std::size_t>(kind)])
    {
        if (kind == LinkEverything)
            m_layout = std::make_unique<TUndoNetworkLayout>(network);
    }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        TNetwork &network = context.Network;
        IntersectionLink &x = *intersection(context);
        const auto k = static_cast<std::size_t>(m_kind);
        bool done = false;
        // The same swap that rejoinRings makes. The stored successor's ring predecessor takes x's
        // current slot, and x takes back its stored one. If the stored slot no longer resolves,
        // nothing is swapped and done stays false.
        if (IntersectionLink *successor = ResolveLink(network, m_slot)) {
            IntersectionLink &member = RingPredecessor(network, *successor, m_kind);
            member.Links[k] = x.Links[k];
            x.Links[k] = m_slot;
            done = true;
        }
        network.LinksStale = true;
        network.Modified = true;
        context.Observer->NotifyStructureChanged();
        // The layout undo still runs when the swap did not happen. The result is true only when
        // both succeed.
        if (m_layout)
            done = m_layout->Undo(context) && done;
        return done;
    }
    std::string Caption() const override { return "Intersection Link"; }

private:
    int m_kind;
    LinkRef m_slot;
    std::unique_ptr<TUndoNetworkLayout> m_layout;
};

class TUndoOffset : public TUndoIntersectionOperation
{
public:
    TUndoOffset(const IntersectionLink &x, int artery, int number)
        : TUndoIntersectionOperation(artery, number)
        , m_offset(x.Offset)
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        IntersectionLink &x = *intersection(context);
        // An unchanged offset leaves bands, rings and copies as they are.
        if (x.Offset != m_offset) {
            // Stored minus current: going from 40 back to 30 gives -10, so the ring members shift
            // back by 10 percent as well.
            const float delta = m_offset - x.Offset;
            x.Offset = m_offset;
            // Bands are reset before the rings shift and the copies are propagated, so those
            // propagated copies take the updated bands.
            ResetBothBandOffsets(context.Network, x);
            ShiftRingsBy(context.Network, x, delta);
            PropagateLinked(context.Network, context.Prefs, x);
            context.Network.Modified = true;
        }
        return true;
    }
    std::string Caption() const override { return "Offset Shift"; }

private:
    float m_offset;
};

class TUndoPhaseSequence : public TUndoIntersectionOperation
{
public:
    // The approach is reduced modulo ApproachCount, and its opposite comes from the
    // OppositeApproach table. The left phase sequences of both approaches are stored and restored
    // together.
    TUndoPhaseSequence(const IntersectionLink &x, int artery, int number, int approach)
        : TUndoIntersectionOperation(artery, number)
        , m_approach(static_cast<std::size_t>(approach) % ApproachCount)
        , m_opposite(static_cast<std::size_t>(OppositeApproach[m_approach]))
        , m_sequence {x.Approaches[m_approach].LeftPhaseSeq, x.Approaches[m_opposite].LeftPhaseSeq}
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        IntersectionLink &x = *intersection(context);
        std::uint8_t &own = x.Approaches[m_approach].LeftPhaseSeq;
        std::uint8_t &opposite = x.Approaches[m_opposite].LeftPhaseSeq;
        // Both are written and the bands reset only when at least one sequence differs.
        if (own != m_sequence[0] || opposite != m_sequence[1]) {
            own = m_sequence[0];
            opposite = m_sequence[1];
            ResetBothBandOffsets(context.Network, x);
            PropagateLinked(context.Network, context.Prefs, x);
            context.Network.Modified = true;
        }
        return true;
    }
    std::string Caption() const override { return "Phase Sequence Change"; }

private:
    std::size_t m_approach;
    std::size_t m_opposite;
    std::array<std::uint8_t, 2> m_sequence;
};

// Recomputes the band widths of both directions at the intersection's effective cycle. It is the
// reset function of the cycle length entry.
void ResetBothBandWidths(const TNetwork &network, IntersectionLink &x)
{
    for (int d = 0; d < 2; ++d)
        ResetBandWidths(x, EffectiveCycle(network, x), d);
}

// One timing setting of an intersection ("Cycle Length Change": its
// AdjustedCycle). When it differs it is written back, the bands it moves are recomputed and the
// linked copies follow.
class TUndoTimingSetting : public TUndoIntersectionOperation
{
public:
    using TField = std::uint8_t IntersectionRecord::*;
    using TReset = void (*)(const TNetwork &, IntersectionLink &);

    // field points to a one-byte member of IntersectionRecord, and reset runs after that field is
    // written back. The caption pointer is kept as given, so it must outlive the entry;
    // MakeIntersectionUndo passes a string literal.
    TUndoTimingSetting(const IntersectionLink &x, int artery, int number, TField field,
                       TReset reset, const char *caption)
        : TUndoIntersectionOperation(artery, number)
        , m_field(field)
        , m_reset(reset)
        , m_caption(caption)
        , m_value(x.*field)
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        IntersectionLink &x = *intersection(context);
        // An equal value skips the reset and the propagation.
        if (x.*m_field != m_value) {
            x.*m_field = m_value;
            m_reset(context.Network, x);
            PropagateLinked(context.Network, context.Prefs, x);
            context.Network.Modified = true;
        }
        return true;
    }
    std::string Caption() const override { return m_caption; }

private:
    TField m_field;
    TReset m_reset;
    const char *m_caption;
    std::uint8_t m_value;
};

// The reference point and the offset expressed from it: a new reference
// point keeps the timing in place by expressing the offset anew.
class TUndoOffsetReference : public TUndoIntersectionOperation
{
public:
    TUndoOffsetReference(const IntersectionLink &x, int artery, int number)
        : TUndoIntersectionOperation(artery, number)
        , m_reference(x.OffsetReference)
        , m_offset(x.Offset)
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        IntersectionLink &x = *intersection(context);
        // The reference and the offset are restored as a pair, since the offset is expressed from
        // the reference.
        if (x.OffsetReference != m_reference || x.Offset != m_offset) {
            x.OffsetReference = m_reference;
            x.Offset = m_offset;
            ResetBothBandOffsets(context.Network, x);
            PropagateLinked(context.Network, context.Prefs, x);
            context.Network.Modified = true;
        }
        return true;
    }
    std::string Caption() const override { return "Offset Reference Point Change"; }

private:
    std::uint8_t m_reference;
    float m_offset;
};

class TUndoBandAction : public TUndoIntersectionOperation
{
public:
    // The direction is reduced modulo 2. Only the through band, band 0, is kept.
    TUndoBandAction(const IntersectionLink &x, int artery, int number, int direction)
        : TUndoIntersectionOperation(artery, number)
        , m_direction(static_cast<std::size_t>(direction) % 2)
        , m_action(x.Bands[m_direction][0].BandAction)
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        // Written unconditionally, with no band reset and no propagation to linked copies.
        intersection(context)->Bands[m_direction][0].BandAction = m_action;
        context.Network.Modified = true;
        return true;
    }
    std::string Caption() const override { return "Band Action Change"; }

private:
    std::size_t m_direction;
    std::uint8_t m_action;
};

// The fields downstream entries hold, of approach (or direction) d.
struct TApproachSpeed
{
    // Each of these functors returns a reference, so the same one reads a value in the capture and
    // assigns it in the restore. The template parameter accepts both const and non-const
    // intersections.
    template<class X> auto &operator()(X &x, std::size_t d) const { return x.Approaches[d].Speed; }
};

struct TThroughLanes
{
    template<class X> auto &operator()(X &x, std::size_t d) const
    {
        // The through lane group's lane count of approach d.
        return x.Approaches[d].LaneGroups[LgThrough].NumOfLanes;
    }
};

struct TThroughBandAction
{
    template<class X> auto &operator()(X &x, std::size_t d) const
    {
        return x.Bands[d][0].BandAction;
    }
};

struct TQueueGroup
{
    template<class X> auto &operator()(X &x, std::size_t d) const
    {
        // The ShowQueue value of approach d.
        return x.Approaches[d].ShowQueue;
    }
};

// A field of every intersection after this one downstream in direction d,
// put back along the same walk; with propagate, each goes on to its copies.
template<class Field> class TUndoDownstream : public TUndoIntersectionOperation
{
public:
    using T = std::remove_cvref_t<decltype(Field {}(std::declval<IntersectionLink &>(), 0))>;

    // The direction is reduced modulo 2. Values are captured starting after x, so x's own field is
    // not kept by this class.
    TUndoDownstream(const IntersectionLink &x, int artery, int number, int direction,
                    bool propagate, const char *caption)
        : TUndoIntersectionOperation(artery, number)
        , m_direction(static_cast<std::size_t>(direction) % 2)
        , m_propagate(propagate)
        , m_caption(caption)
        , m_values(CaptureDownstream<T>(
              x, static_cast<int>(m_direction),
              [d = m_direction](const IntersectionLink &n) { return Field {}(n, d); }))
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        // Restores along the same walk, stopping at the shorter of the stored values and the
        // artery. With m_propagate set, each written intersection goes on to its copies.
        RestoreDownstream(*intersection(context), static_cast<int>(m_direction), m_values,
                          [&](IntersectionLink &n, const T &value) {
                              Field {}(n, m_direction) = value;
                              if (m_propagate)
                                  PropagateLinked(context.Network, context.Prefs, n);
                          });
        context.Network.Modified = true;
        return true;
    }
    std::string Caption() const override { return m_caption; }

protected:
    std::size_t m_direction;
    bool m_propagate;
    const char *m_caption;
    std::vector<T> m_values;
};

// The queue lane group of approach a, and (as the propagation changes them)
// those further downstream.
class TUndoQueueLaneGroup : public TUndoDownstream<TQueueGroup>
{
public:
    // Passes propagate as false. It also keeps x's own ShowQueue, which the downstream walk leaves
    // out.
    TUndoQueueLaneGroup(const IntersectionLink &x, int artery, int number, int approach)
        : TUndoDownstream(x, artery, number, approach, false, "Queue Lane Group Change")
        , m_own(TQueueGroup {}(x, m_direction))
    { }

    bool Undo(TUndoContext &context) override
    {
        // The downstream values are restored first, then x's own value.
        if (!TUndoDownstream::Undo(context))
            return false;
        TQueueGroup {}(*intersection(context), m_direction) = m_own;
        return true;
    }

private:
    std::uint8_t m_own;
};

class TUndoNetworkMove : public TUndoIntersectionOperation
{
public:
    TUndoNetworkMove(const IntersectionLink &x, int artery, int number)
        : TUndoIntersectionOperation(artery, number)
        , m_x(x.X)
        , m_y(x.Y)
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoIntersectionOperation::Undo(context))
            return false;
        IntersectionLink &x = *intersection(context);
        x.X = m_x;
        x.Y = m_y;
        // Every member of x's LinkEverything ring gets the same position, so the members stay
        // together on the network view.
        for (IntersectionLink *member : RingMembers(context.Network, x, LinkEverything)) {
            member->X = m_x;
            member->Y = m_y;
        }
        context.Network.Modified = true;
        context.Observer->NetworkViewChanged();
        return true;
    }
    std::string Caption() const override { return "Network Drag"; }

private:
    float m_x;
    float m_y;
};

} // namespace

// Finds the target intersection by artery and intersection number, and builds the entry for kind
// from its state at this call. Returns null when the artery or intersection is missing, or when
// the kind is not handled here. target.Which is an approach, a direction or a link kind, depending
// on kind.
std::unique_ptr<TUndoOperation> MakeIntersectionUndo(const TUndoContext &context, TUndoKind kind,
                                                     TUndoTarget &target)
{
    const TNetwork &network = context.Network;
    const TDiagramArterial *artery = ExactArtery(network, target.Artery);
    const IntersectionLink *x =
        artery ? IntersectionByNumber(*artery, target.Intersection) : nullptr;
    if (!x)
        return nullptr;
    const int a = target.Artery;
    const int i = target.Intersection;
    const int which = target.Which;
    switch (kind) {
    case TUndoKind::EditIntersection:
        return std::make_unique<TUndoEditIntersection>(network, *x, a, i, target.Delete);
    case TUndoKind::EditIntersectionGPSPosition:
        return std::make_unique<TUndoEditIntersectionGPSPosition>(*x, a, i);
    case TUndoKind::AddIntersection:
        return std::make_unique<TUndoAddIntersection>(*x, a, i);
    case TUndoKind::RenameIntersection:
        return std::make_unique<TUndoRenameIntersection>(*x, a, i);
    case TUndoKind::LinkIntersection:
        return std::make_unique<TUndoLinkIntersection>(network, *x, a, i, which);
    case TUndoKind::Offset:
        return std::make_unique<TUndoOffset>(*x, a, i);
    case TUndoKind::PhaseSequence:
        return std::make_unique<TUndoPhaseSequence>(*x, a, i, which);
    case TUndoKind::CycleLength:
        // The cycle length entry restores AdjustedCycle and then recomputes the band widths of
        // both directions.
        return std::make_unique<TUndoTimingSetting>(*x, a, i, &IntersectionRecord::AdjustedCycle,
                                                    ResetBothBandWidths, "Cycle Length Change");
    case TUndoKind::OffsetReference:
        return std::make_unique<TUndoOffsetReference>(*x, a, i);
    case TUndoKind::BandAction:
        return std::make_unique<TUndoBandAction>(*x, a, i, which);
    // Downstream speed and lane entries propagate each restored intersection to its linked copies;
    // the downstream band action entry does not.
    case TUndoKind::DownstreamSpeedAction:
        return std::make_unique<TUndoDownstream<TApproachSpeed>>(*x, a, i, which, true,
                                                                 "Downstream Speed Change");
    case TUndoKind::DownstreamLanesAction:
        return std::make_unique<TUndoDownstream<TThroughLanes>>(*x, a, i, which, true,
                                                                "Downstream Lanes Change");
    case TUndoKind::DownstreamBandAction:
        return std::make_unique<TUndoDownstream<TThroughBandAction>>(
            *x, a, i, which, false, "Downstream Band Action Change");
    case TUndoKind::QueueLaneGroup:
        return std::make_unique<TUndoQueueLaneGroup>(*x, a, i, which);
    case TUndoKind::NetworkMove:
        return std::make_unique<TUndoNetworkMove>(*x, a, i);
    default:
        return nullptr;
    }
}

} // namespace korva
