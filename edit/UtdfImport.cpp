/*
 * Builds the network's arteries from a UTDF exchange for one timing plan. BuildNetworkFromUtdf
 * first prepares every node: it marks one-legged unsignalised nodes Type 1, lists legs to missing
 * nodes and analyses the direction map. It then resets the network, and TNetworkBuilder walks each
 * node's streets, turning every run of two or more signalised nodes into an artery whose
 * intersections take their approaches, phases and plan timing from the nodes. The builder's Marks
 * then feed FindLinksByID, and controller links, band resets and scale synchronisation follow in
 * that order. The walks share state through each node's UsedStreets bits, so a street already
 * covered is not built again.
 */
#include "edit/UtdfImport.h"

#include "edit/CrossingMerge.h"
#include "edit/IdLinks.h"
#include "edit/LinkIntersections.h"
#include "edit/LinkedCopies.h"
#include "edit/UtdfDirections.h"
#include "edit/UtdfPlanTiming.h"
#include "files/UtdfPlans.h"
#include "model/Defaults.h"
#include "model/Enums.h"
#include "model/Scales.h"
#include "timing/Bands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace korva {

namespace {

// Non-positive values and NaN give 0 (the negated test catches NaN); larger values cap at 65535
// and lose their fraction, e.g. 70000 gives 65535 and 12.9 gives 12.
std::uint16_t Clamp16(double value)
{
    if (!(value > 0))
        return 0;
    return static_cast<std::uint16_t>(std::min(value, 65535.0));
}

// Keeps at most IntersectionRecord::TextLength characters; shorter text is returned whole.
std::string Cut60(const std::string &text)
{
    return text.substr(0, IntersectionRecord::TextLength);
}

// Phase 0 marks an empty slot and never matches.
bool Holds(const std::array<std::uint8_t, 4> &phases, int q)
{
    return q != 0 && std::find(phases.begin(), phases.end(), q) != phases.end();
}

// Speed finish gives an approach still without a positive one.
inline constexpr float DefaultSpeed = 27.97f;
// Name of the position measurement that fill attaches to nodes with usable coordinates.
inline constexpr const char *GpsMeasurementName = "From UTDF File";

// One builder serves one build, since m_built and Marks accumulate over every walk.
class TNetworkBuilder
{
public:
    TNetworkBuilder(TNetwork &network, TUtdfExchange &exchange, const std::string &plan,
                    const TPreferences &prefs, TPrompter *prompter)
        : m_network(network)
        , m_exchange(exchange)
        , m_plan(plan)
        , m_prefs(prefs)
        , m_prompter(prompter)
    { }

    int build()
    {
        // Walks every node in each compass direction; a walk covers both directions of its street,
        // so later walks over the same street stop at the UsedStreets test.
        for (int c = 0; c < 4; ++c)
            for (const auto &node : m_exchange.nodes())
                walk(*node, c);
        return m_built;
    }

    // Result of ApplyUtdfPlanTiming for each intersection this builder made; BuildNetworkFromUtdf
    // hands it to FindLinksByID.
    std::unordered_map<const IntersectionLink *, int> Marks;

private:
    // The next node travelling compass direction t from x.
    TUtdfIntersection *next(const TUtdfIntersection &x, int t) const
    {
        // Traffic heading against t arrives over the leg on x's t side, so that leg leads on;
        // going North uses the leg South-bound traffic arrives over. A non-positive ID gives null.
        const int leg = OppositeUtdf(x.DirectionMap[OppositeCompass(t)].Direction);
        const std::int32_t id = x.Layout.LegIDs[leg];
        return id > 0 ? m_exchange.find(id) : nullptr;
    }

    float length(const TUtdfIntersection &x, int t, const TUtdfIntersection &y) const
    {
        const int leg = OppositeUtdf(x.DirectionMap[OppositeCompass(t)].Direction);
        // Prefers the leg's recorded distance; otherwise the straight line between the two
        // positions.
        if (x.Layout.LegDistances[leg] > 0)
            return x.Layout.LegDistances[leg];
        return static_cast<float>(
            std::hypot(double(y.Layout.X) - x.Layout.X, double(y.Layout.Y) - x.Layout.Y));
    }

