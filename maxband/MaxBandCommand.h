#pragma once

// "Maximize Bandwidth (Exact)": the offsets (and with the option the lead/lag
// sequences) of one artery that give the widest through bands, as one undo
// entry like the other optimisations.

#include "edit/OptimizeCommands.h"

#include <optional>

namespace korva {

struct TMaxBandOptions
{
    bool PhaseSequences = false;
    bool EqualBands = false;
    double Seconds = 60.0; // then the best found is kept, not proven
};

// The bands the optimiser promises, seconds.
struct TMaxBandOptimum
{
    double Forward = 0.0;
    double Reverse = 0.0;
    bool TwoWay = false; // false when a band one way alone is the widest
    bool Proven = false;

    double Total() const { return Forward + Reverse; }
};

inline constexpr const char *LinkedWithinArteryText =
    "The bandwidth cannot be maximized on an artery whose intersections are linked to each "
    "other.";

// Refuses (with a message) an artery whose intersections are linked to one
// another. optimum gets the promised bands when the command was done.
TOptimizeOutcome OptimizeMaxBandwidth(const TOptimizeCommand &command, TDiagramArterial &artery,
                                      const TMaxBandOptions &options,
                                      std::optional<TMaxBandOptimum> *optimum = nullptr);

} // namespace korva
