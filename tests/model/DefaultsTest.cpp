/*
 * Tests for the model's defaults. They check how ResetNetwork clears a network, how NewArtery and
 * NewIntersection fill new records from a TPreferences, how AddNewIntersections places a run of
 * intersections and refits the horizontal scale, how NormalisePercent wraps values, and what
 * TPreferences holds by default. The NewIntersectionTest fixture keeps one network and one
 * preferences object per test. Each arteryWith call appends another artery to that network and
 * then overrides the artery's one-way state and reference point, so NewIntersection sees those
 * values only through the artery record.
 */
#include "model/Defaults.h"

#include "model/Enums.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace korva::test {
namespace {

// Every field the reset should restore is first moved off its default: two arteries, a trip log,
// cycle length, both scale-sync flags and a GPS record, so a reset that skipped any of them would
// fail.
TEST(ResetNetwork, EmptiesTheNetworkAndRestoresItsRecords)
{
    TNetwork network;
    const TPreferences prefs;
    NewArtery(network, prefs);
    NewArtery(network, prefs);
    network.TripLogs.append(std::make_unique<TTripLog>());
    network.Parameters.CycleLength = 120.0f;
    network.Parameters.SyncVScales = true;
    network.Parameters.SyncHScales = true;
    // Non-zero values throughout, so a GPS record left untouched by the reset shows up in the byte
    // check below.
    network.GPSSync = GPSSynchronization {44000.5, 2, 3, 7, 2, 5, 6};

    ResetNetwork(network);

    EXPECT_EQ(ArteryCount(network), 0);
    EXPECT_TRUE(network.TripLogs.empty());
    EXPECT_EQ(network.Parameters.CycleLength, 80.0f);
    EXPECT_FALSE(network.Parameters.SyncVScales);
    EXPECT_FALSE(network.Parameters.SyncHScales);
    // GPSSynchronization: all zero but SynchDirection 4.
    std::array<std::uint8_t, GPSSynchronization::Size> bytes {};
    // Comparing the encoded bytes checks every field of the record in one pass, without naming
    // each one.
    Encode(network.GPSSync, bytes.data());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], i == 10 ? 4 : 0) << "byte " << i;
}

// Each preference set here differs from its default (compare the Preferences test at the end), so
// matching values prove they are copied from the preferences, not fixed in NewArtery.
TEST(NewArtery, DiagramAndArterialDefaults)
{
    TNetwork network;
    TPreferences prefs;
    prefs.Defaults.Zoom = 8;
    prefs.Defaults.OffsetReference = 5;
    prefs.Defaults.FeetPerVehicle = 22.0f;
    prefs.Defaults.DispersionFactor = 0.5f;
    prefs.Defaults.DispersionTime = 30.0f;

    TDiagramArterial &artery = NewArtery(network, prefs);
    const DiagramParmRecord &d = artery.DiagramParms;
    EXPECT_EQ(d.DiagramType, DtTimeSpace);
    EXPECT_FALSE(d.BothRingsAllCycles);
    // The four fonts share face and the last field and differ only in point size.
    const int sizes[4] = {11, 11, 9, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.Fonts[static_cast<std::size_t>(i)], (DiagramFont {"Arial", sizes[i], 0}))
            << "font " << i;
    }
    EXPECT_TRUE(d.CenterDiagramOnPage);
    EXPECT_EQ(d.Height, 6.5f);
    EXPECT_EQ(d.Width, 9.0f);
    EXPECT_EQ(d.TopMargin, 1.0f);
    EXPECT_EQ(d.LeftMargin, 1.0f);
    // 300 is the feet value; the DistanceUnit default is feet.
    EXPECT_EQ(d.HScale, 300.0f);
    EXPECT_EQ(d.AutoVScale, 1);
    EXPECT_TRUE(d.AutoHScale);
    EXPECT_EQ(d.Zoom, 8);

    const ArterialParmRecord &a = artery.ArterialParms;
    // The suffix is the artery's position in the network, 1 for the first artery.
    EXPECT_EQ(a.DiagramName, "Arterial/Diagram Window #1");
    EXPECT_EQ(a.ArterialNotes, "");
    EXPECT_EQ(a.ForwardDirection, 0);
    EXPECT_EQ(a.OffsetReference, 5);
    EXPECT_EQ(a.OneWay, 2);
    EXPECT_EQ(a.OptimizeReference, 0);
    EXPECT_EQ(a.FeetPerVehicle, 22.0f);
    EXPECT_EQ(a.DispersionFactor, 0.5f);
    EXPECT_EQ(a.DispersionTime, 30.0f);
    // Every flow-cycle flag starts at 1, while every clip-band flag starts false.
    EXPECT_EQ(a.ShowFlowCycle, (std::array<std::uint8_t, 4> {1, 1, 1, 1}));
    EXPECT_EQ(a.ShowClipBand, (std::array<bool, 4> {}));
    EXPECT_EQ(IntersectionCount(artery), 0);
}

