/*
 * Sets the offsets of one artery held by a TOptimizeRun. OptimizeOffsets either carries a one-way
 * platoon from signal to signal, or runs an optional lead/lag search at the key intersection and
 * then aligns sections around it. It then moves every other intersection so the stable one keeps
 * its offset. FineTuneOffsets nudges each offset by half seconds while ProgressionScore rises.
 * Both may stop early when run.progress throws; BestPlanShift only reads the network.
 */
#include "OptimizeOffsets.h"

#include "OptimizeScore.h"
#include "OptimizeSections.h"
#include "model/Defaults.h"
#include "model/LinkRings.h"
#include "timing/Bands.h"
#include "timing/Offsets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva {

int StableIntersection(const TNetwork &network, TDiagramArterial &artery)
{
    const int count = IntersectionCount(artery);
    if (count == 0)
        return 0;
    std::uint16_t &stored = artery.ArterialParms.OptimizeReference;
    // A stored 0, or a position beyond the current count (7 on an artery now of 5), is replaced:
    // by the first intersection FindCrossingCopy matches, else by 1.
    if (stored != 0 && stored <= count)
        return stored;
    stored = 1;
    for (int i = 1; i <= count; ++i)
        if (FindCrossingCopy(network, *IntersectionByNumber(artery, i))) {
            stored = static_cast<std::uint16_t>(i);
            break;
        }
    return stored;
}

int KeyIntersection(const TDiagramArterial &artery)
{
    const auto &list = artery.intersections();
    int key = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const IntersectionLink &x = *list[static_cast<std::size_t>(i)];
        const double share = ArterialShare(x);
        // A finite first share always wins. A later share wins when it is more than half a point
        // below best, or, up to half a point above best, when it has fewer alternatives: with best
        // 40, a share of 40.3 takes the key only with fewer alternatives, and best then becomes
        // 40.3.
        if (share + 0.5 < best
            || (share - 0.5 < best
                && SequenceAlternatives(x)
                    < SequenceAlternatives(*list[static_cast<std::size_t>(key)]))) {
            key = i;
            best = share;
        }
    }
    return list.empty() ? 0 : key + 1;
}

std::vector<std::array<std::uint8_t, 2>> LeadLagCombinations(const IntersectionRecord &key)
{
    const std::uint8_t forward = key.Approaches[0].LeftPhaseSeq;
    const std::uint8_t reverse = key.Approaches[1].LeftPhaseSeq;
    const bool split = forward == LpSplitLead || forward == LpSplitLag;
    std::vector<std::array<std::uint8_t, 2>> combinations;
    if (split) {
        combinations.push_back({LpSplitLead, LpSplitLag});
        combinations.push_back({LpSplitLag, LpSplitLead});
        return combinations;
    }
    const auto choices = [](std::uint8_t seq) {
        // Only Lead and Lag are swapped; any other code stays as the single choice, so forward
        // Lead with reverse None gives {Lead, None} then {Lag, None}.
        return seq == LpLead || seq == LpLag ? std::vector<std::uint8_t> {LpLead, LpLag}
                                             : std::vector<std::uint8_t> {seq};
    };
    for (std::uint8_t a : choices(forward))
        for (std::uint8_t b : choices(reverse))
            combinations.push_back({a, b});
    return combinations;
}

std::optional<std::array<std::uint8_t, 2>> BestCombination(const TSequenceTable &table)
{
    std::optional<std::array<std::uint8_t, 2>> chosen;
    double best = 0.0;
    for (std::size_t a = 0; a < 6; ++a)
        for (std::size_t b = 0; b < 6; ++b)
            if (table[a][b] > best) {
                best = table[a][b];
                chosen = std::array<std::uint8_t, 2> {static_cast<std::uint8_t>(a),
                                                      static_cast<std::uint8_t>(b)};
            }
    return chosen;
}

namespace {

void SetSequences(const TOptimizeRun &run, IntersectionLink &x,
                  const std::array<std::uint8_t, 2> &codes)
{
    x.Approaches[0].LeftPhaseSeq = codes[0];
    x.Approaches[1].LeftPhaseSeq = codes[1];
    ResetBothBandOffsets(run.Network, x);
    run.sequencesChanged(x);
}

} // namespace

