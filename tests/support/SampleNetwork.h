#pragma once

// Networks for tests in which every stored field holds a value of its own,
// so that a field lost or moved by a reader or writer shows.

#include "model/Network.h"

namespace korva::test {

// Two arteries (3 and 2 intersections), two trip logs, annotations and
// position measurements; every field differs from its default.
void FillSampleNetwork(TNetwork &network);

// The same network with the fields a version does not store reset the way
// reading that version resets them.
void ClearFieldsUnknownTo(TNetwork &network, int version);

} // namespace korva::test
