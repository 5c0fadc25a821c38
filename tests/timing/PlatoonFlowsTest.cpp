// The platoon-progression walk along an artery: what enters each link, how
// the dispersed flow arrives at the next signal, the step counts of signals
// with other cycles, and the queue behind a red.

#include "timing/PlatoonFlows.h"

#include "TimingFixture.h"
#include "model/DriveRule.h"
#include "timing/FlowCapacity.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <vector>

namespace korva::test {
namespace {

// Cycle 100 s. Every signal runs 50 % through splits with 2 s lost time at
// each end, the artery from 25 % (effective green steps 17..44), the cross
// street from 75 %; one through lane with 600 veh/h each way on the
// artery; 30 mph; no dispersion, so platoons only move along the links.
class PlatoonFlowsTest : public ::testing::Test
{
protected:
    PlatoonFlowsTest()
    {
        network.Parameters.CycleLength = 100.0f;
        // appendArtery takes ownership of the new arterial; the fixture keeps only a raw pointer
        // to it, tied to the lifetime of network.
        artery = &network.appendArtery(std::make_unique<TDiagramArterial>());
        artery->ArterialParms.DispersionFactor = 0.0f;
        // ShowFlowCycle holds four entries, and SfAll in each makes every walk drawn; a test that
        // wants an undrawn direction sets an entry to SfNo, as the one-way test does with entry 0.
        artery->ArterialParms.ShowFlowCycle = {SfAll, SfAll, SfAll, SfAll};
    }

    // As the first test shows, distance is the length of the link from the previous signal, so
    // Add(0), Add(440), Add(880) gives links of 440 and 880 ft.
    IntersectionLink &Add(float distance)
    {
        IntersectionRecord x = BlankIntersection();
        SetThroughSplits(x, 50.0f, 25.0f, 2.0f);
        x.Distance = distance;
        for (ApproachRecord &a : x.Approaches)
            a.Speed = 30.0f;
        // Approaches 0 and 1 carry the artery in its two directions; approaches 2 and 3 are the
        // cross street, which tests load by hand.
        for (int a : {0, 1}) {
            Lg(x, a, LgThrough).NumOfLanes = 1;
            Lg(x, a, LgThrough).Volume = 600;
            // The 1900 downstream capacity is what the queue test's green discharge of 2714 counts
            // per step is worked out from.
            x.Approaches[static_cast<std::size_t>(a)].DownStreamCapacity = 1900;
        }
        return AppendIntersection(network, *artery, "Signal", x);
    }

    // When ComputeDirectionFlows yields nothing, the test fails but Walk still returns an empty
    // TDirectionFlows, so callers that index Stops assert on its size first.
    TDirectionFlows Walk(int d, std::uint8_t driveRule = RightHandTraffic)
    {
        auto flows = ComputeDirectionFlows(network, *artery, d, driveRule);
        EXPECT_TRUE(flows.has_value());
        return flows ? *flows : TDirectionFlows {};
    }

