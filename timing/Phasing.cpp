/*
 * Turns the stored splits (percent of the cycle) into an intersection's time structure. The ring
 * half of approach a holds a's through movement, the opposite approach's left turn(s) and the
 * pedestrian phase of its pedestrian approach. ForEachRingMember fixes their running order, and
 * BuildRingHalf gives each its split, drops the empty ones and pads the half to the longer of a
 * and its opposite. The cycle check, normalisation and interval starts all build on those halves.
 * RingHalfSum and ForEachRingMember must pick the same movements, or the sums and the built halves
 * disagree.
 */
#include "Phasing.h"

#include <cmath>
#include <cstdio>

namespace korva {

void SequenceOfMovements::insert(std::size_t at, const TSequenceElement &e)
{
    // Moves the elements from the end down to at, last first, so none is overwritten before it is
    // copied; m_count must be below Capacity.
    for (std::size_t i = m_count; i > at; --i)
        m_items[i] = m_items[i - 1];
    m_items[at] = e;
    ++m_count;
}

void SequenceOfMovements::removeEmpty()
{
    // Compacts in place and keeps the order of the elements with a nonzero duration.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_count; ++i)
        if (m_items[i].Duration != 0.0f)
            m_items[kept++] = m_items[i];
    m_count = kept;
}

float SequenceOfMovements::sum() const
{
    float total = 0.0f;
    for (const TSequenceElement &e : *this)
        total += e.Duration;
    return total;
}

namespace {

float Split(const IntersectionRecord &x, int approach, int movement)
{
    return x.Approaches[static_cast<std::size_t>(approach)]
        .Movements[static_cast<std::size_t>(movement)]
        .Split;
}

std::uint8_t LeftSeq(const IntersectionRecord &x, int approach)
{
    return x.Approaches[static_cast<std::size_t>(approach)].LeftPhaseSeq;
}

std::uint8_t PedSeq(const IntersectionRecord &x, int approach)
{
    return x.Approaches[static_cast<std::size_t>(PedestrianApproach[approach])].PedPhaseSeq;
}

// One ring half's sum and, when asked, its text of phase numbers.
float RingHalfSum(const IntersectionRecord &x, int a, std::string *text)
{
    const int o = OppositeApproach[a];
    const int p = PedestrianApproach[a];
    struct Counted
    {
        int approach, movement;
    };
    // At most four members: a's through, the opposite approach's left, its lagging left under
    // lead+lag, and the pedestrian phase.
    Counted counted[4];
    int n = 0;
    counted[n++] = {a, MvThrough};
    if (LeftSeq(x, o) != LpNone)
        counted[n++] = {o, MvLeft};
    if (LeftSeq(x, o) == LpLeadLag)
        counted[n++] = {o, MvLagLeft};
    if (PedSeq(x, a) != 0)
        counted[n++] = {p, MvPedestrian};

    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (text) {
            char number[16];
            std::snprintf(number, sizeof number, " #%d",
                          x.Approaches[static_cast<std::size_t>(counted[i].approach)]
                              .Movements[static_cast<std::size_t>(counted[i].movement)]
                              .SplitPhase);
            // Movements before the first one with a split do not count.
            *text = sum == 0.0f ? std::string(number) : *text + " +" + number;
        }
        // A zero split adds nothing, but it still resets the text through the test above.
        sum += Split(x, counted[i].approach, counted[i].movement);
    }
    return sum;
}

} // namespace

TRingSums RingSums(const IntersectionRecord &x, int approach)
{
    TRingSums sums;
    std::string textA, textO;
    const float a = RingHalfSum(x, approach, &textA);
    const float o = RingHalfSum(x, OppositeApproach[approach], &textO);
    // Ties go to approach itself: with 45 and 45, a is the Longer half.
    if (a >= o) {
        sums = {a, o, textA, textO};
    } else {
        sums = {o, a, textO, textA};
    }
    return sums;
}

float LongerRingHalf(const IntersectionRecord &x, int approach)
{
    return std::max(RingHalfSum(x, approach, nullptr),
                    RingHalfSum(x, OppositeApproach[approach], nullptr));
}

