// Cyclic flow profiles: the queue start, the deterministic queue, platoon
// dispersion, flow classes and the display windows, on hand-computed cases.

#include "timing/FlowProfile.h"

#include "model/Enums.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <numeric>
#include <random>
#include <vector>

namespace korva::test {
namespace {

TCycleFlowProfile Profile(const std::vector<std::int32_t> &arrivals,
                          const std::vector<std::int32_t> &capacity)
{
    TCycleFlowProfile p;
    p.Steps = static_cast<int>(arrivals.size());
    std::copy(arrivals.begin(), arrivals.end(), p.Arrivals.begin());
    std::copy(capacity.begin(), capacity.end(), p.Capacity.begin());
    return p;
}

std::vector<std::int32_t> First(const TFlowArray &values, int n)
{
    return {values.begin(), values.begin() + n};
}

struct TQueueStartCase
{
    const char *name;
    std::vector<std::int32_t> arrivals, capacity;
    int step;
    std::int32_t residual, largest;
};

TEST(FlowProfileTest, QueueStartIsTheStartOfRedThatLeavesTheLeastQueue)
{
    const TQueueStartCase cases[] = {
        // Reds start at 1 and 5; both leave 3 (net 2,2,-1,-1,2,-1 never
        // clears): the first wins. Arrivals while queued: 6 x 2.
        {"tie", {2, 2, 2, 2, 2, 2}, {0, 0, 3, 3, 0, 3}, 1, 3, 12},
        // From step 1 the queue of steps 3 and 4 is still there at the end
        // (2 left); from step 3 it clears in step 2.
        {"second start wins", {0, 0, 3, 3}, {0, 4, 0, 4}, 3, 0, 6},
        // Clears from the first start: the search stops there.
        {"undersaturated", {1, 1, 1, 1, 1, 1}, {0, 0, 4, 4, 0, 4}, 1, 0, 2},
        {"never red", {5, 5, 5}, {9, 9, 9}, 1, 0, 0},
        {"never green", {5, 5, 5}, {0, 0, 0}, 1, 0, 0},
    };
    for (const TQueueStartCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TQueueStart start = FindQueueStart(Profile(c.arrivals, c.capacity));
        EXPECT_EQ(start.Step, c.step);
        EXPECT_EQ(start.Residual, c.residual);
        EXPECT_EQ(start.LargestQueue, c.largest);
    }
}

// The queue start step by step: a queue from empty at every start of red,
// the least final queue winning, the earliest start on a tie.
TQueueStart ReferenceQueueStart(const TCycleFlowProfile &p)
{
    const int n = p.Steps;
    const auto at = [](const TFlowArray &values, int i) { return values[static_cast<std::size_t>(i)]; };
    const auto clamp32 = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    TQueueStart best;
    std::int64_t bestQueue = -1;
    for (int i = 0; i < n; ++i) {
        if (at(p.Capacity, i) != 0 || at(p.Capacity, (i + n - 1) % n) <= 0)
            continue;
        std::int64_t queue = 0, running = 0, most = 0;
        for (int k = 0; k < n; ++k) {
            const int j = (i + k) % n;
            queue = std::max<std::int64_t>(0, queue + at(p.Arrivals, j) - at(p.Capacity, j));
            running = queue > 0 ? running + at(p.Arrivals, j) : 0;
            most = std::max(most, running);
        }
        if (bestQueue < 0 || queue < bestQueue) {
            bestQueue = queue;
            best = {i + 1, clamp32(queue), clamp32(most)};
        }
    }
    return best;
}

TEST(FlowProfileTest, QueueStartMatchesTheStepByStepSearchOnRandomProfiles)
{
    std::mt19937 random(20261213);
    const int lengths[] = {1, 2, 3, 5, 8, 60, 120};
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    for (int trial = 0; trial < 3000; ++trial) {
        TCycleFlowProfile p;
        p.Steps = lengths[trial % 7];
        // Few distinct values make ties and long reds; some profiles are
        // oversaturated, a few carry extreme or negative flows.
        const int spread = 1 + trial % 5;
        for (int j = 0; j < p.Steps; ++j) {
            const auto i = static_cast<std::size_t>(j);
            p.Arrivals[i] = static_cast<std::int32_t>(random() % 4) * spread;
            const unsigned kind = random() % 16;
            p.Capacity[i] = kind < 7 ? 0 : static_cast<std::int32_t>(random() % 6) * spread;
            if (trial % 10 == 9 && kind == 15) {
                p.Arrivals[i] = random() % 2 ? huge : -huge;
                p.Capacity[i] = random() % 2 ? -1 : huge;
            }
        }
        SCOPED_TRACE(trial);
        const TQueueStart expected = ReferenceQueueStart(p);
        const TQueueStart start = FindQueueStart(p);
        ASSERT_EQ(start.Step, expected.Step);
        ASSERT_EQ(start.Residual, expected.Residual);
        ASSERT_EQ(start.LargestQueue, expected.LargestQueue);
    }
}

// Departures step by step from a queue start: a queue grows by what
// exceeds the capacity and is discharged by what the arrivals leave of it.
std::vector<std::int32_t> ReferenceDepartures(const TCycleFlowProfile &p, const TQueueStart &start)
{
    const int n = p.Steps;
    std::vector<std::int32_t> out(static_cast<std::size_t>(n));
    std::int64_t queue = start.Residual;
    for (int k = 0; k < n; ++k) {
        const auto j = static_cast<std::size_t>((start.Step - 1 + k) % n);
        const std::int64_t a = p.Arrivals[j];
        const std::int64_t c = p.Capacity[j];
        std::int64_t departures = c;
        if (c < a) {
            queue += a - c;
        } else {
            const std::int64_t discharge = std::min(c - a, queue);
            queue -= discharge;
            departures = a + discharge;
        }
        out[j] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            departures, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
    }
    return out;
}

TEST(FlowProfileTest, QueueAndDeparturesMatchTheStepByStepSearchOnRandomProfiles)
{
    std::mt19937 random(20261214);
    const int lengths[] = {1, 2, 3, 5, 8, 60, 120};
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    int cleared = 0;
    int residual = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        TCycleFlowProfile p;
        p.Steps = lengths[trial % 7];
        const int spread = 1 + trial % 5;
        for (int j = 0; j < p.Steps; ++j) {
            const auto i = static_cast<std::size_t>(j);
            p.Arrivals[i] = static_cast<std::int32_t>(random() % 4) * spread;
            const unsigned kind = random() % 16;
            p.Capacity[i] = kind < 7 ? 0 : static_cast<std::int32_t>(random() % 6) * spread;
            if (trial % 10 == 9 && kind >= 14) {
                const std::int32_t extremes[] = {huge, lowest, -huge, 0, -1};
                p.Arrivals[i] = extremes[random() % 5];
                p.Capacity[i] = extremes[random() % 5];
            }
            // Departures left over from before must all be replaced.
            p.Departures[i] = static_cast<std::int32_t>(random());
        }
        // Some profiles have no arrivals at all, a few of them a capacity
        // below 0 somewhere.
        if (trial % 13 == 0) {
            std::fill_n(p.Arrivals.begin(), p.Steps, 0);
            if (trial % 3 == 0)
                p.Capacity[random() % static_cast<unsigned>(p.Steps)] = -1;
        }
        SCOPED_TRACE(trial);
        const TQueueStart expected = ReferenceQueueStart(p);
        const std::vector<std::int32_t> departures = ReferenceDepartures(p, expected);
        (expected.Residual == 0 ? cleared : residual) += 1;
        TCycleFlowProfile both = p;
        const TQueueStart start = ComputeQueue(both);
        ASSERT_EQ(start.Step, expected.Step);
        ASSERT_EQ(start.Residual, expected.Residual);
        ASSERT_EQ(start.LargestQueue, expected.LargestQueue);
        ASSERT_EQ(First(both.Departures, p.Steps), departures);
        TCycleFlowProfile found = p;
        ASSERT_EQ(ComputeDepartures(found), expected.Step);
        ASSERT_EQ(First(found.Departures, p.Steps), departures);
    }
    // Both ways of finishing are taken: from a start that clears, and again
    // from the residual of one that does not.
    EXPECT_GT(cleared, 100);
    EXPECT_GT(residual, 100);
}

TEST(FlowProfileTest, AProfileBuiltForItsStepsClearsOnlyTheStepsBeyond)
{
    for (const int steps : {0, 1, 30, 60, 119, 120, 150, -5}) {
        SCOPED_TRACE(steps);
        // Built over memory full of other flows: the first steps keep them.
        alignas(TCycleFlowProfile) unsigned char storage[sizeof(TCycleFlowProfile)];
        std::memset(storage, 0x11, sizeof storage);
        const auto *p = new (storage) TCycleFlowProfile(steps);
        const int kept = std::clamp(steps, 0, MaxFlowSteps);
        EXPECT_EQ(p->Steps, steps);
        for (const TFlowArray *values : {&p->Arrivals, &p->Capacity, &p->Departures}) {
            EXPECT_EQ(std::vector<std::int32_t>(values->begin(), values->begin() + kept),
                      std::vector<std::int32_t>(static_cast<std::size_t>(kept), 0x11111111));
            EXPECT_EQ(std::vector<std::int32_t>(values->begin() + kept, values->end()),
                      std::vector<std::int32_t>(static_cast<std::size_t>(MaxFlowSteps - kept), 0));
        }
    }
    // Built whole, every step is 0.
    const TCycleFlowProfile whole;
    EXPECT_EQ(whole.Steps, StepsPerNetworkCycle);
    for (const TFlowArray *values : {&whole.Arrivals, &whole.Capacity, &whole.Departures})
        EXPECT_EQ(*values, TFlowArray {});
}

TEST(FlowProfileTest, DeparturesDischargeTheQueueAtCapacity)
{
    // From step 3: 3 queue in red, 1 of them leaves with the 3 arrivals of
    // step 4, the other 2 in step 2.
    TCycleFlowProfile p = Profile({0, 0, 3, 3}, {0, 4, 0, 4});
    EXPECT_EQ(ComputeDepartures(p), 3);
    EXPECT_EQ(First(p.Departures, 4), (std::vector<std::int32_t> {0, 2, 0, 4}));
}

TEST(FlowProfileTest, UndersaturatedDeparturesEqualArrivals)
{
    TCycleFlowProfile p = Profile({300, 0, 700, 1200, 20}, {1800, 1800, 1800, 1800, 1800});
    EXPECT_EQ(ComputeDepartures(p), 1);
    EXPECT_EQ(First(p.Departures, 5), First(p.Arrivals, 5));
}

TEST(FlowProfileTest, OversaturatedDeparturesCarryTheResidualQueue)
{
    // One start of red (step 1); net 3, 3, -7, 2 leaves 2 at the end. With
    // those 2 queued at the start, step 3 discharges all of its 10.
    TCycleFlowProfile p = Profile({3, 3, 3, 3}, {0, 0, 10, 1});
    const TQueueStart start = FindQueueStart(p);
    EXPECT_EQ(start.Residual, 2);
    EXPECT_EQ(start.LargestQueue, 6);
    EXPECT_EQ(ComputeDepartures(p), 1);
    EXPECT_EQ(First(p.Departures, 4), (std::vector<std::int32_t> {0, 0, 10, 1}));
}

// A 60 s cycle at 30 mph: 110 ft take 2 steps of platoon lag (0.8 x 2.5 s).
TDispersionParms Parms(double factor, double time = 999.9)
{
    return {30.0, 60.0, factor, time};
}

TEST(FlowProfileTest, DispersionFollowsTheRecurrenceFromTheQuietestSteps)
{
    TFlowArray departures {0, 600, 600, 0, 0, 0};
    TFlowArray out {};
    // lag 2, F = 1 / (1 + 0.25 x 2) = 2/3; start l = 1 (pair 0 + 0), o = 3,
    // seed out(2) = 0; then out(o) = round(2/3 dep(l) + 1/3 out(o - 1)):
    // 0, 400, 533, 178, 59, 20, and out(3) again: round(20 / 3) = 7.
    EXPECT_NEAR(TravelSteps(110, Parms(0.25)), 2.0, 1e-9);
    EXPECT_NEAR(SmoothingFactor(110, Parms(0.25)), 2.0 / 3.0, 1e-9);
    Disperse(departures, 6, out, 110, Parms(0.25));
    EXPECT_EQ(First(out, 6), (std::vector<std::int32_t> {59, 20, 7, 400, 533, 178}));
}

TEST(FlowProfileTest, WithoutDispersionThePlatoonIsShiftedByItsLag)
{
    TFlowArray departures {0, 600, 600, 0, 0, 0};
    TFlowArray out {};
    Disperse(departures, 6, out, 110, Parms(0.0));
    EXPECT_EQ(First(out, 6), (std::vector<std::int32_t> {0, 0, 0, 600, 600, 0}));
    // A negative factor counts as none.
    Disperse(departures, 6, out, 110, Parms(-0.5));
    EXPECT_EQ(First(out, 6), (std::vector<std::int32_t> {0, 0, 0, 600, 600, 0}));
}

TEST(FlowProfileTest, BeyondTheDispersionDistanceThePlatoonKeepsItsShape)
{
    // Dispersion time such that the platoon disperses over 55 ft (lag 1,
    // F = 0.8) and is then shifted over the other 55 ft (lag 1).
    const TDispersionParms parms = Parms(0.25, 55.0 / (30.0 * 1.4667));
    EXPECT_NEAR(MaxDispersionDistance(parms), 55.0, 1e-9);
    TFlowArray departures {0, 600, 600, 0, 0, 0};
    TFlowArray out {};
    // Over 55 ft from l = 1, o = 2: 0, 480, 576, 115, 23, 5, 1 (step 2 again)
    // = {5, 1, 480, 576, 115, 23}; quietest pair at step 2 (5 + 1), shift 1.
    Disperse(departures, 6, out, 110, parms);
    EXPECT_EQ(First(out, 6), (std::vector<std::int32_t> {23, 5, 1, 480, 576, 115}));
    // A negative time disperses nowhere: the whole link is a shift.
    Disperse(departures, 6, out, 110, Parms(0.25, -1.0));
    EXPECT_EQ(First(out, 6), (std::vector<std::int32_t> {0, 0, 0, 600, 600, 0}));
}

// Robertson's recurrence step by step, every index taken modulo n: from the
// step whose pair with the one before carries the least flow, once around
// and one step more, seeded with the step before it.
void ReferenceRecurrence(const TFlowArray &departures, int n, TFlowArray &out, double lag,
                         double f)
{
    const auto at = [&](int i) { return departures[static_cast<std::size_t>(((i % n) + n) % n)]; };
    int l = 0;
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < n; ++i)
        if (std::int64_t {at(i - 1)} + at(i) < lowest) {
            lowest = std::int64_t {at(i - 1)} + at(i);
            l = i;
        }
    const int o = WrapStep(RoundFlow(l + 1 + lag), n) - 1;
    std::int32_t previous = RoundFlow(f * at(l - 1));
    out[static_cast<std::size_t>((o + n - 1) % n)] = previous;
    for (int k = 0; k <= n; ++k) {
        previous = RoundFlow(f * at(l + k) + (1.0 - f) * previous);
        out[static_cast<std::size_t>((o + k) % n)] = previous;
    }
}