    TNetwork network;
    TDiagramArterial *artery = nullptr;
};

// Summing into a 64-bit total keeps saturated steps of 2147483647 from overflowing when several
// are added.
std::int64_t Sum(const TFlowArray &values, int n)
{
    return std::accumulate(values.begin(), values.begin() + n, std::int64_t {0});
}

// Each direction starts from its own end signal, index 0 for direction 0 and index 2 for direction
// 1. Its first stop has a link but no queue, the middle stop has a queue, and the last stop has no
// link, no inflows and no departure.
TEST_F(PlatoonFlowsTest, WalksEachDirectionFromItsFirstSignal)
{
    Add(0);
    Add(440);
    Add(880);
    for (int d : {0, 1}) {
        SCOPED_TRACE(d);
        const TDirectionFlows flows = Walk(d);
        ASSERT_EQ(flows.Stops.size(), 3u);
        EXPECT_EQ(flows.Stops[0].Index, d == 0 ? 0u : 2u);
        EXPECT_EQ(flows.Stops[2].Index, d == 0 ? 2u : 0u);
        EXPECT_FALSE(flows.Stops[0].Queue.has_value());
        ASSERT_TRUE(flows.Stops[0].Link.has_value());
        EXPECT_EQ(flows.Stops[0].Link->ToIndex, 1u);
        // Direction 1's first link runs from signal 2 to signal 1, so it takes signal 2's distance
        // of 880 ft.
        EXPECT_DOUBLE_EQ(flows.Stops[0].Link->Length, d == 0 ? 440.0 : 880.0);
        EXPECT_TRUE(flows.Stops[1].Queue.has_value());
        const TFlowStop &last = flows.Stops[2];
        EXPECT_FALSE(last.Link.has_value());
        EXPECT_FALSE(last.Departs);
        EXPECT_TRUE(last.Inflows.empty());
        // Uniform arrivals at the first signal: the through volume.
        for (int j = 0; j < 60; ++j)
            EXPECT_EQ(flows.Stops[0].Through.Arrivals[static_cast<std::size_t>(j)], 600);
    }
}

// OneWay 1 drops direction 1 altogether, so the call yields no value. SfNo in entry 0 still
// computes both stops of direction 0 but leaves them undrawn. A zero cycle yields a value with no
// stops.
TEST_F(PlatoonFlowsTest, TheDirectionWithoutTrafficHasNoFlowsAndNoIsComputedButNotDrawn)
{
    Add(0);
    Add(440);
    artery->ArterialParms.OneWay = 1;
    EXPECT_FALSE(ComputeDirectionFlows(network, *artery, 1, RightHandTraffic).has_value());
    artery->ArterialParms.ShowFlowCycle[0] = SfNo;
    const TDirectionFlows flows = Walk(0);
    EXPECT_FALSE(flows.Drawn);
    EXPECT_EQ(flows.Stops.size(), 2u);
    network.Parameters.CycleLength = 0.0f;
    EXPECT_TRUE(Walk(0).Stops.empty());
}

TEST_F(PlatoonFlowsTest, TurnsFromTheCrossStreetEnterTheLink)
{
    Add(0);
    Add(440);
    for (const auto &x : artery->intersections()) {
        Lg(*x, 2, LgLeftTurn).Volume = 100;
        Lg(*x, 2, LgRightTurn).Volume = 200;
        Lg(*x, 3, LgLeftTurn).Volume = 300;
        Lg(*x, 3, LgRightTurn).Volume = 400;
    }
    struct TCase
    {
        int d;
        std::uint8_t rule;
        int left, right; // approaches
        std::int32_t leftVolume, rightVolume;
    };
    // Under right-hand traffic, direction 0 takes its left turn from approach 3 and its right from
    // approach 2. Direction 1 swaps these, and so does left-hand traffic for direction 0, hence
    // volumes of 300/200, 100/400 and 100/400.
    const TCase cases[] = {{0, RightHandTraffic, 3, 2, 300, 200},
                           {1, RightHandTraffic, 2, 3, 100, 400},
                           {0, LeftHandTraffic, 2, 3, 100, 400}};
    artery->ArterialParms.OneWay = 2;
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " rule " << int(c.rule));
        const TDirectionFlows flows = Walk(c.d, c.rule);
        const TFlowStop &stop = flows.Stops[0];
        ASSERT_EQ(stop.Inflows.size(), 2u);
        EXPECT_EQ(stop.Inflows[0].Approach, c.left);
        EXPECT_EQ(stop.Inflows[0].Movement, LgLeftTurn);
        EXPECT_EQ(stop.Inflows[0].Profile.Arrivals[0], c.leftVolume);
        EXPECT_EQ(stop.Inflows[1].Approach, c.right);
        EXPECT_EQ(stop.Inflows[1].Movement, LgRightTurn);
        EXPECT_EQ(stop.Inflows[1].Profile.Arrivals[0], c.rightVolume);
        const TFlowLink &link = *stop.Link;
        // The link's departures are, step by step, the through departures plus both turn inflows'
        // departures.
        for (std::size_t j = 0; j < 60; ++j)
            EXPECT_EQ(link.Flow.Departures[j],
                      stop.Through.Departures[j] + stop.Inflows[0].Profile.Departures[j]
                          + stop.Inflows[1].Profile.Departures[j]);
    }
}

