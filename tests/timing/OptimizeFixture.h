#pragma once

// Arteries for the tests of offset optimisation. Unless a case says
// otherwise: a 100 s cycle (percent and seconds coincide), through splits of
// 50 on every approach, no left turns, no lost times, reference point 0 (so
// both arterial through greens run from Offset to Offset + 50 s), 30 mph
// (44 ft/s, so a link of 44 t feet takes t seconds), and band parameters at
// the values the timing gives.

#include "TimingFixture.h"
#include "timing/Bands.h"
#include "timing/OptimizeTerms.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva::test {

class OptimizeFixture : public ::testing::Test
{
protected:
    OptimizeFixture()
    {
        network.Parameters.CycleLength = 100.0f;
        artery = &network.appendArtery(std::make_unique<TDiagramArterial>());
    }

    // An intersection with the plain timing; seconds of travel from the previous one.
    IntersectionLink &Add(float offset, float seconds = 10.0f)
    {
        IntersectionRecord x = BlankIntersection();
        x.OffsetReference = OrStartFirstThrough;
        x.Offset = offset;
        x.Distance = 44.0f * seconds;
        for (ApproachRecord &a : x.Approaches) {
            a.LeftPhaseSeq = LpNone;
            a.PedPhaseSeq = LpNone;
            a.Movements[MvThrough].Split = 50.0f;
            a.Speed = 30.0f;
        }
        IntersectionLink &link =
            AppendIntersection(network, *artery, "S" + std::to_string(count() + 1), x);
        ResetBands(link);
        return link;
    }

    void ResetBands(IntersectionLink &x) const
    {
        for (int d = 0; d < 2; ++d) {
            ResetBandOffsets(x, EffectiveCycle(network, x), d);
            ResetBandWidths(x, EffectiveCycle(network, x), d);
            x.Bands[static_cast<std::size_t>(d)][0].BandAction = BAContinue;
        }
    }

    int count() const { return IntersectionCount(*artery); }
    IntersectionLink &at(int position) const { return *IntersectionByNumber(*artery, position); }

    TOptimizeRun run(TOptimizeSettings settings = {})
    {
        return TOptimizeRun {network, *artery, layout, settings, nullptr};
    }

    TNetwork network;
    TDiagramArterial *artery = nullptr;
    TLayoutSettings layout;
};

} // namespace korva::test
