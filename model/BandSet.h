#pragma once

// The green bands computed at an intersection for one direction and kind of
// band (never stored; recomputed from the band parameters and the timing).

#include <cstdint>
#include <vector>

namespace korva {

struct TBand
{
    float Width = 0.0f;  // seconds
    float Start = 0.0f;  // seconds from the network zero, at this intersection
    float Period = 0.0f; // the cycle over which the band repeats, seconds
    bool StartsHere = false;

    bool operator==(const TBand &) const = default;
};

using TBandSetArray = std::vector<TBand>;

enum BandSetFlags : std::uint32_t {
    BandSpeedLabelled = 1, // the band speed is labelled at this intersection
    BandRestarted = 2,     // nothing passed, so a tapered or clipped band started again here
};

struct BandSetParmRecord
{
    std::uint32_t Flags = 0;
    float TravelTime = 0.0f; // seconds to the next intersection in the direction
    TBandSetArray Bands;
};

enum BandKind : std::uint8_t { OrdinaryBand = 0, AllClippedBand = 1 };

} // namespace korva
