/*
 * Computes the left-turn adjustment factor of one lane group from the intersection's phasing. It
 * first decides whether left turns touch the group at all, then whether the left is protected,
 * permitted or both, and whether it shares a lane. Small helpers read splits and phase sequences
 * straight from the IntersectionRecord. PermittedPhaseShare and ProtectedPlusPermitted judge how
 * much green the permitted left gets. LeftTurnEquivalent turns opposing flow into a through-car
 * equivalent. LeftTurnFactor picks the case, and the permitted cases go on to PermittedLeftFactor.
 */
#include "LeftTurnFactor.h"

#include "Phasing.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Maps each approach to the approach whose pedestrian split is counted with it: 0 to 3, 1 to 2, 2
// to 0 and 3 to 1.
constexpr int CrossApproach[4] = {3, 2, 0, 1};

const ApproachRecord &Approach(const IntersectionRecord &x, int approach)
{
    return x.Approaches[static_cast<std::size_t>(approach)];
}

double SplitOf(const IntersectionRecord &x, int approach, int movement)
{
    return Approach(x, approach).Movements[static_cast<std::size_t>(movement)].Split;
}

bool Shared(const TLeftTurnInput &in)
{
    // A left counts as shared only when its lane group is flagged LanesShared and the assembled
    // approach has no lanes at index 1.
    return Approach(in.x, in.approach).LaneGroups[LgLeftTurn].LanesShared && in.own.Lanes[1] == 0;
}

// One street's ring half as the permitted phase sees it.
double ArterialRingHalf(const IntersectionRecord &x, int approach)
{
    const int o = OppositeApproach[approach];
    const int cross = CrossApproach[approach];
    const std::uint8_t seq = Approach(x, o).LeftPhaseSeq;
    double sum = SplitOf(x, approach, MvThrough);
    // The opposing left split is added only if the opposing approach has a left phase. A lead-lag
    // sequence adds its lagging split as well. The cross approach's pedestrian split is added when
    // its PedPhaseSeq is nonzero.
    if (seq != LpNone)
        sum += SplitOf(x, o, MvLeft);
    if (seq == LpLeadLag)
        sum += SplitOf(x, o, MvLagLeft);
    if (Approach(x, cross).PedPhaseSeq != 0)
        sum += SplitOf(x, cross, MvPedestrian);
    return sum;
}

// When both lefts lead they run side by side, so only the longer counts. With own 10 and opposing
// 12, the result is 12.
double LeadingLeftTime(const IntersectionRecord &x, int a, int o)
{
    const bool ownLeads = LeftLeads(Approach(x, a).LeftPhaseSeq);
    const bool oppLeads = LeftLeads(Approach(x, o).LeftPhaseSeq);
    if (ownLeads && oppLeads)
        return std::max(SplitOf(x, a, MvLeft), SplitOf(x, o, MvLeft));
    return ownLeads ? SplitOf(x, a, MvLeft) : oppLeads ? SplitOf(x, o, MvLeft) : 0.0;
}

// The lagging part of an approach's left turns; a turn that only leads
// has none (its split is already counted as leading time).
double LaggingLeft(const IntersectionRecord &x, int approach)
{
    const std::uint8_t seq = Approach(x, approach).LeftPhaseSeq;
    if (seq == LpLeadLag)
        return SplitOf(x, approach, MvLagLeft);
    return LeftLags(seq) ? SplitOf(x, approach, MvLeft) : 0.0;
}

// The protected-plus-permitted factor of a shared lane.
double SharedProtectedPermitted(const TLeftTurnInput &in, double pl)
{
    const LaneGroupRecord &through =
        Approach(in.x, OppositeApproach[in.approach]).LaneGroups[LgThrough];
    const double lu = LaneUtilizationFactor(through, LgThrough, in.opposing.Lanes[0]);
    // The opposing through volume is scaled by its lane utilisation factor, and 1 is used when
    // that factor is not positive. With vo 600 and pl 0.2 the result is 800 / (800 + 496 × 0.2) ≈
    // 0.890.
    const double vo = in.opposing.Volumes[0] / (lu > 0.0 ? lu : 1.0);
    if (vo <= 1220.0)
        return (1400.0 - vo) / ((1400.0 - vo) + (235.0 + 0.435 * vo) * pl);
    return 1.0 / (1.0 + 4.525 * pl);
}

bool IsLeftGroupInUse(const TLeftTurnInput &in, int group)
{
    const ApproachRecord &a = Approach(in.x, in.approach);
    // With no left-turn volume no group is affected. A right-turn group is affected only by a
    // shared left on a single-lane approach. Otherwise the affected groups are the left group,
    // plus every group when the left is shared.
    if (a.LaneGroups[LgLeftTurn].Volume == 0)
        return false;
    if (group == LgRightTurn)
        return Shared(in) && in.own.singleLane();
    return group == LgLeftTurn || Shared(in);
}

} // namespace

