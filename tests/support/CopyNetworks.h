#pragma once

// Small networks for the copy of intersection parameters between two files:
// arteries of chosen directions and ID numbers whose every copied field holds
// a value of its own per file, so that what was copied from where shows.

#include "model/Network.h"

#include <string>
#include <vector>

namespace korva::test {

struct TArteryPlan
{
    std::string Name;
    int Direction = DirNorth; // the artery's forward direction
    std::vector<int> Ids; // ID numbers of its intersections, in list order
};

// A network of the given arteries. seed tells the files apart: every value
// derives from it, the artery, the intersection and the field.
TNetwork CopyNetwork(const std::vector<TArteryPlan> &arteries, int seed);

} // namespace korva::test
