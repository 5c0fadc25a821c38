// The entries about one artery.

#include "ArteryEditRecords.h"
#include "OptimizeSnapshot.h"
#include "UndoCaptures.h"
#include "UndoKinds.h"
#include "files/DiagramStream.h"
#include "files/EmbeddedBlocks.h"
#include "files/FileKind.h"
#include "model/ArteryFlip.h"
#include "model/ArteryLists.h"
#include "model/Scales.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"

#include <array>
#include <optional>

namespace korva {

namespace {

// The first intersection's Distance, which is the room left of the diagram.
std::optional<float> FirstDistance(const TDiagramArterial &artery)
{
    // Number 1 is the first intersection. An artery without one gives none, and PutFirstDistance
    // then writes nothing.
    const IntersectionLink *first = IntersectionByNumber(artery, 1);
    return first ? std::optional<float>(first->Distance) : std::nullopt;
}

void PutFirstDistance(TDiagramArterial &artery, const std::optional<float> &distance)
{
    // It writes only when both the intersection and a held distance exist.
    if (IntersectionLink *first = IntersectionByNumber(artery, 1); first && distance)
        first->Distance = *distance;
}

// Undoes adding an artery by deleting the artery numbered m_artery, once the base Undo accepts it.
// Nothing is captured at construction.
class TUndoAddDiagram : public TUndoDiagramOperation
{
public:
    using TUndoDiagramOperation::TUndoDiagramOperation;

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        const bool deleted = DeleteArtery(context.Network, m_artery);
        // The links are marked stale because deleted intersections may have been ring members of
        // intersections on other arteries. The result reports whether the deletion happened.
        context.Network.LinksStale = true;
        context.Observer->NotifyStructureChanged();
        return deleted;
    }
    std::string Caption() const override { return "New Diagram"; }
};

class TUndoDeleteDiagram : public TUndoDiagramOperation
{
public:
    // Everything is captured while the artery still exists: its section serialised at the current
    // diagram version, the Links of every intersection in the network in traversal order, the GPS
    // synchronisation and whether the outline was active.
    TUndoDeleteDiagram(const TUndoContext &context, int artery)
        : TUndoDiagramOperation(artery)
        , m_sync(context.Network.GPSSync)
        , m_outlineActive(context.Observer->OutlineActive())
    {
        TByteWriter out;
        WriteArterySection(out, context.Network, *ExactArtery(context.Network, artery),
                           CurrentDiagramVersion);
        m_section = out.take();
        // Links are captured for all arteries, not just this one, since rings can join
        // intersections across arteries.
        for (const auto &a : context.Network.arteries())
            for (const auto &x : a->intersections())
                m_links.push_back(x->Links);
    }

    // The artery is gone, so there is nothing to resolve first.
    bool Undo(TUndoContext &context) override
    {
        // Only the grandparent Undo runs and its result is not checked. The section is then read
        // back into the network with the current preferences; a failed read returns false before
        // anything else is restored.
        TUndoOperation::Undo(context);
        TNetwork &network = context.Network;
        TByteReader in(m_section);
        if (!ReadArterySection(in, CurrentDiagramVersion, network, context.Prefs))
            return false;
        const int count = ArteryCount(network);
        // When m_artery lies from 1 to count - 1, MoveArtery is called from count to m_artery.
        // When m_artery equals count, no move is made.
        if (m_artery >= 1 && m_artery < count)
            MoveArtery(network, count, m_artery);
        // Links are put back positionally after the move, so the traversal order matches the order
        // at capture. Intersections beyond the held count keep what the read gave them.
        std::size_t i = 0;
        for (const auto &a : network.arteries())
            for (const auto &x : a->intersections())
                if (i < m_links.size())
                    x->Links = m_links[i++];
        // The outline is reactivated only if it was active at deletion. Links are then marked
        // stale and observers told of the structure change.
        network.GPSSync = m_sync;
        if (m_outlineActive)
            context.Observer->ActivateOutline();
        network.LinksStale = true;
        network.Modified = true;
        context.Observer->NotifyStructureChanged();
        return true;
    }
    std::string Caption() const override { return "Delete Diagram"; }

