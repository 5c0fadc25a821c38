/*
 * Scores the green bands of one artery, and holds the through band actions that score is computed
 * under. A TSaveThroughBandAction is created before repeated scoring and restores each
 * intersection's actions when destroyed. ProgressionScore builds the ordinary band set in each
 * direction and sums what passes.
 */
#include "OptimizeScore.h"

#include "timing/Bands.h"

#include <algorithm>
#include <cmath>

namespace korva {

TSaveThroughBandAction::TSaveThroughBandAction(TDiagramArterial &artery)
    : m_artery(artery)
{
    const auto &list = artery.intersections();
    const int count = static_cast<int>(list.size());
    m_saved.reserve(list.size());
    for (int i = 0; i < count; ++i) {
        IntersectionLink &x = *list[static_cast<std::size_t>(i)];
        m_saved.push_back({x.Bands[0][0].BandAction, x.Bands[1][0].BandAction});
        // Direction 0 starts its bands at index 0 and direction 1 at the last index, so each
        // direction's first signal starts the bands and the rest taper.
        for (int d = 0; d < 2; ++d)
            x.Bands[static_cast<std::size_t>(d)][0].BandAction =
                i == FirstIndex(count, d) ? BAStart : BATaper;
    }
}

TSaveThroughBandAction::~TSaveThroughBandAction()
{
    const auto &list = m_artery.intersections();
    // Bounded by both sizes, so if the intersection count changed meanwhile, only the positions in
    // both are restored.
    for (std::size_t i = 0; i < list.size() && i < m_saved.size(); ++i)
        for (std::size_t d = 0; d < 2; ++d)
            list[i]->Bands[d][0].BandAction = m_saved[i][d];
}

double ProgressionScore(const TNetwork &network, TDiagramArterial &artery, int weight,
                        const TLayoutSettings &layout)
{
    const auto &list = artery.intersections();
    const int count = static_cast<int>(list.size());
    const double cycle = network.Parameters.CycleLength;
    std::array<double, 2> sum {};
    for (int d = 0; d < 2; ++d) {
        if (artery.ArterialParms.OneWay == d)
            continue;
        const double frontCut = ComputeBandSet(network, artery, d, OrdinaryBand, layout);
        // The front cut counts against the score as a fraction of the network cycle; a cycle of 0
        // leaves it out.
        double p = cycle > 0.0 ? -frontCut / cycle : 0.0;
        // Starts at the second intersection in direction d; with one intersection only the front
        // cut counts.
        for (int i = StepIndex(FirstIndex(count, d), d); count > 1;) {
            double passing = 0.0;
            for (const TBand &band : list[static_cast<std::size_t>(i)]
                                         ->BandSets[OrdinaryBand][static_cast<std::size_t>(d)]
                                         .Bands)
                if (band.Period > 0.0f)
                    passing += band.Width / band.Period;
            const bool last = i == LastIndex(count, d);
            p += last ? passing * weight : passing;
            if (last)
                break;
            i = StepIndex(i, d);
        }
        sum[static_cast<std::size_t>(d)] = p;
    }
    if (artery.ArterialParms.OneWay < 2)
        return 2.0 * sum[static_cast<std::size_t>(1 - artery.ArterialParms.OneWay)];
    // Twice the smaller sum: 3 and 5 give 8 − 2 = 6.
    return sum[0] + sum[1] - std::fabs(sum[0] - sum[1]);
}

} // namespace korva
