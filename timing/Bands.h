#pragma once

// Green bands: the windows of time in which a platoon travelling at the
// design speed passes successive signals on green.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Units.h"

namespace korva {

// A band set never holds more bands than this; only values that no real
// timing has (band widths or lost times far beyond the cycle) come near it.
inline constexpr std::size_t MaxBandsPerSet = 256;

// Seconds to drive a link of distance feet at speed miles per hour.
inline double LinkTravelTime(double distance, double speed)
{
    return SecondsPerFootAtOneMph * distance / speed;
}

// Seconds to the next intersection in direction d; 0 at the last one.
double TravelTime(const IntersectionLink &intersection, int direction);

// Band parameters of direction d from the timing: offsets at the starts of
// the effective greens, widths of the effective greens.
void ResetBandOffsets(IntersectionRecord &x, float cycle, int direction);
void ResetBandWidths(IntersectionRecord &x, float cycle, int direction);

// Fills BandSets[kind][direction] of every intersection of the artery and
// returns the total of band cut off at the front, seconds.
double ComputeBandSet(const TNetwork &network, TDiagramArterial &artery, int direction, int kind,
                      const TLayoutSettings &layout);

// Both kinds in both directions of every artery.
void ComputeAllBands(const TNetwork &network, const TLayoutSettings &layout);

} // namespace korva
