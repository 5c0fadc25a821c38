/*
 * Maps each node's four model compass approaches onto its eight UTDF traffic directions, then
 * picks which UTDF movements act as each approach's through, left and right groups.
 * AnalyseDirections resets the map first. When a node has both main and diagonal legs,
 * AssignQuarterTurns places directions by clockwise turns, MakeDistinct removes duplicates and
 * puts unplaced legs on empty approaches, and CorrectThreeLegs may realign a three-legged node's
 * street. AssignMovements runs last, on each approach that has a leg, and all state is the node's
 * DirectionMap, written in place. The public turn helpers index fixed tables, so their argument
 * must lie in 0..7 (UTDF) or 0..3 (compass).
 */
#include "edit/UtdfDirections.h"

#include "files/UtdfPlans.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korva {

namespace {

// Each entry is the UTDF direction 45 degrees clockwise of its index, e.g. N (0) to NE (4) and NE
// (4) to E (2); eight steps return to the start.
constexpr int Clockwise45[UtdfDirectionCount] = {4, 5, 6, 7, 2, 3, 1, 0};
// The inverse of Clockwise45: CounterClockwise45[Clockwise45[u]] == u for every u, e.g. NE (4)
// back to N (0).
constexpr int CounterClockwise45[UtdfDirectionCount] = {7, 6, 4, 5, 0, 1, 2, 3};
constexpr int CompassQuarterClockwise[4] = {2, 3, 1, 0}; // N->E, S->W, E->S, W->N
// Inverse of the clockwise table: N->W, S->E, E->N, W->S.
constexpr int CompassQuarterCounterClockwise[4] = {3, 2, 0, 1};
// Cosine of 45 degrees, so the diagonal unit vectors below have length 1.
constexpr double Diagonal = 0.70710677;
// Fallback unit vectors per UTDF direction, with x growing east and y growing north; LegVector
// uses them when a leg's neighbour has no usable position.
constexpr double UnitX[UtdfDirectionCount] = {0,        0,         1,        -1,
                                              Diagonal, -Diagonal, Diagonal, -Diagonal};
constexpr double UnitY[UtdfDirectionCount] = {1,        -1,        0,         0,
                                              Diagonal, -Diagonal, -Diagonal, Diagonal};

bool IsMain(int u)
{
    return u < 4;
}

// The compass direction a UTDF direction stands for: a diagonal counts as the
// compass direction 45 degrees counter-clockwise of it.
int NaturalCompass(int u)
{
    // Subtracting 4 from a diagonal gives its compass direction: NE (4) to North (0), SE (6) to
    // East (2).
    return IsMain(u) ? u : u - 4;
}

// True when any movement's lane group of traffic direction u has a lane; a direction with groups
// but zero lanes counts as without.
bool DirectionHasLanes(const TUtdfIntersection &node, int u)
{
    for (int m = 0; m < UtdfMovementCount; ++m)
        if (node.group(m, u).Lanes > 0)
            return true;
    return false;
}

// A node's legs split into main and diagonal, with how many of each carry lanes for the traffic
// arriving over them.
struct TLegCounts
{
    int Main = 0, Diagonal = 0, MainWithLanes = 0, DiagonalWithLanes = 0;
    int total() const { return Main + Diagonal; }
    int withoutLanes() const { return total() - MainWithLanes - DiagonalWithLanes; }
};

// Counts each leg with a positive ID; its lanes are those of the traffic arriving over it, which
// heads the opposite way, e.g. the N leg's lanes are those of direction S.
TLegCounts CountLegs(const TUtdfIntersection &node)
{
    TLegCounts counts;
    for (int leg = 0; leg < UtdfDirectionCount; ++leg) {
        if (node.Layout.LegIDs[leg] <= 0)
            continue;
        const bool lanes = DirectionHasLanes(node, OppositeUtdf(leg));
        (IsMain(leg) ? counts.Main : counts.Diagonal) += 1;
        (IsMain(leg) ? counts.MainWithLanes : counts.DiagonalWithLanes) += lanes ? 1 : 0;
    }
    return counts;
}

// Compass directions in clockwise quarter turns from the first traffic
// direction that arrives over a leg; returns which compass directions it set.
std::array<bool, 4> AssignQuarterTurns(TUtdfIntersection &node, const TLegCounts &legs)
{
    std::array<bool, 4> assigned {};
    // The search starts among diagonals when more diagonal than main legs carry lanes, unless
    // exactly one main leg does, or when no leg carries lanes at all.
    const bool fromDiagonal =
        (legs.DiagonalWithLanes > legs.MainWithLanes && legs.MainWithLanes != 1)
        || legs.MainWithLanes + legs.DiagonalWithLanes == 0;
    int first = -1;
    // Takes the first direction arriving over a leg, searching 0..7, or 4..7 then 0..3 when
    // starting from diagonals.
    for (int k = 0; k < UtdfDirectionCount && first < 0; ++k) {
        const int u = (k + (fromDiagonal ? 4 : 0)) % UtdfDirectionCount;
        if (HasUpstreamLeg(node, u))
            first = u;
    }
    // Without any leg, every compass direction is reported unassigned.
    if (first < 0)
        return assigned;
    // Lanes can only be asked for when some leg carries them.
    const bool needLanes = legs.withoutLanes() > 0 && legs.total() > 4
        && legs.MainWithLanes + legs.DiagonalWithLanes > 0;
    // With fewer than four legs, a step searches at most three turns (135 degrees) past the
    // previous pick; otherwise it may go all the way round.
    const int maxTurns = legs.total() < 4 ? 3 : 8;
    const auto acceptable = [&](int u) {
        return HasUpstreamLeg(node, u) && (!needLanes || DirectionHasLanes(node, u));
    };
    int compass = NaturalCompass(first);
    if (legs.total() == 2) {
        // The street through a two-legged node: its first leg and the other one.
        node.DirectionMap[compass].Direction = static_cast<std::uint8_t>(first);
        for (int u = 0; u < UtdfDirectionCount; ++u)
            if (u != first && HasUpstreamLeg(node, u))
                node.DirectionMap[OppositeCompass(compass)].Direction =
                    static_cast<std::uint8_t>(u);
        assigned[compass] = assigned[OppositeCompass(compass)] = true;
        return assigned;
    }
    // Starting one turn counter-clockwise of first makes the first clockwise turn land on first,
    // so first's compass direction gets first whenever first is acceptable.
    int candidate = TurnUtdfCounterClockwise(first);
    int firstGiven = -1;
    // Each step gives the current compass direction the next acceptable direction clockwise of the
    // previous pick, skipping step 0's pick, then moves a quarter turn clockwise. If no turn finds
    // one, the direction where the turns stopped is kept, even without a leg. Example: legs N, E
    // and SW, all with lanes. First is S (1), so South takes 1, West takes W (3) two turns on,
    // North takes NE (4) three turns on, and East ends on SW (5), which has no leg.
    for (int step = 0; step < 4; ++step) {
        for (int turn = 0; turn < (step == 0 ? 8 : maxTurns); ++turn) {
            int next = TurnUtdfClockwise(candidate);
            if (next == firstGiven)
                next = TurnUtdfClockwise(next);
            candidate = next;
            if (acceptable(candidate))
                break;
        }
        node.DirectionMap[compass].Direction = static_cast<std::uint8_t>(candidate);
        if (step == 0)
            firstGiven = candidate;
        assigned[compass] = true;
        compass = CompassClockwise(compass);
    }
    return assigned;
}

// Gives every compass direction left on a UTDF direction an earlier one took
// a direction of its own, without a leg, so no two share one; then puts legs
// left off the compass on compass directions without one.
void MakeDistinct(TUtdfIntersection &node, const std::array<bool, 4> &assignedFirst)
{
    std::array<bool, UtdfDirectionCount> taken {};
    // Compass directions the turns set keep their picks first; the others come after and give way
    // on a clash.
    std::vector<int> order;
    for (int c = 0; c < 4; ++c)
        if (assignedFirst[c])
            order.push_back(c);
    for (int c = 0; c < 4; ++c)
        if (!assignedFirst[c])
            order.push_back(c);
    for (int c : order) {
        int u = node.DirectionMap[c].Direction;
        if (taken[u]) {
            int free = -1;
            // Prefers a free direction without a leg, trying c's own main direction and its
            // diagonal (c and c + 4) first. At most three directions are taken at this point, so
            // the second loop always finds one of the eight free.
            for (int v : {c, c + 4, 0, 1, 2, 3, 4, 5, 6, 7})
                if (!taken[v] && !HasUpstreamLeg(node, v) && free < 0)
                    free = v;
            for (int v = 0; v < UtdfDirectionCount && free < 0; ++v)
                if (!taken[v])
                    free = v;
            u = free;
            node.DirectionMap[c].Direction = static_cast<std::uint8_t>(u);
        }
        taken[u] = true;
    }
    // A leg the turns did not reach takes a compass direction that has none.
    for (int c = 0; c < 4; ++c) {
        if (HasUpstreamLeg(node, node.DirectionMap[c].Direction))
            continue;
        // Among free directions with a leg, the first whose natural compass is c wins, else the
        // first found; for c = East, SE (6) beats N (0).
        int best = -1;
        for (int u = 0; u < UtdfDirectionCount; ++u)
            if (!taken[u] && HasUpstreamLeg(node, u)
                && (best < 0 || (NaturalCompass(u) == c && NaturalCompass(best) != c)))
                best = u;
        if (best < 0)
            continue;
        taken[node.DirectionMap[c].Direction] = false;
        node.DirectionMap[c].Direction = static_cast<std::uint8_t>(best);
        taken[best] = true;
    }
}

// Where the leg in direction leg points, from the node's position: toward its
// neighbour when known, else along the direction.
void LegVector(const TUtdfExchange &exchange, const TUtdfIntersection &node, int leg, double &x,
               double &y)
{
    // Starts from the table vector; a neighbour at the same point, or with a non-finite distance,
    // leaves it unchanged.
    x = UnitX[leg];
    y = UnitY[leg];
    if (const TUtdfIntersection *other = exchange.find(node.Layout.LegIDs[leg])) {
        const double dx = double(other->Layout.X) - node.Layout.X;
        const double dy = double(other->Layout.Y) - node.Layout.Y;
        const double length = std::hypot(dx, dy);
        if (length > 0 && std::isfinite(length)) {
            x = dx / length;
            y = dy / length;
        }
    }
}

// Cosine of the angle between the legs two traffic directions arrive over:
// -1 for a straight street.
double LegCosine(const TUtdfExchange &exchange, const TUtdfIntersection &node, int u, int v)
{
    double ux, uy, vx, vy;
    // Traffic u arrives over the leg in direction OppositeUtdf(u); with neighbours on the table
    // vectors, legs N and E give 0 and legs N and S give -1.
    LegVector(exchange, node, OppositeUtdf(u), ux, uy);
    LegVector(exchange, node, OppositeUtdf(v), vx, vy);
    return ux * vx + uy * vy;
}

// The compass direction mapped to u, the first if several, or -1 when none.
int CompassOf(const TUtdfIntersection &node, int u)
{
    for (int c = 0; c < 4; ++c)
        if (node.DirectionMap[c].Direction == u)
            return c;
    return -1;
}

// Puts UTDF direction u on compass direction c, handing c's old direction to
// the compass direction that had u.
void PlaceOnCompass(TUtdfIntersection &node, int u, int c)
{
    // When u already sat on compass direction had, the two compass directions swap, so the map
    // gains no duplicate.
    const int had = CompassOf(node, u);
    if (had >= 0)
        node.DirectionMap[had].Direction = node.DirectionMap[c].Direction;
    node.DirectionMap[c].Direction = static_cast<std::uint8_t>(u);
}

// A three-legged node whose legs sit on neither compass street gets the pair
// that forms its street (by the phases when signalised, else the straightest
// pair of legs) on one compass street; the third leg keeps its side.
void CorrectThreeLegs(const TUtdfExchange &exchange, TUtdfIntersection &node)
{
    const bool signalised = IsUtdfSignalised(exchange, node);
    const auto looksLikeStreet = [&](int u, int v) {
        return HasUpstreamLeg(node, u) && HasUpstreamLeg(node, v) && signalised
            && PhasesPairStreet(node, u, v);
    };
    // Nothing changes when a compass street already pairs its two directions by the phases; an
    // unsignalised node never returns here.
    if (looksLikeStreet(node.DirectionMap[0].Direction, node.DirectionMap[1].Direction)
        || looksLikeStreet(node.DirectionMap[2].Direction, node.DirectionMap[3].Direction))
        return;
    std::vector<int> arriving;
    for (int u = 0; u < UtdfDirectionCount; ++u)
        if (HasUpstreamLeg(node, u))
            arriving.push_back(u);
    // Only nodes where exactly three directions arrive over legs are handled.
    if (arriving.size() != 3)
        return;
    int bestU = -1, bestV = -1;
    // Starts above any cosine, so the first eligible pair is always taken; a signalised node
    // considers only pairs its phases pair.
    double best = 2.0;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = i + 1; j < 3; ++j) {
            const int u = arriving[i], v = arriving[j];
            if (signalised && !PhasesPairStreet(node, u, v))
                continue;
            const double cosine = LegCosine(exchange, node, u, v);
            if (cosine < best) {
                best = cosine;
                bestU = u;
                bestV = v;
            }
        }
    if (bestU < 0)
        return;
    // The three arriving directions are distinct, so the sum minus the pair gives the third.
    const int third = arriving[0] + arriving[1] + arriving[2] - bestU - bestV;
    const int thirdCompass = CompassOf(node, third);
    int c = CompassOf(node, bestU);
    // The pair must go on the compass street the third leg does not use: try bestU's compass, then
    // bestV's, swapping so bestU is always the one placed on c.
    if (c < 0 || c == thirdCompass || OppositeCompass(c) == thirdCompass) {
        c = CompassOf(node, bestV);
        std::swap(bestU, bestV);
    }
    // If neither fits, use the street a quarter turn clockwise of the third, or bestU's natural
    // compass when the third is unmapped.
    if (c < 0 || c == thirdCompass || OppositeCompass(c) == thirdCompass)
        c = thirdCompass >= 0 ? CompassClockwise(thirdCompass) : NaturalCompass(bestU);
    PlaceOnCompass(node, bestU, c);
    PlaceOnCompass(node, bestV, OppositeCompass(c));
}

