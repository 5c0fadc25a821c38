/*
 * Moves timing between the network's intersections and the per-node timing plans of a UTDF
 * exchange. StoreTimingPlan writes what one intersection shows into a node's plan: its cycle, its
 * offset and reference phases (only when OwnsOffset picks it over its crossing copy), its lead
 * phases and its splits. ApplyTimingPlan first stores every matched intersection under the
 * exchange's current plan, then switches the current plan, applies it intersection by
 * intersection, and resets band parameters. Phase digits are four-slot arrays in which 0 marks an
 * empty slot.
 */
#include "edit/UtdfTimingPlans.h"

#include "edit/LinkedCopies.h"
#include "edit/UtdfPlanTiming.h"
#include "files/UtdfPlans.h"
#include "model/Defaults.h"
#include "model/LinkRings.h"
#include "model/Scales.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

#include <algorithm>

namespace korva {

namespace {

using TDigits = std::array<std::uint8_t, 4>;

bool Holds(const TDigits &digits, int q)
{
    // Zero is the empty slot, so it never counts as held even when the array contains zeros.
    return q != 0 && std::find(digits.begin(), digits.end(), q) != digits.end();
}

std::uint8_t PhaseOf(const IntersectionRecord &x, int a, int m)
{
    return x.Approaches[a].Movements[m].SplitPhase;
}

bool BothArterialLefts(const IntersectionRecord &x, std::uint8_t a, std::uint8_t b)
{
    const auto either = [&](std::uint8_t seq) {
        return seq == a || seq == b;
    };
    // True only when both arterial approaches, 0 and 1, use one of the two given left sequences.
    return either(x.Approaches[0].LeftPhaseSeq) && either(x.Approaches[1].LeftPhaseSeq);
}

// A reference point that names one moment of the arterial street by itself.
bool SingleReference(const IntersectionRecord &x)
{
    // An offset referenced to the side street never counts as a single reference.
    if (x.OffsetForSideStreet)
        return false;
    // References 1, 4 and 7 qualify outright; 0 needs both arterial lefts leading (or lead+lag),
    // and 3 and 6 need both lagging (or lead+lag).
    switch (x.OffsetReference) {
    case 1:
    case 4:
    case 7:
        return true;
    case 0:
        return BothArterialLefts(x, LpLead, LpLeadLag);
    case 3:
    case 6:
        return BothArterialLefts(x, LpLag, LpLeadLag);
    default:
        return false;
    }
}

bool HoldsArterialPhase(const TDigits &r, const IntersectionRecord &x)
{
    // A left phase counts only where the approach has a left sequence; a through phase always
    // counts.
    for (int a : {0, 1})
        if ((x.Approaches[a].LeftPhaseSeq != LpNone && Holds(r, PhaseOf(x, a, MvLeft)))
            || Holds(r, PhaseOf(x, a, MvThrough)))
            return true;
    return false;
}

// Whether x's offset goes into the plan rather than that of its crossing copy.
bool OwnsOffset(const TNetwork &network, const IntersectionLink &x, const TDigits &r)
{
    const IntersectionLink *p = FindCrossingCopy(network, x);
    // Without a crossing copy, x owns the offset unless it is referenced to the side street.
    if (!p && !x.OffsetForSideStreet)
        return true;
    // When the copy names the same reference but on the other street, the arterial-referenced x
    // wins.
    if (p && p->OffsetReference == x.OffsetReference
        && p->OffsetForSideStreet != x.OffsetForSideStreet && !x.OffsetForSideStreet)
        return true;
    // Each later test checks x before its copy, so x wins any tie.
    if (SingleReference(x))
        return true;
    if (p && SingleReference(*p))
        return false;
    if (HoldsArterialPhase(r, x))
        return true;
    if (p && HoldsArterialPhase(r, *p))
        return false;
    // Last resort: x owns unless its first street is marked CrossFirst.
    return !FirstStreet(x).CrossFirst;
}

bool MovementHasLanes(const ApproachRecord &approach, int m)
{
    const auto &g = approach.LaneGroups;
    // Through counts together with right-turn lanes, and a shared right-turn group counts even
    // with zero lanes.
    if (m == MvThrough)
        return g[LgThrough].NumOfLanes + g[LgRightTurn].NumOfLanes > 0
            || g[LgRightTurn].LanesShared;
    return g[LgLeftTurn].NumOfLanes > 0 || g[LgLeftTurn].LanesShared;
}

// The phase of the first (or last) element of a ring half that is no pedestrian one.
std::uint8_t EndPhase(const IntersectionRecord &x, int half, bool last)
{
    const SequenceOfMovements ring = BuildRingHalf(x, half);
    std::vector<TSequenceElement> elements;
    for (const TSequenceElement &e : ring)
        if (e.Kind != SeqFiller)
            elements.push_back(e);
    if (last)
        std::reverse(elements.begin(), elements.end());
    if (elements.empty())
        return 0;
    // A leading pedestrian element is skipped when another follows. With last set, [through, ped]
    // reverses to [ped, through] and yields the through's phase; a lone pedestrian element yields
    // 0.
    const TSequenceElement &e = elements.front().Movement == MvPedestrian && elements.size() > 1
        ? elements[1]
        : elements.front();
    return e.Movement == MvPedestrian ? 0 : PhaseOf(x, e.Approach, e.Movement);
}

// Clears reference digits of phases that run no time or no lanes.
void ClearIdleReferences(const IntersectionRecord &x, TDigits &r)
{
    // Kept so the clearing can be undone when it leaves no usable first digit.
    const TDigits before = r;
    for (int half : {0, 1})
        for (const TSequenceElement &e : BuildRingHalf(x, half)) {
            if (e.Kind == SeqFiller || e.Movement == MvPedestrian)
                continue;
            const ApproachRecord &approach = x.Approaches[e.Approach];
            const int m = e.Movement == MvThrough ? MvThrough : MvLeft;
            if (e.Duration != 0 && MovementHasLanes(approach, m))
                continue;
            // Every digit equal to the idle movement's split phase is zeroed, repeats included.
            for (std::uint8_t &digit : r)
                if (digit != 0 && digit == approach.Movements[e.Movement].SplitPhase)
                    digit = 0;
        }
    // A single rotate moves the second digit to the front: {0,4,0,0} becomes {4,0,0,0}. If the
    // front is still 0, as with {0,0,6,0}, the original digits return.
    if (r[0] == 0)
        std::rotate(r.begin(), r.begin() + 1, r.end());
    if (r[0] == 0)
        r = before;
}

void StoreOffset(const IntersectionLink &x, float cycle, TUtdfTimingPlan &plan)
{
    // Offset is held in percent of cycle: 25 % at a 120 s cycle stores 30 s.
    plan.Offset = x.Offset * cycle / 100.0f;
    // By default both arterial throughs are the reference with type 1; references 2, 5 and 8 use
    // ring-half end phases instead.
    TDigits r {PhaseOf(x, 0, MvThrough), PhaseOf(x, 1, MvThrough), 0, 0};
    std::uint8_t type = 1;
    switch (x.OffsetReference) {
    case 0:
        type = 2;
        break;
    case 1:
        type = 3;
        break;
    case 2:
        r = {EndPhase(x, 0, false), EndPhase(x, 1, false), 0, 0};
        type = 0;
        break;
    case 5:
    case 8:
        r = {EndPhase(x, 0, true), EndPhase(x, 1, true), 0, 0};
        break;
    default:
        break;
    }
    // References 3 and 6 are shifted to the next reference by the anchor difference, wrapping
    // once. Example: cycle 100 s, offset 10 s, difference 20 % gives −10, stored as 90.
    if (x.OffsetReference == 3 || x.OffsetReference == 6) {
        IntersectionRecord moved = x;
        moved.OffsetReference = static_cast<std::uint8_t>(x.OffsetReference + 1);
        float off = plan.Offset
            - (RingAnchor(x, cycle, 0, true) - RingAnchor(moved, cycle, 0, true)) * cycle / 100.0f;
        if (off < 0)
            off += cycle;
        plan.Offset = off;
    }
    // Only type 1 gets a clearance: the normalised percent between ring half 0's two RingAnchor
    // results, turned into seconds.
    if (type == 1)
        plan.Clearance =
            NormalisePercent(RingAnchor(x, cycle, 0, true) - RingAnchor(x, cycle, 0, false)) * cycle
            / 100.0f;
    // Runs after the digits are chosen, so the phases of elements with no duration or no lanes
    // drop out.
    ClearIdleReferences(x, r);
    plan.ReferencePhases = r;
    plan.ReferenceType = type;
}

// Sorts the digits, drops repeats and moves the non-zero ones to the front.
void NormaliseDigits(TDigits &digits)
{
    std::sort(digits.begin(), digits.end());
    // After sorting, repeats sit together and all but the first become 0. Example: {2,6,2,0} sorts
    // to {0,2,2,6}, becomes {0,2,0,6}, then {0,0,2,6}, and finally {2,6,0,0}.
    for (std::size_t i = digits.size() - 1; i > 0; --i)
        if (digits[i] == digits[i - 1])
            digits[i] = 0;
    std::sort(digits.begin(), digits.end());
    std::stable_partition(digits.begin(), digits.end(), [](std::uint8_t d) { return d != 0; });
}

void StoreSplit(TUtdfTimingPlan &plan, const MovementRecord &movement, float cycle)
{
    const int q = movement.SplitPhase;
    // Phase 0 means the movement has no phase, so nothing is stored.
    if (q == 0)
        return;
    // Splits grows to the highest phase seen, new slots 0; slot q−1 holds phase q's split in
    // seconds.
    if (static_cast<int>(plan.Splits.size()) < q)
        plan.Splits.resize(q, 0.0f);
    plan.Splits[q - 1] = movement.Split * cycle / 100.0f;
}

} // namespace

void StoreTimingPlan(const TNetwork &network, const IntersectionLink &x, TUtdfIntersection &node,
                     const std::string &name)
{
    // An unknown name falls back to the node's first plan; a plan is created only for a node that
    // has none.
    TUtdfTimingPlan *plan = node.findPlan(name);
    if (!plan && !node.Plans.empty())
        plan = &node.Plans.front();
    if (!plan) {
        node.Plans.emplace_back();
        plan = &node.Plans.back();
        plan->Name = name.empty() ? "DEFAULT" : name;
    }
    const float cycle = EffectiveCycle(network, x);
    plan->CycleLength = cycle;
    // OwnsOffset sees the plan's previous reference phases, before StoreOffset replaces them.
    if (OwnsOffset(network, x, plan->ReferencePhases))
        StoreOffset(x, cycle, *plan);
    TDigits lead {};
    // Slot t takes the opposite approach's left phase when that left leads, and approach t's
    // through phase when it lags; otherwise it stays 0.
    for (int t = 0; t < ApproachCount; ++t) {
        const ApproachRecord &o = x.Approaches[OppositeApproach[t]];
        if (o.LeftPhaseSeq == LpLead || o.LeftPhaseSeq == LpLeadLag)
            lead[t] = o.Movements[MvLeft].SplitPhase;
        else if (o.LeftPhaseSeq == LpLag)
            lead[t] = PhaseOf(x, t, MvThrough);
    }
    plan->LeadPhases = lead;
    for (const ApproachRecord &approach : x.Approaches) {
        const MovementRecord &through = approach.Movements[MvThrough];
        StoreSplit(*plan, through, cycle);
        // A left turn that runs in the through's phase keeps the through's split.
        for (int m : {MvLeft, MvLagLeft})
            if ((m == MvLeft ? approach.LeftPhaseSeq != LpNone : approach.LeftPhaseSeq == LpLeadLag)
                && approach.Movements[m].SplitPhase != through.SplitPhase)
                StoreSplit(*plan, approach.Movements[m], cycle);
    }
    // Reference digits kept from before are normalised too when x did not own the offset.
    NormaliseDigits(plan->LeadPhases);
    NormaliseDigits(plan->ReferencePhases);
}

bool ApplyTimingPlan(TNetwork &network, TUtdfExchange &exchange, const std::string &plan,
                     const TPreferences &prefs, TPrompter *prompter)
{
    // A plan matching the current one under UtdfSameText changes nothing.
    if (exchange.nodes().empty() || network.arteries().empty()
        || UtdfSameText(plan, exchange.CurrentPlan))
        return false;
    // The shown timing is saved under the old plan name before CurrentPlan changes; intersections
    // without a node are skipped.
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            if (TUtdfIntersection *node = exchange.find(x->IDNumber))
                StoreTimingPlan(network, *x, *node, exchange.CurrentPlan);
    exchange.CurrentPlan = plan;
    // The network cycle changes only when NetworkCycleFromPlans yields a value.
    if (const auto cycle = NetworkCycleFromPlans(exchange, plan))
        network.Parameters.CycleLength = *cycle;
    for (const auto &artery : network.arteries()) {
        // Cleared so that applying the plan can set the name; if it is still empty afterwards, a
        // fallback name cut to TextLength is used.
        artery->ArterialParms.DiagramName.clear();
        for (const auto &x : artery->intersections()) {
            const TUtdfIntersection *node = exchange.find(x->IDNumber);
            if (!node)
                continue;
            const int mark =
                ApplyUtdfPlanTiming(network, exchange, *artery, *x, *node, plan, prompter);
            // A mark of 1 skips propagation to linked copies.
            if (mark != 1)
                PropagateLinked(network, prefs, *x);
        }
        if (artery->ArterialParms.DiagramName.empty())
            artery->ArterialParms.DiagramName =
                ("(Unnamed artery), " + plan).substr(0, ArterialParmRecord::TextLength);
        if (artery->DiagramParms.AutoVScale != 0)
            RecomputeVerticalScale(network, *artery, prefs);
        artery->SelectionState = SSNothing;
    }
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections()) {
            const float cycle = EffectiveCycle(network, *x);
            // Both band directions are reset, and none at all when the cycle is not positive.
            for (int d = 0; d < 2 && cycle > 0; ++d) {
                ResetBandOffsets(*x, cycle, d);
                ResetBandWidths(*x, cycle, d);
            }
        }
    SynchroniseScales(network, prefs);
    network.Modified = true;
    return true;
}

} // namespace korva
