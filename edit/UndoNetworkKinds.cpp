// The entries about the whole network.

#include "OptimizeSnapshot.h"
#include "UndoCaptures.h"
#include "UndoKinds.h"
#include "UndoNetworkLayout.h"
#include "timing/Bands.h"
#include "timing/Capacity.h"
#include "timing/Offsets.h"

#include <array>
#include <utility>

namespace korva {

namespace {

// Every artery deselected and repainted (with relayout, laid out again).
void RepaintArteries(TUndoContext &context, const std::vector<TDiagramArterial *> &arteries,
                     bool relayout = false)
{
    for (TDiagramArterial *artery : arteries) {
        artery->SelectionState = SSNothing;
        if (relayout)
            artery->LayoutChanged = true;
        context.Observer->ArteryChanged(*artery, relayout);
    }
}

std::vector<TDiagramArterial *> AllArteries(const TNetwork &network)
{
    std::vector<TDiagramArterial *> all;
    for (const auto &artery : network.arteries())
        all.push_back(artery.get());
    return all;
}

// Always assigns, and reports whether the value differed using == alone. For example, a field of
// 2.0 given 2.0 returns false but is still written.
template<class T> bool Put(T &field, const T &value)
{
    const bool changed = !(field == value);
    field = value;
    return changed;
}

// One field of each of the four approaches of every intersection.
template<class F> using TPerApproach = std::array<F, ApproachCount>;

// Reads one member of each approach through a member pointer, giving one array per intersection in
// the order CaptureIntersections visits them.
template<class F>
std::vector<TPerApproach<F>> CaptureApproaches(const TNetwork &network, F ApproachRecord::*field)
{
    return CaptureIntersections<TPerApproach<F>>(network, [field](const IntersectionLink &x) {
        TPerApproach<F> values;
        for (std::size_t a = 0; a < ApproachCount; ++a)
            values[a] = x.Approaches[a].*field;
        return values;
    });
}

// Writes the field back; true when any approach's value changed.
template<class F>
bool PutApproaches(IntersectionLink &x, F ApproachRecord::*field, const TPerApproach<F> &values)
{
    bool changed = false;
    for (std::size_t a = 0; a < ApproachCount; ++a)
        changed = Put(x.Approaches[a].*field, values[a]) || changed;
    return changed;
}

// What a new cycle length rewrites at an intersection besides speeds.
struct TCycleTiming
{
    std::uint8_t AdjustedCycle = 0;
    // Each approach's whole movement array, which a cycle change rewrites along with the cycle
    // itself.
    std::array<std::array<MovementRecord, MovementCount>, ApproachCount> Movements {};
    // One row per arterial direction, holding only the BandWidth of each band entry.
    std::array<std::array<float, BandEntryCount>, 2> BandWidths {};
};

TCycleTiming CycleTimingOf(const IntersectionLink &x)
{
    TCycleTiming t;
    t.AdjustedCycle = x.AdjustedCycle;
    for (int a = 0; a < ApproachCount; ++a)
        t.Movements[static_cast<std::size_t>(a)] =
            x.Approaches[static_cast<std::size_t>(a)].Movements;
    for (std::size_t d = 0; d < 2; ++d)
        for (std::size_t e = 0; e < BandEntryCount; ++e)
            t.BandWidths[d][e] = x.Bands[d][e].BandWidth;
    return t;
}

bool PutCycleTiming(IntersectionLink &x, const TCycleTiming &t)
{
    // The same Put-first ordering as in PutApproaches keeps every field written whatever an
    // earlier comparison returned.
    bool changed = Put(x.AdjustedCycle, t.AdjustedCycle);
    for (std::size_t a = 0; a < ApproachCount; ++a)
        changed = Put(x.Approaches[a].Movements, t.Movements[a]) || changed;
    for (std::size_t d = 0; d < 2; ++d)
        for (std::size_t e = 0; e < BandEntryCount; ++e)
            changed = Put(x.Bands[d][e].BandWidth, t.BandWidths[d][e]) || changed;
    return changed;
}

class TUndoNetworkOperation : public TUndoOperation
{
public:
    // Always captures the parameters, the GPS sync and each artery's vertical and horizontal
    // scale. Cycle timing is captured only when the target asks for it; otherwise m_timing stays
    // empty.
    TUndoNetworkOperation(const TNetwork &network, bool withTiming)
        : m_parameters(network.Parameters)
        , m_sync(network.GPSSync)
        , m_scales(CaptureArteries<std::pair<float, float>>(network, [](const auto &artery) {
            return std::pair {artery.DiagramParms.VScale, artery.DiagramParms.HScale};
        }))
    {
        if (withTiming)
            m_timing = CaptureIntersections<TCycleTiming>(network, CycleTimingOf);
    }

