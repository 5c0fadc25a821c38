/*
 * Derives one UTDF plan's timing for an intersection of an artery. The free functions read a
 * node's phase records: a phase number q indexes the phase list and the plan's splits from 1, and
 * the BRP digits order phases by barrier, ring and position. ApplyUtdfPlanTiming names the artery
 * when needed, picks the node's plan or its controller's, and runs TPlanTiming::apply. That method
 * sets the adjusted cycle, times each approach, adds exclusive pedestrian phases, fills missing
 * splits and converts the offset, then derives the reference point from the left-turn sequences
 * set earlier.
 */
#include "edit/UtdfPlanTiming.h"

#include "edit/UtdfDirections.h"
#include "model/Defaults.h"
#include "model/Enums.h"
#include "timing/Phasing.h"

#include <algorithm>
#include <cstdio>

namespace korva {

namespace {

std::string Cut60(const std::string &text)
{
    return text.substr(0, IntersectionRecord::TextLength);
}

// Phase 0 marks an empty slot in the four-entry arrays, so it is never reported as held.
bool Holds(const std::array<std::uint8_t, 4> &phases, int q)
{
    return q != 0 && std::find(phases.begin(), phases.end(), q) != phases.end();
}

// DirectionMap[c] gives the lane-group movement indices and the UTDF direction for compass c. Any
// value of which other than through or left selects the right turn.
const TUtdfLaneGroup &GroupOf(const TUtdfIntersection &node, int c, int which)
{
    const TUtdfDirectionMapEntry &entry = node.DirectionMap[c];
    const int movement = which == LgThrough ? entry.Through
        : which == LgLeftTurn               ? entry.Left
                                            : entry.Right;
    return node.group(movement, entry.Direction);
}

// The name of the leg from which approach a arrives; empty without one.
std::string ArrivingLegName(const TDiagramArterial &artery, const IntersectionLink &x,
                            const TUtdfIntersection &node, int a)
{
    const int c = UtdfApproachCompass(artery, x, a);
    if (c < 0)
        return {};
    return node.Layout.LegNames[OppositeUtdf(node.DirectionMap[c].Direction)];
}

// Carries one node's plan onto intersection x and writes into x in place. m_cycle is the plan
// cycle, the divisor that turns each split in seconds into a percent: 30 s of a 90 s cycle gives
// 33.3.
class TPlanTiming
{
public:
    TPlanTiming(const TNetwork &network, const TUtdfExchange &exchange, TDiagramArterial &artery,
                IntersectionLink &x, const TUtdfIntersection &node, const TUtdfTimingPlan &plan)
        : m_network(network)
        , m_exchange(exchange)
        , m_artery(artery)
        , m_x(x)
        , m_node(node)
        , m_plan(plan)
        , m_cycle(plan.CycleLength)
    { }

    // Order matters here: fillGaps copies and fills the splits that timeApproach set, and
    // offsetReference reads the left sequences that fillGaps may add.
    int apply()
    {
        m_x.AdjustedCycle = adjustedCycle();
        for (int c = 0; c < 4; ++c)
            if (const int a = UtdfApproachHeading(m_artery, m_x, c); a >= 0)
                timeApproach(m_x.Approaches[a], c);
        pedestrianPhases();
        fillGaps();
        // The offset in seconds becomes a percent of the plan cycle, so 20 s of an 80 s cycle
        // gives 25.
        if (!IsUtdfMissing(m_plan.Offset) && m_cycle > 0)
            m_x.Offset = NormalisePercent(m_plan.Offset * 100.0f / m_cycle);
        return offsetReference();
    }

private:
    // Compares the plan cycle with the network cycle. 60 against 120 is 0.5, giving half; 180
    // against 120 is 1.5, giving double; 100 against 120 is about 0.83, giving full. A missing
    // plan cycle or a non-positive network cycle also gives full.
    std::uint8_t adjustedCycle() const
    {
        const float network = m_network.Parameters.CycleLength;
        if (IsUtdfMissing(m_cycle) || network <= 0)
            return AcFull;
        const float ratio = m_cycle / network;
        return ratio <= 0.75f ? AcHalf : ratio >= 1.5f ? AcDouble : AcFull;
    }

