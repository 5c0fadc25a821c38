#pragma once

// The few ways entries take their snapshots: a value per artery or per
// intersection in network order, or per intersection along a downstream
// walk. Every restore stops at the shorter of the stored values and the
// model, so an entry never reaches past what exists.

#include "model/Network.h"

#include <vector>

namespace korva {

// get(artery) for every artery in order.
template<class T, class Get> std::vector<T> CaptureArteries(const TNetwork &network, Get get)
{
    std::vector<T> values;
    values.reserve(network.arteries().size());
    for (const auto &artery : network.arteries())
        values.push_back(get(static_cast<const TDiagramArterial &>(*artery)));
    return values;
}

// put(artery, value) for every artery in order.
template<class T, class Put>
void RestoreArteries(const TNetwork &network, const std::vector<T> &values, Put put)
{
    const auto &arteries = network.arteries();
    for (std::size_t i = 0; i < arteries.size() && i < values.size(); ++i)
        put(*arteries[i], values[i]);
}

// get(intersection) for every intersection of every artery, in network order.
template<class T, class Get> std::vector<T> CaptureIntersections(const TNetwork &network, Get get)
{
    std::size_t count = 0;
    for (const auto &artery : network.arteries())
        count += artery->intersections().size();
    std::vector<T> values;
    values.reserve(count);
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            values.push_back(get(static_cast<const IntersectionLink &>(*x)));
    return values;
}

// put(intersection, value) in the same order; put answers whether it
// changed something, and the arteries where it did are returned.
template<class T, class Put>
std::vector<TDiagramArterial *> RestoreIntersections(const TNetwork &network,
                                                     const std::vector<T> &values, Put put)
{
    std::vector<TDiagramArterial *> changed;
    std::size_t i = 0;
    for (const auto &artery : network.arteries()) {
        bool any = false;
        for (const auto &x : artery->intersections()) {
            if (i >= values.size())
                break;
            any = put(*x, values[i++]) || any;
        }
        if (any)
            changed.push_back(artery.get());
    }
    return changed;
}

// get(x) for every intersection after this one downstream in a direction.
template<class T, class Get>
std::vector<T> CaptureDownstream(const IntersectionLink &intersection, int direction, Get get)
{
    std::vector<T> values;
    for (const IntersectionLink *x = NextIntersection(intersection, direction); x;
         x = NextIntersection(*x, direction))
        values.push_back(get(*x));
    return values;
}

// put(x, value) along the same walk.
template<class T, class Put>
void RestoreDownstream(const IntersectionLink &intersection, int direction,
                       const std::vector<T> &values, Put put)
{
    std::size_t i = 0;
    for (IntersectionLink *x = NextIntersection(intersection, direction); x && i < values.size();
         x = NextIntersection(*x, direction))
        put(*x, values[i++]);
}

} // namespace korva