// The model's through, left-turn and right-turn groups of compass direction c
// from the movements the node serves there.
void AssignMovements(TUtdfIntersection &node, int c, bool mixedThreeLegs)
{
    TUtdfDirectionMapEntry &entry = node.DirectionMap[c];
    const int u = entry.Direction;
    // Lefts come before through and through before rights, so three served movements read left,
    // through, right; a U-turn counts as one of them.
    static constexpr int Order[UtdfMovementCount] = {UtdfL2, UtdfL, UtdfT, UtdfR, UtdfR2, UtdfU};
    std::vector<int> served;
    for (int m : Order)
        if (node.serves(m, u))
            served.push_back(m);
    const auto serves = [&](int m) {
        return std::find(served.begin(), served.end(), m) != served.end();
    };
    entry.Through = UtdfT;
    entry.Left = UtdfL;
    entry.Right = UtdfR;
    // Example: L2, T and R2 served give Left L2, Through T, Right R2; L2, L and T give Left L2,
    // Through L, Right T.
    if (served.size() == 3) {
        entry.Left = static_cast<std::uint8_t>(served[0]);
        entry.Through = static_cast<std::uint8_t>(served[1]);
        entry.Right = static_cast<std::uint8_t>(served[2]);
        return;
    }
    if (served.size() == 1) {
        entry.Through = static_cast<std::uint8_t>(served[0]);
        return;
    }
    // With a through, a second right or left stands in only when the plain one is not served.
    if (serves(UtdfT)) {
        if (serves(UtdfR2) && !serves(UtdfR))
            entry.Right = UtdfR2;
        if (serves(UtdfL2) && !serves(UtdfL))
            entry.Left = UtdfL2;
        return;
    }
    if (serves(UtdfR) && serves(UtdfR2)) {
        entry.Through = UtdfR;
        entry.Right = UtdfR2;
        if (serves(UtdfL2) && !serves(UtdfL))
            entry.Left = UtdfL2;
        return;
    }
    if (serves(UtdfL) && serves(UtdfL2)) {
        entry.Through = UtdfL;
        entry.Left = UtdfL2;
        if (serves(UtdfR2) && !serves(UtdfR))
            entry.Right = UtdfR2;
        return;
    }
    // The remaining cases, turns without a through, are reinterpreted only at mixed three-legged
    // nodes.
    if (!mixedThreeLegs)
        return;
    const bool lefts = serves(UtdfL) || serves(UtdfL2);
    const bool rights = serves(UtdfR) || serves(UtdfR2);
    if (lefts && !rights) {
        // Only lefts: the left stays a left turn when a leg lies to the right of the traffic, else
        // it becomes the approach's through.
        const std::uint8_t left = serves(UtdfL) ? UtdfL : UtdfL2;
        // The leg to the right of traffic heading u lies a quarter turn clockwise.
        const int right = TurnUtdfClockwise(TurnUtdfClockwise(u));
        (node.Layout.LegIDs[right] > 0 ? entry.Left : entry.Through) = left;
    } else if (rights && !lefts && node.Layout.LegIDs[u] > 0) {
        // Only rights, with a leg straight ahead in direction u: the right becomes the through.
        entry.Through = serves(UtdfR) ? UtdfR : UtdfR2;
    }
}

} // namespace

