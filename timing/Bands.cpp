/*
 * Builds the green bands that a diagram draws along each artery, for each direction and each kind.
 * ResetBandOffsets and ResetBandWidths derive four band entries per direction from an
 * intersection's phasing: through, left, lagging left and the opposing through. TBandWalk visits
 * the intersections in travel order. The first starts bands from its entries; each later one
 * applies its action (continue, start, stop, or clip and taper) to the bands arriving from
 * upstream, which are moved on by the travel time. If a clip let anything through, a backward pass
 * then narrows the bands upstream. One step budget and a cap on bands per set bound all the loops
 * of a walk.
 */
#include "Bands.h"

#include "model/Defaults.h"
#include "model/DriveRule.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

#include <cmath>

namespace korva {

double TravelTime(const IntersectionLink &intersection, int direction)
{
    // The last intersection in a direction has no link ahead, so its travel time is zero.
    if (!NextIntersection(intersection, direction))
        return 0.0;
    return LinkTravelTime(DistanceToNext(intersection, direction),
                          intersection.Approaches[static_cast<std::size_t>(direction)].Speed);
}

void ResetBandOffsets(IntersectionRecord &x, float cycle, int d)
{
    const int f = FeedingApproach[d];
    const int g = OppositeApproach[f];
    // Converts seconds to percent of the cycle. For example, with an 80 s cycle, a 2 s start-up
    // lost time adds 2.5 %.
    const float k = 100.0f / cycle;
    const float cross = CrossPhaseStart(x, cycle);
    const ApproachRecord &feeding = x.Approaches[static_cast<std::size_t>(f)];
    const ApproachRecord &other = x.Approaches[static_cast<std::size_t>(g)];
    auto &bands = x.Bands[static_cast<std::size_t>(d)];

    // Entry 0 is the through band, which opens at the through phase's start, moved past its
    // start-up lost time.
    bands[0].BandOffset = NormalisePercent(
        ThroughStart(x, cycle, d, true)
        + k * x.Approaches[static_cast<std::size_t>(d)].Movements[MvThrough].StartUpLostTime);

    float left = cross + k * feeding.Movements[MvLeft].StartUpLostTime;
    // A lagging left of the feeding approach waits until the opposing through split has run.
    // Splits are percentages here, added straight to the other percents.
    if (feeding.LeftPhaseSeq == LpLag || feeding.LeftPhaseSeq == LpSplitLag)
        left += other.Movements[MvThrough].Split;
    bands[1].BandOffset = NormalisePercent(left);

    // Entry 2 exists only under lead-lag phasing. There, the lagging left follows the opposing
    // through; under other sequences the offset is zero.
    bands[2].BandOffset = feeding.LeftPhaseSeq == LpLeadLag
        ? NormalisePercent(cross + other.Movements[MvThrough].Split
                           + k * feeding.Movements[MvLagLeft].StartUpLostTime)
        : 0.0f;

    // The opposing through's band starts after the leading left's split when that left leads.
    float right = cross + k * other.Movements[MvThrough].StartUpLostTime;
    if (LeftLeads(feeding.LeftPhaseSeq))
        right += feeding.Movements[MvLeft].Split;
    bands[3].BandOffset = NormalisePercent(right);
}

void ResetBandWidths(IntersectionRecord &x, float cycle, int d)
{
    const int f = FeedingApproach[d];
    const int g = OppositeApproach[f];
    auto &bands = x.Bands[static_cast<std::size_t>(d)];
    // The widths use the same entry mapping as the offsets, taken from effective greens in
    // seconds. Under sequences other than lead-lag, entry 2 gets a width of zero.
    bands[0].BandWidth = static_cast<float>(EffectiveGreen(x, cycle, d, MvThrough));
    bands[1].BandWidth = static_cast<float>(EffectiveGreen(x, cycle, f, MvLeft));
    bands[2].BandWidth = x.Approaches[static_cast<std::size_t>(f)].LeftPhaseSeq == LpLeadLag
        ? static_cast<float>(EffectiveGreen(x, cycle, f, MvLagLeft))
        : 0.0f;
    bands[3].BandWidth = static_cast<float>(EffectiveGreen(x, cycle, g, MvThrough));
}

namespace {

// Whole numbers of periods, halves to the even neighbour.
double RoundHalfEven(double value)
{
    // std::nearbyint rounds in the current rounding mode. Its default, round-to-nearest, sends
    // halves to the even neighbour.
    return std::nearbyint(value);
}

TBand StartedBand(const BandParm &parm, float cycle)
{
    // The offset percent becomes seconds in the cycle, so 25 % of an 80 s cycle starts at 20 s.
    // The period is the cycle, and the band is marked as starting here.
    return {parm.BandWidth, cycle * parm.BandOffset / 100.0f, cycle, true};
}

// Values read from a damaged file (a zero, huge or negative cycle, speed,
// width or lost time) must not make the walk run or grow without end: a
// real band set holds a handful of bands, bands move by a few periods, and a
// whole walk takes some thousands of steps.
constexpr double MaxCycleRatio = 16.0; // arriving bands repeated per own cycle
// Each walk has one budget, spent by every RepeatAdd and window loop. Once it is spent, the loops
// stop early and the sets they were filling stay partial.
constexpr long MaxStepsPerWalk = 1000000;
// A way longer than this many steps, which only values far beyond the cycle
// need, is leapt over by a whole number of steps at once.
constexpr double WalkedSteps = 1000.0;
// A band arriving this far from time zero (some 30,000 years) lies on no
// diagram, and a cycle no longer moves it in double precision.
constexpr double FarSeconds = 1e12;

// How far to leap from value toward limit by whole steps, leaving a short
// walk; 0 when the walk is short anyway.
template<class T> T Leap(T value, T step, T limit)
{
    // For example, value 0, step 80 and limit 1,000,000 give 12,500 steps. That is more than 1000,
    // so the leap is floor(12,500 − 500) × 80 = 960,000, leaving about 500 steps to walk. Negative
    // or non-finite step counts leap nothing.
    const T steps = (limit - value) / step;
    return steps > T(WalkedSteps) && std::isfinite(steps)
        ? std::floor(steps - T(WalkedSteps / 2)) * step
        : T(0);
}

// Adds step to value while condition holds, drawing on the walk's budget.
template<class T, class Condition>
void RepeatAdd(T &value, T step, T limit, long &budget, Condition condition)
{
    // A zero step would never move the value, and non-finite values would never meet the
    // condition, so the value is left as it is.
    if (step == T(0) || !std::isfinite(step) || !std::isfinite(value) || !std::isfinite(limit))
        return;
    value += Leap(value, step, limit);
    for (; budget > 0 && condition(value); --budget)
        value += step;
}

bool IsClip(int action)
{
    return action == BAClip || action == BAClipStart;
}

// One walk along the artery in a direction, for one kind of band.
class TBandWalk
{
public:
    TBandWalk(const TNetwork &network, TDiagramArterial &artery, int direction, int kind,
              const TLayoutSettings &layout)
        : m_network(network)
        , m_list(artery.intersections())
        , m_d(direction)
        , m_kind(kind)
        , m_layout(layout)
    { }