    bool Undo(TUndoContext &context) override
    {
        // The base Undo only returns true, and this entry ignores its result.
        TUndoOperation::Undo(context);
        TNetwork &network = context.Network;
        // The base is read before the overwrite so that the maximum downstream saturation flow is
        // recomputed only when the restored SatFlowBase differs from the live one. For example, a
        // live 18 restored to 19 triggers the recompute, while 18 restored to 18 does not.
        const std::uint8_t satFlowBase = network.GPSSync.SatFlowBase;
        network.Parameters = m_parameters;
        network.GPSSync = m_sync;
        if (network.GPSSync.SatFlowBase != satFlowBase)
            RecomputeMaxDownStreamSatFlow(network);
        RestoreIntersections(network, m_timing, PutCycleTiming);
        RestoreArteries(network, m_scales, [](TDiagramArterial &artery, const auto &scales) {
            artery.DiagramParms.VScale = scales.first;
            artery.DiagramParms.HScale = scales.second;
        });
        network.Modified = true;
        // Parameters and scales are network-wide, so every artery is deselected, flagged for
        // layout and repainted.
        RepaintArteries(context, AllArteries(network), true);
        return true;
    }
    std::string Caption() const override { return "Network Change"; }

private:
    NetworkParameters m_parameters;
    GPSSynchronization m_sync;
    std::vector<std::pair<float, float>> m_scales; // VScale, HScale
    std::vector<TCycleTiming> m_timing;
};

// HScale and, when there is one, the first intersection's Distance.
struct THorizontalScale
{
    float HScale = 0.0f;
    bool HasFirst = false;
    float FirstDistance = 0.0f;
};

class TUndoRescaleOperation : public TUndoOperation
{
public:
    // For each artery, stores HScale and, when intersection number 1 exists, its Distance;
    // HasFirst records whether it existed.
    explicit TUndoRescaleOperation(const TNetwork &network)
        : m_scales(CaptureArteries<THorizontalScale>(network, [](const auto &artery) {
            const IntersectionLink *first = IntersectionByNumber(artery, 1);
            return THorizontalScale {artery.DiagramParms.HScale, first != nullptr,
                                     first ? first->Distance : 0.0f};
        }))
    { }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        RestoreArteries(context.Network, m_scales,
                        [](TDiagramArterial &artery, const THorizontalScale &scale) {
                            artery.DiagramParms.HScale = scale.HScale;
                            // Distance is written back only when the first intersection existed at
                            // capture and exists now; otherwise only HScale is restored.
                            if (IntersectionLink *first = IntersectionByNumber(artery, 1);
                                first && scale.HasFirst)
                                first->Distance = scale.FirstDistance;
                        });
        context.Network.Modified = true;
        RepaintArteries(context, AllArteries(context.Network), true);
        return true;
    }
    std::string Caption() const override { return "Zoom Scale"; }

private:
    std::vector<THorizontalScale> m_scales;
};

// Holds the records rather than the shift, so that taking it back restores
// every offset and band offset to the bit.
class TUndoOffsetShiftOperation : public TUndoOperation
{
public:
    explicit TUndoOffsetShiftOperation(const TNetwork &network)
        : m_before(TakeTimingSnapshot(network))
    { }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        PutTimingSnapshot(context.Network, m_before);
        context.Network.Modified = true;
        // No relayout is requested: only timing changed, so arteries are repainted with
        // LayoutChanged left as it is.
        RepaintArteries(context, AllArteries(context.Network));
        return true;
    }
    std::string Caption() const override { return "Overall Offset Shift"; }

private:
    TTimingSnapshot m_before;
};