// With dispersion on, the 440 ft link takes 10 s at 30 mph (44 ft/s), which is 6 steps of 100/60
// s, and the lag comes to 4.8 steps. The 120 veh/h left turn joins the link flow. Queue->Scale
// brings the link's 60-step mean to the second signal's 500 veh/h, and each arrival step is
// rounded after scaling.
TEST_F(PlatoonFlowsTest, ArrivalsAreTheDispersedLinkFlowScaledToTheApproachVolume)
{
    IntersectionLink &first = Add(0);
    IntersectionLink &second = Add(440); // 440 ft at 30 mph: 10 s, lag 4.8 steps
    artery->ArterialParms.DispersionFactor = 0.35f;
    Lg(first, 3, LgLeftTurn).Volume = 120;
    Lg(second, 0, LgThrough).Volume = 500;
    const TDirectionFlows flows = Walk(0);
    const TFlowLink &link = *flows.Stops[0].Link;
    EXPECT_NEAR(TravelSteps(link.Length, link.Dispersion), 4.8, 1e-9);
    const TFlowStop &next = flows.Stops[1];
    const double scale = next.Queue->Scale;
    EXPECT_NEAR(scale * Sum(link.Flow.Arrivals, 60) / 60.0, 500.0, 1e-9);
    for (std::size_t j = 0; j < 60; ++j)
        EXPECT_EQ(next.Through.Arrivals[j], RoundFlow(link.Flow.Arrivals[j] * scale));
}

TEST_F(PlatoonFlowsTest, AStoppedLinkPassesItsDeparturesOn)
{
    // A speed of 0 on the link's approach makes its arrivals equal its departures, unshifted.
    IntersectionLink &first = Add(0);
    Add(440);
    first.Approaches[0].Speed = 0.0f;
    const TDirectionFlows flows = Walk(0);
    const TFlowLink &link = *flows.Stops[0].Link;
    EXPECT_EQ(link.Flow.Arrivals, link.Flow.Departures);
}

// Steps from first on of one array of a profile.
std::vector<std::int32_t> From(const TFlowArray &values, int first, int last = MaxFlowSteps)
{
    // Returns the steps from first up to, but not including, last.
    return {values.begin() + first, values.begin() + last};
}

// Signal 2 runs a half cycle, and the cross streets get through, permitted-left and right-on-red
// volumes so that every kind of profile is filled. Each profile must still have 60 steps and hold
// zeros past step 60.
TEST_F(PlatoonFlowsTest, ProfilesHoldNoFlowsBeyondTheirStepsNorWhereNoneAreComputed)
{
    Add(0);
    IntersectionLink &half = Add(440);
    Add(440);
    half.AdjustedCycle = AcHalf;
    for (const auto &x : artery->intersections())
        for (int a : {2, 3}) {
            Lg(*x, a, LgThrough).NumOfLanes = 1;
            Lg(*x, a, LgThrough).Volume = 300;
            Lg(*x, a, LgLeftTurn).NumOfLanes = 1;
            Lg(*x, a, LgLeftTurn).Volume = 80;
            Lg(*x, a, LgRightTurn).Volume = 60;
            x->Approaches[static_cast<std::size_t>(a)].RightTurnOnRed = true;
            x->Approaches[static_cast<std::size_t>(a)].PermittedLeft = true;
        }
    for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(d);
        const TDirectionFlows flows = Walk(d);
        ASSERT_EQ(flows.Stops.size(), 3u);
        // The zeros expected in the tail from step 60 to MaxFlowSteps.
        const std::vector<std::int32_t> none(MaxFlowSteps - 60, 0);
        for (const TFlowStop &stop : flows.Stops) {
            std::vector<const TCycleFlowProfile *> profiles {&stop.Through};
            for (const TFlowInflow &turn : stop.Inflows)
                profiles.push_back(&turn.Profile);
            if (stop.Queue)
                for (const TLaneGroupQueue &group : stop.Queue->Groups) {
                    profiles.push_back(&group.Profile);
                    EXPECT_EQ(From(group.Profile.Arrivals, 60), none);
                    // The queue is counted from them, but nothing departs.
                    EXPECT_EQ(From(group.Profile.Departures, 0, stop.N),
                              std::vector<std::int32_t>(60, 0));
                }
            if (stop.Link) {
                profiles.push_back(&stop.Link->Flow);
                EXPECT_EQ(From(stop.Link->Flow.Arrivals, 60), none);
                // A link has no capacity of its own.
                EXPECT_EQ(From(stop.Link->Flow.Capacity, 0, stop.N),
                          std::vector<std::int32_t>(60, 0));
            } else {
                EXPECT_EQ(From(stop.Through.Departures, 0, stop.N),
                          std::vector<std::int32_t>(60, 0));
            }
            // (Uniform arrivals fill every step.)
            for (const TCycleFlowProfile *p : profiles) {
                ASSERT_EQ(p->Steps, 60);
                EXPECT_EQ(From(p->Capacity, 60), none);
                EXPECT_EQ(From(p->Departures, 60), none);
            }
        }
        // The signals do have flows to leave behind.
        EXPECT_GT(Sum(flows.Stops[1].Inflows[0].Profile.Departures, 60), 0);
        EXPECT_GT(Sum(flows.Stops[1].Queue->Groups[0].Profile.Arrivals, 60), 0);
    }
}

