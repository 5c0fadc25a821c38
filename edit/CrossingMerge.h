#pragma once

// Two copies on crossing arteries, neither of them authoritative: each gives
// its own arterial street to the other.

#include "model/Network.h"
#include "model/Preferences.h"

namespace korva {

// Copies source's arterial approaches (0 and 1) to target's approaches of the
// same compass directions, with the adjusted cycle, the offset and the
// arterial pedestrian phase; for kind Everything also the turn permissions,
// lane groups and what identifies the place. A merge that would give
// target's forward through the phase number of a cross-street through keeps
// target's phase numbers.
void CrossingMerge(const TNetwork &network, const TPreferences &prefs,
                   const IntersectionLink &source, IntersectionLink &target, int kind);

} // namespace korva
