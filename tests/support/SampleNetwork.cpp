/*
 * Fills a network in which each stored field gets a distinct value, and strips it back to what an
 * older file version keeps. FillSampleNetwork sets the parameters, the GPS sync and two trip logs,
 * then builds two arteries through FillArtery, FillIntersection and FillApproach. One TValues
 * counter feeds all of them in call order. The values therefore depend on that order and on the
 * member order of each braced list, which C++ evaluates left to right. ClearFieldsUnknownTo works
 * on such a network and changes nothing at version 13 or above.
 */
#include "SampleNetwork.h"

namespace korva::test {

namespace {

// Distinct values for successive fields.
class TValues
{
public:
    // Each call advances the shared counter by one. For n = 5, single gives 1.25 + 1/1024, a value
    // exact in float that is no multiple of 0.25; int32 runs downward from -1001.
    float single() { return 0.25f * static_cast<float>(++m_n) + 1.0f / 1024; }
    double real() { return 0.001 * ++m_n + 1e-9; }
    // byte(modulo) is in 0..modulo-1, so byte(17) gives 0..16 and byte(4) gives 0..3.
    std::uint8_t byte(int modulo) { return static_cast<std::uint8_t>(++m_n % modulo); }
    std::uint16_t word() { return static_cast<std::uint16_t>(100 + ++m_n); }
    std::int32_t int32() { return -1000 - ++m_n; }
    bool flag() { return ++m_n % 2 == 0; }

private:
    int m_n = 0;
};

void FillApproach(ApproachRecord &a, int approach, TValues &v)
{
    // Each of the four approaches gets a different left phasing, indexed by approach number.
    static constexpr std::uint8_t kPhasing[] = {LpLeadLag, LpLag, LpSplitLag, LpSplitLead};
    a.LeftPhaseSeq = kPhasing[approach];
    // Approaches 0 and 2 get pedestrian sequence 2 and the others 0; right turn on red alternates
    // the same way.
    a.PedPhaseSeq = static_cast<std::uint8_t>(approach == 0 || approach == 2 ? 2 : 0);
    a.PermittedLeft = true;
    a.RightTurnOnRed = approach % 2 == 0;
    for (MovementRecord &m : a.Movements) {
        // Every movement draws seven singles, a flag and a byte, so each later movement and
        // approach gets larger values.
        m = {v.single(), v.single(), v.single(), v.single(), v.single(),
             v.single(), v.single(), v.flag(),   v.byte(17)};
    }
    a.Speed = v.single();
    for (LaneGroupRecord &g : a.LaneGroups) {
        g = {v.word(),   v.word(),   v.word(),   v.word(),   v.flag(),   v.flag(),
             v.single(), v.single(), v.single(), v.single(), v.single(), v.single(),
             v.single(), v.single(), v.flag(),   v.flag()};
    }
    a.DownStreamCapacity = v.word();
    a.ShowQueue = v.byte(4);
}

void FillIntersection(IntersectionLink &x, int artery, int number, TValues &v)
{
    x.IntersectName = "Cross St \xE9 " + std::to_string(artery) + "." + std::to_string(number);
    x.IntersectionNotes = "Controller " + std::to_string(100 * artery + number);
    x.OffsetReference = v.byte(9);
    x.AdjustedCycle = v.byte(3);
    x.Distance = 400.0f + v.single();
    x.X = v.single();
    x.Y = -v.single();
    x.Offset = v.single();
    // Artery 2, intersection 1 gives 2001.
    x.IDNumber = 1000 * artery + number;
    for (int k = 0; k < LinkKindCount; ++k)
        x.Links[k] = {static_cast<std::uint16_t>(artery), static_cast<std::uint16_t>(number)};
    for (int a = 0; a < ApproachCount; ++a)
        FillApproach(x.Approaches[a], a, v);
    for (auto &direction : x.Bands)
        for (BandParm &b : direction)
            b = {v.single(), v.single(), static_cast<std::uint8_t>(BATaper + v.byte(4))};
    x.OffsetForSideStreet = true;
    x.ForwardDirection = static_cast<std::uint8_t>(DirNorth + v.byte(4));
    // The number of measurements equals the intersection's position, 1 to 3.
    for (int m = 0; m < number; ++m)
        x.Measurements.push_back({"Fix " + std::to_string(m), v.real(), -v.real(), v.real()});
}

void FillArtery(TDiagramArterial &artery, int number, int intersections, TValues &v)
{
    // The window size is fixed at 640 by 480; only the position and the state draw values.
    artery.WindowPlacement = {v.word(), v.word(), 640, 480, v.byte(3)};
    DiagramParmRecord &d = artery.DiagramParms;
    d.DiagramType = DtTimeLocation;
    d.BothRingsAllCycles = true;
    for (DiagramFont &f : d.Fonts)
        f = {"Liberation Sans Narrow", 7 + v.byte(9), v.byte(16)};
    d.CenterDiagramOnPage = false;
    d.Height = v.single();
    d.Width = v.single();
    d.TopMargin = v.single();
    d.LeftMargin = v.single();
    d.VScale = v.single();
    d.HScale = v.single();
    // AutoVScale 6 is above the 3 that ClearFieldsUnknownTo keeps for versions below 13.
    d.AutoVScale = 6;
    d.AutoHScale = false;
    d.Zoom = v.byte(19);

    // One annotation carries RTF text and the other an empty string.
    artery.Annotations = {
        {v.single(), v.single(), 1440, 720, 1, 1, "{\\rtf1\\ansi Signal \\'e9 retimed}"},
        {v.single(), v.single(), 100, 200, 0, 0, ""}};

    ArterialParmRecord &a = artery.ArterialParms;
    a.DiagramName = "Artery " + std::to_string(number) + " \x80 AM peak";
    a.ArterialNotes = "Group " + std::to_string(number);
    a.ForwardDirection = DirEast;
    a.OffsetReference = v.byte(9);
    a.OneWay = 2;
    a.OptimizeReference = v.word();
    a.FeetPerVehicle = v.single();
    a.DispersionFactor = v.single();
    a.DispersionTime = v.single();
    a.ShowFlowCycle = {0, 2, 3, 1};
    a.ShowClipBand = {true, false, true, true};

    for (int i = 1; i <= intersections; ++i) {
        auto x = std::make_unique<IntersectionLink>();
        FillIntersection(*x, number, i, v);
        artery.appendIntersection(std::move(x));
    }
    // The reader starts the outer through bands at the ends of an artery.
    artery.intersections().front()->Bands[0][0].BandAction = BAStart;
    artery.intersections().back()->Bands[1][0].BandAction = BAStart;
}

} // namespace

void FillSampleNetwork(TNetwork &network)
{
    TValues v;
    NetworkParameters &p = network.Parameters;
    // Zoom comes from byte(19), and two rectangle values come from int32, so they are negative;
    // the rest are fixed.
    p = {2, 96.0f, false, false, v.byte(19), 2, {v.int32(), v.int32(), 800, 600}};
    network.GPSSync = {45000.125, 2, 3, DirWest, 1, 4, 1};
    for (int i = 0; i < 2; ++i) {
        auto log = std::make_unique<TTripLog>();
        log->Header = {"Run " + std::to_string(i + 1),
                       45000.25 + i,
                       v.real(),
                       v.real(),
                       v.real(),
                       v.real(),
                       1,
                       TripAfter,
                       1,
                       1,
                       0x00336699u,
                       v.single()};
        // The first log gets no points and the second gets three.
        for (int k = 0; k < 3 * i; ++k)
            log->Points.push_back(
                {v.single(), v.single(), v.single(), v.single(), v.single(), v.single()});
        network.TripLogs.append(std::move(log));
    }
    for (int n = 1; n <= 2; ++n) {
        auto artery = std::make_unique<TDiagramArterial>();
        // Artery 1 gets three intersections and artery 2 gets two.
        FillArtery(*artery, n, n == 1 ? 3 : 2, v);
        network.appendArtery(std::move(artery));
    }
}

void ClearFieldsUnknownTo(TNetwork &network, int version)
{
    if (version >= 13)
        return;
    // Every version below 13 loses the zoom, the window state and the rectangle.
    NetworkParameters &p = network.Parameters;
    p.Zoom = 0;
    p.WindowState = 0;
    p.Rect = {};
    // Version 12 keeps the GPS sync and trip logs but zeroes the fields it lacks; any lower
    // version drops them entirely.
    if (version == 12) {
        network.GPSSync.SatFlowBase = 0;
        for (std::size_t i = 0; i < network.TripLogs.size(); ++i) {
            TTripLogHeader &h = network.TripLogs.at(i).Header;
            h.Type = TripNeither;
            h.CustomColor = 0;
            h.Downloaded = 0;
        }
    } else {
        network.GPSSync = GPSSynchronization {};
        network.TripLogs.clear();
    }
    for (const auto &artery : network.arteries()) {
        DiagramParmRecord &d = artery->DiagramParms;
        d.BothRingsAllCycles = false;
        // Time-location diagrams turn into time-space ones.
        if (d.DiagramType == DtTimeLocation)
            d.DiagramType = DtTimeSpace;
        // The 6 set by FillArtery becomes 3.
        d.AutoVScale = std::min<std::uint8_t>(d.AutoVScale, 3);
        // Version 12 keeps annotations with Transparent zeroed; older versions lose them.
        if (version == 12)
            for (TDiagramAnnotation &a : artery->Annotations)
                a.Transparent = 0;
        else
            artery->Annotations.clear();
        artery->ArterialParms.OptimizeReference = 0;
        artery->ArterialParms.ShowClipBand = {};
        for (const auto &x : artery->intersections()) {
            x->ForwardDirection = 0;
            // Only version 11 itself gets these changes.
            if (version == 11) {
                // The offset is then read from the start of the arterial phase;
                // its value is checked by the timing it gives.
                x->OffsetForSideStreet = false;
                x->OffsetReference = OrStartArterialPhase;
                x->Measurements.clear();
                for (ApproachRecord &a : x->Approaches) {
                    // Split lead and split lag become plain lead and lag.
                    if (a.LeftPhaseSeq == LpSplitLead)
                        a.LeftPhaseSeq = LpLead;
                    if (a.LeftPhaseSeq == LpSplitLag)
                        a.LeftPhaseSeq = LpLag;
                }
            }
        }
    }
}

} // namespace korva::test