    // Seconds of a group's protected phases (not excluded), else of its permitted ones.
    float groupSeconds(const TUtdfLaneGroup &g, MovementRecord &movement, bool firstOnly,
                       const std::vector<int> &excluded)
    {
        float seconds = 0;
        const TUtdfPhaseDigits first = UtdfBrp(m_node, g.Phases[0]);
        for (std::size_t slot = 0; slot < g.Phases.size(); ++slot) {
            const int q = g.Phases[slot];
            const float split = UtdfPlanSplit(m_plan, q);
            if (q == 0 || split < 0
                || std::find(excluded.begin(), excluded.end(), q) != excluded.end())
                continue;
            const TUtdfPhaseDigits b = UtdfBrp(m_node, q);
            // A phase in the first phase's barrier but on another ring runs at the same time, so
            // the longer one counts and the movement takes its phase. For phases 2 and 6 of one
            // barrier on rings 1 and 2, with 20 s and 25 s, the result is 25 s and phase 6.
            // Sequential phases of 10 s and 20 s add up to 30 s.
            if (b[0] == first[0] && b[1] != first[1]) {
                seconds = std::max(seconds, split);
                SetUtdfMovementPhase(movement, m_node, q);
            } else if (!(firstOnly && seconds > 0)) {
                seconds += split;
            }
        }
        // Permitted phases count only when no protected phase gave time, and a missing split adds
        // nothing.
        if (seconds == 0)
            for (int q : g.PermPhases)
                seconds += std::max(UtdfPlanSplit(m_plan, q), 0.0f);
        return seconds;
    }

    void timeApproach(ApproachRecord &approach, int c)
    {
        approach.LeftPhaseSeq = UtdfLeftPhaseSequence(m_node, c);
        const bool leadLag = approach.LeftPhaseSeq == LpLeadLag;
        MovementRecord &through = approach.Movements[MvThrough];
        MovementRecord &left = approach.Movements[MvLeft];
        const TUtdfLaneGroup &leftGroup = GroupOf(m_node, c, LgLeftTurn);
        // Without a positive plan cycle no split is computed. The left sequence is still set and
        // may still copy the through record below.
        if (m_cycle > 0) {
            const TUtdfLaneGroup *g = &GroupOf(m_node, c, LgThrough);
            std::vector<int> excluded;
            // When right turn on red is off and the through movement's current phase is in neither
            // the through group's protected nor its permitted phases, the right-turn group times
            // the through movement instead. In that case the phases of the counter-clockwise
            // direction's left group are left out.
            if (!approach.RightTurnOnRed && !Holds(g->Phases, through.SplitPhase)
                && !Holds(g->PermPhases, through.SplitPhase)) {
                g = &GroupOf(m_node, c, LgRightTurn);
                excluded = UtdfGroupPhases(GroupOf(m_node, CompassCounterClockwise(c), LgLeftTurn));
            }
            through.Split = groupSeconds(*g, through, false, excluded) * 100.0f / m_cycle;
            left.Split = groupSeconds(leftGroup, left, leadLag, {}) * 100.0f / m_cycle;
            if (leadLag)
                approach.Movements[MvLagLeft].Split = lagLeftSeconds(leftGroup) * 100.0f / m_cycle;
        }
        const bool oneSided = approach.LeftPhaseSeq == LpLead || approach.LeftPhaseSeq == LpLag
            || approach.LeftPhaseSeq == LpSplitLead || approach.LeftPhaseSeq == LpSplitLag;
        // A one-sided left that got neither a split nor a phase takes the whole through record,
        // clearances included.
        if (oneSided && left.Split == 0 && left.SplitPhase == 0)
            left = through;
    }

    // The lagging left of a lead-and-lag approach: its first protected phase 2..4 with a
    // split, else its permitted phases 2..4 together.
    float lagLeftSeconds(const TUtdfLaneGroup &left) const
    {
        // Slots 1 to 3 skip the leading slot 0, and the first of them with a split gives the lag
        // time alone. For phases 3, 5 and 7, where 5 and 7 have splits, the result is the split of
        // 5.
        for (int k = 1; k < 4; ++k)
            if (left.Phases[k] != 0 && UtdfPlanSplit(m_plan, left.Phases[k]) >= 0)
                return UtdfPlanSplit(m_plan, left.Phases[k]);
        float seconds = 0;
        for (int k = 1; k < 4; ++k)
            seconds += std::max(UtdfPlanSplit(m_plan, left.PermPhases[k]), 0.0f);
        return seconds;
    }

