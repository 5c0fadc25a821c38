#pragma once

// Which repetitions of a green band a paint draws: those whose start or end
// edge passes through the seconds the plot shows, and one that covers them
// all where a band is wider than what is shown. Many more repetitions than
// those (a damaged file's band from far below the plot, or one wider than
// millions of cycles) draw nothing that can be seen.

#include <vector>

namespace korva {

struct TBandRepeat
{
    double Start = 0; // seconds, of repetition 0
    double Period = 0; // > 0
    double Width = 0;
    double TravelTime = 0; // the arrival lies this much after the departure
};

struct TSecondsShown
{
    double Low = 0; // seconds at the bottom of the clip (with a margin)
    double High = 0; // at its top
    double LastStart = 0; // no repetition starts above this
    double SecondsPerPixel = 1;
};

// Repetition numbers k (from 0, at most maxRepeats of them counted from 0)
// in ascending order; where repetitions lie closer than a pixel, one per
// pixel.
std::vector<long long> VisibleBandRepeats(const TBandRepeat &band, const TSecondsShown &shown,
                                          int maxRepeats);

} // namespace korva