    // The compass direction at y of the traffic arriving from x (the street may bend).
    int directionFrom(const TUtdfIntersection &y, const TUtdfIntersection &x, int fallback) const
    {
        // Finds the compass direction c at y whose leg on the side opposite c leads back to x;
        // fallback keeps the old direction when y has no such leg.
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
        // The two UTDF directions of this street at n; a set bit means an earlier walk already
        // covered it.
        const int bits = (1 << map[d].Direction) | (1 << map[OppositeCompass(d)].Direction);
        // Also skips nodes of Type 1 or 2, and streets where neither approach serves its through
        // movement.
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
            // Each step back takes the compass direction at y, so a bending street is followed.
            back = directionFrom(*y, *s, back);
            s = y;
        }
        // Forward is the reverse of the last backward direction.
        int t = OppositeCompass(back);
        seen = {s->IntID};
        bool used = false;
        float walked = 0;
        // Marks x's forward direction used, noting whether an earlier walk already had it, then
        // moves on; it returns false at a dead end or at a node seen before.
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
        // Unsignalised nodes before the first signal are marked but not kept; a street without
        // signals ends here.
        while (!signalised(*x))
            if (!step(x))
                return;
        // The first stop's Distance is the length from the street's start; each later one's is the
        // length from the previous stop, unsignalised nodes in between included.
        std::vector<TStop> stops {{x, walked, t}};
        walked = 0;
        while (step(x))
            if (signalised(*x)) {
                stops.push_back({x, walked, t});
                walked = 0;
            }
        // An artery needs two signalised stops and is dropped when any node on the walk was
        // already used, though the bits this walk set stay set.
        if (stops.size() < 2 || used)
            return;
        makeArtery(stops);
    }

    void makeArtery(const std::vector<TStop> &stops)
    {
        TDiagramArterial &artery = NewArtery(m_network, m_prefs);
        artery.ArterialParms.DiagramName.clear();
        // Positions count from 1 in walk order.
        int position = 1;
        std::array<int, 4> directions {};
        for (const TStop &stop : stops) {
            // The artery's forward direction follows each stop while its intersection is added and
            // filled; afterwards it becomes the most frequent stop direction.
            artery.ArterialParms.ForwardDirection =
                static_cast<std::uint8_t>(DirNorth + stop.Direction);
            IntersectionLink &x =
                artery.appendIntersection(NewIntersection(m_network, artery, position++, m_prefs));
            x.ForwardDirection = static_cast<std::uint8_t>(DirNorth + stop.Direction);
            x.Distance = stop.Distance;
            ++directions[stop.Direction];
            fill(artery, x, *stop.Node);
        }
        // A name is built only when nothing in the loop set one.
        if (artery.ArterialParms.DiagramName.empty())
            artery.ArterialParms.DiagramName = Cut60("(Unnamed artery), " + m_plan);
        // Ties go to the lowest compass index, e.g. stops heading North, East, East, North give
        // North.
        const int most = static_cast<int>(std::max_element(directions.begin(), directions.end())
                                          - directions.begin());
        artery.ArterialParms.ForwardDirection = static_cast<std::uint8_t>(DirNorth + most);
        finish(artery);
        ++m_built;
    }