namespace {

// The movements of ring half a in running order, without their durations.
template<class Visit> void ForEachRingMember(const IntersectionRecord &x, int a, Visit visit)
{
    const int o = OppositeApproach[a];
    const auto p = static_cast<std::uint8_t>(PedestrianApproach[a]);
    const std::uint8_t own = LeftSeq(x, a);
    const std::uint8_t other = LeftSeq(x, o);
    const auto element = [](int approach, std::uint8_t movement, bool paired) {
        return TSequenceElement {static_cast<std::uint8_t>(approach), movement,
                                 static_cast<std::uint8_t>(paired ? SeqPairedLeft : SeqOrdinary),
                                 0.0f};
    };
    if (PedSeq(x, a) == LpLead)
        visit(element(p, MvPedestrian, false));
    if (LeftLeads(other))
        visit(element(o, MvLeft, LeftLeads(own)));
    visit(element(a, MvThrough, false));
    if (other == LpLag || other == LpSplitLag)
        visit(element(o, MvLeft, LeftLags(own)));
    else if (other == LpLeadLag)
        visit(element(o, MvLagLeft, LeftLags(own)));
    if (PedSeq(x, a) == LpLag)
        visit(element(p, MvPedestrian, false));
}

// A ring half shorter than the street's longer one is padded.
float FillerFor(float sum, float longer)
{
    // Differences of 0.015 percent or less are rounding, not a gap: a sum of 44.99 against 45 gets
    // no filler.
    return sum + 0.015f < longer ? longer - sum : 0.0f;
}

} // namespace

float RingHalfFiller(const IntersectionRecord &x, int a)
{
    float sum = 0.0f;
    // Skipping zero splits matches the removeEmpty step of BuildRingHalf, so this sum equals
    // filled.sum() there.
    ForEachRingMember(x, a, [&](const TSequenceElement &e) {
        const float split = Split(x, e.Approach, e.Movement);
        if (split != 0.0f)
            sum += split;
    });
    return FillerFor(sum, LongerRingHalf(x, a));
}

SequenceOfMovements BuildRingHalf(const IntersectionRecord &x, int a)
{
    SequenceOfMovements ring;
    // The order is collected first and given durations after, so zero-split members drop out
    // without changing the order of the rest.
    ForEachRingMember(x, a, [&ring](const TSequenceElement &e) { ring.append(e); });

    SequenceOfMovements filled;
    for (TSequenceElement e : ring) {
        e.Duration = Split(x, e.Approach, e.Movement);
        filled.append(e);
    }
    filled.removeEmpty();

    const float fill = FillerFor(filled.sum(), LongerRingHalf(x, a));
    // The filler carries approach a's through movement but is marked SeqFiller, so IntervalStart
    // never matches it.
    if (fill > 0.0f) {
        const TSequenceElement filler {static_cast<std::uint8_t>(a), MvThrough, SeqFiller, fill};
        // A lagging pedestrian phase stays last.
        if (!filled.empty() && filled[filled.size() - 1].Movement == MvPedestrian)
            filled.insert(filled.size() - 1, filler);
        else
            filled.append(filler);
    }
    return filled;
}

namespace {

std::string RingLine(const char *which, const std::string &arterial, const std::string &cross,
                     float sum, float k, int decimals)
{
    char tail[96];
    std::snprintf(tail, sizeof tail, " = %.*f seconds (%.*f%%)", decimals,
                  static_cast<double>(sum / k), decimals, static_cast<double>(sum));
    return std::string("\r\nPhases of ") + which + " ring:" + arterial + " +" + cross + tail;
}

// A cross-street leg served only by its left turn (a T-junction).
bool IsLeftOnlyLeg(const IntersectionRecord &x, int approach)
{
    const ApproachRecord &a = x.Approaches[static_cast<std::size_t>(approach)];
    return a.LaneGroups[LgThrough].NumOfLanes == 0 && a.Movements[MvThrough].Split == 0.0f
        && a.LeftPhaseSeq != LpNone;
}

} // namespace

bool CheckCycleSum(const IntersectionRecord &x, float cycle, const TSplitDisplay &display,
                   std::string &text)
{
    // Percent per second: a 80 s cycle gives k = 1.25.
    const float k = 100.0f / cycle;
    const TRingSums arterial = RingSums(x, 0);
    const TRingSums cross = RingSums(x, 2);
    // Six units of the first hidden decimal. With Decimals 1 that is 0.06 percent, or 0.06 s shown
    // in seconds, which at k 1.25 is 0.075 percent.
    double t = 6.0 * std::pow(10.0, -(display.Decimals + 1));
    if (display.Seconds)
        t *= k;

    // The cycle is filled by the longer arterial half plus the longer cross half, as these run one
    // after the other.
    const float longer = arterial.Longer + cross.Longer;
    const bool longerOk = std::fabs(longer - 100.0f) <= t;
    bool ok = longerOk;
    text += RingLine("longer", arterial.LongerText, cross.LongerText, longer, k, display.Decimals);
    if (display.BothRings) {
        const float shorter = arterial.Shorter + cross.Shorter;
        ok = ok && std::fabs(shorter - 100.0f) <= t;
        text += RingLine("shorter", arterial.ShorterText, cross.ShorterText, shorter, k,
                         display.Decimals);
    }
    // With a cross leg served only by its left turn, the pairing of the arterial's shorter half
    // with the cross's longer half may fill the cycle instead.
    if (!ok && (IsLeftOnlyLeg(x, 2) || IsLeftOnlyLeg(x, 3)))
        ok = longerOk && std::fabs(arterial.Shorter + cross.Longer - 100.0f) <= t;
    return ok;
}

