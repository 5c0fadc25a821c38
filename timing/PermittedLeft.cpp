// Permitted left turns filtering through the opposing flow: how much of the
// green the turners can use, from the green before the opposing queue has
// cleared to the gaps in the opposing flow after it.

#include "LeftTurnFactor.h"
#include "Phasing.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

enum PermittedCase { CaseA1, CaseA2, CaseA3, CaseB };

const ApproachRecord &Approach(const IntersectionRecord &x, int approach)
{
    return x.Approaches[static_cast<std::size_t>(approach)];
}

double PeakHour(const LaneGroupRecord &r)
{
    return r.PeakHourFactor > 0.0f ? r.PeakHourFactor : 1.0;
}

struct TGreens
{
    double g = 0.0; // effective green of the permitted phase
    double G = 0.0; // its green
    double lost = 0.0; // t_L
    double go = 0.0; // opposing effective green
    double qro = 0.0; // opposing queue ratio
    double ltc = 0.0; // left turners per cycle
    double vo = 0.0; // opposing flow
    double volc = 0.0; // opposing flow per lane and cycle

    double clamp(double v) const { return std::max(0.0, std::min(g, v)); }
};

TGreens Greens(const TLeftTurnInput &in)
{
    const ApproachRecord &own = Approach(in.x, in.approach);
    const ApproachRecord &opp = Approach(in.x, OppositeApproach[in.approach]);
    const double c = in.cycle;
    const LaneGroupRecord &left = own.LaneGroups[LgLeftTurn];
    const LaneGroupRecord &oppThrough = opp.LaneGroups[LgThrough];
    const MovementRecord &through = own.Movements[MvThrough];
    TGreens t;
    t.ltc = AdjustedVolume(left) * (c / 3600.0) / PeakHour(left);
    const double lu = LaneUtilizationFactor(oppThrough, LgThrough, in.opposing.Lanes[0]);
    t.vo = AdjustedVolume(oppThrough) / (lu > 0.0 ? lu : 1.0);
    t.volc = oppThrough.NumOfLanes == 0
        ? 0.0
        : t.vo * (c / 3600.0) / (oppThrough.NumOfLanes * PeakHour(oppThrough));
    const double share = PermittedPhaseShare(in.x, in.approach) * c / 100.0;
    t.lost = static_cast<double>(through.StartUpLostTime) + through.ClearanceLostTime;
    t.g = share - t.lost;
    t.G = share - through.SplitYellow - through.SplitRed;
    t.go = static_cast<double>(opp.Movements[MvThrough].Split) * c / 100.0 - t.lost;
    t.qro = std::max(0.0, 1.0 - 1.2 * t.go / c);
    return t;
}

// Green before the first opposing gap when the turners block the lane.
double FirstBlockedGreen(const TGreens &t, double a, double b)
{
    return t.clamp(t.G * std::exp(-a * std::pow(t.ltc, b)) - t.lost);
}

double SingleLaneQueueGreen(const TGreens &t)
{
    return t.clamp(4.943 * std::pow(t.volc, 0.762) * std::pow(t.qro, 1.061) - t.lost);
}

// An opposing green of zero or less leaves the opposing queue at its cap
// rather than dividing by it.
double MultiLaneQueueGreen(const TGreens &t)
{
    const double r = t.go > 0.0 ? (1.0 - t.qro) * t.volc / t.go : 1.0;
    return t.clamp(t.volc * t.qro / (0.5 - std::min(0.49, r)) - t.lost);
}

// Through-car equivalent of the turners met while the opposing queue clears.
double QueueEquivalent(const TLeftTurnInput &in, double nq)
{
    const int o = OppositeApproach[in.approach];
    const double p =
        std::clamp(TurnProportion(in.x, o, in.opposing, LgLeftTurn, LgThrough), 0.0, 1.0);
    const double e = p <= 1e-6 ? nq / 2.0 : (1.0 - std::pow(1.0 - p, nq / 2.0)) / p;
    return std::max(1.0, e);
}

PermittedCase CaseOf(const TLeftTurnInput &in, bool shared)
{
    if (!shared)
        return CaseB;
    const bool own = in.own.singleLane();
    const bool opp = in.opposing.singleLane();
    if (own)
        return opp ? CaseA1 : CaseA2;
    return opp ? CaseA3 : CaseB;
}

} // namespace

TLeftTurnResult PermittedLeftFactor(const TLeftTurnInput &in, int group, double pl, bool shared)
{
    const double n = in.own.Lanes[static_cast<std::size_t>(group)];
    if (n == 0.0 || !(in.cycle > 0.0f))
        return {};
    TGreens t = Greens(in);
    if (t.g <= 0.0)
        return {};
    const PermittedCase c = CaseOf(in, shared);
    double gf = 0.0;
    if (c == CaseA1 || c == CaseA2)
        gf = FirstBlockedGreen(t, 0.860, 0.629);
    else if (shared)
        gf = FirstBlockedGreen(t, 0.882, 0.717);
    double gq = c == CaseA1 || c == CaseA3 ? SingleLaneQueueGreen(t) : MultiLaneQueueGreen(t);
    if (ProtectedPlusPermitted(in.x, in.approach)) {
        t.g = t.G;
        if (t.g <= 0.0)
            return {};
        gf = t.clamp(gf + t.lost);
        gq = t.clamp(gq + t.lost);
    }
    const double gu = t.g - std::max(gf, gq);
    const double el1 = LeftTurnEquivalent(t.vo, shared);
    double nq = 0.0;
    double el2 = 1.0;
    if (c == CaseA1 || c == CaseA3) {
        nq = std::max(0.0, gq - gf);
        el2 = QueueEquivalent(in, nq);
    }
    double plStar = pl;
    if (c == CaseA2 || c == CaseA3 || (c == CaseB && shared))
        plStar = (1.0 + (n - 1.0) * t.g / (gu / el1 + gf + 4.24)) * pl;
    else if (c == CaseB)
        plStar = 1.0;
    double fm = 0.0;
    if (c == CaseA1 || c == CaseA3)
        fm = (gf + nq / (1.0 + plStar * (el2 - 1.0)) + gu / (1.0 + plStar * (el1 - 1.0))) / t.g;
    else
        fm = (gf + gu / (1.0 + plStar * (el1 - 1.0))) / t.g;
    TLeftTurnResult result {fm, false};
    if ((c == CaseA3 && !(group == LgLeftTurn && n == 2.0)) || (c == CaseB && shared))
        result.Factor = (fm + 0.91 * (n - 1.0)) / n;
    result.DeFactoLeft =
        (c == CaseA2 || c == CaseB) && plStar >= 1.0 && shared && in.own.Lanes[0] > 1;
    return result;
}

} // namespace korva
