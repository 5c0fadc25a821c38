#pragma once

// Networks of default intersections for the tests of linked copies.

#include "model/Defaults.h"
#include "model/LinkRings.h"
#include "model/Network.h"
#include "model/Preferences.h"

#include <string>
#include <vector>

namespace korva::test {

// One artery per forward direction, count default intersections each, named
// "a.i"; the arteries are named "Artery a".
inline TNetwork DirectedArteries(const std::vector<std::uint8_t> &directions, int count = 3)
{
    TNetwork network;
    ResetNetwork(network);
    const TPreferences prefs;
    int a = 0;
    for (std::uint8_t direction : directions) {
        ++a;
        TDiagramArterial &artery = NewArtery(network, prefs);
        artery.ArterialParms.DiagramName = "Artery " + std::to_string(a);
        artery.ArterialParms.ForwardDirection = direction;
        AddNewIntersections(network, artery, count, prefs);
        int i = 0;
        for (const auto &x : artery.intersections())
            x->IntersectName = std::to_string(a) + "." + std::to_string(++i);
    }
    return network;
}

inline IntersectionLink &At(const TNetwork &network, int artery, int intersection)
{
    return *IntersectionByNumber(*ArteryByNumber(network, artery), intersection);
}

inline std::vector<std::string> RingNames(const TNetwork &network, const IntersectionLink &x,
                                          int kind)
{
    std::vector<std::string> names {x.IntersectName};
    for (const IntersectionLink *m : RingMembers(network, x, kind))
        names.push_back(m->IntersectName);
    return names;
}

// Everything the link operations may change, for "nothing changed" checks.
inline std::vector<IntersectionRecord> Records(const TNetwork &network)
{
    std::vector<IntersectionRecord> records;
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            records.push_back(*x);
    return records;
}

} // namespace korva::test
