#pragma once

// Seeded random arteries for the tests and benchmarks of offset optimisation:
// plausible timing (the splits of each ring fill the cycle), mixed left-turn
// phasing and cycle factors, and scrambled offsets.

#include "model/Defaults.h"
#include "model/Network.h"
#include "timing/Bands.h"

#include <random>

namespace korva::test {

struct TRandomArteryPlan
{
    int Count = 10;
    unsigned Seed = 1;
    bool Lefts = true; // left-turn phases of all kinds, else none
    bool MixedCycles = true; // some Half and Double intersections
    // Whole seconds everywhere (cycle, splits, lost times, travel times at
    // 30 mph, offsets), for comparisons with a search over whole seconds.
    bool WholeSeconds = false;
    float Cycle = 0.0f; // 0: random from 60 to 150 s
};

// Appends an artery to the network; the network cycle is set when the plan
// names one or the artery is the first.
inline TDiagramArterial &AddRandomArtery(TNetwork &network, const TRandomArteryPlan &plan)
{
    std::mt19937 random(plan.Seed);
    const auto uniform = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto pick = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };

    if (plan.Cycle > 0.0f || network.arteries().empty())
        network.Parameters.CycleLength = plan.Cycle > 0.0f
            ? plan.Cycle
            : static_cast<float>(plan.WholeSeconds ? 60 + pick(91) : uniform(60.0, 150.0));
    const float cycle = network.Parameters.CycleLength;
    TDiagramArterial &artery = network.appendArtery(std::make_unique<TDiagramArterial>());
    const auto number = static_cast<std::uint16_t>(network.arteries().size());

    for (int i = 0; i < plan.Count; ++i) {
        auto x = std::make_unique<IntersectionLink>();
        x->IntersectName = "Signal " + std::to_string(i + 1);
        x->AdjustedCycle = AcFull;
        if (plan.MixedCycles && !plan.WholeSeconds)
            x->AdjustedCycle = pick(6) == 0 ? AcDouble : pick(8) == 0 ? AcHalf : AcFull;
        const float own = cycle * AdjustedCycleFactor(x->AdjustedCycle);
        // Percent that is a whole number of seconds when asked.
        const auto share = [&](double lo, double hi) {
            const double p = uniform(lo, hi);
            return static_cast<float>(plan.WholeSeconds ? std::round(p * own / 100.0) * 100.0 / own
                                                        : p);
        };
        const float through = share(35.0, 75.0);
        float left = 0.0f;
        std::uint8_t seq = LpNone;
        if (plan.Lefts) {
            const std::uint8_t kinds[] = {LpNone, LpLead, LpLag, LpLead, LpLeadLag, LpSplitLead};
            seq = kinds[pick(6)];
            if (seq != LpNone)
                left = share(8.0, 14.0);
        }
        const float cross = std::max(0.0f, 100.0f - through - left);
        for (int a = 0; a < ApproachCount; ++a) {
            ApproachRecord &approach = x->Approaches[static_cast<std::size_t>(a)];
            approach.LeftPhaseSeq = LpNone;
            approach.PedPhaseSeq = LpNone;
            for (MovementRecord &m : approach.Movements)
                m = MovementRecord {};
            MovementRecord &t = approach.Movements[MvThrough];
            t.Split = a < 2 ? through : cross;
            t.StartUpLostTime = plan.WholeSeconds ? 2.0f : static_cast<float>(uniform(1.0, 3.0));
            t.ClearanceLostTime = plan.WholeSeconds ? 1.0f : static_cast<float>(uniform(0.5, 2.0));
            approach.Speed = plan.WholeSeconds ? 30.0f : static_cast<float>(uniform(25.0, 45.0));
        }
        if (seq == LpSplitLead) {
            x->Approaches[0].LeftPhaseSeq = LpSplitLead;
            x->Approaches[1].LeftPhaseSeq = LpSplitLag;
        } else if (seq != LpNone) {
            for (int a = 0; a < 2; ++a) {
                x->Approaches[static_cast<std::size_t>(a)].LeftPhaseSeq = seq;
                x->Approaches[static_cast<std::size_t>(a)].Movements[MvLeft].Split = left;
                x->Approaches[static_cast<std::size_t>(a)].Movements[MvLagLeft].Split =
                    seq == LpLeadLag ? left / 2.0f : 0.0f;
            }
            if (seq == LpLeadLag)
                for (int a = 0; a < 2; ++a)
                    x->Approaches[static_cast<std::size_t>(a)].Movements[MvLeft].Split =
                        left / 2.0f;
        }
        x->Distance = i == 0 ? 300.0f
                             : static_cast<float>(plan.WholeSeconds ? 44.0 * (5 + pick(40))
                                                                    : uniform(300.0, 2000.0));
        x->Offset = plan.WholeSeconds
            ? static_cast<float>(pick(static_cast<int>(own))) * 100.0f / own
            : static_cast<float>(uniform(0.0, 100.0));
        const LinkRef self {number, static_cast<std::uint16_t>(i + 1)};
        x->Links = {self, self, self};
        for (auto &direction : x->Bands)
            for (BandParm &b : direction)
                b = BandParm {0.0f, 0.0f, BAStop};
        for (int d = 0; d < 2; ++d)
            x->Bands[static_cast<std::size_t>(d)][0].BandAction = BATaper;
        for (int d = 0; d < 2; ++d) {
            ResetBandOffsets(*x, own, d);
            ResetBandWidths(*x, own, d);
        }
        artery.appendIntersection(std::move(x));
    }
    for (int d = 0; d < 2; ++d)
        artery.intersections()[d == 0 ? 0 : artery.intersections().size() - 1]
            ->Bands[static_cast<std::size_t>(d)][0]
            .BandAction = BAStart;
    return artery;
}

} // namespace korva::test
