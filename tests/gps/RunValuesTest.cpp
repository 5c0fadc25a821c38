#include "SyntheticDrive.h"
#include "gps/ArteryRuns.h"
#include "timing/Offsets.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using namespace test;

constexpr double East = std::numbers::pi / 2;
constexpr double MetresToFeet = 1 / FeetToMetres;

struct TRunFixture
{
    TTestArtery Artery;
    TTripLog Log;
    TTripPath Path;
    TArteryNodes Nodes;
    std::vector<TNodeCrossing> Crossings;
    TTripLogOptions Options;

    TRunFixture(std::vector<double> xs, const std::vector<TDriveReading> &readings)
        : Artery(xs)
        , Log(MakeLog(readings))
        , Path(Log)
        , Nodes(ArteryNodes(*Artery.Artery))
        , Crossings(ComputeCrossings(Path, Nodes))
    { }

    TRunInputs inputs() const { return {Path, Nodes, Crossings, Artery.Network, Options}; }
    TLinkRun link(std::size_t pair = 0) const { return LinkPairValues(inputs(), pair, 0); }
};

TEST(RunValuesTest, TimeAtSpeedInterpolatesWithinTheStep)
{
    const TTripLog log =
        MakeLog({{0, {0, 0}, 2.0, East}, {1, {10, 0}, 6.0, East}, {2, {30, 0}, 6.0, East}});
    const TTripPath path(log);
    const double second = 1 / 86400.0;
    struct TCase
    {
        int Reading;
        double Mph;
        double Seconds;
    } cases[] = {
        {1, 4.0 / Mph, 0.5}, // halfway from 2 to 6 m/s
        {1, 2.0 / Mph, 0.0}, // at the earlier reading
        {1, 8.0 / Mph, 1.0}, // never reached: the reading's own time
        {2, 3.0, 2.0}, // equal speeds: the later reading
        {0, 3.0, 0.0}, // no step before the first reading
    };
    for (const TCase &c : cases)
        EXPECT_NEAR(TimeAtSpeed(path, c.Reading, c.Mph), c.Seconds * second, 1e-9)
            << c.Reading << " " << c.Mph;
}

TEST(RunValuesTest, SmoothedAccelerationOfAConstantAcceleration)
{
    const TTripLog oneHertz = MakeLog(TProfile {0, 0, {{10, 1.0}}}.readings());
    const TTripPath path(oneHertz);
    EXPECT_NEAR(SmoothedAcceleration(path, 5), 1.0, 1e-4);
    // The clamped window repeats reading 0: those differences count 0, not 0/0.
    EXPECT_NEAR(SmoothedAcceleration(path, 0), 0.6875, 1e-4);
    EXPECT_EQ(SmoothedAcceleration(path, path.last()), 0.0);

    std::vector<TDriveReading> everyTwo;
    for (int k = 0; k < 8; ++k)
        everyTwo.push_back({2.0 * k, {double(k * k), 0}, 2.0 * k, East});
    const TTripLog slow = MakeLog(everyTwo);
    EXPECT_NEAR(SmoothedAcceleration(TTripPath(slow), 4), 1.0, 1e-4);

    // A 4 s gap after reading 5 of a steady 10 m/s: the gap reads as a
    // standstill one step on, so the car seems to brake.
    std::vector<TDriveReading> gap;
    for (int k = 0; k < 10; ++k)
        gap.push_back({k < 6 ? double(k) : k + 4.0, {k * 33.0, 0}, 10.0, East});
    const TTripLog gapped = MakeLog(gap);
    EXPECT_LT(SmoothedAcceleration(TTripPath(gapped), 5), -1.0);
    EXPECT_NEAR(SmoothedAcceleration(TTripPath(gapped), 2), 0.0, 1e-6);
}

