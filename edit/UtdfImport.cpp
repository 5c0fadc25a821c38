#include "edit/UtdfImport.h"

#include "edit/IdLinks.h"
#include "files/UtdfPlans.h"
#include "model/Defaults.h"
#include "model/Enums.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace korva {

namespace {

int OppositeCompass(int c)
{
    return c ^ 1;
}

int OppositeUtdf(int d)
{
    return d ^ 1;
}

std::uint16_t Clamp16(double value)
{
    if (!(value > 0))
        return 0;
    return static_cast<std::uint16_t>(std::min(value, 65535.0));
}

std::string Cut60(const std::string &text)
{
    return text.substr(0, IntersectionRecord::TextLength);
}

class TNetworkBuilder
{
public:
    TNetworkBuilder(TNetwork &network, TUtdfExchange &exchange, const std::string &plan,
                    const TPreferences &prefs)
        : m_network(network)
        , m_exchange(exchange)
        , m_plan(plan)
        , m_prefs(prefs)
    { }

    int build()
    {
        for (int c = 0; c < 4; ++c)
            for (const auto &node : m_exchange.nodes())
                walk(*node, c);
        return m_built;
    }

    std::unordered_map<const IntersectionLink *, int> Marks;

private:
    // The next node travelling compass direction t from x.
    TUtdfIntersection *next(const TUtdfIntersection &x, int t) const
    {
        const int leg = OppositeUtdf(x.DirectionMap[OppositeCompass(t)].Direction);
        const std::int32_t id = x.Layout.LegIDs[leg];
        return id > 0 ? m_exchange.find(id) : nullptr;
    }

    float length(const TUtdfIntersection &x, int t, const TUtdfIntersection &y) const
    {
        const int leg = OppositeUtdf(x.DirectionMap[OppositeCompass(t)].Direction);
        if (x.Layout.LegDistances[leg] > 0)
            return x.Layout.LegDistances[leg];
        return static_cast<float>(
            std::hypot(double(y.Layout.X) - x.Layout.X, double(y.Layout.Y) - x.Layout.Y));
    }

    // The compass direction at y of the traffic arriving from x (the street may bend).
    int directionFrom(const TUtdfIntersection &y, const TUtdfIntersection &x, int fallback) const
    {
        for (int c = 0; c < 4; ++c)
            if (next(y, OppositeCompass(c)) == &x)
                return c;
        return fallback;
    }

    bool signalised(const TUtdfIntersection &x) const { return IsUtdfSignalised(m_exchange, x); }

    struct TStop
    {
        TUtdfIntersection *Node;
        float Distance;
        int Direction;
    };

    void walk(TUtdfIntersection &n, int d)
    {
        const TUtdfDirectionMap &map = n.DirectionMap;
        const int bits = (1 << map[d].Direction) | (1 << map[OppositeCompass(d)].Direction);
        if ((n.UsedStreets & bits) != 0 || n.Layout.Type == 1 || n.Layout.Type == 2
            || !(n.serves(map[d].Through, map[d].Direction)
                 || n.serves(map[OppositeCompass(d)].Through, map[OppositeCompass(d)].Direction)))
            return;
        // Back to the start of the street; a node seen before ends it (ring roads).
        std::unordered_set<std::int32_t> seen {n.IntID};
        TUtdfIntersection *s = &n;
        int back = OppositeCompass(d);
        while (TUtdfIntersection *y = next(*s, back)) {
            if (!seen.insert(y->IntID).second)
                break;
            back = directionFrom(*y, *s, back);
            s = y;
        }
        int t = OppositeCompass(back);
        seen = {s->IntID};
        bool used = false;
        float walked = 0;
        const auto step = [&](TUtdfIntersection *&x) {
            const int bit = 1 << x->DirectionMap[t].Direction;
            used = used || (x->UsedStreets & bit) != 0;
            x->UsedStreets |= bit;
            TUtdfIntersection *y = next(*x, t);
            if (!y || !seen.insert(y->IntID).second)
                return false;
            walked += length(*x, t, *y);
            t = directionFrom(*y, *x, t);
            x = y;
            return true;
        };
        TUtdfIntersection *x = s;
        while (!signalised(*x))
            if (!step(x))
                return;
        std::vector<TStop> stops {{x, walked, t}};
        walked = 0;
        while (step(x))
            if (signalised(*x)) {
                stops.push_back({x, walked, t});
                walked = 0;
            }
        if (stops.size() < 2 || used)
            return;
        makeArtery(stops);
    }

