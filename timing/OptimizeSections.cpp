/*
 * Plans and applies the section-by-section alignment of an artery. SectionPlan makes a first
 * section around the reference, then sections outward each way. Each of those takes as its
 * reference the end it shares with the section before, so it starts from a signal already placed.
 * AlignSection walks from the reference to each end and moves each intersection toward its ideal
 * midpoint times, choosing its lead/lag order first when asked.
 */
#include "OptimizeSections.h"

#include "timing/Bands.h"
#include "timing/Offsets.h"

#include <algorithm>
#include <cmath>

namespace korva {

std::vector<TSection> SectionPlan(int count, int reference, const TOptimizeSettings &settings)
{
    const int s =
        std::clamp(static_cast<int>(settings.SignalsPerGroup),
                   TOptimizeSettings::MinSignalsPerGroup, TOptimizeSettings::MaxSignalsPerGroup);
    if (count <= 0)
        return {};
    if (!settings.OptimizeSignalGroups || count <= s)
        return {{1, count, reference}};

    const int k = reference;
    TSection first;
    // The first section holds s signals around k: with s 5, count 12 and k 7 it spans 5 to 9; near
    // an end it is pushed against that end.
    if (k <= s)
        first = {1, s, k};
    else if (k > count - s)
        first = {count - s + 1, count, k};
    else
        first = {k - s / 2, k + (s - 1) / 2, k};
    std::vector<TSection> plan {first};

    // Each later section reaches s signals past the shared end, the last one clamped: the example
    // continues with {9, 12} referenced at 9, then backward with {1, 5} referenced at 5.
    for (int counter = first.High, end = first.High; end != count;) {
        counter = std::clamp(counter + s, 1, count);
        plan.push_back({end, counter, end});
        end = counter;
    }
    for (int counter = first.Low, end = first.Low; end != 1;) {
        counter = std::clamp(counter - s, 1, count);
        plan.push_back({counter, end, end});
        end = counter;
    }
    return plan;
}

namespace {

// Lead becomes Lag (and the split orders alike) when toLag, else the reverse.
void SetLagging(std::uint8_t &seq, bool toLag)
{
    if (toLag) {
        if (seq == LpLead)
            seq = LpLag;
        else if (seq == LpSplitLead)
            seq = LpSplitLag;
    } else {
        if (seq == LpLag)
            seq = LpLead;
        else if (seq == LpSplitLag)
            seq = LpSplitLead;
    }
}

} // namespace

bool ChooseLeadLag(const TNetwork &network, IntersectionRecord &x, double ideal0, double ideal1)
{
    const double p = OptCycle(network, x);
    const double left = static_cast<double>(LeftTurnTime(x)) * p / 100.0;
    const double gap = HalfCycleWrap(ideal0 - ideal1, p);
    std::uint8_t &forward = x.Approaches[0].LeftPhaseSeq;
    std::uint8_t &reverse = x.Approaches[1].LeftPhaseSeq;
    const std::uint8_t before0 = forward;
    const std::uint8_t before1 = reverse;
    // With four alternatives and the two ideal times closer than half the left-turn time, both
    // left turns lead; e.g. 20 s of left turns and a 5 s gap.
    if (SequenceAlternatives(x) > 2 && left / 2.0 > std::fabs(gap)) {
        for (std::uint8_t *seq : {&forward, &reverse})
            if (*seq == LpLag)
                *seq = LpLead;
    } else {
        // The platoon due later lets its opposing left turn go first.
        SetLagging(forward, gap > 0.0);
        SetLagging(reverse, !(gap > 0.0));
    }
    return forward != before0 || reverse != before1;
}

void AlignSection(const TOptimizeRun &run, const TSection &section)
{
    const TNetwork &network = run.Network;
    const int ref = section.Reference - 1;
    for (int d = 0; d < 2; ++d) {
        const int end = (d == 0 ? section.High : section.Low) - 1;
        if (ref == end)
            continue;
        const int e = 1 - d;
        std::array<double, 2> ideal {OptMidGreen(network, run.at(ref), 0),
                                     OptMidGreen(network, run.at(ref), 1)};
        for (int i = ref; i != end;) {
            IntersectionLink &p = run.at(i);
            i = StepIndex(i, d);
            IntersectionLink &x = run.at(i);
            const double period = OptCycle(network, x);
            // The ideal time in the walking direction grows by the travel from the previous
            // signal; the ideal time of the opposite direction falls by the travel out of x in
            // that direction.
            ideal[static_cast<std::size_t>(d)] += TravelTime(p, d);
            ideal[static_cast<std::size_t>(e)] -= TravelTime(x, e);
            // Chosen before the needs, so the needs are computed with x's new sequences.
            if (run.Settings.OptimizePhaseSequences
                && ChooseLeadLag(network, x, ideal[0], ideal[1]))
                run.sequencesChanged(x);

            std::array<double, 2> need {};
            for (int k = 0; k < 2; ++k)
                need[static_cast<std::size_t>(k)] = HalfCycleWrap(
                    ideal[static_cast<std::size_t>(k)] - OptMidGreen(network, x, k), period);
            // Keeps the two needs within half a period of each other so their mean lies between
            // them: with a cycle of 100, needs 45 and −40 become −55 and −40, giving a shift of
            // −47.5.
            if (std::fabs(need[0] - need[1]) > period / 2.0)
                need[0] -= std::copysign(period, need[0]);

            double shift = (need[0] + need[1]) / 2.0;
            // A through split above 90 % in one direction leaves the shift to the other
            // direction's need alone.
            if (x.Approaches[0].Movements[MvThrough].Split > 90.0f)
                shift = need[1];
            else if (x.Approaches[1].Movements[MvThrough].Split > 90.0f)
                shift = need[0];
            MoveIntersection(network, x, shift);
        }
    }
}

void AlignSections(const TOptimizeRun &run, int reference)
{
    for (const TSection &section : SectionPlan(run.count(), reference, run.Settings))
        AlignSection(run, section);
}

} // namespace korva