TSequenceTable KeySequenceSearch(const TOptimizeRun &run, int key)
{
    // Restores the band actions on return and also when run.progress throws.
    TSaveThroughBandAction saved(run.Artery);
    IntersectionLink &k = run.at(key - 1);
    TSequenceTable table {};
    const auto combinations = LeadLagCombinations(k);
    for (std::size_t c = 0; c < combinations.size(); ++c) {
        const auto &codes = combinations[c];
        SetSequences(run, k, codes);
        AlignSections(run, key);
        // A code beyond the enumeration, read from a damaged file, has no entry.
        if (codes[0] < 6 && codes[1] < 6)
            table[codes[0]][codes[1]] =
                ProgressionScore(run.Network, run.Artery, run.count(), run.Layout);
        // The search fills progress from 0 to 0.8, so the second of four combinations reports 0.4.
        run.progress(0.8 * static_cast<double>(c + 1) / static_cast<double>(combinations.size()));
    }
    // With no score above 0 the last combination tried stays. The offsets also stay as its
    // alignment left them, and OptimizeOffsets aligns them again afterwards.
    if (const auto best = BestCombination(table))
        SetSequences(run, k, *best);
    return table;
}

void OneWayMethod(const TOptimizeRun &run, int d)
{
    const TNetwork &network = run.Network;
    const int count = run.count();
    // The platoon's arrival is carried on in time rather than from each
    // signal's green start, which differ by whole cycles of their own when
    // the cycles differ.
    double arrival = OptGreenStart(network, run.at(FirstIndex(count, d)), d);
    for (int i = FirstIndex(count, d); i != LastIndex(count, d);) {
        arrival += TravelTime(run.at(i), d);
        i = StepIndex(i, d);
        IntersectionLink &x = run.at(i);
        // A first green start of 10 s and 25 s of travel give arrival 35, so a signal whose green
        // starts at 12 s moves by 23 s.
        MoveIntersection(network, x, arrival - OptGreenStart(network, x, d));
    }
}

void RestoreStable(const TOptimizeRun &run, int stable, float offset)
{
    const TNetwork &network = run.Network;
    IntersectionLink &s = run.at(stable - 1);
    // A saved 20 % with 30 % now and a 90 s cycle gives −9 s, applied to every other intersection
    // so their relation to the stable one is kept.
    const double c = static_cast<double>(offset - s.Offset) * OptCycle(network, s) / 100.0;
    for (int i = 0; i < run.count(); ++i)
        if (i != stable - 1)
            MoveIntersection(network, run.at(i), c);
    // Set directly, so the saved offset returns exactly rather than through a seconds-to-percent
    // round trip.
    s.Offset = offset;
    ShiftLinkedOffsets(network, s, c);
    ResetBothBandOffsets(network, s);
}

TOptimizeChoice OptimizeOffsets(const TOptimizeRun &run)
{
    TOptimizeChoice choice;
    if (run.count() == 0)
        return choice;
    choice.Stable = StableIntersection(run.Network, run.Artery);
    const float stableOffset = run.at(choice.Stable - 1).Offset;
    const int oneWay = run.Artery.ArterialParms.OneWay;
    if (oneWay == 0 || oneWay == 1) {
        // OneWay names the direction ProgressionScore leaves out, so the platoon runs in the other
        // one: OneWay 0 runs direction 1.
        OneWayMethod(run, 1 - oneWay);
    } else {
        choice.Key = KeyIntersection(run.Artery);
        if (run.Settings.OptimizePhaseSequences && SequenceAlternatives(run.at(choice.Key - 1)) > 1)
            KeySequenceSearch(run, choice.Key);
        // Runs after the search as well, so the final offsets fit the sequences the search kept.
        AlignSections(run, choice.Key);
    }
    RestoreStable(run, choice.Stable, stableOffset);
    run.progress(1.0);
    return choice;
}