    std::size_t heldBytes() const { return m_section.size() + m_links.size() * sizeof(m_links[0]); }

private:
    std::vector<std::uint8_t> m_section; // the artery section, current version
    std::vector<std::array<LinkRef, LinkKindCount>> m_links; // every intersection, network order
    GPSSynchronization m_sync; // may name the artery
    bool m_outlineActive;
};

// With intersections, also every intersection record the edit rewrites at
// the artery and at its linked copies (reference points, a direction left
// without traffic, network-view positions).
class TUndoEditDiagram : public TUndoDiagramOperation
{
public:
    // The constructor holds this artery's diagram and arterial parameters, plus every artery's
    // scales and first distance. With withIntersections it also holds the intersection records
    // TakeArteryIntersections gathers.
    TUndoEditDiagram(const TNetwork &network, const TDiagramArterial &artery, int number,
                     bool withIntersections)
        : TUndoDiagramOperation(number)
        , m_diagram(artery.DiagramParms)
        , m_arterial(artery.ArterialParms)
        , m_scales(CaptureArteries<TScales>(network, [](const TDiagramArterial &a) {
            return TScales {a.DiagramParms.VScale, a.DiagramParms.HScale, FirstDistance(a)};
        }))
    {
        if (withIntersections)
            m_intersections = TakeArteryIntersections(network, artery);
    }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        TDiagramArterial &a = *artery(context);
        a.DiagramParms = m_diagram;
        a.ArterialParms = m_arterial;
        // SynchroniseScales runs from the restored parameters first. The held scales of every
        // artery are then written over the result, so each artery ends as captured, whatever the
        // synchronisation computed. Reversing these two steps would let synchronisation overwrite
        // the held values.
        SynchroniseScales(context.Network, context.Prefs, &a);
        RestoreArteries(context.Network, m_scales, [](TDiagramArterial &each, const TScales &held) {
            each.DiagramParms.VScale = held.VScale;
            each.DiagramParms.HScale = held.HScale;
            PutFirstDistance(each, held.First);
        });
        if (m_intersections) {
            // Each artery whose intersections were rewritten is reported with false, and the
            // network view is told once after them all.
            for (TDiagramArterial *changed :
                 PutArteryIntersections(context.Network, *m_intersections))
                context.Observer->ArteryChanged(*changed, false);
            context.Observer->NetworkViewChanged();
        }
        context.Network.Modified = true;
        context.Observer->ArteryChanged(a, true);
        // The name may have changed with the rest.
        context.Observer->ArteryRenamed(a);
        context.Observer->OutlineEntryChanged(a, nullptr);
        return true;
    }
    std::string Caption() const override { return "Diagram Change"; }

private:
    DiagramParmRecord m_diagram;
    ArterialParmRecord m_arterial;
    // Every artery's scales and first intersection, which synchronised
    // scales move along with this artery's.
    struct TScales
    {
        float VScale;
        float HScale;
        std::optional<float> First;
    };
    std::vector<TScales> m_scales;
    std::optional<TArteryIntersections> m_intersections;
};

class TUndoPageDiagram : public TUndoDiagramOperation
{
public:
    // A page change is undone through the first intersection's distance alone.
    TUndoPageDiagram(const TDiagramArterial &artery, int number)
        : TUndoDiagramOperation(number)
        , m_first(FirstDistance(artery))
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        PutFirstDistance(*artery(context), m_first);
        context.Network.Modified = true;
        return true;
    }
    std::string Caption() const override { return "Diagram Page Change"; }

private:
    std::optional<float> m_first;
};

class TUndoRenameDiagram : public TUndoDiagramOperation
{
public:
    TUndoRenameDiagram(const TDiagramArterial &artery, int number)
        : TUndoDiagramOperation(number)
        , m_name(artery.ArterialParms.DiagramName)
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        TDiagramArterial &a = *artery(context);
        // The restored name is cut to ArterialParmRecord::TextLength before it is written.
        a.ArterialParms.DiagramName = m_name.substr(0, ArterialParmRecord::TextLength);
        context.Network.Modified = true;
        context.Observer->ArteryRenamed(a);
        context.Observer->OutlineEntryChanged(a, nullptr);
        return true;
    }
    std::string Caption() const override { return "Diagram Rename"; }