    void makeArtery(const std::vector<TStop> &stops)
    {
        TDiagramArterial &artery = NewArtery(m_network, m_prefs);
        artery.ArterialParms.DiagramName.clear();
        int position = 1;
        std::array<int, 4> directions {};
        for (const TStop &stop : stops) {
            artery.ArterialParms.ForwardDirection =
                static_cast<std::uint8_t>(DirNorth + stop.Direction);
            IntersectionLink &x =
                artery.appendIntersection(NewIntersection(m_network, artery, position++, m_prefs));
            x.ForwardDirection = static_cast<std::uint8_t>(DirNorth + stop.Direction);
            x.Distance = stop.Distance;
            ++directions[stop.Direction];
            fill(artery, x, *stop.Node);
        }
        if (artery.ArterialParms.DiagramName.empty())
            artery.ArterialParms.DiagramName = Cut60("(Unnamed artery), " + m_plan);
        const int most = static_cast<int>(std::max_element(directions.begin(), directions.end())
                                          - directions.begin());
        artery.ArterialParms.ForwardDirection = static_cast<std::uint8_t>(DirNorth + most);
        for (const auto &x : artery.intersections())
            if (x->ForwardDirection == artery.ArterialParms.ForwardDirection)
                x->ForwardDirection = 0;
        ++m_built;
    }

    int compassOf(const TDiagramArterial &artery, const IntersectionLink &x, int approach) const
    {
        return ApproachDirectionName(EffectiveDirection(artery, x), approach) - DirNorth;
    }

    // Hourly flow of the counts of a lane group; 0 without a usable count.
    int hourlyVolume(const TUtdfIntersection &node, int movement, int direction) const
    {
        double sum = 0;
        int records = 0;
        for (const TUtdfCount &count : node.Counts) {
            const int v = count.Volumes[movement][direction];
            sum += v;
            records += v != 0;
        }
        if (records == 0 || m_exchange.CountDuration <= 0)
            return 0;
        return static_cast<int>(
            std::lround(sum * 60.0 / (double(records) * m_exchange.CountDuration)));
    }

    // A movement's phase from a lane group, slot 1.
    int phaseOf(const TUtdfIntersection &node, int movement, int direction) const
    {
        const TUtdfLaneGroup &g = node.group(movement, direction);
        int phase = g.Phases[0];
        if (phase != 0 && g.Phases[1] != 0)
            for (int q : g.Phases) {
                if (q == 0)
                    continue;
                bool elsewhere = false;
                for (int m = 0; m < UtdfMovementCount; ++m)
                    for (int d = 0; d < UtdfDirectionCount; ++d)
                        if (m != movement && d != direction)
                            for (int other : node.group(m, d).Phases)
                                elsewhere = elsewhere || other == q;
                if (!elsewhere) {
                    phase = q;
                    break;
                }
            }
        return phase != 0 ? phase : g.PermPhases[0];
    }

    static void setClearances(MovementRecord &movement, const TUtdfIntersection &node, int phase)
    {
        movement.SplitPhase = UtdfByte(phase);
        if (phase <= 0 || phase > static_cast<int>(node.Phases.size()))
            return;
        const TUtdfPhase &record = node.Phases[phase - 1];
        if (record.DontWalk > 0)
            movement.FlashingDontWalkTime = record.DontWalk;
        if (record.Yellow > 0)
            movement.SplitYellow = record.Yellow;
        if (record.AllRed > 0)
            movement.SplitRed = record.AllRed;
        if (record.MinSplit > 0)
            movement.SplitMin = record.MinSplit;
    }