    // Hourly flow of the counts of a lane group; 0 without a usable count.
    int hourlyVolume(const TUtdfIntersection &node, int movement, int direction) const
    {
        // Averages the nonzero records and scales the average by 60 / CountDuration: records 100,
        // 0 and 120 with CountDuration 15 give 220 × 60 / (2 × 15) = 440. Zero records add to
        // neither sum nor count.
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

    void fill(TDiagramArterial &artery, IntersectionLink &x, const TUtdfIntersection &node)
    {
        x.IDNumber = node.IntID;
        x.X = node.Layout.X;
        x.Y = node.Layout.Y;
        x.IntersectName = intersectionName(artery, x, node);
        const double lat = node.Layout.Latitude, lon = node.Layout.Longitude;
        // Coordinates are used only when present, nonzero and within ±90 latitude and ±180
        // longitude; they are stored in radians.
        if (!IsUtdfMissing(lat) && !IsUtdfMissing(lon) && lat != 0 && lon != 0
            && std::abs(lat) <= 90 && std::abs(lon) <= 180) {
            constexpr double Radians = std::numbers::pi / 180.0;
            x.Measurements.push_back({GpsMeasurementName, lat * Radians, lon * Radians, 0.0});
        }
        // Only compass directions with a heading on this artery become approaches; phases are set
        // in a second pass, after every approach has its lane groups.
        for (int c = 0; c < 4; ++c)
            if (const int a = UtdfApproachHeading(artery, x, c); a >= 0)
                fillApproach(x.Approaches[a], a, node, c);
        for (int c = 0; c < 4; ++c)
            if (const int a = UtdfApproachHeading(artery, x, c); a >= 0)
                fillPhases(x.Approaches[a], node, c);
        Marks[&x] = ApplyUtdfPlanTiming(m_network, m_exchange, artery, x, node, m_plan, m_prompter);
    }

    void fillApproach(ApproachRecord &approach, int a, const TUtdfIntersection &node, int c)
    {
        const TUtdfDirectionMapEntry &entry = node.DirectionMap[c];
        const int u = entry.Direction;
        const TUtdfLaneGroup &through = node.group(entry.Through, u);
        // The record's through, left and right lane groups take the UTDF movements the direction
        // map chose for compass direction c.
        const std::pair<LaneGroupIndex, int> groups[] = {
            {LgThrough, entry.Through}, {LgLeftTurn, entry.Left}, {LgRightTurn, entry.Right}};
        for (const auto &[index, movement] : groups) {
            const TUtdfLaneGroup &g = node.group(movement, u);
            LaneGroupRecord &lanes = approach.LaneGroups[index];
            // Hourly counts win over the group's Volume field; fields copied only when positive
            // keep the record's earlier value otherwise.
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
            // Growth is a percentage, so 110 becomes a multiplier of 1.1.
            if (g.Growth > 0)
                lanes.VolumeMultiplier = g.Growth / 100.0f;
            lanes.Buses = static_cast<float>(g.BusStops);
            // A negative Parking means no parking lane, and its manoeuvres then count 0.
            lanes.ParkingManeuvers = static_cast<float>(std::max(g.Parking, 0));
            lanes.HasParkingLane = g.Parking >= 0;
        }
        // Sharing is read from the through group's Shared bits: bit 1 for the left turn, bit 2 for
        // the right.
        approach.LaneGroups[LgLeftTurn].LanesShared = (through.Shared & 1) != 0;
        approach.LaneGroups[LgRightTurn].LanesShared = (through.Shared & 2) != 0;
        // Approaches 0 and 1, the ones finish treats as the artery's own directions, get a
        // downstream capacity of through saturation flow times lanes, e.g. 1800 × 2 = 3600.
        if (a < 2)
            approach.DownStreamCapacity =
                Clamp16(double(approach.LaneGroups[LgThrough].IdealSatFlow)
                        * approach.LaneGroups[LgThrough].NumOfLanes);
        if (through.Speed > 0)
            approach.Speed = through.Speed;
    }

    // Turn permissions, movement phases and the left-turn order of compass direction c.
    void fillPhases(ApproachRecord &approach, const TUtdfIntersection &node, int c)
    {
        const TUtdfDirectionMapEntry &entry = node.DirectionMap[c];
        const int u = entry.Direction;
        const TUtdfLaneGroup &through = node.group(entry.Through, u);
        const TUtdfLaneGroup &left = node.group(entry.Left, u);
        const TUtdfLaneGroup &right = node.group(entry.Right, u);
        const auto throughOf = [&](int compass) -> const TUtdfLaneGroup & {
            const TUtdfDirectionMapEntry &e = node.DirectionMap[compass];
            return node.group(e.Through, e.Direction);
        };
        // Only the first permitted phase of the right group is considered.
        const int rightPermitted = right.PermPhases[0];
        // A permitted left needs the left group's first permitted phase among the through group's
        // protected phases.
        approach.PermittedLeft = Holds(through.Phases, left.PermPhases[0]);
        // Right turn on red follows from a SatFlowRTOR of at least 1, or from the right's
        // permitted phase running with this through, this left, or the through of either compass
        // direction a quarter turn away.
        approach.RightTurnOnRed = right.SatFlowRTOR >= 1 || Holds(through.Phases, rightPermitted)
            || Holds(left.Phases, rightPermitted)
            || Holds(throughOf(CompassClockwise(c)).Phases, rightPermitted)
            || Holds(throughOf(CompassCounterClockwise(c)).Phases, rightPermitted);
        MovementRecord &throughMovement = approach.Movements[MvThrough];
        SetUtdfMovementPhase(throughMovement, node, UtdfMovementPhase(node, entry.Through, u));
        SetUtdfMovementPhase(approach.Movements[MvLeft], node,
                             UtdfMovementPhase(node, entry.Left, u));
        // A through without a split phase falls back to the right group's first protected phase,
        // or, when that is 0 and right turn on red is off, to its first permitted phase.
        if (throughMovement.SplitPhase == 0) {
            int phase = right.Phases[0];
            if (phase == 0 && !approach.RightTurnOnRed)
                phase = right.PermPhases[0];
            SetUtdfMovementPhase(throughMovement, node, phase);
        }
        approach.LeftPhaseSeq = UtdfLeftPhaseSequence(node, c);
        // Lead-lag approaches also get a lagging left phase.
        if (approach.LeftPhaseSeq == LpLeadLag)
            SetUtdfMovementPhase(approach.Movements[MvLagLeft], node,
                                 UtdfMovementPhase(node, entry.Left, u, 2));
    }

    std::string intersectionName(const TDiagramArterial &artery, const IntersectionLink &x,
                                 const TUtdfIntersection &node) const
    {
        // Cross-street approaches 2 and 3 name the intersection after the leg their traffic
        // arrives over; failing that, the node's name, then its ID.
        for (int a : {2, 3}) {
            const int c = UtdfApproachCompass(artery, x, a);
            if (c < 0)
                continue;
            const std::string &name =
                node.Layout.LegNames[OppositeUtdf(node.DirectionMap[c].Direction)];
            if (!name.empty())
                return Cut60(name);
        }
        if (!node.Layout.Name.empty())
            return Cut60(node.Layout.Name);
        return "Intersection #" + std::to_string(node.IntID);
    }

    // Speeds, band starts and stops, one-way streets and the reference point of a new
    // artery, both directions.
    void finish(TDiagramArterial &artery)
    {
        const auto &list = artery.intersections();
        // Direction 0 runs the list forward and direction 1 backward, so k == 0 is the first
        // intersection in that order.
        for (int d = 0; d < 2; ++d) {
            const auto laneCount = [&](const IntersectionLink &x, int a) {
                int lanes = 0;
                for (const LaneGroupRecord &g : x.Approaches[a].LaneGroups)
                    lanes += g.NumOfLanes;
                return lanes;
            };
            bool anyHere = false, anyThere = false;
            for (std::size_t k = 0; k < list.size(); ++k) {
                IntersectionLink &x = *list[d == 0 ? k : list.size() - 1 - k];
                ApproachRecord &approach = x.Approaches[d];
                // Each approach takes its downstream neighbour's speed in the same direction; a
                // speed still not positive becomes DefaultSpeed.
                if (const IntersectionLink *down = NextIntersection(x, d))
                    approach.Speed = down->Approaches[d].Speed;
                if (approach.Speed <= 0)
                    approach.Speed = DefaultSpeed;
                // Only intersections whose direction differs from the artery's keep their own.
                if (x.ForwardDirection == artery.ArterialParms.ForwardDirection)
                    x.ForwardDirection = 0;
                // A band stops where this direction has no through lanes but the opposite one has;
                // otherwise it starts at the first intersection.
                const bool stop = approach.LaneGroups[LgThrough].NumOfLanes == 0
                    && x.Approaches[1 - d].LaneGroups[LgThrough].NumOfLanes > 0;
                if (stop)
                    x.Bands[d][0].BandAction = BAStop;
                else if (k == 0)
                    x.Bands[d][0].BandAction = BAStart;
                anyHere = anyHere || laneCount(x, d) > 0;
                anyThere = anyThere || laneCount(x, 1 - d) > 0;
            }
            // While OneWay holds 2, an artery with no lanes at all in direction d but some in the
            // other becomes one-way with OneWay = d.
            if (artery.ArterialParms.OneWay == 2 && !anyHere && anyThere)
                artery.ArterialParms.OneWay = static_cast<std::uint8_t>(d);
        }
        // The artery's offset reference becomes the most common of the intersections' references
        // 0..8; a tie keeps the current one, and a current one out of range counts as 0.
        std::array<int, 9> references {};
        for (const auto &x : list)
            if (x->OffsetReference < references.size())
                ++references[x->OffsetReference];
        std::uint8_t &reference = artery.ArterialParms.OffsetReference;
        for (std::uint8_t r = 0; r < references.size(); ++r)
            if (references[r] > (reference < references.size() ? references[reference] : 0))
                reference = r;
        RecomputeVerticalScale(m_network, artery, m_prefs);
        RecomputeHorizontalScale(artery, m_prefs);
    }

    TNetwork &m_network;
    TUtdfExchange &m_exchange;
    std::string m_plan;
    const TPreferences &m_prefs;
    TPrompter *m_prompter;
    int m_built = 0;
};

// Number of legs with a positive ID.
int LegCount(const TUtdfIntersection &node)
{
    return static_cast<int>(std::count_if(node.Layout.LegIDs.begin(), node.Layout.LegIDs.end(),
                                          [](std::int32_t id) { return id > 0; }));
}

void ListDanglingLegs(const TUtdfExchange &exchange, const TUtdfIntersection &node,
                      TScrollableWarning &warning)
{
    // The heading line is written once per node, before its first missing neighbour.
    bool named = false;
    for (std::int32_t id : node.Layout.LegIDs)
        if (id > 0 && !exchange.find(id)) {
            if (!named)
                warning.Lines.push_back("Node #" + std::to_string(node.IntID)
                                        + " connects to missing nodes(s):");
            named = true;
            warning.Lines.push_back("\t#" + std::to_string(id));
        }
}

// True when some lane group of the node lists q as a protected or permitted phase.
bool NamesPhase(const TUtdfIntersection &node, int q)
{
    for (const auto &movement : node.LaneGroups)
        for (const TUtdfLaneGroup &g : movement)
            if (Holds(g.Phases, q) || Holds(g.PermPhases, q))
                return true;
    return false;
}

// "Offsets Only" when the node and its controller run some timed phase differently,
// else "All Timings".
int ControllerLinkKind(const TUtdfIntersection &node, const TUtdfIntersection &controller,
                       const std::string &plan)
{
    const TUtdfTimingPlan *k = UtdfPlanOrFirst(node, plan);
    if (!k)
        return LinkAllTimings;
    // Only phases with a positive split in the node's plan are compared; a node with no plan links
    // all timings.
    for (int q = 1; q <= static_cast<int>(k->Splits.size()); ++q)
        if (UtdfPlanSplit(*k, q) > 0 && NamesPhase(node, q) != NamesPhase(controller, q))
            return LinkOffsetsOnly;
    return LinkAllTimings;
}

void LinkControllers(TNetwork &network, const TUtdfExchange &exchange, const std::string &plan,
                     const TPreferences &prefs)
{
    for (const auto &node : exchange.nodes()) {
        if (node->ownController())
            continue;
        // Skips nodes whose controller is unknown, not built, or already in the same intersection.
        const TUtdfIntersection *controller = exchange.find(node->Controller);
        if (!controller)
            continue;
        const auto own = FindIntersectionByID(network, node->IntID);
        const auto other = FindIntersectionByID(network, controller->IntID);
        if (!own || !other || own->intersection == other->intersection)
            continue;
        const int kind = ControllerLinkKind(*node, *controller, plan);
        // A failed ring merge leaves the pair unlinked.
        if (!MergeRings(network, *other->intersection, *own->intersection, kind))
            continue;
        // An "Offsets Only" link shares the offset and nothing else.
        if (kind == LinkOffsetsOnly)
            AlignOffset(network, prefs, *other->intersection, *own->intersection);
        else
            CrossingMerge(network, prefs, *other->intersection, *own->intersection, kind);
    }
}

void ResetAllBands(TNetwork &network)
{
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections()) {
            // Intersections without a positive effective cycle keep their bands.
            const float cycle = EffectiveCycle(network, *x);
            if (cycle <= 0)
                continue;
            for (int d = 0; d < 2; ++d) {
                ResetBandOffsets(*x, cycle, d);
                ResetBandWidths(*x, cycle, d);
            }
        }
}

} // namespace

