#pragma once

// Walking the rings that tie the copies of one intersection on several
// arteries together.

#include "Network.h"

#include <vector>

namespace korva {

// The intersection a link slot names; null when its numbers do not resolve.
IntersectionLink *ResolveLink(const TNetwork &network, const LinkRef &link);

// The other members of an intersection's ring of a kind, in ring order. The
// walk ends where the ring returns to the intersection, at a slot that does
// not resolve, or at a member met before (a damaged ring never loops).
std::vector<IntersectionLink *> RingMembers(const TNetwork &network,
                                            const IntersectionLink &intersection, int kind);

// The first member of the "Everything" ring on an artery that crosses this
// one (its forward direction is neither the same nor the opposite), or null.
IntersectionLink *FindCrossingCopy(const TNetwork &network, const IntersectionLink &intersection);

} // namespace korva