    // Seconds of a lane group's phases in the plan; with firstOnly the phases after the
    // first that has a split add nothing (the left turn that also lags).
    static float splitSeconds(const TUtdfIntersection &node, const TUtdfTimingPlan &plan,
                              const TUtdfLaneGroup &g, bool firstOnly = false)
    {
        float seconds = 0;
        const TUtdfPhaseDigits first = Brp(node, g.Phases[0]);
        for (int q : g.Phases) {
            if (PlanSplit(plan, q) < 0 || q == 0)
                continue;
            const TUtdfPhaseDigits b = Brp(node, q);
            if (q != g.Phases[0] && b[0] == first[0] && b[1] != first[1])
                seconds = std::max(seconds, PlanSplit(plan, q));
            else if (!(firstOnly && seconds > 0))
                seconds += PlanSplit(plan, q);
        }
        if (seconds == 0)
            for (int q : g.PermPhases)
                seconds += std::max(PlanSplit(plan, q), 0.0f);
        return seconds;
    }

    void fill(TDiagramArterial &artery, IntersectionLink &x, const TUtdfIntersection &node)
    {
        x.IDNumber = node.IntID;
        x.X = node.Layout.X;
        x.Y = node.Layout.Y;
        x.IntersectName = intersectionName(artery, x, node);
        if (artery.ArterialParms.DiagramName.empty())
            artery.ArterialParms.DiagramName = streetName(artery, x, node);
        const TUtdfTimingPlan *plan = node.findPlan(m_plan);
        if (!plan && !node.Plans.empty())
            plan = &node.Plans.front();
        if (!plan && !node.ownController())
            if (const TUtdfIntersection *controller = m_exchange.find(node.Controller))
                plan = controller->findPlan(m_plan);
        const float cycle = plan ? plan->CycleLength : UtdfMissing;
        for (int a = 0; a < ApproachCount; ++a) {
            const int c = compassOf(artery, x, a);
            if (c < 0 || c > 3)
                continue;
            fillApproach(x.Approaches[a], a, node, c, plan);
        }
        if (!plan)
            return;
        const float ratio = cycle > 0 ? cycle / m_network.Parameters.CycleLength : 1.0f;
        x.AdjustedCycle = IsUtdfMissing(cycle) ? AcFull
            : ratio <= 0.75f                   ? AcHalf
            : ratio >= 1.5f                    ? AcDouble
                                               : AcFull;
        const float effective = EffectiveCycle(m_network, x);
        for (ApproachRecord &approach : x.Approaches)
            for (int m : {MvThrough, MvLeft}) {
                MovementRecord &movement = approach.Movements[m];
                if (movement.Split <= 0 && effective > 0)
                    movement.Split = (movement.SplitMin - 0.01f) * 100.0f / effective;
                if (movement.Split <= 0)
                    movement.Split = movement.SplitYellow = movement.SplitRed = 0;
            }
        if (!IsUtdfMissing(plan->Offset) && cycle > 0)
            x.Offset = NormalisePercent(plan->Offset * 100.0f / cycle);
        Marks[&x] = offsetReference(x, *plan);
    }

