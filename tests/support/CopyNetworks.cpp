/*
 * Builds small test networks for copying intersection parameters between two files, where each
 * field's value comes from one TSeries started from the seed. CopyNetwork resets the network and
 * sets a cycle of 90 plus seed. For each plan it then adds an artery and its intersections, fills
 * each intersection, and fills each approach through FillApproach. All fields draw from the same
 * series in a fixed order, so moving or adding a draw shifts every value after it.
 */
#include "CopyNetworks.h"

#include "model/Defaults.h"

namespace korva::test {

namespace {

// Successive distinct values, apart for each seed.
class TSeries
{
public:
    explicit TSeries(int seed)
        : m_n(seed * 100000)
    { }
    // Values step by 0.125 from 0.5 and stay below 12501, so each one is exact in float. With seed
    // 1 the first call gives 100001 % 100000 = 1, that is 0.625.
    float next() { return 0.5f + static_cast<float>(++m_n % 100000) * 0.125f; }
    // Gives 1 to 60000, never 0.
    std::uint16_t word() { return static_cast<std::uint16_t>(1 + ++m_n % 60000); }
    bool flag() { return ++m_n % 2 == 0; }

private:
    int m_n;
};

void FillApproach(ApproachRecord &a, TSeries &s)
{
    a.RightTurnOnRed = s.flag();
    for (MovementRecord &m : a.Movements) {
        m.SplitMin = s.next();
        m.FlashingDontWalkTime = s.next();
        m.SplitYellow = s.next();
        m.SplitRed = s.next();
        m.StartUpLostTime = s.next();
        m.ClearanceLostTime = s.next();
        // SplitPhase lands in 1..200, and NumOfLanes below lands in 1..4.
        m.SplitPhase = static_cast<std::uint8_t>(1 + s.word() % 200);
    }
    a.Speed = s.next();
    for (LaneGroupRecord &g : a.LaneGroups) {
        g.NumOfLanes = static_cast<std::uint16_t>(1 + s.word() % 4);
        g.LanesShared = s.flag();
        g.HasParkingLane = s.flag();
        g.AverageWidth = s.next();
        g.Grade = s.next();
        g.IsCentralBusinessDistrict = s.flag();
        g.IdealSatFlow = s.word();
        g.HeavyVehicles = s.next();
    }
}

} // namespace

TNetwork CopyNetwork(const std::vector<TArteryPlan> &arteries, int seed)
{
    TNetwork network;
    // The network is reset first so that its defaults stand before any field is overwritten.
    ResetNetwork(network);
    network.Parameters.CycleLength = 90.0f + static_cast<float>(seed);
    TPreferences prefs;
    TSeries s(seed);
    for (const TArteryPlan &plan : arteries) {
        TDiagramArterial &artery = NewArtery(network, prefs);
        artery.ArterialParms.DiagramName = plan.Name;
        artery.ArterialParms.ForwardDirection = static_cast<std::uint8_t>(plan.Direction);
        AddNewIntersections(network, artery, static_cast<int>(plan.Ids.size()), prefs);
        for (std::size_t i = 0; i < plan.Ids.size(); ++i) {
            // The artery was new, so its intersections are exactly the ones just added, in plan
            // order.
            IntersectionLink &x = *artery.intersections()[i];
            x.IDNumber = plan.Ids[i];
            x.IntersectName =
                "Street " + std::to_string(plan.Ids[i]) + " of file " + std::to_string(seed);
            x.Distance = 100.0f * s.next();
            x.X = s.next();
            x.Y = -s.next();
            for (int a = 0; a < ApproachCount; ++a) {
                ApproachRecord &approach = x.Approaches[static_cast<std::size_t>(a)];
                // The pedestrian phase is set before filling; FillApproach leaves PedPhaseSeq
                // alone, so approaches 0 and 2 keep 1.
                if (a == 0 || a == 2)
                    approach.PedPhaseSeq = 1;
                FillApproach(approach, s);
                // With seed 1 this is approach 2, and with seed 2 it is approach 1.
                if ((a + seed) % 4 == 3) { // one approach per file without right-turn lanes
                    approach.LaneGroups[2].NumOfLanes = 0;
                    approach.LaneGroups[2].LanesShared = false;
                }
            }
            // There are seed % 3 + 1 measurements: one for seed 0, three for seed 2. A braced list
            // is evaluated left to right, so the two next() calls run in field order.
            for (int k = 0; k <= seed % 3; ++k)
                x.Measurements.push_back(
                    {"Fix " + std::to_string(k), 0.7 + s.next() * 1e-6, -1.4, s.next()});
        }
    }
    return network;
}

} // namespace korva::test
