// Lane groups and adjusted saturation flows: each factor on its own, shared
// lanes, the permitted left-turn model, the options and the maxima.

#include "timing/Capacity.h"

#include "TimingFixture.h"
#include "timing/LeftTurnFactor.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace korva::test {
namespace {

// Approach 0 with one through lane and nothing else: every factor is 1.
IntersectionRecord OneThroughLane()
{
    IntersectionRecord x = BlankIntersection();
    Lg(x, 0, LgThrough).NumOfLanes = 1;
    return x;
}

TLaneGroupCounts Flows(const IntersectionRecord &x, TSatFlowOptions options = EditorSatFlows)
{
    return AdjustedSaturationFlows(x, 100.0f, 0, options);
}

struct TFactorCase
{
    const char *name;
    std::function<void(IntersectionRecord &)> edit;
    std::uint16_t through; // expected through saturation flow
};

TEST(CapacityTest, EachFactorAdjustsTheThroughFlow)
{
    const TFactorCase cases[] = {
        {"nothing", [](IntersectionRecord &) {}, 1900},
        // 1 + (10 - 12) / 30 = 0.93333; 1900 x 0.93333 = 1773.3
        {"narrow lanes", [](IntersectionRecord &x) { Lg(x, 0, 0).AverageWidth = 10.0f; }, 1773},
        // 1 + 3 / 30 = 1.1; 2090
        {"wide lanes", [](IntersectionRecord &x) { Lg(x, 0, 0).AverageWidth = 15.0f; }, 2090},
        // below 8 feet the width is not counted
        {"width below 8", [](IntersectionRecord &x) { Lg(x, 0, 0).AverageWidth = 7.0f; }, 1900},
        // 100 / 110 = 0.90909; 1727.3
        {"heavy vehicles", [](IntersectionRecord &x) { Lg(x, 0, 0).HeavyVehicles = 10.0f; }, 1727},
        {"heavy vehicles over 100",
         [](IntersectionRecord &x) { Lg(x, 0, 0).HeavyVehicles = 150.0f; }, 1900},
        // 1 - 4 / 200 = 0.98; 1862
        {"uphill", [](IntersectionRecord &x) { Lg(x, 0, 0).Grade = 4.0f; }, 1862},
        // 1 + 6 / 200 = 1.03; 1957
        {"downhill", [](IntersectionRecord &x) { Lg(x, 0, 0).Grade = -6.0f; }, 1957},
        {"grade over 10", [](IntersectionRecord &x) { Lg(x, 0, 0).Grade = 12.0f; }, 1900},
        // (1 - 0.1 - 18 x 20 / 3600) / 1 = 0.8; 1520
        {"parking",
         [](IntersectionRecord &x) {
             Lg(x, 0, 0).HasParkingLane = true;
             Lg(x, 0, 0).ParkingManeuvers = 20.0f;
         },
         1520},
        {"parking maneuvers over 180",
         [](IntersectionRecord &x) {
             Lg(x, 0, 0).HasParkingLane = true;
             Lg(x, 0, 0).ParkingManeuvers = 200.0f;
         },
         1900},
        {"maneuvers without parking",
         [](IntersectionRecord &x) { Lg(x, 0, 0).ParkingManeuvers = 20.0f; }, 1900},
        // parking of the turn groups without lanes: 20 + 10 maneuvers,
        // (1 - 0.1 - 18 x 30 / 3600) = 0.75; 1425
        {"parking of lane-less turn groups",
         [](IntersectionRecord &x) {
             Lg(x, 0, 1).HasParkingLane = true;
             Lg(x, 0, 1).ParkingManeuvers = 10.0f;
             Lg(x, 0, 2).HasParkingLane = true;
             Lg(x, 0, 2).ParkingManeuvers = 20.0f;
         },
         1425},
        // both turn groups have lanes: the through group's parking is not counted
        {"parking beside two turn lanes",
         [](IntersectionRecord &x) {
             Lg(x, 0, 0).HasParkingLane = true;
             Lg(x, 0, 0).ParkingManeuvers = 20.0f;
             Lg(x, 0, 1).NumOfLanes = 1;
             Lg(x, 0, 2).NumOfLanes = 1;
         },
         1900},
        // (1 - 14.4 x 50 / 3600) = 0.8; 1520
        {"buses", [](IntersectionRecord &x) { Lg(x, 0, 0).Buses = 50.0f; }, 1520},
        {"buses of a lane-less right turn",
         [](IntersectionRecord &x) { Lg(x, 0, 2).Buses = 50.0f; }, 1520},
        {"buses beside two turn lanes",
         [](IntersectionRecord &x) {
             Lg(x, 0, 0).Buses = 50.0f;
             Lg(x, 0, 1).NumOfLanes = 1;
             Lg(x, 0, 2).NumOfLanes = 1;
         },
         1900},
        // 300 buses are capped at 250: 1 - 14.4 x 250 / 3600 = 0, floored at 0.05; 95
        {"buses beyond the cap", [](IntersectionRecord &x) { Lg(x, 0, 0).Buses = 300.0f; }, 95},
        // 0.9 x 1900 = 1710
        {"business district",
         [](IntersectionRecord &x) { Lg(x, 0, 0).IsCentralBusinessDistrict = true; }, 1710},
        // 0.8 x 1900 = 1520
        {"own lane utilisation",
         [](IntersectionRecord &x) {
             Lg(x, 0, 0).UseDefaultLaneUtilization = false;
             Lg(x, 0, 0).LaneUtilization = 0.8f;
         },
         1520},
        // 0.95 x 2 x 1900 = 3610
        {"two through lanes", [](IntersectionRecord &x) { Lg(x, 0, 0).NumOfLanes = 2; }, 3610},
        // 0.91 x 3 x 1900 = 5187
        {"three through lanes", [](IntersectionRecord &x) { Lg(x, 0, 0).NumOfLanes = 3; }, 5187},
        // two lanes, parking: (2 - 0.1 - 0.1) / 2 = 0.9; 0.95 x 0.9 x 3800 = 3249
        {"parking on two lanes",
         [](IntersectionRecord &x) {
             Lg(x, 0, 0).NumOfLanes = 2;
             Lg(x, 0, 0).HasParkingLane = true;
             Lg(x, 0, 0).ParkingManeuvers = 20.0f;
         },
         3249},
        // 100 / 160 = 0.625 exactly; 1892 x 0.625 = 1182.5, halves go to even
        {"half to even",
         [](IntersectionRecord &x) {
             Lg(x, 0, 0).HeavyVehicles = 60.0f;
             Lg(x, 0, 0).IdealSatFlow = 1892;
         },
         1182},
        {"half to even upwards",
         [](IntersectionRecord &x) {
             Lg(x, 0, 0).HeavyVehicles = 60.0f;
             Lg(x, 0, 0).IdealSatFlow = 1900;
         },
         1188},
    };
    for (const TFactorCase &c : cases) {
        IntersectionRecord x = OneThroughLane();
        c.edit(x);
        EXPECT_EQ(Flows(x)[0], c.through) << c.name;
    }
}

TEST(CapacityTest, TurnLanesHaveTheirOwnUtilisationAndTurnFactors)
{
    IntersectionRecord x = OneThroughLane();
    x.Approaches[0].LeftPhaseSeq = LpLead;
    Lg(x, 0, 1).NumOfLanes = 2;
    Lg(x, 0, 1).Volume = 100;
    Lg(x, 0, 2).NumOfLanes = 2;
    // Left: protected 0.95, two lanes 0.97: 1900 x 2 x 0.95 x 0.97 = 3501.9.
    // Right: only right turners, 1 - 0.15 = 0.85, two lanes 0.88:
    // 1900 x 2 x 0.85 x 0.88 = 2842.4.
    EXPECT_EQ(Flows(x), (TLaneGroupCounts {1900, 3502, 2842}));
    // Conflicting pedestrians: 1 - (0.15 + 210 / 2100) = 0.75; 3800 x 0.75 x 0.88 = 2508.
    Lg(x, 0, 2).ConflictingPeds = 210;
    EXPECT_EQ(Flows(x)[2], 2508);
}

TEST(CapacityTest, RightTurnsInTheThroughLane)
{
    IntersectionRecord x = OneThroughLane();
    Lg(x, 0, 0).Volume = 300;
    Lg(x, 0, 2).Volume = 100;
    Lg(x, 0, 2).LanesShared = true;
    // Single lane: P_R = 100 / 400 = 0.25, 0.9 - 0.25 x 0.135 = 0.86625; 1645.9.
    EXPECT_EQ(Flows(x)[0], 1646);
    // With pedestrians: 0.9 - 0.25 x (0.135 + 0.1) = 0.84125; 1598.4.
    Lg(x, 0, 2).ConflictingPeds = 210;
    EXPECT_EQ(Flows(x)[0], 1598);
    // Two lanes (own utilisation 1): 300 / 1 > 100 / 1, the turners stay in the
    // through group; 1 - 0.25 x (0.15 + 0.1) = 0.9375; 3800 x 0.9375 = 3562.5 -> 3562.
    Lg(x, 0, 0).NumOfLanes = 2;
    Lg(x, 0, 0).UseDefaultLaneUtilization = false;
    EXPECT_EQ(Flows(x)[0], 3562);
    // Without right turners a single lane keeps its full flow (tested above:
    // "nothing"); with them the factor starts from 0.9.
}

TEST(CapacityTest, FlowsMoveToTheTurnersUnlessGroupsAreKeptSeparate)
{
    IntersectionRecord x = OneThroughLane();
    Lg(x, 0, 0).Volume = 300;
    Lg(x, 0, 2).Volume = 100;
    Lg(x, 0, 2).LanesShared = true;
    // s0 = 1646 as above; h = 100 x 1646 / 400 = 411.5 -> 412.
    EXPECT_EQ(Flows(x, {false, false}), (TLaneGroupCounts {1234, 0, 412}));
    EXPECT_EQ(Flows(x, {false, true}), (TLaneGroupCounts {1646, 0, 0}));
}

struct TAssemblyCase
{
    const char *name;
    std::function<void(IntersectionRecord &)> edit;
    TLaneGroupCounts lanes;
    TLaneGroupCounts volumes;
};

void SetGroup(IntersectionRecord &x, int g, std::uint16_t lanes, std::uint16_t volume,
              bool shared = false)
{
    Lg(x, 0, g).NumOfLanes = lanes;
    Lg(x, 0, g).Volume = volume;
    Lg(x, 0, g).LanesShared = shared;
}

TEST(CapacityTest, AssemblyResolvesSharedLanes)
{
    const TAssemblyCase cases[] = {
        // 600 / (2 + 0 - 1) = 600 > 400 / 1: the lanes stay
        {"right turns stay in the through lanes",
         [](IntersectionRecord &x) {
             SetGroup(x, 0, 2, 600);
             SetGroup(x, 2, 0, 400, true);
         },
         {2, 0, 0},
         {1000, 0, 0}},
        // 300 / 1 < 400 / 1: one through lane becomes a right-turn lane
        {"de-facto right-turn lane",
         [](IntersectionRecord &x) {
             SetGroup(x, 0, 2, 300);
             SetGroup(x, 2, 0, 400, true);
         },
         {1, 0, 1},
         {300, 0, 400}},
        // no through lane to give: 0 / 1 < 400 / 3 keeps the lanes as they are
        {"no through lane for a de-facto right lane",
         [](IntersectionRecord &x) {
             SetGroup(x, 0, 0, 0);
             SetGroup(x, 2, 2, 400, true);
         },
         {0, 0, 2},
         {0, 0, 400}},
        // 900 / 1 > 400 / 3: the right lanes join the left group, as does their volume
        {"right lanes join the left group",
         [](IntersectionRecord &x) {
             SetGroup(x, 0, 0, 900);
             SetGroup(x, 1, 1, 100);
             SetGroup(x, 2, 2, 400, true);
         },
         {0, 3, 0},
         {900, 500, 0}},
        {"shared left lane joins the through group",
         [](IntersectionRecord &x) {
             SetGroup(x, 0, 1, 500);
             SetGroup(x, 1, 1, 100, true);
         },
         {2, 0, 0},
         {600, 0, 0}},
        {"shared left lane joins the right group",
         [](IntersectionRecord &x) {
             SetGroup(x, 0, 0, 0);
             SetGroup(x, 1, 2, 100, true);
             SetGroup(x, 2, 1, 50);
         },
         {0, 0, 3},
         {0, 0, 150}},
        // a single lane: nothing to merge, the turners' volume joins the through group
        {"single shared lane",
         [](IntersectionRecord &x) {
             SetGroup(x, 0, 1, 500);
             SetGroup(x, 1, 0, 100, true);
         },
         {1, 0, 0},
         {600, 0, 0}},
        // 331 x 1.5 = 496.5 -> 496; 333 x 1.5 = 499.5 -> 500
        {"adjusted volumes round halves to even",
         [](IntersectionRecord &x) {
             SetGroup(x, 0, 1, 331);
             SetGroup(x, 1, 1, 333);
             Lg(x, 0, 0).VolumeMultiplier = 1.5f;
             Lg(x, 0, 1).VolumeMultiplier = 1.5f;
         },
         {1, 1, 0},
         {496, 500, 0}},
    };
    for (const TAssemblyCase &c : cases) {
        IntersectionRecord x = BlankIntersection();
        c.edit(x);
        const TAssembledApproach a = AssembleLaneGroups(x, 0);
        EXPECT_EQ(a.Lanes, c.lanes) << c.name;
        EXPECT_EQ(a.Volumes, c.volumes) << c.name;
    }
}

TEST(CapacityTest, RoundingIsToTheNearestEvenWord)
{
    EXPECT_EQ(RoundToWord(2.5), 2);
    EXPECT_EQ(RoundToWord(3.5), 4);
    EXPECT_EQ(RoundToWord(0.5), 0);
    EXPECT_EQ(RoundToWord(2.4999), 2);
    EXPECT_EQ(RoundToWord(-3.0), 0);
    EXPECT_EQ(RoundToWord(70000.0), 65535);
}

// Permitted left turns against 600 vehicles per hour in two opposing lanes,
// cycle 100 s, both through splits 50 %, lost times 2 + 2 s, clearance 3 + 1 s.
IntersectionRecord PermittedLeft()
{
    IntersectionRecord x = BlankIntersection();
    x.Approaches[0].PermittedLeft = true;
    for (int a = 0; a < 2; ++a) {
        MovementRecord &m = Mv(x, a, MvThrough);
        m.Split = 50.0f;
        m.StartUpLostTime = 2.0f;
        m.ClearanceLostTime = 2.0f;
        m.SplitYellow = 3.0f;
        m.SplitRed = 1.0f;
        Lg(x, a, 0).NumOfLanes = 2;
        Lg(x, a, 0).UseDefaultLaneUtilization = false;
    }
    Lg(x, 1, 0).Volume = 600;
    return x;
}

TEST(CapacityTest, PermittedLeftTurnLane)
{
    IntersectionRecord x = PermittedLeft();
    Lg(x, 0, 0).Volume = 100;
    Lg(x, 0, 1).NumOfLanes = 1;
    Lg(x, 0, 1).Volume = 100;
    // share 50 % -> g = 50 - 4 = 46; g_o = 46, q_ro = 1 - 1.2 x 46 / 100 = 0.448;
    // v_olc = 600 x 100 / 3600 / 2 = 8.3333; r = 0.552 x 8.3333 / 46 = 0.1;
    // g_q = 8.3333 x 0.448 / 0.4 - 4 = 5.3333; g_f = 0; g_u = 40.6667;
    // E_L1 (exclusive, 600) = 2.3; P_L* = 1;
    // f_LT = (40.6667 / 2.3) / 46 = 0.38437; 1900 x 0.38437 = 730.3.
    EXPECT_EQ(Flows(x), (TLaneGroupCounts {3800, 730, 0}));
    // Protected only: 0.95 x 1900 = 1805.
    EXPECT_EQ(Flows(x, {true, true}), (TLaneGroupCounts {3800, 1805, 0}));
}

TEST(CapacityTest, PermittedTurnersFillingASharedLaneGetADeFactoLane)
{
    IntersectionRecord x = PermittedLeft();
    Lg(x, 0, 0).Volume = 100;
    Lg(x, 0, 1).Volume = 300;
    Lg(x, 0, 1).LanesShared = true;
    // First pass: n = (2, 0, 0), v = (400, 0, 0), P_L = 300 / 400 = 0.75;
    // LTC = 8.333, g_f = [46 exp(-0.882 x 8.333^0.717) - 4] = 0; g_q = 5.3333,
    // g_u = 40.6667, E_L1 (shared, 600) = 2.5;
    // P_L* = (1 + 46 / (40.6667 / 2.5 + 4.24)) x 0.75 = 2.43 >= 1: de-facto lane.
    // Second pass: n = (1, 1, 0), v = (100, 300, 0); the left lane is exclusive
    // and permitted as in PermittedLeftTurnLane: 730; through 1900.
    EXPECT_EQ(Flows(x), (TLaneGroupCounts {1900, 730, 0}));
    // Protected only: f_LT = 1 / (1 + 0.05 x 0.75) = 0.96386; 3800 x 0.96386 = 3662.7.
    EXPECT_EQ(Flows(x, {true, true}), (TLaneGroupCounts {3663, 0, 0}));
    // As the simulation asks: h = 300 x 3663 / 400 = 2747.25 -> 2747.
    EXPECT_EQ(Flows(x, SimulationSatFlows), (TLaneGroupCounts {916, 2747, 0}));
}

TEST(CapacityTest, ProtectedPlusPermittedLeftTurnLane)
{
    IntersectionRecord x = PermittedLeft();
    x.Approaches[0].LeftPhaseSeq = LpLead;
    Mv(x, 0, MvLeft).Split = 10.0f;
    Lg(x, 0, 0).Volume = 100;
    Lg(x, 0, 1).NumOfLanes = 1;
    Lg(x, 0, 1).Volume = 100;
    // Rings 50 and 50 + 10: 60, less the leading 10 (nothing lags): 50 %,
    // g = 46 as for the permitted lane. Leading against no protected turn, the
    // protected green counts: g = G = 46, g_f = [0 + 4] = 4, g_q = [5.3333 + 4]
    // = 9.3333, g_u = 36.667; f_LT = (4 + 36.667 / 2.3) / 46 = 0.43352; 823.7.
    EXPECT_EQ(Flows(x)[1], 824);
}

TEST(CapacityTest, ADeFactoLaneTakesNoMoreLanesThanTheThroughGroupHas)
{
    IntersectionRecord x = PermittedLeft();
    Lg(x, 0, 0).NumOfLanes = 0;
    Lg(x, 0, 0).Volume = 100;
    Lg(x, 0, 1).NumOfLanes = 2;
    Lg(x, 0, 1).Volume = 300;
    Lg(x, 0, 1).LanesShared = true;
    // The two shared left lanes join the through group: n = (2, 0, 0) and the
    // first pass is the de-facto case above. The left group then takes 2 + 1
    // lanes from a through group of 2: it keeps none (not 65535).
    // Left: exclusive permitted as before, 0.38437, three lanes 0.97:
    // 1900 x 3 x 0.97 x 0.38437 = 2125.2.
    EXPECT_EQ(Flows(x), (TLaneGroupCounts {0, 2125, 0}));
}

TEST(CapacityTest, SharedProtectedPlusPermittedLeft)
{
    IntersectionRecord x = PermittedLeft();
    x.Approaches[0].LeftPhaseSeq = LpLead;
    Lg(x, 0, 0).Volume = 100;
    Lg(x, 0, 1).Volume = 300;
    Lg(x, 0, 1).LanesShared = true;
    // v_o = 600: 800 / (800 + (235 + 0.435 x 600) x 0.75) = 800 / 1172; 3800 x 0.68259 = 2593.9.
    EXPECT_EQ(Flows(x)[0], 2594);
    // v_o = 1300 > 1220: 1 / (1 + 4.525 x 0.75) = 0.22760; 3800 x 0.22760 = 864.9.
    Lg(x, 1, 0).Volume = 1300;
    EXPECT_EQ(Flows(x)[0], 865);
}

TEST(CapacityTest, ZeroOpposingGreenGivesADefinedFactor)
{
    IntersectionRecord x = PermittedLeft();
    Lg(x, 0, 0).NumOfLanes = 1;
    Lg(x, 0, 0).Volume = 300;
    Lg(x, 0, 1).Volume = 100;
    Lg(x, 0, 1).LanesShared = true;
    Mv(x, 1, MvThrough).Split = 4.0f;
    // Own single lane, opposing two lanes (case A2). g_o = 4 - 4 = 0, q_ro = 1:
    // the opposing queue counts as never clearing, min(0.49, r) = 0.49, so
    // g_q = [8.3333 / 0.01 - 4] = g = 46 and g_u = 0.
    // LTC = 100 / 36 = 2.7778; g_f = 46 exp(-0.860 x 2.7778^0.629) - 4 = 4.9656;
    // f_LT = 4.9656 / 46 = 0.10795; 1900 x 0.10795 = 205.1.
    EXPECT_EQ(Flows(x)[0], 205);
}

TEST(CapacityTest, SharedSingleLaneAgainstASingleLane)
{
    IntersectionRecord x = PermittedLeft();
    Lg(x, 0, 0).NumOfLanes = 1;
    Lg(x, 0, 0).Volume = 300;
    Lg(x, 0, 1).Volume = 100;
    Lg(x, 0, 1).LanesShared = true;
    Lg(x, 1, 0).NumOfLanes = 1;
    // Case A1: P_L = 100 / 400 = 0.25; g = G = 46, q_ro = 0.448.
    // g_f = 46 exp(-0.860 x 2.7778^0.629) - 4 = 4.9656;
    // v_olc = 600 x 100 / 3600 = 16.667; g_q = 4.943 x 16.667^0.762 x 0.448^1.061 - 4
    //       = 4.943 x 8.5320 x 0.42659 - 4 = 13.991;
    // n_q = 13.991 - 4.9656 = 9.0250; no opposing left turners: E_L2 = 9.0250 / 2 = 4.5125;
    // g_u = 46 - 13.991 = 32.009; E_L1 (shared, 600) = 2.5;
    // f_LT = (4.9656 + 9.0250 / (1 + 0.25 x 3.5125) + 32.009 / (1 + 0.25 x 1.5)) / 46
    //      = (4.9656 + 4.8053 + 23.2796) / 46 = 0.71849; 1900 x 0.71849 = 1365.1.
    EXPECT_EQ(Flows(x)[0], 1365);
}

TEST(CapacityTest, SharedLanesAgainstASingleLane)
{
    IntersectionRecord x = PermittedLeft();
    Lg(x, 0, 0).Volume = 100;
    Lg(x, 0, 1).Volume = 300;
    Lg(x, 0, 1).LanesShared = true;
    Lg(x, 1, 0).NumOfLanes = 1;
    // Case A3: n = (2, 0, 0), P_L = 0.75; g_f = 0 (as in the de-facto case);
    // g_q = 13.991 (single opposing lane, as above); n_q = 13.991, E_L2 = 6.9953;
    // g_u = 32.009, E_L1 = 2.5; P_L* = (1 + 46 / (32.009 / 2.5 + 4.24)) x 0.75 = 2.7742;
    // f_m = (13.991 / (1 + 2.7742 x 5.9953) + 32.009 / (1 + 2.7742 x 1.5)) / 46
    //     = (0.79347 + 6.2018) / 46 = 0.15207;
    // f_LT = (0.15207 + 0.91) / 2 = 0.53104; 3800 x 0.53104 = 2017.9.
    // No de-facto lane in this case, however full the shared lane.
    EXPECT_EQ(Flows(x), (TLaneGroupCounts {2018, 0, 0}));
}

struct TShareCase
{
    const char *name;
    std::uint8_t own, opposing; // LeftPhaseSeq of approaches 0 and 1
    float share; // percent
};

TEST(CapacityTest, PermittedPhaseShareCountsEachLeftTurnOnce)
{
    // Through splits 40 and 40, left splits 10 (own) and 12 (opposing),
    // own lagging left 8.
    const TShareCase cases[] = {
        {"no left phases", LpNone, LpNone, 40.0f},
        // rings 40 + 12 and 40 + 10: 52; leading max(10, 12) = 12; no lagging turn: 40
        {"both lead", LpLead, LpLead, 40.0f},
        // 52 - 12 (opposing leads) - 10 (own lags) = 30
        {"own lags, opposing leads", LpLag, LpLead, 30.0f},
        // rings 40 and 40 + 10 + 8: 58 - 10 (own leads) - 8 (own lags) = 40
        {"own lead+lag", LpLeadLag, LpNone, 40.0f},
        // 52 - 0 - max(10, 12) = 40
        {"both lag", LpSplitLag, LpLag, 40.0f},
    };
    for (const TShareCase &c : cases) {
        IntersectionRecord x = BlankIntersection();
        for (int a = 0; a < 2; ++a)
            Mv(x, a, MvThrough).Split = 40.0f;
        Mv(x, 0, MvLeft).Split = 10.0f;
        Mv(x, 0, MvLagLeft).Split = 8.0f;
        Mv(x, 1, MvLeft).Split = 12.0f;
        x.Approaches[0].LeftPhaseSeq = c.own;
        x.Approaches[1].LeftPhaseSeq = c.opposing;
        EXPECT_FLOAT_EQ(PermittedPhaseShare(x, 0), c.share) << c.name;
    }
}

TEST(CapacityTest, PermittedPhaseShareLeavesOutTheCrossPedestrianPhase)
{
    IntersectionRecord x = BlankIntersection();
    Mv(x, 0, MvThrough).Split = 40.0f;
    Mv(x, 1, MvThrough).Split = 45.0f;
    // The cross approach of approach 0 is approach 3: 40 + 10 = 50 against 45.
    x.Approaches[3].PedPhaseSeq = 1;
    Mv(x, 3, MvPedestrian).Split = 10.0f;
    EXPECT_FLOAT_EQ(PermittedPhaseShare(x, 0), 40.0f);
}

TEST(CapacityTest, ProtectedGreenCountsByPhasing)
{
    struct
    {
        std::uint8_t own, opposing;
        float ownLeft, oppLeft;
        bool applies;
    } cases[] = {
        {LpNone, LpLead, 10, 10, false},       {LpLead, LpNone, 10, 10, true},
        {LpLead, LpLead, 12, 10, true},        {LpLead, LpLead, 10, 12, false},
        {LpSplitLead, LpLag, 10, 10, true},    {LpLeadLag, LpLead, 10, 10, false},
        {LpLeadLag, LpSplitLag, 10, 10, true}, {LpLag, LpNone, 10, 10, false},
    };
    for (const auto &c : cases) {
        IntersectionRecord x = BlankIntersection();
        x.Approaches[0].LeftPhaseSeq = c.own;
        x.Approaches[1].LeftPhaseSeq = c.opposing;
        Mv(x, 0, MvLeft).Split = c.ownLeft;
        Mv(x, 1, MvLeft).Split = c.oppLeft;
        EXPECT_EQ(ProtectedPlusPermitted(x, 0), c.applies)
            << int(c.own) << " against " << int(c.opposing);
    }
}

TEST(CapacityTest, LeftTurnEquivalents)
{
    EXPECT_DOUBLE_EQ(LeftTurnEquivalent(600.0, false), 2.3);
    EXPECT_DOUBLE_EQ(LeftTurnEquivalent(1000.0, true), 3.7);
    // 1.7 + (2.1 - 1.7) x 100 / 200 = 1.9
    EXPECT_NEAR(LeftTurnEquivalent(300.0, true), 1.9, 1e-12);
    // 1.3 + 0.3 x 99 / 199 = 1.449246
    EXPECT_NEAR(LeftTurnEquivalent(100.0, false), 1.449246, 1e-6);
    // 1900 (1 - e^-1.25125) / (1001 e^-1.25125), e^-1.25125 = 0.2861469: 4.73521
    EXPECT_NEAR(LeftTurnEquivalent(1001.0, true), 4.73521, 1e-5);
    EXPECT_NEAR(LeftTurnEquivalent(1001.0, false),
                1900.0 * (1.0 - std::exp(-1001.0 * 2.5 / 3600.0))
                        / (1001.0 * std::exp(-4.5 * 1001.0 / 3600.0))
                    - 1.0,
                1e-9);
}

TEST(CapacityTest, MaximaOfTheDownstreamSaturationFlows)
{
    TNetwork network;
    const std::uint16_t values[2][2][2] = {{{1800, 1700}, {3600, 1500}}, {{1900, 2000}, {0, 0}}};
    for (const auto &arteryValues : values) {
        auto artery = std::make_unique<TDiagramArterial>();
        for (const auto &pair : arteryValues) {
            auto x = std::make_unique<IntersectionLink>();
            x->Approaches[0].DownStreamCapacity = pair[0];
            x->Approaches[1].DownStreamCapacity = pair[1];
            x->Approaches[2].DownStreamCapacity = 9000; // cross street: not counted
            artery->appendIntersection(std::move(x));
        }
        network.appendArtery(std::move(artery));
    }
    RecomputeMaxDownStreamSatFlow(network);
    EXPECT_EQ(network.MaxDownStreamSatFlow, 3600);
    EXPECT_EQ(network.arteries()[0]->MaxDownStreamCapacity[0], 3600);
    EXPECT_EQ(network.arteries()[0]->MaxDownStreamCapacity[1], 1700);
    EXPECT_EQ(network.arteries()[1]->MaxDownStreamCapacity[0], 1900);
    EXPECT_EQ(network.arteries()[1]->MaxDownStreamCapacity[1], 2000);
}

} // namespace
} // namespace korva::test