    static bool NamesPhase(const TUtdfIntersection &node, int q)
    {
        for (const auto &movement : node.LaneGroups)
            for (const TUtdfLaneGroup &g : movement)
                if (Holds(g.Phases, q) || Holds(g.PermPhases, q))
                    return true;
        return false;
    }

    // A phase with time that no lane group of the node or of its controller's other
    // nodes runs: an exclusive pedestrian phase.
    bool pedestrianOnly(int q) const
    {
        if (NamesPhase(m_node, q))
            return false;
        // Nodes on this node's controller run the same phases, so a phase that any of them uses is
        // not exclusive.
        for (const auto &other : m_exchange.nodes())
            if (other.get() != &m_node && other->Controller == m_node.Controller
                && NamesPhase(*other, q))
                return false;
        return true;
    }

    void pedestrianPhases()
    {
        if (m_cycle <= 0)
            return;
        // The negated comparison also skips the -1 that marks a missing split.
        for (int q = 1; q <= static_cast<int>(m_plan.Splits.size()); ++q) {
            if (!(UtdfPlanSplit(m_plan, q) > 0) || !pedestrianOnly(q))
                continue;
            const TUtdfPhaseDigits brp = UtdfBrp(m_node, q);
            int street = 2; // East when no street runs beside it
            int beside = 0;
            // Looks through compass directions 0 to 2 for a through or left group whose first
            // phase shares q's barrier and ring. The first match fixes the street the crossing
            // runs beside and the phase it is ordered against.
            for (int c : {0, 1, 2}) {
                for (int which : {LgThrough, LgLeftTurn}) {
                    const std::vector<int> phases = UtdfGroupPhases(GroupOf(m_node, c, which));
                    const int first = phases.empty() ? 0 : phases.front();
                    const TUtdfPhaseDigits b = UtdfBrp(m_node, first);
                    if (first != 0 && b[0] == brp[0] && b[1] == brp[1]) {
                        street = c;
                        beside = first;
                        break;
                    }
                }
                if (beside != 0)
                    break;
            }
            const int a = UtdfApproachHeading(m_artery, m_x, street);
            if (a < 0)
                continue;
            ApproachRecord &pedestrian = m_x.Approaches[PedestrianApproach[a]];
            // Because beside shares q's barrier and ring, only position decides here: q at
            // position 2 beside a phase at position 1 lags. Without any beside phase, the result
            // is lead.
            pedestrian.PedPhaseSeq =
                beside != 0 && CompareUtdfPhases(m_node, q, beside) > 0 ? LpLag : LpLead;
            MovementRecord &movement = pedestrian.Movements[MvPedestrian];
            SetUtdfMovementPhase(movement, m_node, q);
            movement.Split = UtdfPlanSplit(m_plan, q) * 100.0f / m_cycle;
        }
    }

    bool phaseListed(int q) const { return q > 0 && q <= static_cast<int>(m_node.Phases.size()); }