private:
    std::string m_name;
};

class TUndoFlipOrientation : public TUndoDiagramOperation
{
public:
    using TUndoDiagramOperation::TUndoDiagramOperation;

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        TDiagramArterial &a = *artery(context);
        // Nothing is held: flipping again undoes the flip.
        FlipOrientation(context.Network, a);
        context.Observer->ArteryChanged(a, true);
        context.Observer->OutlineEntryChanged(a, nullptr);
        return true;
    }
    std::string Caption() const override { return "Orientation Flip"; }
};

class TUndoToggleDgmType : public TUndoDiagramOperation
{
public:
    TUndoToggleDgmType(const TDiagramArterial &artery, int number)
        : TUndoDiagramOperation(number)
        , m_type(artery.DiagramParms.DiagramType)
        , m_first(FirstDistance(artery))
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        TDiagramArterial &a = *artery(context);
        a.DiagramParms.DiagramType = m_type;
        // The first distance is restored with the type, since SetDiagramType may have placed the
        // first intersection anew when AutoHScale is set.
        PutFirstDistance(a, m_first);
        context.Network.Modified = true;
        return true;
    }
    std::string Caption() const override { return "Diagram Type Toggle"; }

private:
    std::uint8_t m_type;
    std::optional<float> m_first;
};

class TUndoShowFlow : public TUndoDiagramOperation
{
public:
    TUndoShowFlow(const TDiagramArterial &artery, int number, int direction)
        : TUndoDiagramOperation(number)
        , m_direction(static_cast<std::size_t>(direction) % 4)
        , m_cycle(artery.ArterialParms.ShowFlowCycle[m_direction])
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        // The held cycle goes back to the same slot it was read from.
        artery(context)->ArterialParms.ShowFlowCycle[m_direction] = m_cycle;
        context.Network.Modified = true;
        return true;
    }
    std::string Caption() const override { return "Show Flow Change"; }

private:
    std::size_t m_direction;
    std::uint8_t m_cycle;
};

class TUndoEditDgmAnnotation : public TUndoDiagramOperation
{
public:
    TUndoEditDgmAnnotation(const TDiagramArterial &artery, int number, int index, bool deleting)
        : TUndoDiagramOperation(number)
        , m_delete(deleting)
        , m_index(index)
    {
        // An index outside the annotations stores nothing, leaving m_stored empty.
        if (index >= 0 && static_cast<std::size_t>(index) < artery.Annotations.size()) {
            TByteWriter out;
            WriteAnnotation(out, artery.Annotations[static_cast<std::size_t>(index)]);
            m_stored = out.take();
        }
    }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        auto &annotations = artery(context)->Annotations;
        // To undo a deletion, a blank annotation is inserted at the old index. When that index no
        // longer fits, it is appended and m_index moves to the new last slot. The stored stream is
        // then read into that slot.
        if (m_delete) {
            if (m_index >= 0 && static_cast<std::size_t>(m_index) < annotations.size())
                annotations.insert(annotations.begin() + m_index, TDiagramAnnotation {});
            else {
                annotations.emplace_back();
                m_index = static_cast<int>(annotations.size()) - 1;
            }
        }
        if (m_index >= 0 && static_cast<std::size_t>(m_index) < annotations.size()) {
            TByteReader in(m_stored);
            TDiagramAnnotation restored;
            // If the read fails, the slot keeps what it held, which is the blank annotation after
            // a deletion.
            if (ReadAnnotation(in, CurrentDiagramVersion, restored))
                annotations[static_cast<std::size_t>(m_index)] = std::move(restored);
        }
        context.Network.Modified = true;
        return true;
    }
    std::string Caption() const override
    {
        return std::string("Annotation ") + (m_delete ? "Delete" : "Change");
    }