    void fillApproach(ApproachRecord &approach, int a, const TUtdfIntersection &node, int c,
                      const TUtdfTimingPlan *plan)
    {
        const TUtdfDirectionMapEntry &entry = node.DirectionMap[c];
        const int u = entry.Direction;
        const TUtdfLaneGroup &through = node.group(entry.Through, u);
        const TUtdfLaneGroup &left = node.group(entry.Left, u);
        const TUtdfLaneGroup &right = node.group(entry.Right, u);
        const std::pair<LaneGroupIndex, int> groups[] = {
            {LgThrough, entry.Through}, {LgLeftTurn, entry.Left}, {LgRightTurn, entry.Right}};
        for (const auto &[index, movement] : groups) {
            const TUtdfLaneGroup &g = node.group(movement, u);
            LaneGroupRecord &lanes = approach.LaneGroups[index];
            const int hourly = hourlyVolume(node, movement, u);
            lanes.Volume = Clamp16(hourly != 0 ? hourly : g.Volume);
            lanes.ConflictingPeds = Clamp16(g.Peds);
            if (g.IdealFlow > 0)
                lanes.IdealSatFlow = Clamp16(g.IdealFlow);
            lanes.NumOfLanes = Clamp16(g.Lanes);
            if (g.Width > 0)
                lanes.AverageWidth = g.Width;
            lanes.Grade = g.Grade;
            lanes.HeavyVehicles = static_cast<float>(g.HeavyVehicles);
            if (g.PHF > 0)
                lanes.PeakHourFactor = g.PHF;
            if (g.Growth > 0)
                lanes.VolumeMultiplier = g.Growth / 100.0f;
            lanes.Buses = static_cast<float>(g.BusStops);
            lanes.ParkingManeuvers = static_cast<float>(std::max(g.Parking, 0));
            lanes.HasParkingLane = g.Parking >= 0;
        }
        approach.LaneGroups[LgLeftTurn].LanesShared = (through.Shared & 1) != 0;
        approach.LaneGroups[LgRightTurn].LanesShared = (through.Shared & 2) != 0;
        if (a < 2)
            approach.DownStreamCapacity =
                Clamp16(double(approach.LaneGroups[LgThrough].IdealSatFlow)
                        * approach.LaneGroups[LgThrough].NumOfLanes);
        if (through.Speed > 0)
            approach.Speed = through.Speed;
        const auto protectedBy = [](const TUtdfLaneGroup &g, int q) {
            return q != 0 && std::find(g.Phases.begin(), g.Phases.end(), q) != g.Phases.end();
        };
        approach.PermittedLeft = protectedBy(through, left.PermPhases[0]);
        approach.RightTurnOnRed = right.SatFlowRTOR >= 1
            || protectedBy(through, right.PermPhases[0]) || protectedBy(left, right.PermPhases[0]);
        MovementRecord &throughMovement = approach.Movements[MvThrough];
        MovementRecord &leftMovement = approach.Movements[MvLeft];
        setClearances(throughMovement, node, phaseOf(node, entry.Through, u));
        setClearances(leftMovement, node, phaseOf(node, entry.Left, u));
        if (throughMovement.SplitPhase == 0) {
            int phase = right.Phases[0];
            if (phase == 0 && !approach.RightTurnOnRed)
                phase = right.PermPhases[0];
            setClearances(throughMovement, node, phase);
        }
        approach.LeftPhaseSeq = LeftPhaseSequence(node, c);
        const bool leadLag = approach.LeftPhaseSeq == LpLeadLag;
        MovementRecord &lagLeft = approach.Movements[MvLagLeft];
        if (leadLag)
            setClearances(lagLeft, node, left.Phases[1] != 0 ? left.Phases[1] : left.PermPhases[1]);
        if (plan && plan->CycleLength > 0) {
            const float cycle = plan->CycleLength;
            throughMovement.Split = splitSeconds(node, *plan, through) * 100.0f / cycle;
            leftMovement.Split = splitSeconds(node, *plan, left, leadLag) * 100.0f / cycle;
            if (leadLag)
                lagLeft.Split = lagLeftSeconds(*plan, left) * 100.0f / cycle;
        }
        const bool oneSided = approach.LeftPhaseSeq == LpLead || approach.LeftPhaseSeq == LpLag
            || approach.LeftPhaseSeq == LpSplitLead || approach.LeftPhaseSeq == LpSplitLag;
        if (oneSided && leftMovement.Split == 0 && leftMovement.SplitPhase == 0)
            leftMovement = throughMovement;
    }

    // The split of a plan's phase q, negative when it has none.
    static float PlanSplit(const TUtdfTimingPlan &plan, int q)
    {
        return q > 0 && q <= static_cast<int>(plan.Splits.size())
                && !IsUtdfMissing(plan.Splits[q - 1])
            ? plan.Splits[q - 1]
            : -1.0f;
    }