    // Throughs without time borrow it; splits without time take their minimum; two
    // lefts of one street without order get one from their positions.
    void fillGaps()
    {
        const float effective = EffectiveCycle(m_network, m_x);
        for (int a = 0; a < ApproachCount; ++a) {
            ApproachRecord &approach = m_x.Approaches[a];
            const ApproachRecord &opposite = m_x.Approaches[OppositeApproach[a]];
            const bool throughLanes = approach.LaneGroups[LgThrough].NumOfLanes > 0;
            MovementRecord &through = approach.Movements[MvThrough];
            // A through with no time copies its own left record when the approach has a left
            // sequence, otherwise the opposite through record when it has through lanes. This
            // happens only when the opposite approach has no left sequence or this approach has no
            // through lanes.
            if ((opposite.LeftPhaseSeq == LpNone || !throughLanes) && through.Split == 0) {
                if (approach.LeftPhaseSeq != LpNone)
                    through = approach.Movements[MvLeft];
                else if (throughLanes)
                    through = opposite.Movements[MvThrough];
            }
            for (int m : {MvThrough, MvLeft}) {
                MovementRecord &movement = approach.Movements[m];
                // A movement still without time takes its minimum split less 0.01 s, as a percent
                // of the effective cycle. A minimum of 8 s in an 80 s cycle gives 9.9875.
                if (movement.Split <= 0 && effective > 0)
                    movement.Split = (movement.SplitMin - 0.01f) * 100.0f / effective;
                // With no effective cycle, or a minimum of 0.01 s or less, the movement ends with
                // split, yellow and red all zero.
                if (movement.Split <= 0)
                    movement.Split = movement.SplitYellow = movement.SplitRed = 0;
            }
        }
        // Approaches 0 and 1, and then 2 and 3, form one street. Their lefts get an order only
        // when neither has a sequence, both have listed phases with time, and neither shares the
        // other side's through phase.
        for (int a : {0, 2}) {
            ApproachRecord &one = m_x.Approaches[a];
            ApproachRecord &other = m_x.Approaches[a + 1];
            const int p = one.Movements[MvLeft].SplitPhase;
            const int q = other.Movements[MvLeft].SplitPhase;
            if (one.LeftPhaseSeq != LpNone || other.LeftPhaseSeq != LpNone || !phaseListed(p)
                || !phaseListed(q) || p == other.Movements[MvThrough].SplitPhase
                || q == one.Movements[MvThrough].SplitPhase || !(one.Movements[MvLeft].Split > 0)
                || !(other.Movements[MvLeft].Split > 0))
                continue;
            const TUtdfPhaseDigits bp = UtdfBrp(m_node, p), bq = UtdfBrp(m_node, q);
            // Both lefts must be on one ring at different positions, and the smaller position
            // leads. Positions 1 and 2 make the first approach lead and the second lag.
            if (bp[1] != bq[1] || bp[2] == bq[2])
                continue;
            const bool oneFirst = bp[2] < bq[2];
            one.LeftPhaseSeq = oneFirst ? LpLead : LpLag;
            other.LeftPhaseSeq = oneFirst ? LpLag : LpLead;
        }
    }

    // The reference point from the plan's reference phases: the UTDF mark (0 found, 1 not).
    int offsetReference()
    {
        // These tables map the plan's reference type, capped at 3, to a reference point. One is
        // for both lefts of a street being reference phases, the other for both throughs.
        static constexpr std::uint8_t BothLefts[4] = {2, 5, 2, 2};
        static constexpr std::uint8_t BothThroughs[4] = {2, 4, 0, 1};
        const int type = std::min<int>(m_plan.ReferenceType, 3);
        const auto &r = m_plan.ReferencePhases;
        // Street 0 is tried before street 1. The first street that yields a reference sets it and
        // sets the side-street flag.
        for (int street = 0; street < 2; ++street) {
            const ApproachRecord &first = m_x.Approaches[street * 2];
            const ApproachRecord &second = m_x.Approaches[street * 2 + 1];
            const bool lefts = first.LeftPhaseSeq != LpNone && second.LeftPhaseSeq != LpNone
                && Holds(r, first.Movements[MvLeft].SplitPhase)
                && Holds(r, second.Movements[MvLeft].SplitPhase);
            const bool t0 = Holds(r, first.Movements[MvThrough].SplitPhase);
            const bool t1 = Holds(r, second.Movements[MvThrough].SplitPhase);
            int reference = -1;
            if (lefts)
                reference = BothLefts[type];
            else if (t0 && t1)
                reference = BothThroughs[type];
            else if (t0 || t1)
                reference = oneThrough(t0 ? first : second, t0 ? second : first, type);
            if (reference < 0)
                continue;
            m_x.OffsetReference = static_cast<std::uint8_t>(reference);
            m_x.OffsetForSideStreet = street == 1;
            return 0;
        }
        m_x.OffsetReference = OrEndArterialPhaseGreen;
        m_x.OffsetForSideStreet = false;
        return 1;
    }

    // t is the approach whose through is a reference phase and o is the other. For type 1 the
    // result is 4 when o's left lags and t's does not, or when both lag and t's through split is
    // smaller; otherwise it is 3. Other types give 1 when o's left leads, else 0.
    static int oneThrough(const ApproachRecord &t, const ApproachRecord &o, int type)
    {
        if (type != 1)
            return o.LeftPhaseSeq == LpLead ? 1 : 0;
        if ((o.LeftPhaseSeq == LpLag && t.LeftPhaseSeq != LpLag)
            || (o.LeftPhaseSeq == LpLag && t.LeftPhaseSeq == LpLag
                && t.Movements[MvThrough].Split < o.Movements[MvThrough].Split))
            return 4;
        return 3;
    }