    // Visits every intersection in travel order. The backward clip pass runs only when a clip let
    // at least one band through. The return value is the front cut collected by clipArriving.
    double run()
    {
        const int count = static_cast<int>(m_list.size());
        for (int step = 0; step < count; ++step)
            intersectionAt(step);
        if (m_clipped)
            clipUpstream();
        return m_frontCut;
    }

private:
    IntersectionLink &at(int step) const
    {
        const int count = static_cast<int>(m_list.size());
        // Direction 0 walks the list forward, and the other direction walks it from its end.
        return *m_list[static_cast<std::size_t>(m_d == 0 ? step : count - 1 - step)];
    }
    BandSetParmRecord &record(IntersectionLink &x) const
    {
        return x.BandSets[static_cast<std::size_t>(m_kind)][static_cast<std::size_t>(m_d)];
    }
    const ApproachRecord &through(const IntersectionLink &x) const
    {
        return x.Approaches[static_cast<std::size_t>(m_d)];
    }
    int action(const IntersectionLink &x) const
    {
        // The all-clipped kind treats every intersection as a clip, whatever action its entry 0
        // holds.
        return m_kind == AllClippedBand ? int {BAClip}
                                        : x.Bands[static_cast<std::size_t>(m_d)][0].BandAction;
    }

    // Seconds to the next intersection in the direction, from the list.
    float travelTime(int step) const
    {
        if (step + 1 >= static_cast<int>(m_list.size()))
            return 0.0f;
        // Both directions read Distance from the later of the two entries in list order, so each
        // entry holds its distance from the entry before it in the list.
        const float distance = m_d == 0 ? at(step + 1).Distance : at(step).Distance;
        return static_cast<float>(LinkTravelTime(distance, through(at(step)).Speed));
    }