TUtdfBuildResult BuildNetworkFromUtdf(TNetwork &network, TUtdfExchange &exchange,
                                      const std::string &plan, const TPreferences &prefs,
                                      TPrompter *prompter)
{
    TUtdfBuildResult result;
    // An empty exchange returns a default result, without the warning's text set.
    if (exchange.nodes().empty())
        return result;
    result.DanglingLegs.Text = DanglingLegsText;
    result.DanglingLegs.HelpTopic = UtdfHelpTopic;
    for (const auto &node : exchange.nodes()) {
        // A one-legged, unsignalised node of Type 0 becomes Type 1, which the street walk skips.
        if (node->Layout.Type == 0 && LegCount(*node) == 1 && !IsUtdfSignalised(exchange, *node))
            node->Layout.Type = 1;
        ListDanglingLegs(exchange, *node, result.DanglingLegs);
        // Direction analysis must come before building, because the walk reads DirectionMap and
        // relies on UsedStreets being cleared.
        AnalyseDirections(exchange, *node);
    }
    exchange.CurrentPlan = plan;
    ResetNetwork(network);
    // The network cycle is set only when the plans yield one.
    if (const auto cycle = NetworkCycleFromPlans(exchange, plan))
        network.Parameters.CycleLength = *cycle;
    TNetworkBuilder builder(network, exchange, plan, prefs, prompter);
    result.ArteriesBuilt = builder.build();
    // Intersections the builder did not make pass 0.
    FindLinksByID(network, prefs, [&](const IntersectionLink &x) {
        const auto it = builder.Marks.find(&x);
        return it == builder.Marks.end() ? 0 : it->second;
    });
    // Controllers are linked after the ID links; bands are then reset from each intersection's
    // effective cycle, and scales synchronised last.
    LinkControllers(network, exchange, plan, prefs);
    ResetAllBands(network);
    SynchroniseScales(network, prefs);
    return result;
}

} // namespace korva