// Table lookup without a range check; u must be 0..7.
int TurnUtdfClockwise(int u)
{
    return Clockwise45[u];
}

int TurnUtdfCounterClockwise(int u)
{
    return CounterClockwise45[u];
}

// Table lookup; c must be 0..3.
int CompassClockwise(int c)
{
    return CompassQuarterClockwise[c];
}

int CompassCounterClockwise(int c)
{
    return CompassQuarterCounterClockwise[c];
}

bool HasUpstreamLeg(const TUtdfIntersection &node, int u)
{
    return node.Layout.LegIDs[OppositeUtdf(u)] > 0;
}

bool PhasesPairStreet(const TUtdfIntersection &node, int u, int v)
{
    // Phase q's BRP digits from the 1-based phase list; 0 and numbers beyond the list give
    // default-constructed digits.
    const auto brp = [&](int q) {
        return q > 0 && q <= static_cast<int>(node.Phases.size()) ? node.Phases[q - 1].BRP
                                                                  : TUtdfPhaseDigits {};
    };
    for (int m = 0; m < UtdfMovementCount; ++m)
        for (int q : node.group(m, u).Phases) {
            if (q == 0)
                continue;
            // Through or left groups of both directions sharing a phase pair them at once.
            if (m == UtdfT || m == UtdfL) {
                const auto &same = node.group(m, v).Phases;
                if (std::find(same.begin(), same.end(), q) != same.end())
                    return true;
            }
            // Otherwise any nonzero phase of v whose BRP matches q's in the first two digits and
            // differs in the third also pairs them.
            const TUtdfPhaseDigits a = brp(q);
            for (int n = 0; n < UtdfMovementCount; ++n)
                for (int r : node.group(n, v).Phases) {
                    const TUtdfPhaseDigits b = brp(r);
                    if (r != 0 && a[0] == b[0] && a[1] == b[1] && a[2] != b[2])
                        return true;
                }
        }
    return false;
}

