/*
 * Finds where a trip log's path passes an artery's nodes. ComputeCrossings walks each step between
 * consecutive readings and gets the nodes that step passes from StepCandidates, which tests each
 * node with CrossesNode. A node other than the last one recorded is appended. When the node is the
 * same, Judge decides whether this is a new passage, a turnaround, a closer sighting that replaces
 * the last, or the end of the step. MergeTurnarounds then thins duplicate turnarounds, and
 * CrossingTime places a crossing in time within its step.
 */
#include "gps/NodeCrossings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korva {

namespace {

// Speeds in m/s, like the readings, below this make Judge treat a sighting as made at a
// standstill.
constexpr double StandstillSpeed = 0.45; // m/s
constexpr double FeetPerSecondPerMph = 1.46667;

struct TCandidate
{
    int Node = 0;
    TCrossingTest Test;
};

// Replace overwrites the last crossing, EndStep drops the step's remaining candidates, and New and
// NewTurnaround append.
enum class TVerdict { New, NewTurnaround, Replace, EndStep };

// Whether a crossing of the node L was made at is a new one or the same
// passage seen again.
TVerdict Judge(const TTripPath &path, const TNodeCrossing &last, const TNodeCrossing &found, int i,
               const TArteryNode &node)
{
    const bool lastSlow = last.Speed < StandstillSpeed, foundSlow = found.Speed < StandstillSpeed;
    // The nearer sighting wins: an equal or smaller distance replaces the last crossing, and a
    // farther one ends the step.
    const TVerdict closer = found.Distance <= last.Distance ? TVerdict::Replace : TVerdict::EndStep;
    if (lastSlow || foundSlow) {
        // A car that has just come to a dead stop at a node it was still moving at adds nothing
        // more for this step.
        if (found.Speed == 0 && last.Speed != 0)
            return TVerdict::EndStep;
        if (lastSlow && foundSlow)
            return closer;
        return TVerdict::Replace;
    }
    // Headings 90 degrees or more apart (cosine at most 0) mean the car reversed at the node.
    if (std::cos(static_cast<double>(found.Heading) - last.Heading) <= 0)
        return TVerdict::NewTurnaround;
    // Passing again in the same sense counts only after a loop round the
    // block that took longer than a car at the node's speed would.
    const int w = last.Reading + 1;
    const double dt = (path.time(i) - path.time(w)) * SecondsPerDay;
    const double radius = node.Position->NodeRadius;
    // Example: radius 100 ft and found 20 ft off give loop = max(314, 503) = 503 ft. Over dt = 20
    // s that is 503 / (20 × 1.46667) ≈ 17.1 mph, so the passage is new if the node's harmonic
    // speed exceeds that and more than three steps and 503 ft of path lie between.
    const double loop =
        std::max(std::numbers::pi * radius, 2 * std::numbers::pi * (radius - found.Distance));
    if (i - w > 3 && dt > 9 && PathLength(path, w, i) > loop
        && loop / (dt * FeetPerSecondPerMph) < node.HarmonicSpeed)
        return TVerdict::New;
    return closer;
}

// The nodes the step from reading i - 1 to i passes, found walking the
// list, in the order the car passes them.
std::vector<TCandidate> StepCandidates(const TTripPath &path, const TArteryNodes &nodes, int i)
{
    const auto at = [&](int k) {
        return path.Ground[static_cast<std::size_t>(k)];
    };
    const TECEF &A = at(std::max(i - 2, 0)), &B = at(i - 1), &C = at(i);
    std::vector<TCandidate> found;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const auto &position = nodes.Nodes[n].Position;
        const std::optional<TCrossingTest> test =
            position ? CrossesNode(A, B, C, true, *position) : std::nullopt;
        // A node without a position counts as not crossed. The walk stops at the first miss after
        // a hit, so only one run of neighbouring nodes is returned.
        if (test)
            found.push_back({static_cast<int>(n), *test});
        else if (!found.empty())
            break;
    }
    // The sort is stable, so nodes met at the same fraction keep their list order.
    std::stable_sort(found.begin(), found.end(), [](const TCandidate &a, const TCandidate &b) {
        return a.Test.Fraction < b.Test.Fraction;
    });
    return found;
}