    // The lagging left of a lead-and-lag approach: its first protected phase 2..4 with a split,
    // else its permitted phases 2..4 together.
    static float lagLeftSeconds(const TUtdfTimingPlan &plan, const TUtdfLaneGroup &left)
    {
        for (int k = 1; k < 4; ++k)
            if (PlanSplit(plan, left.Phases[k]) >= 0 && left.Phases[k] != 0)
                return PlanSplit(plan, left.Phases[k]);
        float seconds = 0;
        for (int k = 1; k < 4; ++k)
            seconds += std::max(PlanSplit(plan, left.PermPhases[k]), 0.0f);
        return seconds;
    }

    static TUtdfPhaseDigits Brp(const TUtdfIntersection &node, int q)
    {
        return q > 0 && q <= static_cast<int>(node.Phases.size()) ? node.Phases[q - 1].BRP
                                                                  : TUtdfPhaseDigits {};
    }

    // Which of two phases runs first: by position within one barrier and ring, else by barrier.
    static int ComparePhases(const TUtdfIntersection &node, int q, int r)
    {
        const TUtdfPhaseDigits a = Brp(node, q), b = Brp(node, r);
        if (a[0] == b[0] && a[1] == b[1])
            return int(a[2]) - int(b[2]);
        return int(a[0]) - int(b[0]);
    }

    // A group's protected phases, or its permitted ones when it has none.
    static std::vector<int> GroupPhases(const TUtdfLaneGroup &g)
    {
        std::vector<int> phases;
        for (int q : g.Phases)
            if (q != 0)
                phases.push_back(q);
        if (phases.empty())
            for (int q : g.PermPhases)
                if (q != 0)
                    phases.push_back(q);
        return phases;
    }

    // Whether the left turn of compass direction c leads, lags, both or neither.
    static std::uint8_t LeftPhaseSequence(const TUtdfIntersection &node, int c)
    {
        const TUtdfDirectionMapEntry &own = node.DirectionMap[c];
        const TUtdfDirectionMapEntry &opposing = node.DirectionMap[OppositeCompass(c)];
        const TUtdfLaneGroup &left = node.group(own.Left, own.Direction);
        const TUtdfLaneGroup &through = node.group(own.Through, own.Direction);
        const std::vector<int> opposingPhases =
            GroupPhases(node.group(opposing.Through, opposing.Direction));
        bool lead = false, lag = false;
        for (int q : GroupPhases(left))
            for (int r : opposingPhases) {
                lead = lead || ComparePhases(node, q, r) < 0;
                lag = lag || ComparePhases(node, q, r) > 0;
            }
        if (!lead && !lag && left.Lanes > 0 && through.Lanes == 0)
            lead = true;
        if (!lead && !lag) {
            bool sideBySide = false;
            for (int q : GroupPhases(through))
                for (int r : opposingPhases) {
                    const TUtdfPhaseDigits a = Brp(node, q), b = Brp(node, r);
                    sideBySide = sideBySide || (a[0] == b[0] && a[1] != b[1]);
                    lead = lead || ComparePhases(node, q, r) < 0;
                    lag = lag || ComparePhases(node, q, r) > 0;
                }
            if (sideBySide)
                lead = lag = false;
        }
        return lead && lag ? LpLeadLag : lead ? LpLead : lag ? LpLag : LpNone;
    }

    // The name of the leg from which approach a arrives; empty without one.
    const std::string &arrivingLegName(const TDiagramArterial &artery, const IntersectionLink &x,
                                       const TUtdfIntersection &node, int a) const
    {
        static const std::string none;
        const int c = compassOf(artery, x, a);
        if (c < 0 || c > 3)
            return none;
        return node.Layout.LegNames[OppositeUtdf(node.DirectionMap[c].Direction)];
    }

    std::string intersectionName(const TDiagramArterial &artery, const IntersectionLink &x,
                                 const TUtdfIntersection &node) const
    {
        for (int a : {2, 3})
            if (const std::string &name = arrivingLegName(artery, x, node, a); !name.empty())
                return Cut60(name);
        if (!node.Layout.Name.empty())
            return Cut60(node.Layout.Name);
        return "Intersection #" + std::to_string(node.IntID);
    }