// Each new artery goes at the end, so the nth call returns artery number n and its name ends in
// that same n.
TEST(NewArtery, AppendedLastAndNamedByItsNumber)
{
    TNetwork network;
    const TPreferences prefs;
    for (int n = 1; n <= 3; ++n) {
        TDiagramArterial &artery = NewArtery(network, prefs);
        EXPECT_EQ(ArteryNumber(network, &artery), n);
        EXPECT_EQ(artery.ArterialParms.DiagramName,
                  "Arterial/Diagram Window #" + std::to_string(n));
    }
}

// Only miles and kilometres get a scale of 1; feet, yards and metres share 300.
TEST(NewArtery, HorizontalScaleByDistanceUnit)
{
    const struct
    {
        std::uint8_t unit;
        float scale;
    } cases[] = {{UnitFeet, 300.0f},
                 {UnitYards, 300.0f},
                 {UnitMiles, 1.0f},
                 {UnitMeters, 300.0f},
                 {UnitKilometers, 1.0f}};
    for (const auto &c : cases) {
        TNetwork network;
        TPreferences prefs;
        prefs.Units.DistanceUnit = c.unit;
        // A fresh network per case, so the unit alone decides the scale.
        EXPECT_EQ(NewArtery(network, prefs).DiagramParms.HScale, c.scale) << int(c.unit);
    }
}

TEST(NewArtery, VerticalScaleIsComputedAtOnce)
{
    TNetwork network;
    // The cycle length must be set before NewArtery, because the vertical scale is worked out when
    // the artery is created.
    network.Parameters.CycleLength = 100.0f;
    TPreferences prefs;
    // 6.5 in high, less an 11-point title and two lines of 11-point names: 5.8125 in
    // for two cycles.
    EXPECT_FLOAT_EQ(NewArtery(network, prefs).DiagramParms.VScale, 200.0f / 5.8125f);
    prefs.Layout.StandardVScale = true;
    // With StandardVScale, 200 / 5.8125 = 34.41 is replaced by 40, the next value above it.
    EXPECT_EQ(NewArtery(network, prefs).DiagramParms.VScale, 40.0f); // 34.4 rounded up
}

class NewIntersectionTest : public ::testing::Test
{
protected:
    // NewArtery runs before the overrides, so the one-way state and reference point are set on an
    // existing artery and reach NewIntersection only through its ArterialParms.
    TDiagramArterial &arteryWith(std::uint8_t oneWay, std::uint8_t reference = 0)
    {
        TDiagramArterial &artery = NewArtery(network, prefs);
        artery.ArterialParms.OneWay = oneWay;
        artery.ArterialParms.OffsetReference = reference;
        return artery;
    }
    // NewIntersection returns a link owned by the caller; it is not added to the artery.
    std::unique_ptr<IntersectionLink> make(const TDiagramArterial &artery, int position = 1)
    {
        return NewIntersection(network, artery, position, prefs);
    }

    TNetwork network;
    TPreferences prefs;
};