// The double-cycle middle signal holds the upstream 60 steps twice in its 120, and its capacity
// follows its own 200 s cycle. Downstream, a full-cycle signal keeps Steps at 60, but its N and
// window reach 120 by repeating.
TEST_F(PlatoonFlowsTest, ADoubleCycleSignalRepeatsTheProfileFromThereOn)
{
    Add(0);
    IntersectionLink &middle = Add(440);
    Add(440);
    middle.AdjustedCycle = AcDouble;
    const TDirectionFlows flows = Walk(0);
    EXPECT_EQ(flows.Stops[0].N, 60);
    const TFlowStop &m = flows.Stops[1];
    EXPECT_EQ(m.Steps, 120);
    EXPECT_EQ(m.N, 120);
    EXPECT_EQ(m.Through.Steps, 120);
    // The upstream cycle repeated, not stretched.
    for (std::size_t j = 0; j < 60; ++j)
        EXPECT_EQ(m.Through.Arrivals[60 + j], m.Through.Arrivals[j]) << j;
    // The signal's own 200 s cycle: green from round(120 x 26 %) + 1 = 32
    // to round(120 x 74 %) = 89.
    EXPECT_EQ(m.Through.Capacity[30], 0);
    // Capacity is indexed from 0, so green steps 32 to 89 are indices 31 to 88.
    EXPECT_GT(m.Through.Capacity[31], 0);
    EXPECT_GT(m.Through.Capacity[88], 0);
    EXPECT_EQ(m.Through.Capacity[89], 0);
    // Downstream a full-cycle signal repeats its 60 steps in the 120.
    const TFlowStop &last = flows.Stops[2];
    EXPECT_EQ(last.Steps, 60);
    EXPECT_EQ(last.N, 120);
    for (std::size_t j = 0; j < 60; ++j)
        EXPECT_EQ(last.Through.Capacity[60 + j], last.Through.Capacity[j]);
    EXPECT_EQ(last.Window.Last, 120);
}

TEST_F(PlatoonFlowsTest, TheQueueBackGrowsThroughTheRed)
{
    IntersectionLink &first = Add(0);
    IntersectionLink &second = Add(440);
    // With a 100 % split the first signal passes its 600 veh/h on in every step, so the second
    // signal's arrivals are uniform.
    Mv(first, 0, MvThrough).Split = 100.0f; // 600 veh/h leave in every step
    second.Approaches[0].ShowQueue = LgThrough;
    const TDirectionFlows flows = Walk(0);
    const TFlowStop &stop = flows.Stops[1];
    ASSERT_TRUE(stop.Queue.has_value());
    const TFlowQueue &queue = *stop.Queue;
    // The link already delivers the second signal's 600 veh/h, so no scaling is needed.
    EXPECT_DOUBLE_EQ(queue.Scale, 1.0);
    EXPECT_EQ(queue.LaneGroup, LgThrough);
    const TLaneGroupQueue &through = queue.Groups[LgThrough];
    EXPECT_EQ(through.Lanes, 1);
    // Step 45 is the first step after the effective green of steps 17 to 44.
    EXPECT_EQ(through.Start.Step, 45);
    EXPECT_EQ(through.Start.Residual, 0);
    EXPECT_TRUE(queue.Groups[LgLeftTurn].Back.empty());
    // Each red step adds round(600 / (1 - 600 x 25/5280 / 30)) = 663; one
    // count is 25 x 100 / 216000 feet. 32 red steps (45..60, 1..16).
    const double feet = 25.0 * 100.0 / 216000.0;
    // Index 44 is step 45, so only one red step of arrivals has queued by then.
    EXPECT_NEAR(through.Back[44], 663 * feet, 1e-9);
    // Index 15 is step 16, the last red step, after all 32 red steps.
    EXPECT_NEAR(through.Back[15], 32 * 663 * feet, 1e-9);
    EXPECT_DOUBLE_EQ(through.Front[15], 0.0);
    // The green discharges round(1900 / (1 - 1900 x 25/5280 / 30)) = 2714.
    EXPECT_NEAR(through.Back[16], 33 * 663 * feet, 1e-9);
    // Index 16 is step 17, the first green step: the back has 33 steps of arrivals and the front
    // one step of discharge.
    EXPECT_NEAR(through.Front[16], 2714 * feet, 1e-9);
    // 2714 k >= 21216 + 663 k first for k = 11: cleared in step 27; after
    // that each step's arrivals leave at once.
    EXPECT_GT(through.Back[25], 0.0);
    // For k = 10, 27140 < 27846, so index 25 (step 26) still holds a queue. Index 43 is step 44,
    // the end of the green, with the queue gone.
    EXPECT_DOUBLE_EQ(through.Back[26], 0.0);
    EXPECT_DOUBLE_EQ(through.Back[43], 0.0);
}

