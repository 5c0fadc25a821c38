#include "ExampleNetworks.h"
#include "StudyDrives.h"

#include "files/DiagramStream.h"
#include "model/Defaults.h"
#include "model/Scales.h"
#include "timing/Bands.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>

namespace korva::examples {

namespace {

// A protected left-turn phase of one approach; times in seconds.
struct TLeftPlan
{
    std::uint8_t Sequence = LpNone;
    float Seconds = 0.0f; // the left-turn split (its leading part for "Lead+Lag")
    float LagSeconds = 0.0f; // the lagging part of a "Lead+Lag" left turn
};

constexpr TLeftPlan NoLeft {};
constexpr TLeftPlan Lead(float seconds)
{
    return {LpLead, seconds, 0.0f};
}
constexpr TLeftPlan Lag(float seconds)
{
    return {LpLag, seconds, 0.0f};
}
constexpr TLeftPlan LeadLag(float lead, float lag)
{
    return {LpLeadLag, lead, lag};
}

// An exclusive pedestrian phase of a street; times in seconds.
struct TPedPlan
{
    std::uint8_t Sequence = LpNone; // none, lead or lag
    float Seconds = 0.0f;
    float FlashingDontWalk = 0.0f;
};

constexpr TPedPlan LeadingPed(float seconds, float flashingDontWalk)
{
    return {LpLead, seconds, flashingDontWalk};
}
constexpr TPedPlan LaggingPed(float seconds, float flashingDontWalk)
{
    return {LpLag, seconds, flashingDontWalk};
}

// One street at a signal: its two approaches (forward and reverse on the
// artery, into and out of on the cross street).
struct TStreetPlan
{
    TLeftPlan Left[2] {};
    std::uint16_t ThroughLanes = 1;
    std::uint16_t Volume[2] {}; // through vehicles per hour
    TPedPlan Ped {};
};

constexpr TStreetPlan Street(TLeftPlan first, TLeftPlan second, std::uint16_t lanes,
                             std::uint16_t firstVolume, std::uint16_t secondVolume,
                             TPedPlan ped = {})
{
    return {{first, second}, lanes, {firstVolume, secondVolume}, ped};
}

// One row of a timing sheet.
struct TSignalPlan
{
    const char *Name = "";
    std::int32_t Id = 0;
    float DistanceFeet = 0.0f; // from the previous signal
    float LinkMph = 0.0f; // design speed of the link from the previous signal
    float CrossMph = 0.0f; // approach speed on the cross street
    float OffsetSeconds = 0.0f;
    // The arterial phase group with its pedestrian phase; the cross street has
    // the rest of the cycle. 0: the signal takes its timing from its copy on a
    // crossing artery.
    float ArterialSeconds = 0.0f;
    TStreetPlan Artery {};
    TStreetPlan Cross {};
};

// Weekday PM peak plan of Main Street, East-bound, 110 s cycle. The offsets
// give the east-bound platoon a progression at the design speeds.
constexpr float kMainStreetCycle = 110.0f;
constexpr TSignalPlan kMainStreet[] = {
    // name, ID, feet, mph, cross mph, offset s, arterial s,
    //   artery {EB left, WB left, lanes, EB vph, WB vph, ped},
    //   cross street {NB left, SB left, lanes, NB vph, SB vph, ped}
    {"Harbor Drive", 101, 0, 40, 35, 6, 66, Street(Lead(14), Lead(12), 2, 820, 760),
     Street(NoLeft, NoLeft, 1, 310, 280)},
    {"1st Avenue", 102, 1320, 40, 30, 28, 70, Street(Lag(12), Lead(12), 2, 860, 800),
     Street(Lead(10), Lead(10), 1, 340, 360)},
    {"2nd Avenue", 103, 660, 35, 30, 41, 74, Street(NoLeft, NoLeft, 2, 880, 830),
     Street(NoLeft, NoLeft, 1, 190, 170)},
    {"Elm Street", 104, 640, 35, 35, 54, 62, Street(LeadLag(10, 9), Lead(12), 2, 840, 810),
     Street(Lead(11), Lead(11), 2, 520, 480)},
    {"Lincoln Avenue", 105, 1050, 35, 35, 74, 64, Street(Lead(12), Lag(12), 2, 900, 850),
     Street(Lag(10), Lead(10), 2, 460, 500)},
    {"Washington Street", 106, 480, 30, 30, 85, 58, Street(NoLeft, NoLeft, 2, 760, 720),
     Street(NoLeft, NoLeft, 1, 280, 260, LaggingPed(27, 18))},
    {"Park Avenue", 107, 520, 30, 30, 97, 72,
     Street(NoLeft, NoLeft, 2, 740, 700, LeadingPed(21, 12)), Street(NoLeft, NoLeft, 1, 240, 220)},
    {"Maple Street", 108, 1580, 40, 30, 14, 68, Street(Lead(13), LeadLag(10, 9), 2, 820, 780),
     Street(NoLeft, NoLeft, 1, 230, 250)},
    {"Jefferson Boulevard", 109, 900, 40, 40, 29, 60, Street(Lead(14), Lead(14), 3, 980, 940),
     Street(Lead(12), Lead(12), 2, 640, 610)},
    {"Riverside Drive", 110, 1240, 45, 35, 48, 64, Street(NoLeft, Lead(12), 2, 720, 760),
     Street(Lead(10), NoLeft, 1, 330, 300)},
};

// Downtown plan of Grand Avenue (East-bound) and Oak Street (North-bound),
// 120 s cycle; they cross at the third signal of Grand Avenue, the second of
// Oak Street.
constexpr float kDowntownCycle = 120.0f;
constexpr TSignalPlan kGrandAvenue[] = {
    {"Cedar Street", 201, 0, 35, 30, 0, 72, Street(Lead(12), Lead(12), 2, 780, 720),
     Street(NoLeft, NoLeft, 1, 260, 240)},
    {"Birch Street", 202, 860, 35, 30, 17, 78, Street(NoLeft, NoLeft, 2, 820, 760),
     Street(NoLeft, NoLeft, 1, 180, 200)},
    {"Oak Street", 203, 1240, 35, 35, 41, 77,
     Street(Lead(12), Lead(12), 2, 760, 700, LaggingPed(25, 16)),
     Street(Lead(10), Lag(10), 2, 540, 600)},
    {"Walnut Street", 204, 720, 35, 30, 55, 74, Street(LeadLag(10, 9), Lead(12), 2, 800, 740),
     Street(NoLeft, NoLeft, 1, 220, 210)},
    {"Pine Street", 205, 1480, 40, 30, 80, 70, Street(Lead(12), NoLeft, 2, 720, 680),
     Street(Lead(10), Lead(10), 1, 300, 320)},
};
constexpr int kGrandAtOak = 3;

// Oak Street's copy of Grand Avenue runs the timing of Grand Avenue's copy.
// There Grand Avenue's offset, the start of its first through movement, is
// 41 s; its phase group starts with the 12 s leading lefts at 29 s and lasts
// 77 s. Oak Street's group, led by its north-bound through movement, thus
// starts at 106 s.
constexpr TSignalPlan kOakStreet[] = {
    {"3rd Street", 301, 0, 35, 30, 85, 66, Street(Lead(10), Lead(10), 2, 620, 680),
     Street(NoLeft, NoLeft, 1, 240, 230)},
    {"Grand Avenue", 203, 1100, 35, 35, 106},
    {"5th Street", 302, 900, 35, 30, 4, 68, Street(NoLeft, NoLeft, 2, 600, 650),
     Street(NoLeft, NoLeft, 1, 210, 190, LeadingPed(25, 16))},
    {"6th Street", 303, 640, 30, 30, 18, 64, Street(Lag(10), Lead(10), 2, 580, 640),
     Street(Lead(10), Lead(10), 1, 260, 280)},
    {"7th Street", 304, 1320, 40, 30, 41, 70, Street(Lead(12), Lead(12), 2, 560, 610),
     Street(NoLeft, NoLeft, 1, 200, 220)},
};
constexpr int kOakAtGrand = 2;

// Street widths, feet, for the all-red clearance of the traffic crossing them.
constexpr float kArteryWidthFeet = 64.0f;
constexpr float kCrossStreetWidthFeet = 40.0f;
constexpr float kVehicleLengthFeet = 20.0f;

constexpr float kLeftTurnYellow = 3.5f;
constexpr float kLeftTurnAllRed = 1.0f;
constexpr float kPedestrianAllRed = 2.0f;

constexpr float kPeakHourFactor = 0.92f;
constexpr float kHeavyVehiclesPercent = 2.0f;

float FeetPerSecond(float mph)
{
    return mph * 5280.0f / 3600.0f;
}

float RoundToHalfSecond(float seconds)
{
    return std::round(seconds * 2.0f) / 2.0f;
}

// Yellow for the approach speed: 1 s perception-reaction time and a
// deceleration of 10 ft/s² on a level grade.
float YellowSeconds(float mph)
{
    return std::clamp(RoundToHalfSecond(1.0f + FeetPerSecond(mph) / 20.0f), 3.5f, 4.5f);
}

// All-red long enough to clear the width of the street crossed.
float AllRedSeconds(float mph, float crossedWidthFeet)
{
    const float seconds = (crossedWidthFeet + kVehicleLengthFeet) / FeetPerSecond(mph);
    return std::clamp(RoundToHalfSecond(seconds), 1.0f, 2.0f);
}

std::uint16_t RoundedVolume(std::uint16_t volume, int percent)
{
    return static_cast<std::uint16_t>((volume * percent + 500) / 1000 * 10);
}

void SetMovement(MovementRecord &movement, float seconds, float cycle, float yellow, float allRed)
{
    movement.Split = seconds * 100.0f / cycle;
    movement.SplitYellow = yellow;
    movement.SplitRed = allRed;
}

void SetLaneGroups(ApproachRecord &approach, std::uint16_t throughLanes, std::uint16_t volume,
                   bool protectedLeft)
{
    for (LaneGroupRecord &group : approach.LaneGroups) {
        group.PeakHourFactor = kPeakHourFactor;
        group.HeavyVehicles = kHeavyVehiclesPercent;
    }
    LaneGroupRecord &through = approach.LaneGroups[LgThrough];
    through.NumOfLanes = throughLanes;
    through.Volume = volume;

    LaneGroupRecord &left = approach.LaneGroups[LgLeftTurn];
    left.NumOfLanes = protectedLeft ? 1 : 0;
    left.LanesShared = !protectedLeft;
    left.Volume = RoundedVolume(volume, protectedLeft ? 18 : 8);

    LaneGroupRecord &right = approach.LaneGroups[LgRightTurn];
    right.NumOfLanes = 0;
    right.LanesShared = true;
    right.Volume = RoundedVolume(volume, 10);
}

float PedSeconds(const TPedPlan &ped)
{
    return ped.Sequence == LpNone ? 0.0f : ped.Seconds;
}

// Both ring halves of a street last streetSeconds: each through movement gets
// what the opposite approach's left turns and the pedestrian phase leave.
void ApplyStreet(IntersectionLink &x, int firstApproach, const TStreetPlan &street,
                 float streetSeconds, float cycle, const float arrivalMph[2],
                 float crossedWidthFeet)
{
    for (int k = 0; k < 2; ++k) {
        ApproachRecord &approach = x.Approaches[firstApproach + k];
        const TLeftPlan &own = street.Left[k];
        const TLeftPlan &opposite = street.Left[1 - k];
        approach.LeftPhaseSeq = own.Sequence;
        approach.PermittedLeft = own.Sequence == LpNone || own.Sequence == LpLead;

        const float through =
            streetSeconds - PedSeconds(street.Ped) - opposite.Seconds - opposite.LagSeconds;
        SetMovement(approach.Movements[MvThrough], through, cycle, YellowSeconds(arrivalMph[k]),
                    AllRedSeconds(arrivalMph[k], crossedWidthFeet));
        SetMovement(approach.Movements[MvLeft], own.Seconds, cycle, kLeftTurnYellow,
                    kLeftTurnAllRed);
        SetMovement(approach.Movements[MvLagLeft], own.LagSeconds, cycle, kLeftTurnYellow,
                    kLeftTurnAllRed);
        SetLaneGroups(approach, street.ThroughLanes, street.Volume[k], own.Sequence != LpNone);
    }
    ApproachRecord &pedApproach = x.Approaches[firstApproach];
    pedApproach.PedPhaseSeq = street.Ped.Sequence;
    MovementRecord &ped = pedApproach.Movements[MvPedestrian];
    SetMovement(ped, PedSeconds(street.Ped), cycle, 0.0f, kPedestrianAllRed);
    ped.FlashingDontWalkTime = street.Ped.FlashingDontWalk;
}

void SetDownstreamCapacity(IntersectionLink &x)
{
    for (int a = DirRight; a <= DirLeft; ++a) {
        const LaneGroupRecord &through = x.Approaches[a].LaneGroups[LgThrough];
        x.Approaches[a].DownStreamCapacity =
            static_cast<std::uint16_t>(through.NumOfLanes * through.IdealSatFlow);
    }
}

void ApplyTiming(IntersectionLink &x, const TSignalPlan &plan, float cycle,
                 const float arteryArrivalMph[2])
{
    const float crossArrivalMph[2] = {plan.CrossMph, plan.CrossMph};
    ApplyStreet(x, DirRight, plan.Artery, plan.ArterialSeconds, cycle, arteryArrivalMph,
                kCrossStreetWidthFeet);
    ApplyStreet(x, DirInto, plan.Cross, cycle - plan.ArterialSeconds, cycle, crossArrivalMph,
                kArteryWidthFeet);
    // No right turn on red while pedestrians have a phase of their own.
    const bool pedPhase = plan.Artery.Ped.Sequence != LpNone || plan.Cross.Ped.Sequence != LpNone;
    for (ApproachRecord &approach : x.Approaches)
        approach.RightTurnOnRed = !pedPhase;
    SetDownstreamCapacity(x);
}

// Gives the i-th intersection of an artery the i-th row of its timing sheet.
void ApplyPlan(IntersectionLink &x, std::span<const TSignalPlan> plans, std::size_t i, float cycle)
{
    const TSignalPlan &plan = plans[i];
    const float nextLinkMph = plans[std::min(i + 1, plans.size() - 1)].LinkMph;
    x.IntersectName = plan.Name;
    x.IDNumber = plan.Id;
    if (i > 0)
        x.Distance = plan.DistanceFeet;
    x.Offset = NormalisePercent(plan.OffsetSeconds * 100.0f / cycle);
    x.Approaches[DirRight].Speed = nextLinkMph;
    x.Approaches[DirLeft].Speed = plan.LinkMph;
    x.Approaches[DirInto].Speed = plan.CrossMph;
    x.Approaches[DirOutOf].Speed = plan.CrossMph;
    if (plan.ArterialSeconds > 0.0f) {
        const float arrivalMph[2] = {plan.LinkMph, nextLinkMph};
        ApplyTiming(x, plan, cycle, arrivalMph);
    }
}

TDiagramArterial &BuildArtery(TNetwork &network, const TPreferences &prefs, const char *name,
                              const char *notes, std::uint8_t direction,
                              std::span<const TSignalPlan> plans)
{
    TDiagramArterial &artery = NewArtery(network, prefs);
    const int cascade = 24 * (ArteryCount(network) - 1);
    artery.WindowPlacement = WindowPlacementRecord {cascade, cascade, 960, 640, 0};
    artery.ArterialParms.DiagramName = name;
    artery.ArterialParms.ArterialNotes = notes;
    artery.ArterialParms.ForwardDirection = direction;

    AddNewIntersections(network, artery, static_cast<int>(plans.size()), prefs);
    const float cycle = network.Parameters.CycleLength;
    for (std::size_t i = 0; i < plans.size(); ++i)
        ApplyPlan(*artery.intersections()[i], plans, i, cycle);
    RecomputeHorizontalScale(artery, prefs);
    return artery;
}

// The approach of an intersection that carries traffic in a compass direction.
int ApproachHeading(int forwardDirection, DirectionIndex compass)
{
    for (int a = 0; a < ApproachCount; ++a)
        if (ApproachDirectionName(forwardDirection, a) == compass)
            return a;
    assert(false && "not a compass forward direction");
    return 0;
}

// What a link of kind "Everything" shares between two copies on crossing
// arteries, mapped approach by approach by compass direction. Design speeds
// and downstream capacities belong to each artery and are not copied.
void CopyTimingByCompass(const IntersectionLink &from, int fromDirection, IntersectionLink &to,
                         int toDirection)
{
    for (int b = 0; b < ApproachCount; ++b) {
        const DirectionIndex compass = ApproachDirectionName(toDirection, b);
        const ApproachRecord &source = from.Approaches[ApproachHeading(fromDirection, compass)];
        ApproachRecord &target = to.Approaches[b];
        target.LeftPhaseSeq = source.LeftPhaseSeq;
        target.PermittedLeft = source.PermittedLeft;
        target.RightTurnOnRed = source.RightTurnOnRed;
        for (int m : {MvThrough, MvLeft, MvLagLeft})
            target.Movements[m] = source.Movements[m];
        target.LaneGroups = source.LaneGroups;
    }
    // Each street's pedestrian phase is kept on the first approach of that street.
    for (int p : {DirRight, DirInto}) {
        const int b = ApproachHeading(toDirection, ApproachDirectionName(fromDirection, p));
        ApproachRecord &target = to.Approaches[b < DirInto ? DirRight : DirInto];
        target.PedPhaseSeq = from.Approaches[p].PedPhaseSeq;
        target.Movements[MvPedestrian] = from.Approaches[p].Movements[MvPedestrian];
    }
    to.AdjustedCycle = from.AdjustedCycle;
    to.IDNumber = from.IDNumber;
    to.X = from.X;
    to.Y = from.Y;
}

// Links two unlinked copies of one signal on crossing arteries with a link of
// kind "Everything"; the second copy takes the timing of the first.
void LinkCrossingCopies(TNetwork &network, int fromArtery, int fromNumber, int toArtery,
                        int toNumber)
{
    const TDiagramArterial &af = *ArteryByNumber(network, fromArtery);
    const TDiagramArterial &at = *ArteryByNumber(network, toArtery);
    IntersectionLink &from = *IntersectionByNumber(af, fromNumber);
    IntersectionLink &to = *IntersectionByNumber(at, toNumber);

    CopyTimingByCompass(from, EffectiveDirection(af, from), to, EffectiveDirection(at, to));
    SetDownstreamCapacity(to);

    // Each names itself, so exchanging the slots closes a ring of two. The
    // rings of the other kinds stay as they are.
    assert(from.Links[LinkEverything]
           == (LinkRef {std::uint16_t(fromArtery), std::uint16_t(fromNumber)}));
    assert(to.Links[LinkEverything]
           == (LinkRef {std::uint16_t(toArtery), std::uint16_t(toNumber)}));
    std::swap(from.Links[LinkEverything], to.Links[LinkEverything]);
    network.LinksStale = true;
}

void StartNetwork(TNetwork &network, float cycle)
{
    ResetNetwork(network);
    network.Parameters.CycleLength = cycle;
}

void FinishNetwork(TNetwork &network)
{
    // Band parameters as the editor sets them from the timing.
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            for (int d = 0; d < 2; ++d) {
                ResetBandOffsets(*x, EffectiveCycle(network, *x), d);
                ResetBandWidths(*x, EffectiveCycle(network, *x), d);
            }
    network.Parameters.ActiveDiagram = 1;
    network.Modified = false;
}

// Two notes on Main Street as a rich-edit control writes them: an opaque one
// in two fonts with a bold, coloured heading near the start of the artery,
// and a transparent one further along.
void AddMainStreetNotes(TDiagramArterial &artery)
{
    TDiagramAnnotation heading;
    heading.Distance = 0.0f;
    heading.Time = 215.0f;
    heading.Width = 2880;
    heading.Height = 720;
    heading.RichText = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl"
                       "{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}\r\n"
                       "{\\colortbl ;\\red192\\green0\\blue0;}\r\n"
                       "\\viewkind4\\uc1 \r\n"
                       "\\pard\\cf1\\b\\f0\\fs20 PM peak plan\\cf0\\b0\\par\r\n"
                       "\\f1\\fs18 Retimed after the spring counts\\par\r\n}\r\n";
    artery.Annotations.push_back(heading);

    TDiagramAnnotation school;
    school.Distance = 2600.0f;
    school.Time = 60.0f;
    school.Width = 2160;
    school.Height = 480;
    school.Transparent = 1;
    school.RichText = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl"
                      "{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                      "\\viewkind4\\uc1 \r\n"
                      "\\pard\\i\\f0\\fs16 School zone: 20 mph 7-9 am\\i0\\par\r\n}\r\n";
    artery.Annotations.push_back(school);
}

constexpr TExample kExamples[] = {
    {"Main Street.Dgm", BuildMainStreet},
    {"Crossing Arteries.Dgm", BuildCrossingArteries},
    {"Platoon Progression.Dgm", BuildPlatoonProgression},
    {"Main Street Study.Dgm", BuildMainStreetStudy},
};

} // namespace

std::span<const TExample> Examples()
{
    return kExamples;
}

void BuildMainStreet(TNetwork &network, const TPreferences &prefs)
{
    StartNetwork(network, kMainStreetCycle);
    TDiagramArterial &artery =
        BuildArtery(network, prefs, "Main Street", "Weekday PM peak plan", DirEast, kMainStreet);
    AddMainStreetNotes(artery);
    FinishNetwork(network);
}

void BuildCrossingArteries(TNetwork &network, const TPreferences &prefs)
{
    StartNetwork(network, kDowntownCycle);
    BuildArtery(network, prefs, "Grand Avenue", "Downtown plan", DirEast, kGrandAvenue);
    BuildArtery(network, prefs, "Oak Street", "Downtown plan", DirNorth, kOakStreet);
    LinkCrossingCopies(network, 1, kGrandAtOak, 2, kOakAtGrand);
    FinishNetwork(network);
}

void BuildPlatoonProgression(TNetwork &network, const TPreferences &prefs)
{
    StartNetwork(network, kMainStreetCycle);
    TDiagramArterial &artery =
        BuildArtery(network, prefs, "Main Street", "Weekday PM peak plan: platoons and queues",
                    DirEast, kMainStreet);
    artery.DiagramParms.DiagramType = DtPlatoonProgression;
    FinishNetwork(network);
}

void BuildMainStreetStudy(TNetwork &network, const TPreferences &prefs)
{
    StartNetwork(network, kMainStreetCycle);
    TDiagramArterial &artery =
        BuildArtery(network, prefs, "Main Street", "Travel-time study", DirEast, kMainStreet);
    AddStudyDrives(network, artery);
    FinishNetwork(network);
}

std::vector<std::uint8_t> ExampleFileBytes(const TExample &example)
{
    TNetwork network;
    const TPreferences prefs;
    example.Build(network, prefs);
    TByteWriter out;
    WriteDiagramStream(out, network, ExampleFileVersion);
    return out.bytes();
}

} // namespace korva::examples