void ReferenceDisperse(const TFlowArray &departures, int n, TFlowArray &out, double distance,
                       const TDispersionParms &parms)
{
    const double longest = MaxDispersionDistance(parms);
    if (distance > 1.00001 * longest) {
        TFlowArray dispersed {};
        ReferenceRecurrence(departures, n, dispersed, TravelSteps(longest, parms),
                            SmoothingFactor(longest, parms));
        ReferenceRecurrence(dispersed, n, out, TravelSteps(distance - longest, parms), 1.0);
        return;
    }
    ReferenceRecurrence(departures, n, out, TravelSteps(distance, parms),
                        SmoothingFactor(distance, parms));
}

TEST(FlowProfileTest, DispersionMatchesTheStepByStepRecurrenceOnRandomLinks)
{
    std::mt19937 random(20261215);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const int lengths[] = {1, 2, 3, 7, 30, 60, 120};
    const std::int32_t extremes[] = {0, std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min(), -1};
    int split = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = lengths[trial % 7];
        TFlowArray departures {};
        for (int j = 0; j < n; ++j) {
            const auto i = static_cast<std::size_t>(j);
            departures[i] = random() % 3 == 0 ? 0 : static_cast<std::int32_t>(random() % 2400);
            if (trial % 10 == 9 && random() % 4 == 0)
                departures[i] = extremes[random() % 4];
        }
        const TDispersionParms parms {uniform(1, 70), uniform(30, 200), uniform(-0.5, 1.0),
                                      trial % 3 == 0 ? 999.9 : uniform(-10, 60)};
        const double distance = trial % 23 == 0 ? 0.0 : uniform(1, 5000);
        if (distance > 1.00001 * MaxDispersionDistance(parms))
            ++split;
        // Steps beyond n are left as they were.
        TFlowArray expected {};
        for (std::int32_t &v : expected)
            v = static_cast<std::int32_t>(random());
        TFlowArray out = expected;
        SCOPED_TRACE(trial);
        ReferenceDisperse(departures, n, expected, distance, parms);
        Disperse(departures, n, out, distance, parms);
        ASSERT_EQ(out, expected);
    }
    // Links longer than the dispersion distance are among them.
    EXPECT_GT(split, 300);
}