TEST_F(NewIntersectionTest, RecordDefaults)
{
    // This extra artery makes the next one number 2, so the link slots below can show the artery
    // number apart from the position.
    NewArtery(network, prefs);
    const auto x = make(arteryWith(2, OrEndArterialPhaseGreen), 3);
    EXPECT_EQ(x->IntersectName, "Intersection #3");
    EXPECT_EQ(x->IntersectionNotes, "");
    EXPECT_EQ(x->OffsetReference, OrEndArterialPhaseGreen); // the artery's
    EXPECT_EQ(x->AdjustedCycle, AcFull);
    EXPECT_EQ(x->Distance, 500.0f);
    EXPECT_EQ(x->X, 2.0e33f);
    EXPECT_EQ(x->Y, 2.0e33f);
    EXPECT_EQ(x->Offset, 0.0f);
    EXPECT_EQ(x->IDNumber, 0);
    // Each slot points at the new intersection itself: its artery number 2 and its position 3.
    for (const LinkRef &slot : x->Links)
        EXPECT_EQ(slot, (LinkRef {2, 3})); // artery 2, position 3: itself
    EXPECT_FALSE(x->OffsetForSideStreet);
    EXPECT_EQ(x->ForwardDirection, 0);
    EXPECT_EQ(x->artery(), nullptr); // not yet placed
}

// Approaches 0 and 1 are the arterial ones (see the one-way test below); 2 and 3 cross it.
TEST_F(NewIntersectionTest, ApproachDefaultsWithLeadingLefts)
{
    const auto x = make(arteryWith(2));
    // Phase number for each approach (row) and movement (column), as NewIntersection assigns them.
    const int phases[4][4] = {{2, 5, 13, 10}, {6, 1, 9, 10}, {4, 7, 15, 12}, {8, 3, 11, 12}};
    for (int a = 0; a < 4; ++a) {
        SCOPED_TRACE("approach " + std::to_string(a));
        const ApproachRecord &ap = x->Approaches[static_cast<std::size_t>(a)];
        EXPECT_EQ(ap.LeftPhaseSeq, LpLead);
        EXPECT_EQ(ap.PedPhaseSeq, 0);
        EXPECT_FALSE(ap.PermittedLeft);
        EXPECT_FALSE(ap.RightTurnOnRed);
        const float splits[4] = {25.0f, 25.0f, 0.0f, 0.0f};
        for (int m = 0; m < 4; ++m) {
            const MovementRecord &mv = ap.Movements[static_cast<std::size_t>(m)];
            EXPECT_EQ(mv.Split, splits[m]) << "movement " << m;
            EXPECT_EQ(mv.SplitMin, 0.0f);
            EXPECT_EQ(mv.FlashingDontWalkTime, 0.0f);
            EXPECT_EQ(mv.SplitYellow, 3.0f);
            EXPECT_EQ(mv.SplitRed, 0.5f);
            EXPECT_EQ(mv.StartUpLostTime, 3.0f);
            EXPECT_EQ(mv.ClearanceLostTime, 2.0f);
            EXPECT_FALSE(mv.SplitFixed);
            EXPECT_EQ(mv.SplitPhase, phases[a][m]) << "movement " << m;
        }
        EXPECT_EQ(ap.Speed, 27.97f);
        const int lanes[3] = {1, 1, 0};
        for (int g = 0; g < 3; ++g) {
            const LaneGroupRecord &lg = ap.LaneGroups[static_cast<std::size_t>(g)];
            EXPECT_EQ(lg.NumOfLanes, lanes[g]) << "lane group " << g;
            // The expected record reuses lg.NumOfLanes, so this check covers every other field,
            // and the check above it covers the lane count.
            EXPECT_EQ(lg,
                      (LaneGroupRecord {0, 0, 1900, lg.NumOfLanes, false, false, 1.0f, 1.0f, 12.0f,
                                        0.0f, 0.0f, 0.0f, 1.0f, 0.0f, true, false}))
                << "lane group " << g;
        }
        // Only the two arterial approaches get a downstream capacity, equal to the 1900 saturation
        // flow; cross-street approaches get 0.
        EXPECT_EQ(ap.DownStreamCapacity, a < 2 ? 1900 : 0);
        EXPECT_EQ(ap.ShowQueue, 3);
    }
}

