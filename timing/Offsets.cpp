/*
 * Converts an intersection's stored offset, measured at the point named by OffsetReference, into
 * its ring anchor in percent of the cycle. ThroughStart, EffectiveGreenStart, ArterialPhaseStart
 * and CrossPhaseStart are built on that anchor. AnchorGeneral works case by case through the
 * left-phase sequences of an approach and its opposite. RingAnchor reroutes offsets read on the
 * side street through a modified copy. The remaining functions re-express the offset when its
 * reference changes, and shift offsets and bands by a number of seconds across linked rings.
 */
#include "Offsets.h"

#include "model/Defaults.h"
#include "model/LinkRings.h"
#include "timing/Phasing.h"

#include <algorithm>

namespace korva {

namespace {

// The splits and clearances of an intersection seen from through approach a.
struct TAnchorTerms
{
    const IntersectionRecord &x;
    int a, o;
    // k converts seconds to percent of the cycle. With an 80 s cycle, k is 1.25.
    float k;

    const ApproachRecord &approach(int i) const
    {
        return x.Approaches[static_cast<std::size_t>(i)];
    }
    std::uint8_t seq(int i) const { return approach(i).LeftPhaseSeq; }
    bool leads(int i) const { return LeftLeads(seq(i)); }
    bool lags(int i) const { return LeftLags(seq(i)); }
    bool leadLag(int i) const { return seq(i) == LpLeadLag; }
    float T(int i) const { return approach(i).Movements[MvThrough].Split; }
    float L(int i) const { return approach(i).Movements[MvLeft].Split; }
    float LL(int i) const { return approach(i).Movements[MvLagLeft].Split; }
    float P() const
    {
        return x.Approaches[static_cast<std::size_t>(PedestrianApproach[a])]
            .Movements[MvPedestrian]
            .Split;
    }
    std::uint8_t pedSeq() const
    {
        return x.Approaches[static_cast<std::size_t>(PedestrianApproach[a])].PedPhaseSeq;
    }
    // Clearance of i's through movement, seconds.
    float clr(int i, bool walk) const
    {
        const MovementRecord &m = approach(i).Movements[MvThrough];
        return m.SplitYellow + m.SplitRed + (walk ? m.FlashingDontWalkTime : 0.0f);
    }
};

float AnchorGeneral(const IntersectionRecord &x, float cycle, int a, bool adjust)
{
    const TAnchorTerms t {x, a, OppositeApproach[a], 100.0f / cycle};
    const int o = t.o;
    const int reference = x.OffsetReference;
    // These comparisons rely on the order of the reference values: walk references come last, and
    // end points start at OrEndLastThroughGreen.
    const bool walk = reference >= OrEndLastThroughWalk;

    float r = x.Offset;
    if (reference >= OrEndLastThroughGreen)
        r -= RingHalfFiller(x, a);

    // Clearance terms, needed by the end points only.
    const bool endPoint = reference >= OrEndLastThroughGreen;
    // Clearances count only for end-point references when adjust is set. Otherwise both are zero,
    // and so are cMax and cMin.
    const float kClrA = endPoint && adjust ? t.k * t.clr(a, walk) : 0.0f;
    const float kClrO = endPoint && adjust ? t.k * t.clr(o, walk) : 0.0f;
    const float cMax = std::max(kClrA, kClrO); // C-step (max), zero without adjust
    const float cMin = std::min(kClrA, kClrO); // C-step (min)
    // e3 takes the smaller of each side's left (its lagging part under lead-lag) plus the other
    // side's clearance. e4 takes the larger, and counts a left only where a left phase exists.
    const auto e3 = [&] {
        return std::min((t.leadLag(a) ? t.LL(a) : t.L(a)) + kClrO,
                        (t.leadLag(o) ? t.LL(o) : t.L(o)) + kClrA);
    };
    const auto anyLeft = [&t](int i) {
        return t.leadLag(i) ? t.LL(i) : (t.seq(i) != LpNone ? t.L(i) : 0.0f);
    };
    const auto e4 = [&] {
        return std::max(anyLeft(a) + kClrO, anyLeft(o) + kClrA);
    };
    const float minLeft = std::min(t.L(a), t.L(o));
    const float maxLeadLeft = t.leads(a) && t.leads(o) ? std::max(t.L(a), t.L(o))
        : t.leads(a)                                   ? t.L(a)
        : t.leads(o)                                   ? t.L(o)
                                                       : 0.0f;
    const auto tStep = [&] {
        r -= t.T(a) + t.L(o) + t.LL(o);
    };
    const auto lStep = [&] {
        if (t.seq(o) == LpLag || t.seq(o) == LpSplitLag)
            r -= t.T(a) + t.L(o);
        else if (t.leadLag(o))
            r -= t.T(a) + t.LL(o);
        else
            r -= t.T(a);
    };
    const auto l2Step = [&] {
        r -= t.T(a) + (t.leadLag(o) ? t.LL(o) : t.L(o));
    };
    // Rows 3..8 reduce to three kinds of end point: last, penultimate, arterial phase.
    const int endKind = reference >= OrEndLastThroughGreen ? (reference - 3) % 3 : -1;

    // Both lead-lag. For example, offset 20 at the arterial-phase green end with no adjust, filler
    // 0, T(a) 40, L(o) 10 and LL(o) 8 gives 20 − 58 = −38 before normalising.
    if (t.leadLag(a) && t.leadLag(o)) {
        if (reference == OrStartFirstThrough)
            r -= minLeft;
        else if (reference == OrStartSecondThrough)
            r -= maxLeadLeft;
        else if (endKind == 0) {
            r += e3();
            tStep();
        } else if (endKind == 1) {
            r += e4();
            tStep();
        } else if (endKind == 2) {
            r += cMax;
            tStep();
        }
    } else if (t.leads(a) && t.leads(o)) {
        if (reference == OrStartFirstThrough)
            r -= minLeft;
        else if (reference == OrStartSecondThrough)
            r -= maxLeadLeft;
        else if (endKind == 0 || endKind == 2) {
            r += endKind == 0 ? cMin : cMax;
            r -= t.T(a) + t.L(o);
            if (t.leadLag(o))
                r -= t.LL(o);
        } else if (endKind == 1) {
            r += cMax;
            r -= t.leadLag(a) ? t.T(a) + t.L(o) - t.LL(a) : t.T(a) + t.L(o);
        }
    } else if (t.lags(a) && t.lags(o)) {
        if (reference == OrStartFirstThrough || reference == OrStartArterialPhase) {
            if (t.leadLag(o))
                r += t.L(o);
        } else if (reference == OrStartSecondThrough) {
            if (t.leadLag(a))
                r -= t.L(a);
        } else if (!walk && endKind == 0) {
            r += e3();
            l2Step();
        } else if (!walk && endKind == 1) {
            r += e4();
            l2Step();
        } else {
            // Walk references land here in the lagging case, taking the shorter clearance for the
            // last through walk and the longer otherwise.
            r += reference == OrEndLastThroughWalk ? cMin : cMax;
            l2Step();
        }
    } else {
        if (reference == OrStartFirstThrough || reference == OrStartArterialPhase) {
            if (t.leads(o))
                r += t.L(o);
        } else if (reference == OrStartSecondThrough) {
            if (t.leads(a))
                r -= t.L(a);
        } else if (endKind == 0) {
            r += cMin;
            lStep();
        } else if (endKind == 1) {
            r += cMax;
            if (t.seq(a) == LpLag || t.seq(a) == LpSplitLag)
                r -= t.T(a) - t.L(a);
            else if (t.leadLag(a))
                r -= t.T(a) - t.LL(a);
            else
                r -= t.T(a);
        } else if (endKind == 2) {
            r += cMax;
            lStep();
        }
    }

    // The pedestrian phase on a's pedestrian approach moves the anchor. A leading one adds its
    // split for an arterial-phase start, and a lagging one subtracts it for arterial-phase ends.
    if (t.pedSeq() == LpLead && reference == OrStartArterialPhase)
        r += t.P();
    else if (t.pedSeq() == LpLag
             && (reference == OrEndArterialPhaseGreen || reference == OrEndArterialPhaseWalk))
        r -= t.P();
    return NormalisePercent(r);
}

} // namespace

float RingAnchor(const IntersectionRecord &x, float cycle, int a, bool adjust)
{
    // Side-street approaches, and offsets not read on the side street, go straight to
    // AnchorGeneral. The recursive call with approach 2 always takes that direct path.
    if (a > 1 || !x.OffsetForSideStreet)
        return AnchorGeneral(x, cycle, a, adjust);

    // The offset is read on the cross street, then carried over to the artery
    // as the end of the arterial phase green.
    const float s = RingAnchor(x, cycle, 2, adjust);
    IntersectionRecord copy = x;
    copy.OffsetReference = OrEndArterialPhaseGreen;
    copy.OffsetForSideStreet = false;
    copy.Offset = s;
    // When only approach 3's left leads, its left split is taken off the carried-over offset.
    if (LeftLeads(x.Approaches[3].LeftPhaseSeq) && !LeftLeads(x.Approaches[2].LeftPhaseSeq))
        copy.Offset = NormalisePercent(s - x.Approaches[3].Movements[MvLeft].Split);
    // No clearance adjustment is made on this second pass.
    float r = AnchorGeneral(copy, cycle, a, false);
    if (x.Approaches[2].PedPhaseSeq == LpLead)
        r -= x.Approaches[2].Movements[MvPedestrian].Split;
    if (x.Approaches[0].PedPhaseSeq == LpLead)
        r += x.Approaches[0].Movements[MvPedestrian].Split;
    return NormalisePercent(r);
}

float ThroughStart(const IntersectionRecord &x, float cycle, int a, bool normalise)
{
    const int o = OppositeApproach[a];
    float t = RingAnchor(x, cycle, a, true);
    // When both lefts lead, the through starts after the opposite left. Passing normalise as false
    // lets the caller keep the unwrapped value.
    if (LeftLeads(x.Approaches[static_cast<std::size_t>(a)].LeftPhaseSeq)
        && LeftLeads(x.Approaches[static_cast<std::size_t>(o)].LeftPhaseSeq))
        t += x.Approaches[static_cast<std::size_t>(o)].Movements[MvLeft].Split;
    return normalise ? NormalisePercent(t) : t;
}

double EffectiveGreenStart(const IntersectionRecord &x, float cycle, int a)
{
    // Converts percent to seconds and adds the start-up lost time. For example, 25% of an 80 s
    // cycle plus 2 s gives 22 s.
    return static_cast<double>(ThroughStart(x, cycle, a, true)) * cycle / 100.0
        + x.Approaches[static_cast<std::size_t>(a)].Movements[MvThrough].StartUpLostTime;
}

float ArterialPhaseStart(const IntersectionRecord &x, float cycle)
{
    float r = RingAnchor(x, cycle, 0, true);
    const std::uint8_t forward = x.Approaches[0].LeftPhaseSeq;
    if (LeftLeads(x.Approaches[1].LeftPhaseSeq)
        && (forward == LpNone || forward == LpLag || forward == LpSplitLag))
        r -= x.Approaches[1].Movements[MvLeft].Split;
    return NormalisePercent(r);
}

float ArterialShare(const IntersectionRecord &x)
{
    const auto group = [&x](int through, int left) {
        const ApproachRecord &t = x.Approaches[static_cast<std::size_t>(through)];
        const ApproachRecord &l = x.Approaches[static_cast<std::size_t>(left)];
        float sum = t.Movements[MvThrough].Split;
        if (l.LeftPhaseSeq != LpNone)
            sum += l.Movements[MvLeft].Split;
        if (l.LeftPhaseSeq == LpLeadLag)
            sum += l.Movements[MvLagLeft].Split;
        return sum;
    };
    const float a = group(0, 1);
    const float b = group(1, 0);
    // Picks b when a < b < 100, or when a is exactly 100; otherwise a. So a 55 and b 60 give 60,
    // while a 55 and b 100 give 55.
    return (a < b && b < 100.0f) || a == 100.0f ? b : a;
}

float CrossPhaseStart(const IntersectionRecord &x, float cycle)
{
    const float s = ArterialShare(x);
    // This result is not normalised and may be negative. For example, 10 − (100 − 60) = −30 before
    // the pedestrian terms.
    float r = ArterialPhaseStart(x, cycle) - (100.0f - s);
    if (x.Approaches[0].PedPhaseSeq == LpLag)
        r += x.Approaches[0].Movements[MvPedestrian].Split;
    if (x.Approaches[2].PedPhaseSeq == LpLead)
        r += x.Approaches[2].Movements[MvPedestrian].Split;
    return r;
}

void ChangeOffsetReference(IntersectionRecord &x, float cycle, int reference, bool freeze)
{
    // The anchor must be read before the reference changes. The offset then moves by before −
    // after, so approach 0's anchor stays put; for example, 30 before and 35 after lowers the
    // offset by 5.
    const float before = freeze ? RingAnchor(x, cycle, 0, true) : 0.0f;
    x.OffsetReference = static_cast<std::uint8_t>(reference);
    if (freeze)
        x.Offset = NormalisePercent(x.Offset + before - RingAnchor(x, cycle, 0, true));
}

void ShiftOffset(IntersectionRecord &x, float cycle, double seconds)
{
    // Converts seconds to percent of the cycle, so 8 s on an 80 s cycle is 10%. Every band offset
    // moves by the same amount.
    const auto shift = static_cast<float>(seconds * 100.0 / cycle);
    x.Offset = NormalisePercent(x.Offset + shift);
    for (auto &direction : x.Bands)
        for (BandParm &band : direction)
            band.BandOffset = NormalisePercent(band.BandOffset + shift);
}

void ShiftLinkedOffsets(const TNetwork &network, const IntersectionLink &x, double seconds)
{
    // Each ring member converts the seconds with its own effective cycle, so one shift in seconds
    // can give different percentages.
    for (int kind = 0; kind < LinkKindCount; ++kind)
        for (IntersectionLink *member : RingMembers(network, x, kind))
            ShiftOffset(*member, EffectiveCycle(network, *member), seconds);
}

} // namespace korva