// Keeps one crossing of a turnaround at a node, unless the car came back
// the way it went.
void MergeTurnarounds(std::vector<TNodeCrossing> &crossings)
{
    std::size_t j = 1;
    while (j < crossings.size()) {
        const TNodeCrossing &c = crossings[j];
        const bool sameAsBefore = c.Turnaround && crossings[j - 1].Node == c.Node;
        const bool cameBack =
            j >= 2 && j + 1 < crossings.size() && crossings[j - 2].Node == crossings[j + 1].Node;
        // Example: nodes 3, 4, 4 (turnaround), 5 merge to 3, 4, 5, keeping the nearer 4. Nodes 3,
        // 4, 4, 3 stay as they are, since the car came back.
        if (!sameAsBefore || cameBack) {
            ++j;
            continue;
        }
        // j stays put after an erase, so the element that slid into place is checked against its
        // new neighbour.
        if (c.Distance <= crossings[j - 1].Distance)
            crossings.erase(crossings.begin() + static_cast<std::ptrdiff_t>(j) - 1);
        else
            crossings.erase(crossings.begin() + static_cast<std::ptrdiff_t>(j));
    }
}

} // namespace

std::optional<TCrossingTest> CrossesNode(const TECEF &A, const TECEF &B, const TECEF &C,
                                         bool cornerCheck, const TIntersectionPosition &node)
{
    // Written negated so that a NaN length also crosses nothing.
    if (!(Distance3D(B, C, 0, 0) > 0))
        return std::nullopt;
    const TProjection here = ProjectOntoSegment(B, C, node.Position);
    if (here.Fraction >= 0 && here.Fraction <= 1 && here.Distance < node.NodeRadius)
        return TCrossingTest {here.Fraction, here.Distance};
    if (!cornerCheck)
        return std::nullopt;
    const double before = ProjectOntoSegment(A, B, node.Position).Fraction;
    const double atB = StraightDistance(B, node.Position);
    // Example: the node's foot lies past B on A–B (fraction 1.2) and behind B on B–C (fraction
    // -0.3). The product is negative, so a node within its radius of B counts as crossed at B.
    if ((before < 0 || before > 1) && before * here.Fraction < 0 && atB < node.NodeRadius)
        return TCrossingTest {0.0, atB};
    return std::nullopt;
}

std::vector<TNodeCrossing> ComputeCrossings(const TTripPath &path, const TArteryNodes &nodes)
{
    std::vector<TNodeCrossing> crossings;
    for (int i = 1; i < path.count(); ++i) {
        const TTripLogPoint &reading = path.Log.Points[static_cast<std::size_t>(i)];
        for (const TCandidate &candidate : StepCandidates(path, nodes, i)) {
            TNodeCrossing found {candidate.Node,
                                 i - 1,
                                 static_cast<float>(candidate.Test.Fraction),
                                 static_cast<float>(candidate.Test.Distance),
                                 reading.Speed,
                                 reading.Heading,
                                 false};
            if (crossings.empty() || crossings.back().Node != found.Node) {
                crossings.push_back(found);
                continue;
            }
            TNodeCrossing &last = crossings.back();
            const TVerdict verdict =
                Judge(path, last, found, i, nodes.Nodes[static_cast<std::size_t>(found.Node)]);
            // EndStep skips every remaining candidate of this step, not just this node.
            if (verdict == TVerdict::EndStep)
                break;
            if (verdict == TVerdict::Replace) {
                // A replacement keeps the turnaround mark of the passage it refines.
                found.Turnaround = last.Turnaround;
                last = found;
            } else {
                found.Turnaround = verdict == TVerdict::NewTurnaround;
                crossings.push_back(found);
            }
        }
    }
    MergeTurnarounds(crossings);
    return crossings;
}

double CrossingTime(const TTripPath &path, const TNodeCrossing &crossing)
{
    const int r = crossing.Reading;
    // The last reading has no following step, so its time is used as is. Example: times 0.5 and
    // 0.5001 days with fraction 0.4 give 0.50004.
    if (r >= path.last())
        return path.time(r);
    return path.time(r) + (path.time(r + 1) - path.time(r)) * crossing.Fraction;
}

} // namespace korva