TEST(RunValuesTest, WaitingFortySecondsOnALink)
{
    // 35 mph from x = -200 ft, braking at 2 m/s^2 to stand at 500 ft for 40 s,
    // then up to 35 mph again and on past node 1.
    const double v = 35 * Mph, brake = v / 2;
    const double cruise = (500 + 200 - v * v / 4 * MetresToFeet) / (v * MetresToFeet);
    const TProfile profile {-200, v, {{cruise, 0}, {brake, -2}, {40, 0}, {brake, 2}, {20, 0}}};
    const TRunFixture f({0, 1000}, profile.readings());
    ASSERT_EQ(f.Crossings.size(), 2u);
    const TLinkRun r = f.link();
    const double second = 1 / 86400.0;
    const double stopStart = cruise + (v - 5 * Mph) / 2,
                 stopEnd = cruise + brake + 40 + 15 * Mph / 2;
    EXPECT_EQ(r.StopCount, 1);
    EXPECT_NEAR(r.StoppedTime, stopEnd - stopStart, 0.01);
    EXPECT_NEAR(r.BelowSpeedTime[0], 10 * Mph + 40, 0.01);
    EXPECT_NEAR(r.BelowSpeedTime[1], 30 * Mph + 40, 0.01);
    const double exit = cruise + 2 * brake + 40
        + (1000 - profile.at(cruise + 2 * brake + 40).X) / (v * MetresToFeet);
    EXPECT_NEAR(r.EntryTime / second, 200 / (v * MetresToFeet), 0.01);
    EXPECT_NEAR(r.ExitTime / second, exit, 0.01);
    EXPECT_NEAR(r.TravelTime, r.ExitTime - r.EntryTime, 1e-12);
    EXPECT_NEAR(r.Distance, 1000.0, 0.1);
    EXPECT_NEAR(r.MaxSpeed, 35.0, 1e-3);
    // Design speed reached at the first reading examined, the queue joined
    // at the first reading at or below the stop speed.
    EXPECT_NEAR(r.DesignSpeedDistance, profile.at(5).X, 0.1);
    int firstStopped = 0;
    while (profile.at(firstStopped).Speed > 5 * Mph || profile.at(firstStopped).X < 0)
        ++firstStopped;
    EXPECT_NEAR(r.FirstBlockageDistance, profile.at(firstStopped).X, 0.1);
    EXPECT_FALSE(r.StartUpLostTime); // it never stopped before node 0
}

TEST(RunValuesTest, AStopJustPastTheNodeBelongsToTheNextLink)
{
    // Braking from 30 mph to stand 10 ft past node 1 at t = 30.9 s: the
    // speed drops to 5 mph 0.63 s after the crossing.
    const double v = 30 * Mph, brake = v / 2;
    const double stand = 30.9, start = stand - brake;
    const double x0 = 1010 - (v * start + v * brake / 2) * MetresToFeet;
    const TProfile profile {x0, v, {{start, 0}, {brake, -2}, {3, 0}}};
    const TRunFixture f({0, 1000}, profile.readings());
    ASSERT_EQ(f.Crossings.size(), 2u);
    const TLinkRun r = f.link();
    EXPECT_EQ(r.StopCount, 0);
    EXPECT_EQ(r.StoppedTime, 0.0);
    // Crossings are placed along their step in proportion to the distance.
    const double x29 = profile.at(29).X, x30 = profile.at(30).X;
    const double crossing = 29 + (1000 - x29) / (x30 - x29);
    EXPECT_NEAR(r.ExitTime * 86400, crossing, 0.01);
    EXPECT_NEAR(r.BelowSpeedTime[0], crossing - (stand - 10 * Mph / 2), 0.01);
}

TEST(RunValuesTest, ALinkWithinOneStep)
{
    // Nodes 30 ft apart, both in the step from x = -12 to 32 ft.
    std::vector<TDriveReading> readings;
    for (int k = 0; k < 5; ++k)
        readings.push_back({double(k), {-100 + 44.0 * k, 0}, 13.4, East});
    const TRunFixture f({0, 30}, readings);
    ASSERT_EQ(f.Crossings.size(), 2u);
    const TLinkRun r = f.link();
    EXPECT_NEAR(r.Distance, 32.0, 0.05); // (1 - first fraction) of the step
    EXPECT_NEAR(r.TravelTime * 86400, 30.0 / 44.0, 0.01);
    const std::vector<double> distances = RunDistances(f.Path, f.Crossings, 1);
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_NEAR(distances[0], 32.0, 0.05);
}

// Standing at 10 ft before node 0 from t = 0 to stopAt, then 2 m/s^2 to
// 30 mph and on to past node 1; or, without the stop, 30 mph throughout.
struct TLostTimeCase
{
    double WantedSeconds; // after the start of green, when the car would pass at 30 mph
    bool Stopped;
    bool Synchronised;
    std::optional<double> Expected;
};

