/*
 * Places a trip log's crossings in signal time. LogDiagramOrigin turns the header's times into
 * seconds from the diagram's time zero, and CycleTime reduces a diagram time into one cycle.
 * InBandAt tests a time against the ordinary green bands of one direction at a node.
 * CrossingDirections gives each crossing the direction of the run links around it.
 */
#include "gps/CrossingCycles.h"

#include <cmath>

namespace korva {

namespace {

double Modulo(double value, double period)
{
    // fmod keeps the dividend's sign, so -5 with a period of 60 gives -5, which is lifted to 55.
    const double m = std::fmod(value, period);
    return m < 0 ? m + period : m;
}

bool InBand(const TBandSetArray &bands, double time, double shift)
{
    for (const TBand &band : bands)
        if (band.Period > 0 && Modulo(time - band.Start - shift, band.Period) < band.Width)
            return true;
    return false;
}

} // namespace

double LogDiagramOrigin(const TTripLogHeader &header)
{
    return (header.StartTime - header.SyncTime) * SecondsPerDay + header.TimeShift;
}

std::optional<double> CycleTime(double diagramTime, double cycle)
{
    if (!(cycle > 0) || !std::isfinite(diagramTime))
        return std::nullopt;
    // A remainder rounding up to the cycle is its start.
    const double t = Modulo(diagramTime, cycle);
    return t < cycle ? t : 0.0;
}

bool InBandAt(const TDiagramArterial &artery, int node, int d, double diagramTime)
{
    const IntersectionLink &x = *artery.intersections()[static_cast<std::size_t>(node)];
    if (InBand(x.BandSets[OrdinaryBand][static_cast<std::size_t>(d)].Bands, diagramTime, 0))
        return true;
    // The node before is node-1 when going along the list and node+1 when going against it. Its
    // band reaches this node TravelTime later, so it is tested with that shift.
    const int before = d == 0 ? node - 1 : node + 1;
    if (before < 0 || before >= IntersectionCount(artery))
        return false;
    const BandSetParmRecord &set = artery.intersections()[static_cast<std::size_t>(before)]
                                       ->BandSets[OrdinaryBand][static_cast<std::size_t>(d)];
    return InBand(set.Bands, diagramTime, set.TravelTime);
}

std::vector<int> CrossingDirections(const std::vector<TArteryRun> &runs, std::size_t count)
{
    std::vector<int> directions(count, -1);
    for (const TArteryRun &run : runs)
        for (std::size_t first : run.Links) {
            // A crossing that ends a link takes that link's direction, overriding any direction
            // set by a link it starts. A crossing that only starts a link keeps any direction it
            // already has.
            directions[first + 1] = run.Direction;
            if (directions[first] < 0)
                directions[first] = run.Direction;
        }
    return directions;
}

} // namespace korva
