/*
 * Builds the default content of a new document, artery and intersection from the preferences.
 * NewArtery and NewIntersection fill records from prefs.Defaults and the network's cycle length,
 * with NewApproach and BandBase supplying the timing of each approach and the first band offset.
 * AddNewIntersections appends intersections numbered after the current count, then marks the
 * through bands at the two ends to start. NewIntersection takes the artery number for its link
 * slots from ArteryNumber, looked up within the network.
 */
#include "Defaults.h"

#include "Scales.h"

#include <cmath>
#include <cstdio>

namespace korva {

namespace {

// Default controller phase numbers by approach and movement.
constexpr std::uint8_t kDefaultPhase[ApproachCount][MovementCount] = {
    {2, 5, 13, 10}, {6, 1, 9, 10}, {4, 7, 15, 12}, {8, 3, 11, 12}};

std::string Numbered(const char *format, int n)
{
    // snprintf cuts any longer text to 79 characters plus the terminator.
    char text[80];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

ApproachRecord NewApproach(int approach, const TDiagramArterial &artery, const TPreferences &prefs)
{
    const TDefaultSettings &d = prefs.Defaults;
    const std::uint8_t noTraffic = artery.ArterialParms.OneWay;
    // OneWay values below 2 mark a one-way artery, since 2 means two-way. There, approaches 0 and
    // 1 get no left phase, whatever the default sequence is.
    const bool onOneWayStreet = noTraffic < 2 && approach < 2;

    ApproachRecord a;
    a.LeftPhaseSeq = onOneWayStreet ? std::uint8_t {LpNone} : d.LeftPhaseSeq;
    const bool hasLeft = a.LeftPhaseSeq != LpNone;
    for (int m = 0; m < MovementCount; ++m) {
        MovementRecord &mv = a.Movements[m];
        mv.FlashingDontWalkTime = d.FlashingDontWalkTime;
        mv.SplitYellow = d.YellowTime;
        mv.SplitRed = d.AllRedTime;
        mv.StartUpLostTime = d.StartUpLostTime;
        mv.ClearanceLostTime = d.ClearanceLostTime;
        mv.SplitPhase = kDefaultPhase[approach][m];
    }
    // The through and left splits always add up to 50: 25 + 25 with a left phase, 50 + 0 without
    // one.
    a.Movements[MvThrough].Split = hasLeft ? 25.0f : 50.0f;
    a.Movements[MvLeft].Split = hasLeft ? 25.0f : 0.0f;
    a.LaneGroups[LgThrough].NumOfLanes = 1;
    a.LaneGroups[LgLeftTurn].NumOfLanes = hasLeft ? 1 : 0;
    // Only approaches 0 and 1 get a downstream capacity of 1900; approaches 2 and 3 get 0.
    a.DownStreamCapacity = approach < 2 ? 1900 : 0;
    return a;
}

// Where a new through band starts, in percent, by the artery's one-way state
// and offset reference point.
float BandBase(const ArterialParmRecord &parms)
{
    const int reference = parms.OffsetReference;
    // This takes in every "end of" reference point, from 3 upward.
    if (reference >= OrEndLastThroughGreen)
        return 75.0f;
    if (parms.OneWay == 2 && reference == OrStartArterialPhase)
        return 25.0f;
    return 0.0f;
}

} // namespace

float NormaliseFarPercent(float percent)
{
    // fmod keeps the sign of its argument, so -30 gives -30 here and becomes 70 below; 250 gives
    // 50.
    float x = std::fmod(percent, 100.0f);
    if (x < 0.0f)
        x += 100.0f;
    // A tiny negative remainder such as -1e-8 becomes exactly 100.0f after the addition because of
    // float rounding; this check maps it to 0 so the result stays below 100.
    return x >= 100.0f ? 0.0f : x;
}

void ResetNetwork(TNetwork &network)
{
    network.clearArteries();
    network.TripLogs.clear();
    network.Parameters = NetworkParameters {};
    network.GPSSync = GPSSynchronization {};
    network.MaxDownStreamSatFlow = 0;
    network.LinksStale = true;
    network.Modified = false;
}

TDiagramArterial &NewArtery(TNetwork &network, const TPreferences &prefs)
{
    auto artery = std::make_unique<TDiagramArterial>();
    DiagramParmRecord &dp = artery->DiagramParms;
    const std::uint8_t unit = prefs.Units.DistanceUnit;
    // The default of 1 unit per inch applies to the large units, miles and kilometres. All other
    // units get 300 per inch.
    dp.HScale = (unit == UnitMiles || unit == UnitKilometers) ? 1.0f : 300.0f;
    dp.Zoom = prefs.Defaults.Zoom;

    ArterialParmRecord &ap = artery->ArterialParms;
    // The number is taken before the append, so with two arteries already present the new one is
    // named "#3".
    ap.DiagramName = Numbered("Arterial/Diagram Window #%d", ArteryCount(network) + 1);
    ap.OffsetReference = prefs.Defaults.OffsetReference;
    ap.FeetPerVehicle = prefs.Defaults.FeetPerVehicle;
    ap.DispersionFactor = prefs.Defaults.DispersionFactor;
    ap.DispersionTime = prefs.Defaults.DispersionTime;

    TDiagramArterial &added = network.appendArtery(std::move(artery));
    // This runs after the append, on the artery as it is stored in the network.
    RecomputeVerticalScale(network, added, prefs);
    return added;
}

std::unique_ptr<IntersectionLink> NewIntersection(const TNetwork &network,
                                                  const TDiagramArterial &artery, int position,
                                                  const TPreferences &prefs)
{
    auto intersection = std::make_unique<IntersectionLink>();
    IntersectionLink &x = *intersection;
    x.IntersectName = Numbered("Intersection #%d", position);
    x.OffsetReference = artery.ArterialParms.OffsetReference;

    const LinkRef self {static_cast<std::uint16_t>(ArteryNumber(network, &artery)),
                        static_cast<std::uint16_t>(position)};
    // Every link slot names this intersection itself, as {artery number, position}, so the new
    // intersection starts linked to nothing.
    x.Links.fill(self);

    for (int a = 0; a < ApproachCount; ++a)
        x.Approaches[a] = NewApproach(a, artery, prefs);

    const TDefaultSettings &d = prefs.Defaults;
    const float cycle = network.Parameters.CycleLength;
    for (auto &direction : x.Bands) {
        BandParm &through = direction[0];
        through.BandAction = d.BandAction;
        // With a cycle of 100 s, a start-up lost time of 2 s and a clearance lost time of 2 s, the
        // width is 25 - 2 - 2 = 21 s.
        through.BandWidth = cycle * 0.25f - d.StartUpLostTime - d.ClearanceLostTime;
        // The start-up lost time is converted to a percentage of the cycle. With base 0, a
        // start-up lost time of 2 s and a cycle of 100 s, the offset is 2%.
        through.BandOffset =
            NormalisePercent(BandBase(artery.ArterialParms) + d.StartUpLostTime * 100.0f / cycle);
        // Every band entry except the through one gets the same fixed default.
        for (int e = 1; e < BandEntryCount; ++e)
            direction[e] = BandParm {75.0f, 25.0f, BAStop};
    }
    return intersection;
}

void AddNewIntersections(TNetwork &network, TDiagramArterial &artery, int count,
                         const TPreferences &prefs, const TTextWidthInches &textWidth)
{
    for (int i = 0; i < count; ++i) {
        // Positions continue after the intersections already there, so adding 3 to an artery with
        // 2 gives positions 3, 4 and 5.
        const int position = IntersectionCount(artery) + 1;
        artery.appendIntersection(NewIntersection(network, artery, position, prefs));
    }
    // With zero or one new intersection, no band is marked to start and no scale is recomputed.
    if (count < 2)
        return;
    // front and back are the ends of the whole list, not just the new intersections. Band set 0
    // starts at the first intersection and band set 1 at the last.
    artery.intersections().front()->Bands[0][0].BandAction = BAStart;
    artery.intersections().back()->Bands[1][0].BandAction = BAStart;
    if (artery.DiagramParms.AutoHScale)
        RecomputeHorizontalScale(artery, prefs, textWidth);
}

} // namespace korva
