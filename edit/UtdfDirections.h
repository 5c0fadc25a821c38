#pragma once

// Which UTDF directions and movements of a node carry the model's compass
// approaches: the direction tables and the analysis the import runs on every
// node before walking its streets.

#include "files/UtdfExchange.h"

namespace korva {

// UTDF directions 0..7 are N, S, E, W, NE, SW, SE, NW; compass directions
// 0..3 are North, South, East, West.
inline int OppositeUtdf(int u)
{
    return u ^ 1;
}
int TurnUtdfClockwise(int u); // 45 degrees
int TurnUtdfCounterClockwise(int u);
inline int OppositeCompass(int c)
{
    return c ^ 1;
}
int CompassClockwise(int c); // a quarter turn
int CompassCounterClockwise(int c);

// Whether traffic in UTDF direction u arrives over an existing leg (the leg
// in direction opposite(u)).
bool HasUpstreamLeg(const TUtdfIntersection &node, int u);

// Gives the node its direction map (compass directions to UTDF directions and
// the movements of the model's lane groups) and marks the map fixed.
void AnalyseDirections(const TUtdfExchange &exchange, TUtdfIntersection &node);

// Whether traffic in UTDF directions u and v looks like the two directions of
// one street by the phases of their lane groups.
bool PhasesPairStreet(const TUtdfIntersection &node, int u, int v);

} // namespace korva