TEST(RunValuesTest, StartUpLostTimes)
{
    const double v = 30 * Mph, stopAt = 20.0;
    const TLostTimeCase cases[] = {
        {5.0, true, true, 5.0},
        {8.5, true, true, std::nullopt}, // 8 s or more
        {5.0, false, true, std::nullopt}, // no stop before the node
        {5.0, true, false, std::nullopt}, // no signal clock
    };
    for (const TLostTimeCase &c : cases) {
        const TProfile profile = c.Stopped ? TProfile {-10, 0, {{stopAt, 0}, {v / 2, 2}, {30, 0}}}
                                           : TProfile {-300, v, {{40, 0}}};
        // When a car at cruise speed would have passed node 0.
        const double passed =
            c.Stopped ? stopAt + v / 4 + 10 * FeetToMetres / v : 300 / (v * MetresToFeet);
        TRunFixture f({0, 1000}, profile.readings());
        ASSERT_GE(f.Crossings.size(), 2u);
        const IntersectionLink &node = *f.Artery.Artery->intersections()[0];
        const double green = ThroughStart(node, 90, 0, true) * 0.9;
        f.Log.Header.TimeShift = static_cast<float>(c.WantedSeconds + green - passed);
        if (!c.Synchronised)
            f.Log.Header.SyncTime = 0;
        const TLinkRun r = f.link();
        ASSERT_EQ(r.StartUpLostTime.has_value(), c.Expected.has_value()) << c.WantedSeconds;
        if (c.Expected)
            EXPECT_NEAR(*r.StartUpLostTime, *c.Expected, 0.02);
    }
}

TEST(RunValuesTest, LinkRunValuesTakesTheRunStartingAtAReading)
{
    // There and back twice over nodes 0 -> 1.
    const std::vector<TDriveReading> readings =
        AlongLegs({{-100, 0}, {1100, 0}, {1100, 20}, {-100, 20}, {-100, 0}, {1100, 0}}, 44.0);
    const TRunFixture f({0, 1000}, readings);
    TRunValues all;
    LinkRunValues(f.inputs(), 0, -1, 0, all);
    ASSERT_EQ(all.LinkDistance[0].size(), 2u);
    TRunValues second;
    std::size_t pair = 0;
    while (!(f.Crossings[pair].Node == 0 && f.Crossings[pair + 1].Node == 1 && pair > 0))
        ++pair;
    LinkRunValues(f.inputs(), 0, f.Crossings[pair].Reading, 0, second);
    ASSERT_EQ(second.LinkTravelTime[0].size(), 1u);
    EXPECT_EQ(second.EntryTime, LinkPairValues(f.inputs(), pair, 0).EntryTime);
    EXPECT_GT(second.EntryTime, LinkPairValues(f.inputs(), 0, 0).ExitTime);
    TRunValues back;
    LinkRunValues(f.inputs(), 1, -1, 1, back);
    EXPECT_EQ(back.LinkDistance[1].size(), 1u);
    EXPECT_TRUE(back.LinkDistance[0].empty());
    TRunValues none;
    LinkRunValues(f.inputs(), 1, -1, 0, none); // no node after the last
    EXPECT_TRUE(none.LinkDistance[0].empty());
}

} // namespace
} // namespace korva

namespace korva {
namespace {

using namespace test;

TEST(RunValuesTest, CollectRunValuesOfTheLogsAlongTheArtery)
{
    TTestArtery artery({0, 1000});
    artery.Network.TripLogs.append(
        std::make_unique<TTripLog>(MakeLog(AlongLegs({{-100, 0}, {1100, 0}}, 44.0))));
    artery.Network.TripLogs.append(
        std::make_unique<TTripLog>(MakeLog(AlongLegs({{500, -500}, {500, 500}}, 44.0))));
    TArteryRuns runs;
    runs.Refresh(*artery.Artery);
    const TTripLogOptions options;
    const TCollectedRuns atSecond = CollectRunValues(runs, artery.Network, 1, options);
    ASSERT_EQ(atSecond.Logs.size(), 1u); // the log across the artery is not on it
    EXPECT_EQ(atSecond.Logs[0].Log, &artery.Network.TripLogs.at(0));
    ASSERT_EQ(atSecond.Logs[0].Values.DistanceToPrevious.size(), 1u);
    EXPECT_NEAR(atSecond.Logs[0].Values.DistanceToPrevious[0], 1000.0, 0.1);
    EXPECT_TRUE(atSecond.AnyDistance);
    EXPECT_EQ(atSecond.AnyLinkDistance, (std::array<bool, 2> {false, false}));
    const TCollectedRuns atFirst = CollectRunValues(runs, artery.Network, 0, options);
    EXPECT_FALSE(atFirst.AnyDistance);
    EXPECT_EQ(atFirst.AnyLinkDistance, (std::array<bool, 2> {true, false}));
    EXPECT_EQ(atFirst.AnyStartUpLostTime, (std::array<bool, 2> {false, false}));
    EXPECT_NEAR(atFirst.Logs[0].Values.LinkTravelTime[0][0] * 86400, 1000 / 44.0, 0.01);
}

} // namespace
} // namespace korva