    void intersectionAt(int step)
    {
        IntersectionLink &x = at(step);
        BandSetParmRecord &rec = record(x);
        const float cycle = EffectiveCycle(m_network, x);
        // The set is rebuilt from nothing on each walk, so no bands from an earlier computation
        // carry over.
        rec.Flags = 0;
        rec.Bands.clear();
        rec.TravelTime = travelTime(step);

        if (step == 0) {
            // The all-clipped kind starts only the through entry, and it starts it even when that
            // entry's action is stop.
            const int entries = m_kind == AllClippedBand ? 1 : BandEntryCount;
            for (int e = 0; e < entries; ++e) {
                const BandParm &parm =
                    x.Bands[static_cast<std::size_t>(m_d)][static_cast<std::size_t>(e)];
                if (m_kind == AllClippedBand || parm.BandAction != BAStop)
                    rec.Bands.push_back(StartedBand(parm, cycle));
            }
        } else {
            IntersectionLink &upstream = at(step - 1);
            const BandSetParmRecord &up = record(upstream);
            // The speed label is set where the through speed changes by 0.05 or more from
            // upstream.
            if (std::fabs(through(x).Speed - through(upstream).Speed) >= 0.05f)
                rec.Flags |= BandSpeedLabelled;
            applyAction(x, rec, up, cycle);
            if (m_kind == OrdinaryBand)
                startTurningBands(x, rec, up, cycle);
        }
        // A label only makes sense on a set with bands, and the first intersection's bands are
        // always labelled.
        if (rec.Bands.empty())
            rec.Flags &= ~BandSpeedLabelled;
        else if (step == 0)
            rec.Flags |= BandSpeedLabelled;

        // Each band is moved back by whole periods until, carried to the next intersection, it
        // ends at or before time zero. For example, start 50, period 80, travel 20 and width 30
        // step to −30 and then −110, and stop there.
        if (!m_layout.ShowOneBandOnly)
            for (TBand &band : rec.Bands)
                RepeatAdd(band.Start, -band.Period, -(rec.TravelTime + band.Width), m_budget,
                          [&](float start) {
                              return band.Period > 0.0f
                                  && start + rec.TravelTime + band.Width > 0.0f;
                          });
        // The cap applies after the move, so it bounds the set whatever the upstream walk
        // produced.
        if (rec.Bands.size() > MaxBandsPerSet)
            rec.Bands.resize(MaxBandsPerSet);
    }

    void continueBands(BandSetParmRecord &rec, const BandSetParmRecord &up) const
    {
        // This intersection's own speed label and travel time survive the copy; every other flag
        // comes from upstream.
        const std::uint32_t ownLabel = rec.Flags & BandSpeedLabelled;
        const float ownTravel = rec.TravelTime;
        rec.Flags = (up.Flags & ~BandSpeedLabelled) | ownLabel;
        rec.Bands = up.Bands;
        rec.TravelTime = ownTravel;
        for (TBand &band : rec.Bands) {
            band.StartsHere = false;
            // Adding the upstream travel time turns a start at the upstream signal into the
            // arrival time here. Clearing StartsHere lets clipUpstream treat these bands as ones
            // that passed through.
            band.Start += up.TravelTime;
        }
    }

