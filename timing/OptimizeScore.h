#pragma once

// The green-band score that the phase-sequence search and fine tuning
// maximise, and the band actions it is computed under.

#include "OptimizeTerms.h"

#include <vector>

namespace korva {

// Holds the through band actions of every intersection of an artery while a
// score is evaluated repeatedly: bands start at the first intersection of
// each direction and taper everywhere else. The actions are put back when
// the holder goes, also when an exception passes.
class TSaveThroughBandAction
{
public:
    explicit TSaveThroughBandAction(TDiagramArterial &artery);
    ~TSaveThroughBandAction();
    TSaveThroughBandAction(const TSaveThroughBandAction &) = delete;
    TSaveThroughBandAction &operator=(const TSaveThroughBandAction &) = delete;

private:
    TDiagramArterial &m_artery;
    std::vector<std::array<std::uint8_t, 2>> m_saved; // per intersection, per direction
};

// Sum over each direction with traffic of the band seconds per period passing
// the intersections after the first (the last one counted weight times), less
// the band cut by red at the front per network cycle. Two-way: twice the
// smaller direction's sum; one-way: twice that of the direction with traffic.
double ProgressionScore(const TNetwork &network, TDiagramArterial &artery, int weight,
                        const TLayoutSettings &layout);

} // namespace korva