TEST_F(PlatoonFlowsTest, NoArrivalsNoQueue)
{
    IntersectionLink &first = Add(0);
    Add(440);
    // With no through volume upstream, nothing reaches the second signal.
    Lg(first, 0, LgThrough).Volume = 0;
    const TDirectionFlows flows = Walk(0);
    const TFlowStop &stop = flows.Stops[1];
    EXPECT_DOUBLE_EQ(stop.Queue->Scale, 1.0);
    // With nothing arriving, the scale stays 1 and no lane group is picked for the queue, which
    // shows as -1.
    EXPECT_EQ(stop.Queue->LaneGroup, -1);
}

TEST_F(PlatoonFlowsTest, DamagedVolumesStayWithinTheFlowRange)
{
    IntersectionLink &first = Add(0);
    Add(440);
    Mv(first, 0, MvThrough).Split = 100.0f;
    // A 1e30 multiplier saturates the through arrivals at 2147483647, the largest 32-bit count. A
    // NaN multiplier leaves the left-turn inflow at zero.
    Lg(first, 0, LgThrough).VolumeMultiplier = 1e30f; // saturates
    Lg(first, 2, LgRightTurn).Volume = 100;
    Lg(first, 2, LgRightTurn).VolumeMultiplier = 1e30f;
    Lg(first, 3, LgLeftTurn).Volume = 100;
    Lg(first, 3, LgLeftTurn).VolumeMultiplier = std::nanf(""); // none
    const TDirectionFlows flows = Walk(0);
    const TFlowStop &stop = flows.Stops[0];
    EXPECT_EQ(stop.Through.Arrivals[0], 2147483647);
    EXPECT_EQ(stop.Inflows[0].Profile.Arrivals[0], 0);
    // Adding the saturated right turn never drops a link step below the through departures, so the
    // sum does not wrap.
    for (std::size_t j = 0; j < 60; ++j)
        EXPECT_GE(stop.Link->Flow.Departures[j], stop.Through.Departures[j]);
}

// SatFlowBase picks the baseline. With 0 it is the first signal's approach-0 downstream capacity,
// with 1 the next signal's approach 0, and with 2 the next signal's approach 1, giving 1800, 3600
// and 5400.
TEST_F(PlatoonFlowsTest, TheBaselineIsChosenByTheNetwork)
{
    IntersectionLink &first = Add(0);
    IntersectionLink &second = Add(440);
    first.Approaches[0].DownStreamCapacity = 1800;
    second.Approaches[0].DownStreamCapacity = 3600;
    second.Approaches[1].DownStreamCapacity = 5400;
    network.GPSSync.SatFlowBase = 0;
    EXPECT_EQ(FlowBaseline(network, *artery, first, 0), 1800);
    network.GPSSync.SatFlowBase = 1;
    EXPECT_EQ(FlowBaseline(network, *artery, first, 0), 3600);
    network.GPSSync.SatFlowBase = 2;
    EXPECT_EQ(FlowBaseline(network, *artery, first, 0), 5400);
}

} // namespace
} // namespace korva::test