private:
    bool m_delete;
    int m_index;
    std::vector<std::uint8_t> m_stored; // the annotation's stream form
};

class TUndoAddDgmAnnotation : public TUndoDiagramOperation
{
public:
    TUndoAddDgmAnnotation(const TDiagramArterial &artery, int number)
        : TUndoDiagramOperation(number)
        , m_index(artery.Annotations.size())
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        auto &annotations = artery(context)->Annotations;
        // The annotation is erased only if that index still exists.
        if (m_index < annotations.size())
            annotations.erase(annotations.begin() + static_cast<std::ptrdiff_t>(m_index));
        context.Network.Modified = true;
        return true;
    }
    std::string Caption() const override { return "New Annotation"; }

private:
    std::size_t m_index;
};

// Every intersection record of the document, since the linked copies on
// other arteries moved with the artery's intersections.
class TUndoOptimizeDgm : public TUndoDiagramOperation
{
public:
    // Snapshots the timing of every intersection record, since optimisation moves linked copies on
    // other arteries too.
    TUndoOptimizeDgm(const TNetwork &network, int number)
        : TUndoDiagramOperation(number)
        , m_before(TakeTimingSnapshot(network))
    { }

    bool Undo(TUndoContext &context) override
    {
        if (!TUndoDiagramOperation::Undo(context))
            return false;
        // Each artery the restored snapshot changed is reported to the observer with false.
        for (TDiagramArterial *changed : PutTimingSnapshot(context.Network, m_before))
            context.Observer->ArteryChanged(*changed, false);
        context.Network.Modified = true;
        return true;
    }
    std::string Caption() const override { return "Optimization"; }

private:
    TTimingSnapshot m_before;
};

// Uses the same snapshot and undo as optimisation; only the caption differs.
class TUndoFineTuneDgm : public TUndoOptimizeDgm
{
public:
    using TUndoOptimizeDgm::TUndoOptimizeDgm;
    std::string Caption() const override { return "Fine Tuning"; }
};

} // namespace

std::unique_ptr<TUndoOperation> MakeArteryUndo(const TUndoContext &context, TUndoKind kind,
                                               TUndoTarget &target)
{
    // Every kind needs the artery to exist at construction, AddDiagram and FlipOrientation
    // included. A missing artery, or a kind not listed, gives no entry.
    const TDiagramArterial *artery = ExactArtery(context.Network, target.Artery);
    if (!artery)
        return nullptr;
    const int n = target.Artery;
    switch (kind) {
    case TUndoKind::AddDiagram:
        return std::make_unique<TUndoAddDiagram>(n);
    case TUndoKind::DeleteDiagram:
        return std::make_unique<TUndoDeleteDiagram>(context, n);
    case TUndoKind::EditDiagram:
        // target.WithTiming decides whether the intersection records are captured.
        return std::make_unique<TUndoEditDiagram>(context.Network, *artery, n, target.WithTiming);
    case TUndoKind::PageDiagram:
        return std::make_unique<TUndoPageDiagram>(*artery, n);
    case TUndoKind::RenameDiagram:
        return std::make_unique<TUndoRenameDiagram>(*artery, n);
    case TUndoKind::FlipOrientation:
        return std::make_unique<TUndoFlipOrientation>(n);
    case TUndoKind::ToggleDgmType:
        return std::make_unique<TUndoToggleDgmType>(*artery, n);
    case TUndoKind::ShowFlow:
        return std::make_unique<TUndoShowFlow>(*artery, n, target.Which);
    case TUndoKind::EditDgmAnnotation:
        return std::make_unique<TUndoEditDgmAnnotation>(*artery, n, target.Which, target.Delete);
    case TUndoKind::AddDgmAnnotation:
        return std::make_unique<TUndoAddDgmAnnotation>(*artery, n);
    case TUndoKind::OptimizeDgm:
        return std::make_unique<TUndoOptimizeDgm>(context.Network, n);
    case TUndoKind::FineTuneDgm:
        return std::make_unique<TUndoFineTuneDgm>(context.Network, n);
    default:
        return nullptr;
    }
}

} // namespace korva
