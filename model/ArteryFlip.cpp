/*
 * Reverses an artery in place. FlipOrientation records undo, then inverts the artery's one-way
 * flag and direction and swaps its flow-cycle flags. Next, each intersection gets its direction
 * flipped, its paired approaches and band entries swapped and the distance of its successor. The
 * list is then rebuilt in reverse. RenumberFromTheOtherEnd finally maps every number-based
 * reference to the artery's intersections onto the new order, and the network is marked stale and
 * modified.
 */
#include "ArteryFlip.h"

#include <algorithm>
#include <utility>

namespace korva {

std::uint8_t OppositeCompassDirection(std::uint8_t direction)
{
    // Only the four compass codes map; any other value comes back unchanged, so applying this
    // twice returns the input.
    switch (direction) {
    case DirNorth:
        return DirSouth;
    case DirSouth:
        return DirNorth;
    case DirEast:
        return DirWest;
    case DirWest:
        return DirEast;
    default:
        return direction;
    }
}

namespace {

// Approaches 0 and 1, and 2 and 3, change places; each keeps its own
// pedestrian phase and pedestrian movement.
void SwapApproaches(IntersectionRecord &x, std::size_t a, std::size_t b)
{
    ApproachRecord &first = x.Approaches[a];
    ApproachRecord &second = x.Approaches[b];
    // The pedestrian phase and movement are saved before the swap and put back after it, so they
    // stay with their slot.
    const std::uint8_t pedA = first.PedPhaseSeq;
    const std::uint8_t pedB = second.PedPhaseSeq;
    const MovementRecord walkA = first.Movements[MvPedestrian];
    const MovementRecord walkB = second.Movements[MvPedestrian];
    std::swap(first, second);
    first.PedPhaseSeq = pedA;
    second.PedPhaseSeq = pedB;
    first.Movements[MvPedestrian] = walkA;
    second.Movements[MvPedestrian] = walkB;
}

// Every reference to an intersection of the artery follows it to its new
// number: link slots, the optimisation reference and the GPS synchronisation.
void RenumberFromTheOtherEnd(TNetwork &network, TDiagramArterial &flipped, int count)
{
    // One-based numbers map n to count + 1 - n: with 5 intersections, 2 becomes 4. Only slots
    // naming this artery with an in-range number change.
    const int arteryNumber = ArteryNumber(network, &flipped);
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            for (LinkRef &slot : x->Links)
                if (slot.Artery == arteryNumber && slot.Intersection >= 1
                    && slot.Intersection <= count)
                    slot.Intersection = static_cast<std::uint16_t>(count + 1 - slot.Intersection);
    std::uint16_t &reference = flipped.ArterialParms.OptimizeReference;
    if (reference >= 1 && reference <= count)
        reference = static_cast<std::uint16_t>(count + 1 - reference);
    GPSSynchronization &sync = network.GPSSync;
    // The GPS synchronisation counts arteries and intersections from 0, so here the artery is
    // arteryNumber - 1 and index i maps to count - 1 - i.
    if (sync.SynchArtery == arteryNumber - 1 && sync.SynchIntersection >= 0
        && sync.SynchIntersection < count)
        sync.SynchIntersection = count - 1 - sync.SynchIntersection;
}

} // namespace

void FlipOrientation(TNetwork &network, TDiagramArterial &artery, TUndoRecorder *recorder)
{
    RecordUndo(recorder, TUndoKind::FlipOrientation, UndoTargetOf(network, artery));
    ArterialParmRecord &parms = artery.ArterialParms;
    // Values 0 and 1 swap; 2 and above stay.
    if (parms.OneWay < 2)
        parms.OneWay = static_cast<std::uint8_t>(1 - parms.OneWay);
    parms.ForwardDirection = OppositeCompassDirection(parms.ForwardDirection);
    std::swap(parms.ShowFlowCycle[0], parms.ShowFlowCycle[1]);

    const int count = IntersectionCount(artery);
    std::vector<std::unique_ptr<IntersectionLink>> reversed;
    // The first intersection's distance, taken by the last one.
    const float allowance = count > 0 ? IntersectionByNumber(artery, 1)->Distance : 0.0f;
    for (int n = 1; n <= count; ++n) {
        IntersectionLink &x = *IntersectionByNumber(artery, n);
        x.ForwardDirection = OppositeCompassDirection(x.ForwardDirection);
        SwapApproaches(x, 0, 1);
        SwapApproaches(x, 2, 3);
        std::swap(x.Bands[0], x.Bands[1]);
        const IntersectionLink *next = IntersectionByNumber(artery, n + 1);
        // With distances d1, d2, d3 the intersections get d2, d3, d1 and, once reversed, read d1,
        // d3, d2.
        x.Distance = next ? next->Distance : allowance;
    }
    // The distances above read the next one before it changed: n + 1 is
    // visited after n.
    while (IntersectionCount(artery) > 0)
        reversed.push_back(artery.takeIntersection(artery.intersections().size() - 1));
    for (auto &x : reversed)
        artery.appendIntersection(std::move(x));
    // Runs after the reordering, using the count read before it.
    RenumberFromTheOtherEnd(network, artery, count);
    artery.LayoutChanged = true;
    network.LinksStale = true;
    network.Modified = true;
}

} // namespace korva