    void applyAction(IntersectionLink &x, BandSetParmRecord &rec, const BandSetParmRecord &up,
                     float cycle)
    {
        const int w = action(x);
        switch (w) {
        case BAContinue:
            continueBands(rec, up);
            return;
        case BAStart:
            rec.Bands.push_back(StartedBand(x.Bands[static_cast<std::size_t>(m_d)][0], cycle));
            // Starting a band drops whatever arrived from upstream. The new band gets a label when
            // nothing arrived.
            if (up.Bands.empty())
                rec.Flags |= BandSpeedLabelled;
            return;
        case BAStop:
            return;
        default:
            break;
        }
        // A through split at or above the always-green level never stops traffic, so the bands
        // pass unchanged.
        if (through(x).Movements[MvThrough].Split >= AlwaysGreenSplit) {
            continueBands(rec, up);
            return;
        }
        clipArriving(x, rec, up, cycle);
        // The start variants of clip and taper restart with a full green when the clip let nothing
        // through.
        if (rec.Bands.empty() && (w == BATaperStart || w == BAClipStart))
            restart(x, rec, cycle);
        // Only a clip that kept bands triggers the backward pass; a taper narrows downstream
        // alone.
        if ((IsClip(w) || m_kind == AllClippedBand) && !rec.Bands.empty())
            m_clipped = true;
    }

    // The arriving bands, cut to this intersection's effective greens.
    void clipArriving(const IntersectionLink &x, BandSetParmRecord &rec,
                      const BandSetParmRecord &up, float cycle)
    {
        const MovementRecord &m = through(x).Movements[MvThrough];
        // For example, an 80 s cycle with a 50 % split and lost times of 2 and 3 s gives 35 s of
        // green.
        const double green =
            static_cast<double>(cycle) * m.Split / 100.0 - m.StartUpLostTime - m.ClearanceLostTime;
        const double greenStart = EffectiveGreenStart(x, cycle, m_d);
        const std::size_t arriving = up.Bands.size();
        std::size_t repeats = 1;
        if (arriving > 0) {
            // Only the first arriving band's period sets the repeats. For example, an 80 s cycle
            // over 40 s bands repeats each band twice per cycle.
            const double ratio = RoundHalfEven(cycle / up.Bands[0].Period);
            if (ratio > 1.0)
                repeats = static_cast<std::size_t>(std::min(ratio, MaxCycleRatio));
        }
        // Without a positive, finite cycle there are no green windows, so no band gets through.
        if (!(cycle > 0.0f) || !std::isfinite(cycle))
            return; // no green window repeats

        for (std::size_t count = 0; count < repeats * arriving; ++count) {
            const TBand &band = up.Bands[count % arriving];
            const double h = band.Period;
            const double period = std::max(h, static_cast<double>(cycle));
            // Each repeat of a band arrives one of its periods after the one before it.
            double k = h * static_cast<double>(count / arriving) + band.Start + up.TravelTime;
            if (!m_layout.ShowOneBandOnly)
                RepeatAdd(k, period, period, m_budget,
                          [period](double v) { return period > 0.0 && v < period; });
            const double n = k + band.Width;
            // Bands too far out or not finite are skipped, since no cycle step would move them.
            if (!std::isfinite(n) || !(std::fabs(k) < FarSeconds))
                continue;

            // The green window that ends at or before the band arrives; from
            // there every window until the band has passed.
            double o = greenStart;
            double p = o + green;
            const double leap = Leap(p, p > k ? -static_cast<double>(cycle) : cycle, k);
            o += leap;
            p += leap;
            for (; p > k && m_budget > 0; --m_budget) {
                o -= cycle;
                p -= cycle;
            }
            // Each window from there until the band has passed keeps the overlap of [k, n) and [o,
            // p). For example, a band from 10 to 40 against a green from 20 to 55 keeps 20 s from
            // 20, and adds 10 s to the front cut.
            for (; o < n && m_budget > 0; --m_budget) {
                if (rec.Bands.size() >= MaxBandsPerSet)
                    return;
                double start = k;
                if (k < o) {
                    start = o;
                    if (o - k > 0.0 && o - k < cycle)
                        m_frontCut += o - k;
                }
                const double width = std::min(n, p) - start;
                if (width > 0.0)
                    rec.Bands.push_back({static_cast<float>(width), static_cast<float>(start),
                                         static_cast<float>(period), false});
                o += cycle;
                p += cycle;
            }
        }
    }

    // Nothing got through: a new band of the whole effective green starts here.
    void restart(const IntersectionLink &x, BandSetParmRecord &rec, float cycle) const
    {
        const MovementRecord &m = through(x).Movements[MvThrough];
        // The new band is the whole effective green. It opens at the through start, moved past the
        // start-up lost time and folded into the cycle.
        const float width = cycle * m.Split / 100.0f - m.StartUpLostTime - m.ClearanceLostTime;
        const float start = cycle
            * NormalisePercent(ThroughStart(x, cycle, m_d, true)
                               + 100.0f * m.StartUpLostTime / cycle)
            / 100.0f;
        rec.Bands.push_back({width, start, cycle, true});
        // The restarted flag stops clipUpstream from narrowing upstream bands to a band that never
        // came from them.
        rec.Flags |= BandRestarted;
    }

