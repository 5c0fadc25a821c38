/*
 * Holds the ownership tree of a network. The network owns its arteries, and each artery owns its
 * intersections, all through unique_ptr. Each intersection keeps a back-pointer to its artery, set
 * when inserted and cleared when taken. Insertions and removals set LayoutChanged or LinksStale,
 * because slot numbers follow list positions. The free helpers translate between 1-based numbers
 * and objects, with 0 or null meaning not found, and derive per-intersection values from artery
 * and network defaults.
 */
#include "Network.h"

#include <algorithm>
#include <cassert>

namespace korva {

IntersectionLink &
TDiagramArterial::appendIntersection(std::unique_ptr<IntersectionLink> intersection)
{
    return insertIntersection(m_intersections.size(), std::move(intersection));
}

IntersectionLink &
TDiagramArterial::insertIntersection(std::size_t index,
                                     std::unique_ptr<IntersectionLink> intersection)
{
    assert(intersection && index <= m_intersections.size());
    // The back-pointer is set first, so artery() is already right for the returned reference.
    intersection->m_artery = this;
    LayoutChanged = true;
    auto at = m_intersections.insert(m_intersections.begin() + static_cast<std::ptrdiff_t>(index),
                                     std::move(intersection));
    return **at;
}

std::unique_ptr<IntersectionLink> TDiagramArterial::takeIntersection(std::size_t index)
{
    assert(index < m_intersections.size());
    auto at = m_intersections.begin() + static_cast<std::ptrdiff_t>(index);
    std::unique_ptr<IntersectionLink> taken = std::move(*at);
    m_intersections.erase(at);
    // A taken intersection reports no artery, so RefOf gives it {0, 0} and NextIntersection
    // returns null.
    taken->m_artery = nullptr;
    LayoutChanged = true;
    return taken;
}

TDiagramArterial &TNetwork::appendArtery(std::unique_ptr<TDiagramArterial> artery)
{
    assert(artery);
    m_arteries.push_back(std::move(artery));
    // Appending at the end changes no existing number, but links are still marked stale.
    LinksStale = true;
    return *m_arteries.back();
}

std::unique_ptr<TDiagramArterial> TNetwork::takeArtery(std::size_t index)
{
    assert(index < m_arteries.size());
    auto at = m_arteries.begin() + static_cast<std::ptrdiff_t>(index);
    std::unique_ptr<TDiagramArterial> taken = std::move(*at);
    m_arteries.erase(at);
    // Removing an artery shifts the numbers of all later arteries, so existing slots may be wrong.
    LinksStale = true;
    return taken;
}

int ArteryCount(const TNetwork &network)
{
    return static_cast<int>(network.arteries().size());
}

TDiagramArterial *ArteryByNumber(const TNetwork &network, int n)
{
    const auto &arteries = network.arteries();
    if (arteries.empty())
        return nullptr;
    // Out-of-range numbers are clamped rather than refused. With three arteries, 0 gives the first
    // and 99 the third, so null comes only from an empty list.
    const int index = std::clamp(n, 1, static_cast<int>(arteries.size())) - 1;
    return arteries[static_cast<std::size_t>(index)].get();
}

int ArteryNumber(const TNetwork &network, const TDiagramArterial *artery)
{
    const auto &arteries = network.arteries();
    for (std::size_t i = 0; i < arteries.size(); ++i)
        if (arteries[i].get() == artery)
            return static_cast<int>(i) + 1;
    return 0;
}

int IntersectionCount(const TDiagramArterial &artery)
{
    return static_cast<int>(artery.intersections().size());
}

IntersectionLink *IntersectionByNumber(const TDiagramArterial &artery, int n)
{
    // Unlike ArteryByNumber, any number outside 1..count gives null.
    if (n <= 0 || n > IntersectionCount(artery))
        return nullptr;
    return artery.intersections()[static_cast<std::size_t>(n - 1)].get();
}

int IntersectionNumber(const TDiagramArterial &artery, const IntersectionLink *intersection)
{
    const auto &list = artery.intersections();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == intersection)
            return static_cast<int>(i) + 1;
    return 0;
}

// With duplicate IDNumbers, the first in artery and list order wins.
std::optional<FoundIntersection> FindIntersectionByID(const TNetwork &network, std::int32_t id)
{
    for (const auto &artery : network.arteries())
        for (const auto &intersection : artery->intersections())
            if (intersection->IDNumber == id)
                return FoundIntersection {artery.get(), intersection.get()};
    return std::nullopt;
}

std::uint8_t EffectiveDirection(const TDiagramArterial &artery,
                                const IntersectionLink &intersection)
{
    // A ForwardDirection of 0 means the intersection inherits the artery's.
    return intersection.ForwardDirection != 0 ? intersection.ForwardDirection
                                              : artery.ArterialParms.ForwardDirection;
}

float EffectiveCycle(const TNetwork &network, const IntersectionRecord &intersection)
{
    return network.Parameters.CycleLength * AdjustedCycleFactor(intersection.AdjustedCycle);
}

bool MovementExists(const TDiagramArterial &artery, const IntersectionRecord &intersection,
                    int approach, int movement)
{
    if (approach < 0 || approach >= ApproachCount)
        return false;
    // A OneWay value below 2 names an approach with no traffic. For example, 1 makes approach 1
    // have no movements, and values of 2 and up exclude none.
    const std::uint8_t noTraffic = artery.ArterialParms.OneWay;
    if (noTraffic < 2 && approach == noTraffic)
        return false;
    const ApproachRecord &a = intersection.Approaches[static_cast<std::size_t>(approach)];
    switch (movement) {
    case MvThrough:
        return a.Movements[MvThrough].Split != 0.0f;
    case MvLeft:
        return a.LeftPhaseSeq != LpNone;
    case MvLagLeft:
        return a.LeftPhaseSeq == LpLeadLag;
    case MvPedestrian:
        // Pedestrian movements exist only on approaches 0 and 2.
        return (approach == 0 || approach == 2) && a.PedPhaseSeq != 0;
    default:
        return false;
    }
}

IntersectionLink *NextIntersection(const IntersectionLink &intersection, int direction)
{
    const TDiagramArterial *artery = intersection.artery();
    if (!artery)
        return nullptr;
    const int n = IntersectionNumber(*artery, &intersection);
    // Direction 0 steps to the next number and any other direction to the previous. At either end
    // IntersectionByNumber gives null, as with n - 1 = 0.
    return IntersectionByNumber(*artery, direction == 0 ? n + 1 : n - 1);
}

float DistanceToNext(const IntersectionLink &intersection, int direction)
{
    // Distance is measured from the previous intersection. Forward takes the next one's Distance,
    // backward takes this one's own, and either is 0 at the end of the artery.
    if (direction == 0) {
        const IntersectionLink *next = NextIntersection(intersection, 0);
        return next ? next->Distance : 0.0f;
    }
    return NextIntersection(intersection, 1) ? intersection.Distance : 0.0f;
}

} // namespace korva