    // The name of the street arriving at approach 0 (else 1), with the plan; empty without one.
    std::string streetName(const TDiagramArterial &artery, const IntersectionLink &x,
                           const TUtdfIntersection &node) const
    {
        for (int a : {0, 1})
            if (const std::string &name = arrivingLegName(artery, x, node, a); !name.empty())
                return Cut60(name + ", " + m_plan);
        return {};
    }

    // The offset reference from the plan's reference phases: the UTDF mark (0 found, 1 not).
    static int offsetReference(IntersectionLink &x, const TUtdfTimingPlan &plan)
    {
        const auto holds = [&](int phase) {
            return phase != 0
                && std::find(plan.ReferencePhases.begin(), plan.ReferencePhases.end(), phase)
                != plan.ReferencePhases.end();
        };
        static constexpr std::uint8_t Both[4] = {2, 4, 0, 1};
        for (int street = 0; street < 2; ++street) {
            const int a = street * 2;
            const bool first = holds(x.Approaches[a].Movements[MvThrough].SplitPhase);
            const bool second = holds(x.Approaches[a + 1].Movements[MvThrough].SplitPhase);
            if (!first && !second)
                continue;
            const int type = std::min<int>(plan.ReferenceType, 3);
            x.OffsetReference = first && second ? Both[type] : type == 1 ? 3 : 0;
            x.OffsetForSideStreet = street == 1;
            return 0;
        }
        x.OffsetReference = 5;
        x.OffsetForSideStreet = false;
        return 1;
    }

    TNetwork &m_network;
    TUtdfExchange &m_exchange;
    std::string m_plan;
    const TPreferences &m_prefs;
    int m_built = 0;
};

int LegCount(const TUtdfIntersection &node)
{
    return static_cast<int>(std::count_if(node.Layout.LegIDs.begin(), node.Layout.LegIDs.end(),
                                          [](std::int32_t id) { return id > 0; }));
}

// The direction map of a node: diagonal-only nodes put their legs on the compass.
void AnalyseDirections(TUtdfIntersection &node)
{
    const auto &legs = node.Layout.LegIDs;
    const bool main = legs[0] > 0 || legs[1] > 0 || legs[2] > 0 || legs[3] > 0;
    const bool diagonal = legs[4] > 0 || legs[5] > 0 || legs[6] > 0 || legs[7] > 0;
    node.DirectionMap = UtdfDefaultDirectionMap;
    if (diagonal && !main)
        for (int c = 0; c < 4; ++c)
            node.DirectionMap[c].Direction = static_cast<std::uint8_t>(4 + c);
    node.MapFixed = true;
    node.UsedStreets = 0;
}

} // namespace

TUtdfBuildResult BuildNetworkFromUtdf(TNetwork &network, TUtdfExchange &exchange,
                                      const std::string &plan, const TPreferences &prefs)
{
    TUtdfBuildResult result;
    if (exchange.nodes().empty())
        return result;
    for (const auto &node : exchange.nodes()) {
        if (node->Layout.Type == 0 && LegCount(*node) == 1 && !IsUtdfSignalised(exchange, *node))
            node->Layout.Type = 1;
        bool named = false;
        for (std::int32_t id : node->Layout.LegIDs)
            if (id > 0 && !exchange.find(id)) {
                if (!named)
                    result.DanglingLegs.push_back("Node #" + std::to_string(node->IntID)
                                                  + " connects to missing nodes(s):");
                named = true;
                result.DanglingLegs.push_back("\t#" + std::to_string(id));
            }
        AnalyseDirections(*node);
    }
    exchange.CurrentPlan = plan;
    ResetNetwork(network);
    if (const auto cycle = NetworkCycleFromPlans(exchange, plan))
        network.Parameters.CycleLength = *cycle;
    TNetworkBuilder builder(network, exchange, plan, prefs);
    result.ArteriesBuilt = builder.build();
    FindLinksByID(network, prefs, [&](const IntersectionLink &x) {
        const auto it = builder.Marks.find(&x);
        return it == builder.Marks.end() ? 0 : it->second;
    });
    return result;
}

} // namespace korva