namespace {

// A rise of the score smaller than this is rounding: offsets stored in
// single precision do not come back exactly from a nudge there and back, and
// such rises would keep the search going for ever.
constexpr double ScoreRise = 1e-6;
// No artery needs more passes than this to settle.
constexpr int MaxPasses = 1000;

// One nudge of x by step seconds (and its linked copies); true when kept.
bool TryNudge(const TOptimizeRun &run, IntersectionLink &x, double step, double &best)
{
    // The shift stays applied even when rejected, and the caller undoes it. ShiftOffset moves the
    // band offsets with the timing, so no reset is needed between nudges.
    ShiftOffset(x, EffectiveCycle(run.Network, x), step);
    ShiftLinkedOffsets(run.Network, x, step);
    const double score = ProgressionScore(run.Network, run.Artery, run.count(), run.Layout);
    if (score > best + ScoreRise) {
        best = score;
        return true;
    }
    return false;
}

} // namespace

TOptimizeChoice FineTuneOffsets(const TOptimizeRun &run)
{
    TOptimizeChoice choice;
    const int count = run.count();
    if (count == 0)
        return choice;
    choice.Stable = StableIntersection(run.Network, run.Artery);
    TSaveThroughBandAction saved(run.Artery);
    for (const auto &x : run.Artery.intersections())
        ResetBothBandOffsets(run.Network, *x);

    constexpr double Step = 0.5;
    double best = ProgressionScore(run.Network, run.Artery, count, run.Layout);
    // Decremented on each pass with no rise beyond ScoreRise and never restored, so the search
    // ends after the second such pass or at MaxPasses.
    int remaining = 2;
    for (int pass = 0; remaining > 0 && pass < MaxPasses; ++pass) {
        const double before = best;
        for (int d = 0; d < 2; ++d) {
            for (int n = 0, i = FirstIndex(count, d); n < count; ++n, i = StepIndex(i, d)) {
                if (i == choice.Stable - 1)
                    continue;
                IntersectionLink &x = run.at(i);
                // First +0.5 s; if rejected, −1.0 s lands 0.5 s below the start; if that is
                // rejected too, +0.5 s puts x back where it was.
                if (!TryNudge(run, x, Step, best) && !TryNudge(run, x, -2.0 * Step, best)) {
                    ShiftOffset(x, EffectiveCycle(run.Network, x), Step);
                    ShiftLinkedOffsets(run.Network, x, Step);
                }
                // Approaches 1 without reaching it: pass 0 starts at 0.5 and pass 1 at about
                // 0.667.
                run.progress(1.0 - 1.0 / (pass + 2.0 + (d * count + n) / (2.0 * count)));
            }
        }
        if (!(best > before + ScoreRise))
            --remaining;
    }
    return choice;
}

double BestPlanShift(const TNetwork &network, int offsetDecimals)
{
    double cmax = 0.0;
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            cmax = std::max(cmax, OptCycle(network, *x));
    const double step = offsetDecimals >= 1 ? 0.05 : 0.5;
    if (!(cmax > 0.0) || !std::isfinite(cmax))
        return 0.0;

    // A cycle far beyond any real one is searched in no more than this many steps.
    constexpr long MaxSteps = 100000;
    double bestShift = 0.0;
    // Any finite sum beats this, so shift 0 is taken first and, by the strict comparison, kept
    // unless a later shift gives a smaller sum.
    double bestSum = 3.4e38;
    for (long n = 0; n < MaxSteps; ++n) {
        const double shift = static_cast<double>(n) * step;
        // A 90 s longest cycle with 0.5 s steps tries shifts from 0 to 89.5 s, 180 in all.
        if (!(shift < cmax - step / 2.0))
            break;
        double sum = 0.0;
        for (const auto &artery : network.arteries())
            for (const auto &x : artery->intersections()) {
                const double cycle = OptCycle(network, *x);
                if (cycle > 0.0)
                    sum += std::fmod(cycle * x->Offset / 100.0 + shift, cycle);
            }
        if (sum < bestSum) {
            bestSum = sum;
            bestShift = shift;
        }
    }
    return bestShift;
}

} // namespace korva
