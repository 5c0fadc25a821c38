/*
 * Gives each artery lacking a compass forward direction the most frequent of its intersections'
 * effective directions, masked to the codes 0 to 7.
 */
#include "ArteryDirection.h"

#include <array>

namespace korva {

void SetArteryDirectionsFromIntersections(TNetwork &network)
{
    for (const auto &artery : network.arteries()) {
        if (IsCompassDirection(artery->ArterialParms.ForwardDirection))
            continue;
        std::array<int, 8> counts {};
        for (const auto &intersection : artery->intersections())
            ++counts[EffectiveDirection(*artery, *intersection) & 7];
        int best = 0;
        // Strict comparison keeps the lower code on ties; an artery without intersections gets 0.
        for (int d = 1; d < 8; ++d)
            if (counts[d] > counts[best])
                best = d;
        artery->ArterialParms.ForwardDirection = static_cast<std::uint8_t>(best);
    }
}

} // namespace korva