// With no left phase, the left movement's 25 moves to the through (25 + 25 = 50), and the
// left-turn lane group gets no lane.
TEST_F(NewIntersectionTest, WithoutLeftPhaseTheThroughTakesHalfTheCycle)
{
    prefs.Defaults.LeftPhaseSeq = LpNone;
    const auto x = make(arteryWith(2));
    for (const ApproachRecord &ap : x->Approaches) {
        EXPECT_EQ(ap.LeftPhaseSeq, LpNone);
        EXPECT_EQ(ap.Movements[MvThrough].Split, 50.0f);
        EXPECT_EQ(ap.Movements[MvLeft].Split, 0.0f);
        EXPECT_EQ(ap.LaneGroups[LgThrough].NumOfLanes, 1);
        EXPECT_EQ(ap.LaneGroups[LgLeftTurn].NumOfLanes, 0);
    }
}

TEST_F(NewIntersectionTest, OneWayArteryHasNoLeftPhasesOnItsOwnApproaches)
{
    prefs.Defaults.LeftPhaseSeq = LpLag;
    // OneWay 0 and 1 are both one-way; 2 is two-way, as the band test below also shows.
    for (std::uint8_t noTraffic : {0, 1}) {
        const auto x = make(arteryWith(noTraffic));
        for (int a = 0; a < 4; ++a) {
            const ApproachRecord &ap = x->Approaches[static_cast<std::size_t>(a)];
            // Only the arterial approaches lose their left phase; cross-street approaches keep the
            // LpLag asked for in the preferences.
            const bool arterial = a < 2;
            EXPECT_EQ(ap.LeftPhaseSeq, arterial ? LpNone : LpLag) << a;
            EXPECT_EQ(ap.Movements[MvThrough].Split, arterial ? 50.0f : 25.0f) << a;
            EXPECT_EQ(ap.Movements[MvLeft].Split, arterial ? 0.0f : 25.0f) << a;
            EXPECT_EQ(ap.LaneGroups[LgLeftTurn].NumOfLanes, arterial ? 0 : 1) << a;
        }
    }
}

TEST_F(NewIntersectionTest, ClearancesAndBandsFollowThePreferences)
{
    prefs.Defaults.FlashingDontWalkTime = 7.0f;
    prefs.Defaults.YellowTime = 4.0f;
    prefs.Defaults.AllRedTime = 1.5f;
    prefs.Defaults.StartUpLostTime = 2.0f;
    prefs.Defaults.ClearanceLostTime = 1.0f;
    prefs.Defaults.BandAction = BAClip;
    network.Parameters.CycleLength = 120.0f;
    const auto x = make(arteryWith(2));
    for (const MovementRecord &mv : x->Approaches[3].Movements) {
        EXPECT_EQ(mv.FlashingDontWalkTime, 7.0f);
        EXPECT_EQ(mv.SplitYellow, 4.0f);
        EXPECT_EQ(mv.SplitRed, 1.5f);
        EXPECT_EQ(mv.StartUpLostTime, 2.0f);
        EXPECT_EQ(mv.ClearanceLostTime, 1.0f);
    }
    for (const auto &direction : x->Bands) {
        EXPECT_EQ(direction[0].BandAction, BAClip);
        EXPECT_EQ(direction[0].BandWidth, 27.0f); // 120 * 0.25 - 2 - 1
        // The offset is the 2 s start-up loss as a percentage of the 120 s cycle (2 * 100 / 120 =
        // 1.667), added to base 0 for reference 0.
        EXPECT_FLOAT_EQ(direction[0].BandOffset, 200.0f / 120.0f);
    }
}