void AnalyseDirections(const TUtdfExchange &exchange, TUtdfIntersection &node)
{
    // UsedStreets is cleared here because the import's street walk sets its bits, so this must run
    // on every node before building.
    node.DirectionMap = UtdfDefaultDirectionMap;
    node.MapFixed = true;
    node.UsedStreets = 0;
    const TLegCounts legs = CountLegs(node);
    // Only diagonal legs: each compass direction takes its own diagonal, North NE (4), South SW
    // (5), East SE (6), West NW (7). Nodes with only main legs, or none, keep the default map.
    if (legs.Main == 0 && legs.Diagonal > 0) {
        for (int c = 0; c < 4; ++c)
            node.DirectionMap[c].Direction = static_cast<std::uint8_t>(4 + c);
    } else if (legs.Main > 0 && legs.Diagonal > 0) {
        MakeDistinct(node, AssignQuarterTurns(node, legs));
        if (legs.total() == 3)
            CorrectThreeLegs(exchange, node);
    }
    // Lets AssignMovements reinterpret one-sided turns at three-legged nodes that mix main and
    // diagonal legs.
    const bool mixedThreeLegs = legs.total() == 3 && legs.Main > 0 && legs.Diagonal > 0;
    // Compass directions without an arriving leg keep the movements of the default map.
    for (int c = 0; c < 4; ++c)
        if (HasUpstreamLeg(node, node.DirectionMap[c].Direction))
            AssignMovements(node, c, mixedThreeLegs);
}

} // namespace korva
