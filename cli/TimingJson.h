#pragma once

#include "cli/DumpJson.h"
#include "model/Network.h"
#include "model/Preferences.h"

namespace korva {

// The signal intervals and reference points of every intersection.
Json DumpTiming(const TNetwork &network, const TPreferences &prefs);

// The green bands of every artery: both kinds, each direction that carries traffic.
Json DumpBands(const TNetwork &network, const TPreferences &prefs);

} // namespace korva
