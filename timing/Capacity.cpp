/*
 * Assembles an approach's three lane groups from its lane-group records, with indices 0, 1 and 2
 * for through, left and right. Shared turn lanes are folded into a neighbouring group and volumes
 * follow the lanes. Each group's adjusted saturation flow is then the product of its factors times
 * the ideal flow times its lanes. A left-turn factor that reports a de-facto left lane gives the
 * left turns lanes and repeats the whole computation. Counts are 16-bit and additions saturate at
 * 65535; the last two functions refresh the artery and network maxima of DownStreamCapacity.
 */
#include "Capacity.h"

#include "LeftTurnFactor.h"
#include "Phasing.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

const LaneGroupRecord &Group(const IntersectionRecord &x, int approach, int group)
{
    return x.Approaches[static_cast<std::size_t>(approach)]
        .LaneGroups[static_cast<std::size_t>(group)];
}

std::uint16_t AddWords(std::uint16_t a, std::uint16_t b)
{
    // The sum a + b is taken in int, so it cannot wrap before the min; 65000 + 1000 gives 65535.
    return static_cast<std::uint16_t>(std::min(65535, a + b));
}

std::uint16_t SubtractWords(std::uint16_t a, std::uint16_t b)
{
    // Floors at 0 instead of wrapping: 3 - 5 gives 0.
    return static_cast<std::uint16_t>(a > b ? a - b : 0);
}

// Shared right turns: either they merge into the lane they share, or they
// keep one lane of their own.
void ResolveSharedRight(const IntersectionRecord &x, int approach, TLaneGroupCounts &n)
{
    // Only a shared right-turn group with at least two lanes between through and right is
    // resolved; otherwise the counts stay as given.
    if (!Group(x, approach, LgRightTurn).LanesShared || n[0] + n[2] <= 1)
        return;
    // Compares volume per lane, with through spread over one lane fewer and right over one more.
    // Through 900 on 3 lanes with 1 right lane gives 900/3 = 300 against right 200/2 = 100, so the
    // right lanes merge.
    const double through = AdjustedVolume(Group(x, approach, LgThrough)) / (n[0] + n[2] - 1);
    const double right = AdjustedVolume(Group(x, approach, LgRightTurn)) / (n[2] + 1);
    if (through > right) {
        // With no through lanes but some left lanes, the right lanes join the left group instead.
        std::uint16_t &into = n[0] == 0 && n[1] > 0 ? n[1] : n[0];
        into = AddWords(into, n[2]);
        n[2] = 0;
    } else if (n[0] > 0) {
        // A de-facto right-turn lane can only come from a through lane.
        --n[0];
        ++n[2];
    }
}

void ResolveSharedLeft(const IntersectionRecord &x, int approach, TLaneGroupCounts &n)
{
    if (!Group(x, approach, LgLeftTurn).LanesShared || n[0] + n[1] <= 1)
        return;
    // Shared left lanes always merge, into the through group, or into the right group when there
    // is no through lane but some right lane.
    std::uint16_t &into = n[0] == 0 && n[2] > 0 ? n[2] : n[0];
    into = AddWords(into, n[1]);
    n[1] = 0;
}

void MoveVolume(TLaneGroupCounts &v, int from, int to)
{
    v[static_cast<std::size_t>(to)] =
        AddWords(v[static_cast<std::size_t>(to)], v[static_cast<std::size_t>(from)]);
    v[static_cast<std::size_t>(from)] = 0;
}

// Volumes follow the lanes.
void AssignVolumes(TAssembledApproach &lg)
{
    TLaneGroupCounts &n = lg.Lanes;
    TLaneGroupCounts &v = lg.Volumes;
    // Without through lanes, a turn that has no lanes gives its volume to the other turn; the
    // through volume is left where it is, and nothing moves when both turns have lanes.
    if (n[0] == 0) {
        if (n[2] == 0)
            MoveVolume(v, LgRightTurn, LgLeftTurn);
        else if (n[1] == 0)
            MoveVolume(v, LgLeftTurn, LgRightTurn);
        return;
    }
    // With through lanes, each turn group that has no lanes sends its volume into the through
    // group.
    for (int t = 1; t <= 2; ++t)
        if (n[static_cast<std::size_t>(t)] == 0)
            MoveVolume(v, t, LgThrough);
}

// Step 2a: the left turns take the lanes of their own record plus one.
void GiveLeftTurnsALane(const IntersectionRecord &x, int approach, TAssembledApproach &lg)
{
    const LaneGroupRecord &left = Group(x, approach, LgLeftTurn);
    const auto lanes = AddWords(left.NumOfLanes, 1);
    lg.Lanes[1] = lanes;
    lg.Volumes[1] = RoundToWord(AdjustedVolume(left));
    // The added lanes and the left volume come out of the through group, floored at 0.
    lg.Lanes[0] = SubtractWords(lg.Lanes[0], lanes);
    lg.Volumes[0] = SubtractWords(lg.Volumes[0], lg.Volumes[1]);
}

// The through flow that serves turners travelling in the through group.
void TransferToTurns(const IntersectionRecord &x, int approach, const TAssembledApproach &lg,
                     TLaneGroupCounts &s)
{
    // With no through volume there is nothing to share out, and the division below would be by
    // zero.
    if (lg.Volumes[0] == 0)
        return;
    for (int t = 1; t <= 2; ++t) {
        const auto tt = static_cast<std::size_t>(t);
        // The turners carried in the through group are the record's volume minus what the turn's
        // own group got, and the through flow is split by that share. For example, 120 carried of
        // a through volume of 600 moves 120 x 1800 / 600 = 360 of an s[0] of 1800.
        const double carried = AdjustedVolume(Group(x, approach, t)) - lg.Volumes[tt];
        const std::uint16_t h = RoundToWord(carried * s[0] / lg.Volumes[0]);
        if (h > 0) {
            s[tt] = AddWords(s[tt], h);
            s[0] = SubtractWords(s[0], h);
        }
    }
}

} // namespace