double PermittedPhaseShare(const IntersectionRecord &x, int approach)
{
    const int o = OppositeApproach[approach];
    const int cross = CrossApproach[approach];
    // Starts from the longer of the two ring halves, then removes the leading lefts, the longer
    // lagging left and the cross pedestrian split. For example, halves of 50 and 45 with both
    // lefts leading at 10 and 12 and no lags or pedestrians give 50 − 12 = 38.
    double share = std::max(ArterialRingHalf(x, approach), ArterialRingHalf(x, o));
    share -= LeadingLeftTime(x, approach, o);
    share -= std::max(LaggingLeft(x, approach), LaggingLeft(x, o));
    if (Approach(x, cross).PedPhaseSeq != 0)
        share -= SplitOf(x, cross, MvPedestrian);
    return share;
}

bool ProtectedPlusPermitted(const IntersectionRecord &x, int approach)
{
    const int o = OppositeApproach[approach];
    const std::uint8_t own = Approach(x, approach).LeftPhaseSeq;
    const std::uint8_t opp = Approach(x, o).LeftPhaseSeq;
    const bool oppLeadsOnly = opp == LpLead || opp == LpSplitLead;
    // A leading own left counts unless the opposite left only leads and is at least as long. Own
    // 12 against 10 counts; equal splits do not. Lagging or absent own lefts never count.
    if (own == LpLead || own == LpSplitLead)
        return !oppLeadsOnly || SplitOf(x, approach, MvLeft) > SplitOf(x, o, MvLeft);
    if (own == LpLeadLag)
        return !oppLeadsOnly;
    return false;
}

double LeftTurnEquivalent(double vo, bool shared)
{
    static constexpr double Flow[] = {1.0, 200.0, 400.0, 600.0, 800.0, 1000.0};
    static constexpr double Shared[] = {1.4, 1.7, 2.1, 2.5, 3.1, 3.7};
    static constexpr double Exclusive[] = {1.3, 1.6, 1.9, 2.3, 2.8, 3.3};
    // Above 1000 a closed form is used, with 4.5 s for shared and 2.5 s for exclusive, and the
    // exclusive result is lowered by 1. Below that, the table is interpolated linearly. For
    // exclusive vo = 500, the segment found is i = 2, giving 1.9 + 0.4 × 100/200 = 2.1. A vo below
    // 1 extrapolates from the first segment.
    if (vo > 1000.0) {
        const double tf = shared ? 4.5 : 2.5;
        const double e =
            1900.0 * (1.0 - std::exp(-vo * tf / 3600.0)) / (vo * std::exp(-4.5 * vo / 3600.0));
        return shared ? e : e - 1.0;
    }
    const double *row = shared ? Shared : Exclusive;
    std::size_t i = 0; // the segment [Flow[i], Flow[i + 1]] that holds vo
    while (i < 4 && vo > Flow[i + 1])
        ++i;
    return row[i] + (row[i + 1] - row[i]) * (vo - Flow[i]) / (Flow[i + 1] - Flow[i]);
}

TLeftTurnResult LeftTurnFactor(const TLeftTurnInput &in, int group)
{
    if (!IsLeftGroupInUse(in, group))
        return {};
    const ApproachRecord &a = Approach(in.x, in.approach);
    const bool protectedPhase = a.LeftPhaseSeq != LpNone;
    const bool perm = a.PermittedLeft;
    const double pl = TurnProportion(in.x, in.approach, in.own, LgLeftTurn, group);
    // Shared lane: a protected-only left gives 1/(1 + 0.05·pl), for example 0.980 at pl 0.4.
    // Permitted-only goes to the permitted model. Both together use SharedProtectedPermitted.
    // Neither gives the default factor of 1.
    if (Shared(in)) {
        if ((protectedPhase && !perm) || in.protectedOnly)
            return {1.0 / (1.0 + 0.05 * pl), false};
        if (!protectedPhase && perm)
            return PermittedLeftFactor(in, group, pl, true);
        if (protectedPhase && perm)
            return {SharedProtectedPermitted(in, pl), false};
        return {};
    }
    // Exclusive lane: a protected-only left gives 0.95 for the left group and 1 for others. Any
    // permitted left, with or without protection, uses the permitted model.
    if ((protectedPhase && !perm) || in.protectedOnly)
        return {group == LgLeftTurn ? 0.95 : 1.0, false};
    if (perm)
        return PermittedLeftFactor(in, group, pl, false);
    return {};
}

} // namespace korva
