#pragma once

#include "Network.h"

namespace korva {

// Gives every artery without a compass direction the direction most of its
// intersections face (the lower code on equal counts).
void SetArteryDirectionsFromIntersections(TNetwork &network);

} // namespace korva
