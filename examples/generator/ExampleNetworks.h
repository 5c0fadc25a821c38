#pragma once

// The example diagrams shipped with the program, built from timing sheets of
// fictitious but realistic arteries. The committed example files are exactly
// what these functions write.

#include "model/Network.h"
#include "model/Preferences.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korva::examples {

inline constexpr int ExampleFileVersion = 13;

struct TExample
{
    std::string_view FileName; // in the examples folder
    void (*Build)(TNetwork &network, const TPreferences &prefs);
};

// Every example, in a fixed order.
std::span<const TExample> Examples();

// One East-bound artery of ten signals, 110 s cycle.
void BuildMainStreet(TNetwork &network, const TPreferences &prefs);

// An East-bound and a North-bound artery, 120 s cycle, crossing at one
// signal whose two copies are linked with a link of kind "Everything".
void BuildCrossingArteries(TNetwork &network, const TPreferences &prefs);

// Main Street's plan drawn as a platoon-progression diagram: the modelled
// flows and queues instead of the green bands.
void BuildPlatoonProgression(TNetwork &network, const TPreferences &prefs);

// Main Street with its intersections' positions and a Before and an After
// trip log, each driven there and back.
void BuildMainStreetStudy(TNetwork &network, const TPreferences &prefs);

// The diagram file of an example, built with the default preferences.
std::vector<std::uint8_t> ExampleFileBytes(const TExample &example);

} // namespace korva::examples