    void startTurningBands(const IntersectionLink &x, BandSetParmRecord &rec,
                           const BandSetParmRecord &up, float cycle) const
    {
        // Under left-hand traffic the turns into this direction are kept with the other one.
        const int entriesOf = m_layout.DriveRule == LeftHandTraffic ? 1 - m_d : m_d;
        for (int e = 1; e < BandEntryCount; ++e) {
            const BandParm &parm =
                x.Bands[static_cast<std::size_t>(entriesOf)][static_cast<std::size_t>(e)];
            // Only entries whose action is start add turning bands, and they sit beside whatever
            // continued or was clipped.
            if (parm.BandAction == BAStart)
                rec.Bands.push_back(StartedBand(parm, cycle));
        }
        if (up.Bands.empty())
            rec.Flags |= BandSpeedLabelled;
    }

    // A clip downstream narrows the bands upstream to what it lets through.
    void clipUpstream()
    {
        const int count = static_cast<int>(m_list.size());
        // Walking backward means a set narrowed here is already in place when its upstream
        // neighbour is considered in the next step.
        for (int step = count - 2; step >= 0; --step) {
            IntersectionLink &v = at(step);
            IntersectionLink &w = at(step + 1);
            const BandSetParmRecord &down = record(w);
            if (!IsClip(action(w)) || (down.Flags & BandRestarted))
                continue;
            BandSetParmRecord &rec = record(v);
            m_scratch.clear();
            for (const TBand &band : rec.Bands) {
                for (const TBand &passed : down.Bands) {
                    if (passed.StartsHere)
                        continue;
                    const double p = passed.Period;
                    // The passed band is moved back by the link's travel time and one more period,
                    // so the walk below can only move it forward.
                    double e = passed.Start - rec.TravelTime - p;
                    // The tolerance of 0.01 % of a period keeps a band that exactly meets the
                    // upstream start from being pushed a whole period later by rounding.
                    const double earliest = band.Start - p * 0.0001;
                    RepeatAdd(e, p, earliest, m_budget,
                              [&](double v) { return p > 0.0 && v < earliest; });
                    // A kept band takes the upstream band's other fields, with the start and width
                    // of what passed downstream.
                    if (e < band.Start + band.Width && m_scratch.size() < MaxBandsPerSet) {
                        TBand kept = band;
                        kept.Start = static_cast<float>(e);
                        kept.Width = passed.Width;
                        m_scratch.push_back(kept);
                    }
                }
            }
            // The scratch set is reused on each step, so the swap hands over its storage instead
            // of allocating again.
            rec.Bands.swap(m_scratch);
        }
    }

    const TNetwork &m_network;
    const std::vector<std::unique_ptr<IntersectionLink>> &m_list;
    int m_d;
    int m_kind;
    const TLayoutSettings &m_layout;
    // Seconds of band lost at the front where a green opened after a band's arrival, summed over
    // the walk.
    double m_frontCut = 0.0;
    bool m_clipped = false;
    long m_budget = MaxStepsPerWalk;
    TBandSetArray m_scratch;
};

} // namespace

double ComputeBandSet(const TNetwork &network, TDiagramArterial &artery, int direction, int kind,
                      const TLayoutSettings &layout)
{
    // When the artery's OneWay equals this direction, every intersection's set is emptied and no
    // walk runs.
    if (artery.ArterialParms.OneWay == direction) {
        for (const auto &x : artery.intersections())
            x->BandSets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(direction)] = {};
        return 0.0;
    }
    return TBandWalk(network, artery, direction, kind, layout).run();
}

void ComputeAllBands(const TNetwork &network, const TLayoutSettings &layout)
{
    // The front cut of each walk is discarded here; only the filled sets remain.
    for (const auto &artery : network.arteries())
        for (int d = 0; d < 2; ++d)
            for (int kind = 0; kind < 2; ++kind)
                ComputeBandSet(network, *artery, d, kind, layout);
}

} // namespace korva