void NormaliseSplits(IntersectionRecord &x)
{
    // Scales every split so the longer halves add up to 100: longer halves of 48 and 54 give a
    // factor of 100/102.
    const float factor = 100.0f / (LongerRingHalf(x, 0) + LongerRingHalf(x, 2));
    for (ApproachRecord &a : x.Approaches)
        for (MovementRecord &m : a.Movements)
            m.Split *= factor;
}

double SplitSeconds(const IntersectionRecord &x, float cycle, int approach, int movement)
{
    return static_cast<double>(Split(x, approach, movement)) * cycle / 100.0;
}

double EffectiveGreen(const IntersectionRecord &x, float cycle, int approach, int movement)
{
    const MovementRecord &m = x.Approaches[static_cast<std::size_t>(approach)]
                                  .Movements[static_cast<std::size_t>(movement)];
    // Split seconds less the start-up and clearance lost times, unless the movement is always
    // green. A 30 percent split of 90 s with 2 + 2 s lost gives 23 s, and a negative result
    // becomes 0.
    double e = static_cast<double>(m.Split) * cycle / 100.0;
    if (m.Split < AlwaysGreenSplit)
        e -= static_cast<double>(m.StartUpLostTime) + m.ClearanceLostTime;
    return e < 0.0 ? 0.0 : e;
}

TFixedState FixedState(const IntersectionRecord &x)
{
    int existing = 0;
    int fixed = 0;
    for (int a = 0; a < ApproachCount; ++a) {
        const ApproachRecord &approach = x.Approaches[static_cast<std::size_t>(a)];
        // Through always exists. A left exists unless its sequence is none, the lagging left only
        // under lead+lag, and a pedestrian phase only on approaches 0 and 2.
        const bool exists[MovementCount] = {true, approach.LeftPhaseSeq != LpNone,
                                            approach.LeftPhaseSeq == LpLeadLag,
                                            (a == 0 || a == 2) && approach.PedPhaseSeq != 0};
        for (int m = 0; m < MovementCount; ++m) {
            if (!exists[m])
                continue;
            ++existing;
            fixed += approach.Movements[static_cast<std::size_t>(m)].SplitFixed ? 1 : 0;
        }
    }
    // No existing movement leaves both flags false.
    return {existing > 0 && fixed == existing, fixed > 0 && fixed < existing};
}

TStreetOrder FirstStreet(const IntersectionRecord &x)
{
    const auto phase = [&x](int a) {
        return x.Approaches[static_cast<std::size_t>(a)].Movements[MvThrough].SplitPhase;
    };
    const auto lead = [&](int a) {
        const int o = OppositeApproach[a];
        // A phase number of 0 on the opposite approach counts as unset, so a keeps the lead.
        return phase(o) != 0 && phase(o) < phase(a) ? o : a;
    };
    TStreetOrder order;
    order.ArterialLead = lead(0);
    order.CrossLead = lead(2);
    // The cross street goes first only when its leading phase is set and numbered below the
    // arterial's.
    order.CrossFirst =
        phase(order.CrossLead) != 0 && phase(order.CrossLead) < phase(order.ArterialLead);
    return order;
}

std::optional<float> IntervalStart(const IntersectionRecord &x, float cycle, int approach,
                                   int movement, int interval)
{
    const TStreetOrder order = FirstStreet(x);
    const int f = order.CrossFirst ? order.CrossLead : order.ArterialLead;
    const int g = order.CrossFirst ? order.ArterialLead : order.CrossLead;
    // Ring halves in cycle order: the first street's leading approach, the other street's, then
    // their opposites. Every duration, fillers included, adds to before.
    const int halves[4] = {f, g, OppositeApproach[f], OppositeApproach[g]};

    float before = 0.0f;
    for (int h : halves) {
        for (const TSequenceElement &e : BuildRingHalf(x, h)) {
            if (e.Approach == approach && e.Movement == movement && e.Kind != SeqFiller) {
                const float k = 100.0f / cycle;
                const MovementRecord &m = x.Approaches[static_cast<std::size_t>(approach)]
                                              .Movements[static_cast<std::size_t>(movement)];
                switch (interval) {
                case IntervalFlashingDontWalk:
                    // The interval is counted back from the end of its element. With before 20,
                    // duration 30, k 1, yellow 4 and red 1, yellow starts at 45 and red at 49.
                    return before + e.Duration
                        - k * (m.FlashingDontWalkTime + m.SplitYellow + m.SplitRed);
                case IntervalYellow:
                    return before + e.Duration - k * (m.SplitYellow + m.SplitRed);
                case IntervalRed:
                    return before + e.Duration - k * m.SplitRed;
                default:
                    return before;
                }
            }
            before += e.Duration;
        }
    }
    // The movement is in no ring half, for example a left turn with no sequence or a zero split.
    return std::nullopt;
}

} // namespace korva