TEST_F(NewIntersectionTest, ThroughBandStartsByOneWayStateAndReferencePoint)
{
    // 80 s cycle, default lost times: width 80 * 0.25 - 3 - 2, offset base + 3 * 100 / 80.
    // Where the band starts, by reference point 0..8.
    const float twoWayBase[9] = {0, 0, 25, 75, 75, 75, 75, 75, 75};
    // One-way and two-way differ only at reference 2: a two-way artery starts at 25 (offset
    // 28.75), a one-way artery at 0 (offset 3.75).
    const float oneWayBase[9] = {0, 0, 0, 75, 75, 75, 75, 75, 75};
    for (int reference = 0; reference <= 8; ++reference) {
        for (std::uint8_t oneWay : {2, 0, 1}) {
            // OneWay 0 and 1 both take the one-way table.
            const float base = (oneWay == 2 ? twoWayBase : oneWayBase)[reference];
            const auto x = make(arteryWith(oneWay, static_cast<std::uint8_t>(reference)));
            for (int d = 0; d < 2; ++d) {
                const auto &bands = x->Bands[static_cast<std::size_t>(d)];
                SCOPED_TRACE("reference " + std::to_string(reference) + ", one-way "
                             + std::to_string(oneWay) + ", direction " + std::to_string(d));
                EXPECT_EQ(bands[0].BandAction, BATaper);
                EXPECT_EQ(bands[0].BandWidth, 15.0f);
                EXPECT_EQ(bands[0].BandOffset, base + 3.75f);
                // Only entry 0, the through band, depends on cycle, lost times and reference;
                // entries 1 to 3 always take one fixed value.
                for (int e = 1; e < 4; ++e)
                    EXPECT_EQ(bands[static_cast<std::size_t>(e)], (BandParm {75.0f, 25.0f, BAStop}))
                        << "entry " << e;
            }
        }
    }
}

TEST_F(NewIntersectionTest, ThroughBandOffsetIsBroughtBelowOneHundred)
{
    network.Parameters.CycleLength = 10.0f; // 75 + 3 * 100 / 10 = 105
    const auto x = make(arteryWith(2, OrEndLastThroughGreen));
    // NormalisePercent wraps 105 to 5, and both directions get the same offset.
    EXPECT_EQ(x->Bands[0][0].BandOffset, 5.0f);
    EXPECT_EQ(x->Bands[1][0].BandOffset, 5.0f);
}

// The second artery makes artery 1 no longer the last, so the {1, n} link slots show that links
// use the target artery's own number.
TEST(AddNewIntersections, OuterThroughBandsStartAndTheScaleFitsTheDistances)
{
    TNetwork network;
    const TPreferences prefs;
    TDiagramArterial &artery = NewArtery(network, prefs);
    NewArtery(network, prefs);
    // A label allowance of 0.5 in: 0.425 measured plus 0.075.
    const auto width = [](const DiagramFont &, std::string_view) {
        return 0.425;
    };
    AddNewIntersections(network, artery, 3, prefs, width);

    ASSERT_EQ(IntersectionCount(artery), 3);
    for (int n = 1; n <= 3; ++n) {
        const IntersectionLink &x = *IntersectionByNumber(artery, n);
        EXPECT_EQ(x.IntersectName, "Intersection #" + std::to_string(n));
        for (const LinkRef &slot : x.Links)
            EXPECT_EQ(slot, (LinkRef {1, static_cast<std::uint16_t>(n)}));
        // Only the outer ends start a band: direction 0 at intersection 1 and direction 1 at
        // intersection 3; the inner ends taper.
        EXPECT_EQ(x.Bands[0][0].BandAction, n == 1 ? BAStart : BATaper) << n;
        EXPECT_EQ(x.Bands[1][0].BandAction, n == 3 ? BAStart : BATaper) << n;
    }
    // 1000 ft over 9 - 2 * 0.5 in; the first intersection stands 0.5 in in.
    EXPECT_EQ(artery.DiagramParms.HScale, 125.0f);
    EXPECT_EQ(IntersectionByNumber(artery, 1)->Distance, 62.5f);
}

// No measuring function is passed here, so the call's default is used.
TEST(AddNewIntersections, ASingleIntersectionKeepsItsBandsAndTheScale)
{
    TNetwork network;
    const TPreferences prefs;
    TDiagramArterial &artery = NewArtery(network, prefs);
    AddNewIntersections(network, artery, 1, prefs);
    const IntersectionLink &x = *IntersectionByNumber(artery, 1);
    EXPECT_EQ(x.Bands[0][0].BandAction, BATaper);
    EXPECT_EQ(x.Bands[1][0].BandAction, BATaper);
    // With one intersection there is no span to fit, so the 500 ft distance and the 300 scale
    // stay, and both bands keep BATaper.
    EXPECT_EQ(x.Distance, 500.0f);
    EXPECT_EQ(artery.DiagramParms.HScale, 300.0f);
}