    const TNetwork &m_network;
    const TUtdfExchange &m_exchange;
    TDiagramArterial &m_artery;
    IntersectionLink &m_x;
    const TUtdfIntersection &m_node;
    const TUtdfTimingPlan &m_plan;
    float m_cycle;
};

} // namespace

int UtdfApproachCompass(const TDiagramArterial &artery, const IntersectionLink &x, int a)
{
    // Subtracting DirNorth turns the direction name into compass 0 to 3. Any other result means x
    // has no compass direction.
    const int c = ApproachDirectionName(EffectiveDirection(artery, x), a) - DirNorth;
    return c >= 0 && c < 4 ? c : -1;
}

int UtdfApproachHeading(const TDiagramArterial &artery, const IntersectionLink &x, int c)
{
    for (int a = 0; a < ApproachCount; ++a)
        if (UtdfApproachCompass(artery, x, a) == c)
            return a;
    return -1;
}

TUtdfPhaseDigits UtdfBrp(const TUtdfIntersection &node, int q)
{
    // Outside 1 to the list size the digits are all zero, so unlisted phases compare alike.
    return q > 0 && q <= static_cast<int>(node.Phases.size()) ? node.Phases[q - 1].BRP
                                                              : TUtdfPhaseDigits {};
}

int CompareUtdfPhases(const TUtdfIntersection &node, int q, int r)
{
    const TUtdfPhaseDigits a = UtdfBrp(node, q), b = UtdfBrp(node, r);
    // Phases on one barrier and ring compare by position; otherwise the barrier decides. As a
    // result, two rings of one barrier compare equal: (1,1,2) against (1,1,1) gives 1, and (1,2,1)
    // against (1,1,3) gives 0.
    if (a[0] == b[0] && a[1] == b[1])
        return int(a[2]) - int(b[2]);
    return int(a[0]) - int(b[0]);
}

std::vector<int> UtdfGroupPhases(const TUtdfLaneGroup &g)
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

float UtdfPlanSplit(const TUtdfTimingPlan &plan, int q)
{
    return q > 0 && q <= static_cast<int>(plan.Splits.size()) && !IsUtdfMissing(plan.Splits[q - 1])
        ? plan.Splits[q - 1]
        : -1.0f;
}

std::uint8_t UtdfLeftPhaseSequence(const TUtdfIntersection &node, int c)
{
    const TUtdfLaneGroup &left = GroupOf(node, c, LgLeftTurn);
    const TUtdfLaneGroup &through = GroupOf(node, c, LgThrough);
    const std::vector<int> opposing = UtdfGroupPhases(GroupOf(node, OppositeCompass(c), LgThrough));
    bool lead = false, lag = false;
    // Each left phase is compared with each opposing through phase. Coming before any of them
    // means lead, coming after any means lag, and both together mean lead and lag.
    for (int q : UtdfGroupPhases(left))
        for (int r : opposing) {
            lead = lead || CompareUtdfPhases(node, q, r) < 0;
            lag = lag || CompareUtdfPhases(node, q, r) > 0;
        }
    // When the phase order says nothing, a left with lanes on an approach without through lanes
    // leads.
    if (!lead && !lag && left.Lanes > 0 && through.Lanes == 0)
        lead = true;
    // If the left is still unordered, the approach's own through phases are compared with the
    // opposing ones. A through on the same barrier as an opposing through but on another ring runs
    // beside it, and this clears any order found.
    if (!lead && !lag) {
        bool sideBySide = false;
        for (int q : UtdfGroupPhases(through))
            for (int r : opposing) {
                const TUtdfPhaseDigits a = UtdfBrp(node, q), b = UtdfBrp(node, r);
                sideBySide = sideBySide || (a[0] == b[0] && a[1] != b[1]);
                lead = lead || CompareUtdfPhases(node, q, r) < 0;
                lag = lag || CompareUtdfPhases(node, q, r) > 0;
            }
        if (sideBySide)
            lead = lag = false;
    }
    return lead && lag ? LpLeadLag : lead ? LpLead : lag ? LpLag : LpNone;
}

int UtdfMovementPhase(const TUtdfIntersection &node, int movement, int direction, int slot)
{
    const TUtdfLaneGroup &g = node.group(movement, direction);
    int phase = g.Phases[slot - 1];
    // For slot 1 of a group with two protected phases, the first phase that no group of another
    // movement and another direction holds is preferred. Only groups differing in both movement
    // and direction are checked. If no such phase exists, the slot-1 phase stays.
    if (slot == 1 && phase != 0 && g.Phases[1] != 0)
        for (int q : g.Phases) {
            if (q == 0)
                continue;
            bool elsewhere = false;
            for (int m = 0; m < UtdfMovementCount && !elsewhere; ++m)
                for (int d = 0; d < UtdfDirectionCount && !elsewhere; ++d)
                    if (m != movement && d != direction)
                        elsewhere = Holds(node.group(m, d).Phases, q);
            if (!elsewhere) {
                phase = q;
                break;
            }
        }
    // An empty protected slot falls back to the permitted phase of the same slot.
    return phase != 0 ? phase : g.PermPhases[slot - 1];
}

void SetUtdfMovementPhase(MovementRecord &movement, const TUtdfIntersection &node, int phase)
{
    // The phase number is clamped into the byte that stores it. A phase without a record keeps the
    // movement's earlier clearances.
    movement.SplitPhase = static_cast<std::uint8_t>(std::clamp(phase, 0, 255));
    if (phase <= 0 || phase > static_cast<int>(node.Phases.size()))
        return;
    const TUtdfPhase &record = node.Phases[phase - 1];
    // Only positive values are copied, so a zero field leaves the movement's value as it was.
    if (record.DontWalk > 0)
        movement.FlashingDontWalkTime = record.DontWalk;
    if (record.Yellow > 0)
        movement.SplitYellow = record.Yellow;
    if (record.AllRed > 0)
        movement.SplitRed = record.AllRed;
    if (record.MinSplit > 0)
        movement.SplitMin = record.MinSplit;
}

const TUtdfTimingPlan *UtdfPlanOrFirst(const TUtdfIntersection &node, const std::string &name)
{
    if (const TUtdfTimingPlan *plan = node.findPlan(name))
        return plan;
    return node.Plans.empty() ? nullptr : &node.Plans.front();
}

std::string NoPlanDataMessage(std::int32_t node, const std::string &plan)
{
    char head[80];
    // Only the head containing the number goes through the fixed buffer. The plan name is appended
    // as std::string, so a name of any length fits, and the text matches NoPlanDataText.
    std::snprintf(head, sizeof head, "Unable to set timing data for intersection #%d\r\n",
                  static_cast<int>(node));
    return head + ("There is no data for this intersection in Timing Plan \"" + plan + "\".");
}

int ApplyUtdfPlanTiming(const TNetwork &network, const TUtdfExchange &exchange,
                        TDiagramArterial &artery, IntersectionLink &x,
                        const TUtdfIntersection &node, const std::string &plan, TPrompter *prompter)
{
    // An unnamed artery takes the arriving leg of approach 0, else approach 1, joined with the
    // plan and cut to the text length: leg "Main St" with plan "AM" gives "Main St, AM". The name
    // is set even when no plan is found below.
    if (artery.ArterialParms.DiagramName.empty())
        for (int a : {0, 1})
            if (const std::string name = ArrivingLegName(artery, x, node, a); !name.empty()) {
                artery.ArterialParms.DiagramName = Cut60(name + ", " + plan);
                break;
            }
    const TUtdfTimingPlan *k = UtdfPlanOrFirst(node, plan);
    // A node without plans that does not run its own controller uses the plans of the node that
    // exchange.find returns for its Controller value.
    if (!k && !node.ownController())
        if (const TUtdfIntersection *controller = exchange.find(node.Controller))
            k = UtdfPlanOrFirst(*controller, plan);
    if (!k) {
        if (prompter)
            prompter->ask(TMessageKind::Error, NoPlanDataMessage(node.IntID, plan), BtnOk | BtnHelp,
                          UtdfHelpTopic);
        return 1;
    }
    return TPlanTiming(network, exchange, artery, x, node, *k).apply();
}

} // namespace korva