class TUndoExtrapolateGPSPositions : public TUndoOperation
{
public:
    // Records, by 1-based artery and intersection number narrowed to 16 bits, each intersection
    // that had no measurements before extrapolation.
    explicit TUndoExtrapolateGPSPositions(const TNetwork &network)
    {
        for (int a = 1; a <= ArteryCount(network); ++a) {
            const TDiagramArterial &artery = *ArteryByNumber(network, a);
            for (int i = 1; i <= IntersectionCount(artery); ++i)
                if (IntersectionByNumber(artery, i)->Measurements.empty())
                    m_unmeasured.push_back(
                        {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(i)});
        }
    }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        // Undo empties the measurements of exactly those intersections, removing what
        // extrapolation added. Numbers that no longer resolve are skipped, and the entry still
        // reports success.
        for (const LinkRef &ref : m_unmeasured)
            if (const TDiagramArterial *artery = ExactArtery(context.Network, ref.Artery))
                if (IntersectionLink *x = IntersectionByNumber(*artery, ref.Intersection))
                    x->Measurements.clear();
        context.Network.Modified = true;
        context.Observer->NetworkViewChanged();
        return true;
    }
    std::string Caption() const override { return "Extrapolate Geographic Coordinates"; }

private:
    std::vector<LinkRef> m_unmeasured;
};

class TUndoEditGPSPositions : public TUndoOperation
{
public:
    explicit TUndoEditGPSPositions(const TNetwork &network)
        : m_measurements(CaptureIntersections<std::vector<TGPSPositionMeasurement>>(
            network, [](const IntersectionLink &x) { return x.Measurements; }))
    { }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        RestoreIntersections(
            context.Network, m_measurements,
            [](IntersectionLink &x, const auto &stored) { return Put(x.Measurements, stored); });
        context.Network.Modified = true;
        context.Observer->NetworkViewChanged();
        return true;
    }
    std::string Caption() const override { return "Geographic Coordinates Change"; }

private:
    std::vector<std::vector<TGPSPositionMeasurement>> m_measurements;
};

using TMovements = std::array<MovementRecord, MovementCount>;

class TUndoEditMovement : public TUndoOperation
{
public:
    explicit TUndoEditMovement(const TNetwork &network)
        : m_movements(CaptureApproaches(network, &ApproachRecord::Movements))
    { }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        TNetwork &network = context.Network;
        RestoreIntersections(
            network, m_movements, [&network](IntersectionLink &x, const auto &stored) {
                // All four approaches are written back before any band is
                // recomputed: a direction's bands read the other approaches too.
                std::array<bool, 2> startUp {};
                std::array<bool, 2> lostTime {};
                for (std::size_t j = 0; j < ApproachCount; ++j) {
                    auto &movements = x.Approaches[j].Movements;
                    // The j < 2 bound limits comparison to the first two approaches, which index
                    // the two direction flags; later approaches are only copied.
                    for (std::size_t m = 0; m < MovementCount && j < 2; ++m) {
                        // A start-up lost time change flags both offsets and widths for reset in
                        // that direction, while a clearance lost time change flags widths only.
                        // For example, approach 0 going from a start-up of 2.0 back to 2.5 sets
                        // startUp[0] and lostTime[0].
                        const bool s = movements[m].StartUpLostTime != stored[j][m].StartUpLostTime;
                        startUp[j] = startUp[j] || s;
                        lostTime[j] = lostTime[j] || s
                            || movements[m].ClearanceLostTime != stored[j][m].ClearanceLostTime;
                    }
                    // The whole array is overwritten only after its comparison, for every
                    // approach.
                    movements = stored[j];
                }
                // Only the two arterial directions have green bands.
                for (int d = 0; d < 2; ++d) {
                    if (startUp[static_cast<std::size_t>(d)])
                        ResetBandOffsets(x, EffectiveCycle(network, x), d);
                    if (lostTime[static_cast<std::size_t>(d)])
                        ResetBandWidths(x, EffectiveCycle(network, x), d);
                }
                // Every intersection is reported as changed; the result is unused in any case,
                // because all arteries are repainted below.
                return true;
            });
        network.Modified = true;
        RepaintArteries(context, AllArteries(network));
        return true;
    }
    std::string Caption() const override { return "Phase && Movement Change"; }

private:
    std::vector<TPerApproach<TMovements>> m_movements;
};

using TLaneGroups = std::array<LaneGroupRecord, LaneGroupCount>;

