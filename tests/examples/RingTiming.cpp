/*
 * Derives, from one intersection's splits, left-turn sequences, pedestrian sequences and offset,
 * how much of the cycle each ring half fills and where the arterial and cross-street phase groups
 * start, all as percentages of the cycle. RingHalfSum adds the pedestrian split to a street part.
 * CrossPhaseStart builds on ArterialPhaseStart, which itself starts from the ring anchor.
 */
#include "RingTiming.h"

#include <algorithm>
#include <cmath>

namespace korva::testing {

namespace {

// Opposite approaches pair 0 with 1 and 2 with 3.
constexpr int kOpposite[ApproachCount] = {1, 0, 3, 2};
// Approaches 0 and 1 take the pedestrian phase stored on approach 0, and approaches 2 and 3 take
// the one on approach 2.
constexpr int kPedestrianApproach[ApproachCount] = {0, 0, 2, 2};

bool Leads(std::uint8_t sequence)
{
    // Lead-lag counts as both leading and lagging.
    return sequence == LpLead || sequence == LpLeadLag || sequence == LpSplitLead;
}

bool Lags(std::uint8_t sequence)
{
    return sequence == LpLag || sequence == LpLeadLag || sequence == LpSplitLag;
}

float Split(const IntersectionRecord &x, int approach, int movement)
{
    return x.Approaches[approach].Movements[movement].Split;
}

std::uint8_t Sequence(const IntersectionRecord &x, int approach)
{
    return x.Approaches[approach].LeftPhaseSeq;
}

float Normalised(float percent)
{
    const float x = std::fmod(percent, 100.0f);
    // fmod keeps the sign of its input, so -5 becomes 95 here, while 105 becomes 5.
    return x < 0.0f ? x + 100.0f : x;
}

// Where ring half a starts its through movement or the left turn it runs side
// by side with the other ring half, for an offset at the start of the first
// through movement.
float RingAnchorAtFirstThrough(const IntersectionRecord &x, int a)
{
    const int o = kOpposite[a];
    const float ownLeft = Split(x, a, MvLeft);
    const float oppositeLeft = Split(x, o, MvLeft);
    float r = x.Offset;
    // When both lefts lead, the anchor backs up by the shorter one: an offset of 10 with left
    // splits of 12 and 8 gives 2.
    if (Leads(Sequence(x, a)) && Leads(Sequence(x, o)))
        r -= std::min(ownLeft, oppositeLeft);
    else if (!(Lags(Sequence(x, a)) && Lags(Sequence(x, o))))
        r += Leads(Sequence(x, o)) ? oppositeLeft : 0.0f;
    else if (Sequence(x, o) == LpLeadLag)
        r += oppositeLeft;
    return Normalised(r);
}

// Through split plus the opposite approach's left-turn splits, pedestrian
// phase left out.
float StreetPart(const IntersectionRecord &x, int a)
{
    const int o = kOpposite[a];
    float sum = Split(x, a, MvThrough);
    // An opposite approach whose sequence is none adds no left split.
    if (Sequence(x, o) != LpNone)
        sum += Split(x, o, MvLeft);
    if (Sequence(x, o) == LpLeadLag)
        sum += Split(x, o, MvLagLeft);
    return sum;
}

} // namespace

float RingHalfSum(const IntersectionRecord &x, int throughApproach)
{
    const int p = kPedestrianApproach[throughApproach];
    float sum = StreetPart(x, throughApproach);
    if (x.Approaches[p].PedPhaseSeq != LpNone)
        sum += Split(x, p, MvPedestrian);
    return sum;
}

float ArterialPhaseStart(const IntersectionRecord &x)
{
    float r = RingAnchorAtFirstThrough(x, DirRight);
    const std::uint8_t forward = Sequence(x, DirRight);
    if (Leads(Sequence(x, DirLeft))
        && (forward == LpNone || forward == LpLag || forward == LpSplitLag))
        r -= Split(x, DirLeft, MvLeft);
    return Normalised(r);
}

float CrossPhaseStart(const IntersectionRecord &x)
{
    const float a = StreetPart(x, DirRight);
    const float b = StreetPart(x, DirLeft);
    float s = a;
    // Normally the first street part is used; the second is used when it is larger but below 100,
    // or when the first fills the whole cycle.
    if (a < b && b < 100.0f)
        s = b;
    else if (a == 100.0f)
        s = b;
    // The cross group starts the rest of the cycle before the arterial start, so an arterial start
    // of 20 with s of 60 gives -20.
    float start = ArterialPhaseStart(x) - (100.0f - s);
    if (x.Approaches[DirRight].PedPhaseSeq == LpLag)
        start += Split(x, DirRight, MvPedestrian);
    if (x.Approaches[DirInto].PedPhaseSeq == LpLead)
        start += Split(x, DirInto, MvPedestrian);
    return start;
}

float CycleDistance(float a, float b)
{
    const float d = Normalised(a - b);
    // Takes the shorter way round the cycle: 95 and 5 are 10 apart.
    return std::min(d, 100.0f - d);
}

} // namespace korva::testing