std::uint16_t RoundToWord(double value)
{
    // The negated test also sends NaN to 0.
    if (!(value > 0.0))
        return 0;
    return static_cast<std::uint16_t>(std::min(65535.0, std::nearbyint(value)));
}

double AdjustedVolume(const LaneGroupRecord &group)
{
    return static_cast<double>(group.Volume) * static_cast<double>(group.VolumeMultiplier);
}

TAssembledApproach AssembleLaneGroups(const IntersectionRecord &x, int approach)
{
    TAssembledApproach lg;
    for (int g = 0; g < LaneGroupCount; ++g) {
        const LaneGroupRecord &r = Group(x, approach, g);
        lg.Lanes[static_cast<std::size_t>(g)] = r.NumOfLanes;
        lg.Volumes[static_cast<std::size_t>(g)] = RoundToWord(AdjustedVolume(r));
    }
    // Right runs before left, because the left check reads the through count after any right lanes
    // have merged into it.
    ResolveSharedRight(x, approach, lg.Lanes);
    ResolveSharedLeft(x, approach, lg.Lanes);
    AssignVolumes(lg);
    return lg;
}

double TurnProportion(const IntersectionRecord &x, int approach, const TAssembledApproach &lanes,
                      int turn, int group)
{
    const std::uint16_t v0 = lanes.Volumes[0];
    // The through group, or the only lane, carries the turners not counted in the turn's own
    // group, as a share of the through volume. A left record of 100 with 40 in the left group and
    // a through volume of 600 gives 0.1.
    if (v0 > 0 && (group == LgThrough || lanes.singleLane()))
        return (AdjustedVolume(Group(x, approach, turn))
                - lanes.Volumes[static_cast<std::size_t>(turn)])
            / v0;
    return turn == group ? 1.0 : 0.0;
}

TLaneGroupCounts AdjustedSaturationFlows(const IntersectionRecord &x, float cycle, int approach,
                                         TSatFlowOptions options)
{
    // Both the approach and its opposite are assembled, since the left-turn factor reads the
    // opposing lanes.
    return AdjustedSaturationFlows(x, cycle, approach, options, AssembleLaneGroups(x, approach),
                                   AssembleLaneGroups(x, OppositeApproach[approach]));
}

TLaneGroupCounts AdjustedSaturationFlows(const IntersectionRecord &x, float cycle, int approach,
                                         TSatFlowOptions options, const TAssembledApproach &assembled,
                                         const TAssembledApproach &opposing)
{
    // De-facto left-turn lanes are taken from the approach's own.
    TAssembledApproach own = assembled;
    const TLeftTurnInput in {x, cycle, approach, own, opposing, options.ProtectedOnly};
    TLaneGroupCounts s {};
    bool deFactoLeft = false;
    // The first pass uses the assembled lanes. While any group reports a de-facto left lane, the
    // left turns get their own lanes and all three flows are recomputed.
    do {
        if (deFactoLeft)
            GiveLeftTurnsALane(x, approach, own);
        deFactoLeft = false;
        for (int g = 0; g < LaneGroupCount; ++g) {
            TSatFlowFactors f = LaneGroupFactors(x, approach, own, g);
            const TLeftTurnResult left = LeftTurnFactor(in, g);
            f.LeftTurn = left.Factor;
            deFactoLeft = deFactoLeft || left.DeFactoLeft;
            const auto gg = static_cast<std::size_t>(g);
            // A factor product of 0.9 with an ideal flow of 1900 on 2 lanes gives 3420.
            s[gg] = RoundToWord(f.product() * Group(x, approach, g).IdealSatFlow * own.Lanes[gg]);
        }
    } while (deFactoLeft);
    // The through flow serving turners moves to the turn groups only when the groups may mix.
    if (!options.KeepGroupsSeparate)
        TransferToTurns(x, approach, own, s);
    return s;
}

TLaneGroupCounts AdjustedSaturationFlows(const TNetwork &network, const IntersectionRecord &x,
                                         int approach, TSatFlowOptions options)
{
    return AdjustedSaturationFlows(x, EffectiveCycle(network, x), approach, options);
}

void RecomputeMaxDownStreamCapacity(TDiagramArterial &artery)
{
    // The artery's two directions are read from approaches 0 and 1 of each intersection; an artery
    // with no intersections gets 0.
    for (int d = 0; d < 2; ++d) {
        std::uint16_t largest = 0;
        for (const auto &x : artery.intersections())
            largest =
                std::max(largest, x->Approaches[static_cast<std::size_t>(d)].DownStreamCapacity);
        artery.MaxDownStreamCapacity[d] = largest;
    }
}

void RecomputeMaxDownStreamSatFlow(TNetwork &network)
{
    std::uint16_t largest = 0;
    for (const auto &artery : network.arteries()) {
        // Each artery's maxima are refreshed first, so the network value is built from current
        // ones.
        RecomputeMaxDownStreamCapacity(*artery);
        largest =
            std::max({largest, artery->MaxDownStreamCapacity[0], artery->MaxDownStreamCapacity[1]});
    }
    network.MaxDownStreamSatFlow = largest;
}

} // namespace korva