class TUndoEditLaneGroup : public TUndoOperation
{
public:
    explicit TUndoEditLaneGroup(const TNetwork &network)
        : m_groups(CaptureApproaches(network, &ApproachRecord::LaneGroups))
    { }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        RestoreIntersections(context.Network, m_groups,
                             [](IntersectionLink &x, const auto &stored) {
                                 // Writes the lane groups of all approaches back and reports
                                 // whether any of them differed.
                                 return PutApproaches(x, &ApproachRecord::LaneGroups, stored);
                             });
        context.Network.Modified = true;
        RepaintArteries(context, AllArteries(context.Network));
        return true;
    }
    std::string Caption() const override { return "Lane Group Change"; }

private:
    std::vector<TPerApproach<TLaneGroups>> m_groups;
};

class TUndoScaleSpeeds : public TUndoOperation
{
public:
    explicit TUndoScaleSpeeds(const TNetwork &network)
        : m_speeds(CaptureApproaches(network, &ApproachRecord::Speed))
    { }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        // The result of RestoreIntersections is handed to RepaintArteries as its list of arteries,
        // so only those are repainted rather than the whole network.
        const auto changed = RestoreIntersections(
            context.Network, m_speeds, [](IntersectionLink &x, const auto &stored) {
                return PutApproaches(x, &ApproachRecord::Speed, stored);
            });
        context.Network.Modified = true;
        RepaintArteries(context, changed);
        return true;
    }
    std::string Caption() const override { return "Speed Scale"; }

private:
    std::vector<TPerApproach<float>> m_speeds;
};

class TUndoResetDistances : public TUndoOperation
{
public:
    explicit TUndoResetDistances(const TNetwork &network)
        : m_distances(CaptureIntersections<float>(
            network, [](const IntersectionLink &x) { return x.Distance; }))
    { }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        const auto changed = RestoreIntersections(
            context.Network, m_distances,
            [](IntersectionLink &x, float stored) { return Put(x.Distance, stored); });
        context.Network.Modified = true;
        RepaintArteries(context, changed);
        return true;
    }
    std::string Caption() const override { return "Distances Recalculation"; }

private:
    std::vector<float> m_distances;
};

} // namespace

// Stores each intersection's X and Y in the network view.
TUndoNetworkLayout::TUndoNetworkLayout(const TNetwork &network)
    : m_positions(
        CaptureIntersections<std::pair<float, float>>(network, [](const IntersectionLink &x) {
            return std::pair {x.X, x.Y};
        }))
{ }

bool TUndoNetworkLayout::Undo(TUndoContext &context)
{
    TUndoOperation::Undo(context);
    // Positions are written back without comparison, and each intersection counts as changed.
    RestoreIntersections(context.Network, m_positions, [](IntersectionLink &x, const auto &stored) {
        x.X = stored.first;
        x.Y = stored.second;
        return true;
    });
    context.Network.Modified = true;
    // Only the network view is told; no artery is deselected or repainted.
    context.Observer->NetworkViewChanged();
    return true;
}

// Only NetworkOperation reads the target, through its WithTiming flag; every other kind here
// captures the whole live network. Kinds outside this group give null, so MakeUndoEntry goes on to
// the next group.
std::unique_ptr<TUndoOperation> MakeNetworkUndo(const TUndoContext &context, TUndoKind kind,
                                                TUndoTarget &target)
{
    const TNetwork &network = context.Network;
    switch (kind) {
    case TUndoKind::NetworkOperation:
        return std::make_unique<TUndoNetworkOperation>(network, target.WithTiming);
    case TUndoKind::RescaleOperation:
        return std::make_unique<TUndoRescaleOperation>(network);
    case TUndoKind::OffsetShiftOperation:
        return std::make_unique<TUndoOffsetShiftOperation>(context.Network);
    case TUndoKind::NetworkLayout:
        return std::make_unique<TUndoNetworkLayout>(network);
    case TUndoKind::ExtrapolateGPSPositions:
        return std::make_unique<TUndoExtrapolateGPSPositions>(network);
    case TUndoKind::EditGPSPositions:
        return std::make_unique<TUndoEditGPSPositions>(network);
    case TUndoKind::EditMovement:
        return std::make_unique<TUndoEditMovement>(network);
    case TUndoKind::EditLaneGroup:
        return std::make_unique<TUndoEditLaneGroup>(network);
    case TUndoKind::ScaleSpeeds:
        return std::make_unique<TUndoScaleSpeeds>(network);
    case TUndoKind::ResetDistances:
        return std::make_unique<TUndoResetDistances>(network);
    default:
        return nullptr;
    }
}

} // namespace korva
