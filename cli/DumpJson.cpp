/*
 * Turns a loaded diagram network into an ordered JSON tree whose keys follow the record field
 * names. DumpNetwork builds the whole tree: it walks the trip logs and arteries, and each artery
 * descends into its diagram settings, annotations, arterial settings and intersections, which in
 * turn hold approaches, movements, lane groups, bands and GPS measurements. Single-precision
 * fields go through JsonSingle so they print as short decimals rather than widened doubles, and
 * stored text goes through JsonText to become UTF-8. Because Json is ordered_json, keys appear in
 * the order they are written here.
 */
#include "DumpJson.h"

#include "model/Text1252.h"

#include <charconv>
#include <cstdlib>

namespace korva {

// Casting a float straight to double would print the binary value's extra digits, so 0.1f would
// come out as 0.10000000149011612. Instead, the shortest decimal that reads back to the float is
// formed first and then parsed as a double, which dumps as 0.1.
Json JsonSingle(float value)
{
    char text[32];
    // to_chars without a precision writes the shortest round-trip form. 32 bytes holds any float
    // in that form plus the terminator that strtod needs.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    *end = '\0';
    // The double nearest the shortest decimal prints as that decimal.
    return std::strtod(text, nullptr);
}

// nlohmann's dump throws on strings that are not valid UTF-8 by default. Stored code-page text
// must therefore be converted with Cp1252ToUtf8 before it enters the tree.
Json JsonText(const std::string &bytes)
{
    return Cp1252ToUtf8(bytes);
}

namespace {

Json DumpNetworkParameters(const NetworkParameters &p)
{
    // Only CycleLength is single precision here; the other fields, Rect included, use their own
    // JSON conversions.
    return Json {{"ActiveDiagram", p.ActiveDiagram},
                 {"CycleLength", JsonSingle(p.CycleLength)},
                 {"SyncVScales", p.SyncVScales},
                 {"SyncHScales", p.SyncHScales},
                 {"Zoom", p.Zoom},
                 {"WindowState", p.WindowState},
                 {"Rect", p.Rect}};
}

Json DumpGPSSynchronization(const GPSSynchronization &g)
{
    return Json {{"SyncTime", g.SyncTime},           {"SynchPhase", g.SynchPhase},
                 {"SynchMovement", g.SynchMovement}, {"SynchDirection", g.SynchDirection},
                 {"SatFlowBase", g.SatFlowBase},     {"SynchIntersection", g.SynchIntersection},
                 {"SynchArtery", g.SynchArtery}};
}

Json DumpTripLog(const TTripLog &log)
{
    const TTripLogHeader &h = log.Header;
    // Each track point becomes a six-element array rather than an object, so its position alone
    // identifies a value. The fixed order is time, longitude, latitude, altitude, speed, heading.
    Json points = Json::array();
    for (const TTripLogPoint &p : log.Points)
        points.push_back(
            Json::array({JsonSingle(p.Time), JsonSingle(p.Longitude), JsonSingle(p.Latitude),
                         JsonSingle(p.Altitude), JsonSingle(p.Speed), JsonSingle(p.Heading)}));
    // Visible, CustomColor and Downloaded are stored as integers and written as true for any
    // nonzero value.
    return Json {{"Name", JsonText(h.Name)},
                 {"StartTime", h.StartTime},
                 {"SyncTime", h.SyncTime},
                 {"BaseLongitude", h.BaseLongitude},
                 {"BaseLatitude", h.BaseLatitude},
                 {"BaseAltitude", h.BaseAltitude},
                 {"Visible", h.Visible != 0},
                 {"Type", h.Type},
                 {"CustomColor", h.CustomColor != 0},
                 {"Downloaded", h.Downloaded != 0},
                 {"Color", h.Color},
                 {"TimeShift", JsonSingle(h.TimeShift)},
                 {"Points", std::move(points)}};
}

Json DumpDiagramParms(const DiagramParmRecord &d)
{
    // Fonts keep their stored order, each as a name, size and style object.
    Json fonts = Json::array();
    for (const DiagramFont &f : d.Fonts)
        fonts.push_back(
            Json {{"Name", JsonText(f.Name)}, {"Size", f.FontSize}, {"Style", f.Style}});
    return Json {{"DiagramType", d.DiagramType},
                 {"BothRingsAllCycles", d.BothRingsAllCycles},
                 {"Fonts", std::move(fonts)},
                 {"CenterDiagramOnPage", d.CenterDiagramOnPage},
                 {"Height", JsonSingle(d.Height)},
                 {"Width", JsonSingle(d.Width)},
                 {"TopMargin", JsonSingle(d.TopMargin)},
                 {"LeftMargin", JsonSingle(d.LeftMargin)},
                 {"VScale", JsonSingle(d.VScale)},
                 {"HScale", JsonSingle(d.HScale)},
                 {"AutoVScale", d.AutoVScale},
                 {"AutoHScale", d.AutoHScale},
                 {"Zoom", d.Zoom}};
}

Json DumpAnnotation(const TDiagramAnnotation &a)
{
    // Shown and Transparent are integer flags turned into booleans, and RichText is converted like
    // other stored text.
    return Json {{"Distance", JsonSingle(a.Distance)},
                 {"Time", JsonSingle(a.Time)},
                 {"Width", a.Width},
                 {"Height", a.Height},
                 {"Shown", a.Shown != 0},
                 {"Transparent", a.Transparent != 0},
                 {"RichText", JsonText(a.RichText)}};
}

Json DumpArterialParms(const ArterialParmRecord &a)
{
    return Json {{"DiagramName", JsonText(a.DiagramName)},
                 {"ArterialNotes", JsonText(a.ArterialNotes)},
                 {"ForwardDirection", a.ForwardDirection},
                 {"OffsetReference", a.OffsetReference},
                 {"OneWay", a.OneWay},
                 {"OptimizeReference", a.OptimizeReference},
                 {"FeetPerVehicle", JsonSingle(a.FeetPerVehicle)},
                 {"DispersionFactor", JsonSingle(a.DispersionFactor)},
                 {"DispersionTime", JsonSingle(a.DispersionTime)},
                 {"ShowFlowCycle", a.ShowFlowCycle},
                 {"ShowClipBand", a.ShowClipBand}};
}

Json DumpMovement(const MovementRecord &m)
{
    // Every timing value is single precision; only SplitFixed and SplitPhase pass through
    // unchanged.
    return Json {{"Split", JsonSingle(m.Split)},
                 {"SplitMin", JsonSingle(m.SplitMin)},
                 {"FlashingDontWalkTime", JsonSingle(m.FlashingDontWalkTime)},
                 {"SplitYellow", JsonSingle(m.SplitYellow)},
                 {"SplitRed", JsonSingle(m.SplitRed)},
                 {"StartUpLostTime", JsonSingle(m.StartUpLostTime)},
                 {"ClearanceLostTime", JsonSingle(m.ClearanceLostTime)},
                 {"SplitFixed", m.SplitFixed},
                 {"SplitPhase", m.SplitPhase}};
}

Json DumpLaneGroup(const LaneGroupRecord &g)
{
    // Counts and flags pass through as they are, while the float factors from VolumeMultiplier
    // onward go through JsonSingle.
    return Json {{"Volume", g.Volume},
                 {"ConflictingPeds", g.ConflictingPeds},
                 {"IdealSatFlow", g.IdealSatFlow},
                 {"NumOfLanes", g.NumOfLanes},
                 {"LanesShared", g.LanesShared},
                 {"HasParkingLane", g.HasParkingLane},
                 {"VolumeMultiplier", JsonSingle(g.VolumeMultiplier)},
                 {"PeakHourFactor", JsonSingle(g.PeakHourFactor)},
                 {"AverageWidth", JsonSingle(g.AverageWidth)},
                 {"HeavyVehicles", JsonSingle(g.HeavyVehicles)},
                 {"Grade", JsonSingle(g.Grade)},
                 {"ParkingManeuvers", JsonSingle(g.ParkingManeuvers)},
                 {"LaneUtilization", JsonSingle(g.LaneUtilization)},
                 {"Buses", JsonSingle(g.Buses)},
                 {"UseDefaultLaneUtilization", g.UseDefaultLaneUtilization},
                 {"IsCentralBusinessDistrict", g.IsCentralBusinessDistrict}};
}

Json DumpApproach(const ApproachRecord &a)
{
    // Movements and lane groups are nested in their stored order, so an index in the JSON matches
    // the index in the record.
    Json movements = Json::array();
    for (const MovementRecord &m : a.Movements)
        movements.push_back(DumpMovement(m));
    Json groups = Json::array();
    for (const LaneGroupRecord &g : a.LaneGroups)
        groups.push_back(DumpLaneGroup(g));
    return Json {{"LeftPhaseSeq", a.LeftPhaseSeq},    {"PedPhaseSeq", a.PedPhaseSeq},
                 {"PermittedLeft", a.PermittedLeft},  {"RightTurnOnRed", a.RightTurnOnRed},
                 {"Movements", std::move(movements)}, {"Speed", JsonSingle(a.Speed)},
                 {"LaneGroups", std::move(groups)},   {"DownStreamCapacity", a.DownStreamCapacity},
                 {"ShowQueue", a.ShowQueue}};
}

Json DumpIntersection(const IntersectionLink &x)
{
    Json links = Json::array();
    // Each link becomes a two-element array of artery then intersection.
    for (const LinkRef &l : x.Links)
        links.push_back(Json::array({l.Artery, l.Intersection}));
    Json approaches = Json::array();
    for (const ApproachRecord &a : x.Approaches)
        approaches.push_back(DumpApproach(a));
    // Bands stay two-level: one inner array per element of x.Bands, each holding that element's
    // bands in order.
    Json bands = Json::array();
    for (const auto &direction : x.Bands) {
        Json entries = Json::array();
        for (const BandParm &b : direction)
            entries.push_back(Json {{"BandOffset", JsonSingle(b.BandOffset)},
                                    {"BandWidth", JsonSingle(b.BandWidth)},
                                    {"BandAction", b.BandAction}});
        bands.push_back(std::move(entries));
    }
    Json measurements = Json::array();
    for (const TGPSPositionMeasurement &m : x.Measurements)
        measurements.push_back(Json {{"Name", JsonText(m.Name)},
                                     {"Latitude", m.Latitude},
                                     {"Longitude", m.Longitude},
                                     {"Altitude", m.Altitude}});
    return Json {{"IntersectName", JsonText(x.IntersectName)},
                 {"IntersectionNotes", JsonText(x.IntersectionNotes)},
                 {"OffsetReference", x.OffsetReference},
                 {"AdjustedCycle", x.AdjustedCycle},
                 {"Distance", JsonSingle(x.Distance)},
                 {"X", JsonSingle(x.X)},
                 {"Y", JsonSingle(x.Y)},
                 {"Offset", JsonSingle(x.Offset)},
                 {"IDNumber", x.IDNumber},
                 {"Links", std::move(links)},
                 {"Approaches", std::move(approaches)},
                 {"Bands", std::move(bands)},
                 {"OffsetForSideStreet", x.OffsetForSideStreet},
                 {"ForwardDirection", x.ForwardDirection},
                 {"Measurements", std::move(measurements)}};
}

Json DumpArtery(const TDiagramArterial &artery)
{
    const WindowPlacementRecord &w = artery.WindowPlacement;
    Json annotations = Json::array();
    for (const TDiagramAnnotation &a : artery.Annotations)
        annotations.push_back(DumpAnnotation(a));
    Json intersections = Json::array();
    // intersections() yields pointers, which are dereferenced, so each entry must be non-null.
    for (const auto &x : artery.intersections())
        intersections.push_back(DumpIntersection(*x));
    // The window placement is written inline as a nested object rather than through its own
    // helper.
    return Json {{"WindowPlacement",
                  {{"Left", w.Left},
                   {"Top", w.Top},
                   {"Width", w.Width},
                   {"Height", w.Height},
                   {"State", w.State}}},
                 {"DiagramParms", DumpDiagramParms(artery.DiagramParms)},
                 {"Annotations", std::move(annotations)},
                 {"ArterialParms", DumpArterialParms(artery.ArterialParms)},
                 {"Intersections", std::move(intersections)}};
}

} // namespace

// The version is not part of the network; the caller passes it in, as DumpCommand does from the
// file's open result.
Json DumpNetwork(const TNetwork &network, int version)
{
    Json logs = Json::array();
    // Trip logs are walked by index with bounds-checked at(), and arteries are walked through
    // arteries(), whose entries are dereferenced.
    for (std::size_t i = 0; i < network.TripLogs.size(); ++i)
        logs.push_back(DumpTripLog(network.TripLogs.at(i)));
    Json arteries = Json::array();
    for (const auto &artery : network.arteries())
        arteries.push_back(DumpArtery(*artery));
    return Json {{"Version", version},
                 {"NetworkParameters", DumpNetworkParameters(network.Parameters)},
                 {"GPSSynchronization", DumpGPSSynchronization(network.GPSSync)},
                 {"TripLogs", std::move(logs)},
                 {"Arteries", std::move(arteries)}};
}

} // namespace korva