TEST(FlowProfileTest, ClassesCountTheThresholdsExceeded)
{
    const TFlowClasses classes = FlowClasses(1900);
    EXPECT_EQ(classes.Thresholds, (std::array<std::int32_t, 5> {76, 380, 760, 1140, 1520}));
    const std::pair<std::int32_t, int> cases[] = {{-5, 0},   {0, 0},    {76, 0},   {77, 1},
                                                  {380, 1},  {381, 2},  {760, 2},  {1140, 3},
                                                  {1141, 4}, {1520, 4}, {1521, 5}, {9999, 5}};
    for (const auto &[flow, k] : cases)
        EXPECT_EQ(classes.classOf(flow), k) << flow;
    // 0.04 x 1862 = 74.48, 0.2 x 1862 = 372.4
    EXPECT_EQ(FlowClasses(1862).Thresholds[0], 74);
    EXPECT_EQ(FlowClasses(1862).Thresholds[1], 372);
}

struct TWindowCase
{
    std::uint8_t show;
    int n;
    TFlowWindow forward, reverse;
};

TEST(FlowProfileTest, WindowsOfTheShowFlowSettings)
{
    const TWindowCase cases[] = {
        {SfAll, 60, {1, 60, -1, 60}, {1, 60, -1, 60}},
        {SfAll, 120, {1, 120, -1, 120}, {1, 120, -1, 120}},
        {SfAlternating, 60, {1, 60, -1, 120}, {1, 60, 59, 120}},
        {SfAlternating, 120, {1, 60, -1, 120}, {61, 120, -1, 120}},
        {SfAlternate2, 60, {1, 120, -1, 240}, {1, 120, 119, 240}},
        {SfAlternate2, 120, {1, 120, -1, 240}, {1, 120, 119, 240}},
    };
    const auto same = [](const TFlowWindow &a, const TFlowWindow &b) {
        return a.First == b.First && a.Last == b.Last && a.Shift == b.Shift && a.Repeat == b.Repeat;
    };
    for (const TWindowCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.show) << " N=" << c.n);
        EXPECT_TRUE(same(FlowWindow(c.show, 0, c.n), c.forward));
        EXPECT_TRUE(same(FlowWindow(c.show, 1, c.n), c.reverse));
    }
    EXPECT_EQ(FlowWindow(SfNo, 0, 60).Repeat, 0);
}

TEST(FlowProfileTest, FlowsRoundToTheNearestHalvesToEven)
{
    const std::pair<double, std::int32_t> cases[] = {
        {2.5, 2},        {3.5, 4},       {-2.5, -2},         {-3.5, -4},
        {356.4999, 356}, {0.5000001, 1}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(RoundFlow(value), rounded) << value;
}

TEST(FlowProfileTest, RepeatingStepsCopiesTheCycleNotStretchesIt)
{
    TFlowArray values {};
    for (int i = 0; i < 60; ++i)
        values[static_cast<std::size_t>(i)] = i + 1;
    RepeatSteps(values, 60, 120);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(60 + i)], i + 1);
    EXPECT_EQ(WrapStep(0, 60), 60);
    EXPECT_EQ(WrapStep(61, 60), 1);
    EXPECT_EQ(WrapStep(-60, 60), 60);
}

} // namespace
} // namespace korva::test