// Values wrap by 100 into [0, 100): -10 becomes 90, 250 becomes 50, and both 100 and -100 become
// 0.
TEST(NormalisePercent, BringsIntoZeroToHundred)
{
    const struct
    {
        float in;
        float out;
    } cases[] = {{0.0f, 0.0f},    {42.5f, 42.5f},  {99.5f, 99.5f},  {100.0f, 0.0f},  {105.0f, 5.0f},
                 {250.0f, 50.0f}, {-10.0f, 90.0f}, {-100.0f, 0.0f}, {-250.0f, 50.0f}};
    for (const auto &c : cases)
        EXPECT_EQ(NormalisePercent(c.in), c.out) << c.in;
    // A tiny negative value would round up to 100 when shifted.
    const float tiny = NormalisePercent(-1e-6f);
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LT(tiny, 100.0f);
}

// The tests above rely on these values: feet (HScale 300), lost times 3 and 2 (band width 15,
// offset 3.75), leading lefts (25/25 splits), two name lines (the vertical scale) and BATaper.
TEST(Preferences, DefaultsUsedByTheModel)
{
    const TPreferences prefs;
    EXPECT_EQ(prefs.Units.DistanceUnit, UnitFeet);
    EXPECT_EQ(prefs.Units.SpeedUnit, 2);
    EXPECT_EQ(prefs.Units.SplitUnit, 1);
    EXPECT_EQ(prefs.Units.SplitDecimals, 0);
    const TDefaultSettings &d = prefs.Defaults;
    EXPECT_EQ(d.StartUpLostTime, 3.0f);
    EXPECT_EQ(d.ClearanceLostTime, 2.0f);
    EXPECT_EQ(d.FlashingDontWalkTime, 0.0f);
    EXPECT_EQ(d.YellowTime, 3.0f);
    EXPECT_EQ(d.AllRedTime, 0.5f);
    EXPECT_EQ(d.FeetPerVehicle, 25.0f);
    EXPECT_EQ(d.DispersionFactor, 0.35f);
    EXPECT_EQ(d.DispersionTime, 999.9f);
    EXPECT_EQ(d.OffsetReference, 0);
    EXPECT_EQ(d.BandAction, BATaper);
    EXPECT_EQ(d.LeftPhaseSeq, LpLead);
    EXPECT_EQ(d.Zoom, 0);
    const TLayoutSettings &l = prefs.Layout;
    EXPECT_EQ(l.OffsetPosition, OffsetNextToReferencePt);
    EXPECT_EQ(l.IntnNamesLines, 2);
    EXPECT_EQ(l.OffsetLines, 1);
    EXPECT_EQ(l.DistanceLines, 1);
    EXPECT_EQ(l.TravelTimeLines, 1);
    EXPECT_EQ(l.SecondsPerMinorMark, -2);
    EXPECT_TRUE(l.ShowSplits);
    EXPECT_FALSE(l.ShowMinimumSplits);
    EXPECT_TRUE(l.ShowSplitUnits);
    EXPECT_EQ(l.SplitsLabel, SplitLabelArrows);
    EXPECT_FALSE(l.ShowDistances);
    EXPECT_FALSE(l.ShowTravelTimes);
    EXPECT_FALSE(l.StandardVScale);
    EXPECT_FALSE(l.StandardHScale);
    EXPECT_EQ(l.Orientation, 1);
    EXPECT_EQ(l.DriveRule, 0);
    // One expected value for each of the DiagramColorCount colour slots, checked by index.
    const std::uint32_t colors[DiagramColorCount] = {
        0xFFFFFF, 0xFFFFFF, 0x00FFFF, 0x0000FF, 0x0000FF, 0x000080, 0x008000, 0x0000FF, 0xC0C0C0,
        0x000000, 0x000000, 0x00FFFF, 0x000080, 0x0000FF, 0xFFFF00, 0xFF0000, 0x000000, 0x000080,
        0x800000, 0x000000, 0x000000, 0x000000, 0x008080, 0x800080, 0x0000FF, 0xFF0000};
    for (int i = 0; i < DiagramColorCount; ++i)
        EXPECT_EQ(prefs.Colors.Colors[static_cast<std::size_t>(i)], colors[i]) << "colour " << i;
}

} // namespace
} // namespace korva::test
