/*
 * Builds the fixture for the undo tests. FillUndoNetwork gives every intersection of a
 * three-artery network its own values, and TUndoDocument owns that network with preferences, a
 * scripted prompter, a notice log and an undo list whose context is built from those four members.
 * Stream turns a network into its diagram stream so tests can compare whole documents byte for
 * byte, and Differences reads two such streams back to name the records that differ.
 */
#pragma once

// A document with an undo list for the undo tests: three arteries of four
// intersections whose values differ from one another, annotations, position
// measurements and two trip logs, with every band at the values its timing
// gives (so that band resets change nothing by themselves).

#include "EditTestNetwork.h"
#include "edit/UndoList.h"
#include "files/DiagramStream.h"
#include "files/FileKind.h"
#include "support/ScriptedPrompter.h"
#include "timing/Bands.h"

#include <string>
#include <vector>

namespace korva::test {

// Records what the windows would be told.
class TNoticeLog : public TDocumentObserver
{
public:
    // Each UndoCommandChanged call pushes one caption and one flag, so both vectors stay the same
    // length and back() is the latest command state.
    std::vector<std::string> UndoCaptions;
    std::vector<bool> UndoEnabled;
    int StructureChanges = 0;

    void UndoCommandChanged(const std::string &caption, bool enabled) override
    {
        UndoCaptions.push_back(caption);
        UndoEnabled.push_back(enabled);
    }
    // Arteries redrawn completely (laid out again), in order.
    std::vector<const TDiagramArterial *> Relayouts;

    // Only counts the calls; tests compare the total after an edit and its undo.
    void NotifyStructureChanged() override { ++StructureChanges; }
    void ArteryChanged(TDiagramArterial &artery, bool relayout) override
    {
        // Calls without relayout are ignored, so only full redraws appear in the list.
        if (relayout)
            Relayouts.push_back(&artery);
    }
};

inline void ResetAllBands(TNetwork &network)
{
    // Offsets and widths are reset for both directions from the intersection's own effective
    // cycle, so linked cycles of half length get bands of their own.
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            for (int d = 0; d < 2; ++d) {
                ResetBandOffsets(*x, EffectiveCycle(network, *x), d);
                ResetBandWidths(*x, EffectiveCycle(network, *x), d);
            }
}

inline TTripLog SampleLog(const std::string &name, int points)
{
    TTripLog log;
    log.Header.Name = name;
    // Fixed header values; only the name and the number of points differ between logs.
    log.Header.StartTime = 46000.25;
    log.Header.Color = 0x00336699;
    for (int i = 0; i < points; ++i) {
        TTripLogPoint p;
        p.Time = static_cast<float>(i) / 86400.0f;
        p.Longitude = 1e-6f * static_cast<float>(i);
        p.Latitude = 2e-6f * static_cast<float>(i);
        // Speed cycles through 10 to 16 with the point index.
        p.Speed = 10.0f + static_cast<float>(i % 7);
        log.Points.push_back(p);
    }
    return log;
}

inline void FillUndoNetwork(TNetwork &network)
{
    // Three arteries of four intersections give twelve intersections, and n numbers them 1 to 12
    // in network order.
    network = DirectedArteries({DirEast, DirNorth, DirWest}, 4);
    int n = 0;
    for (const auto &artery : network.arteries()) {
        for (const auto &x : artery->intersections()) {
            ++n;
            // For example, n = 1 gives ID 101, distance 425, offset 3, position (10, 7); n = 12
            // gives ID 112, distance 700, offset 36.
            x->IDNumber = 100 + n;
            x->Distance = 400.0f + 25.0f * static_cast<float>(n);
            x->Offset = static_cast<float>(3 * n % 100);
            x->X = 10.0f * static_cast<float>(n);
            x->Y = 7.0f * static_cast<float>(n);
            for (int a = 0; a < ApproachCount; ++a) {
                // Mixing in the approach index makes approaches of one intersection differ: speeds
                // 25 to 33, lanes 1 to 3, queue display 0 to 3.
                x->Approaches[a].Speed = 25.0f + static_cast<float>((n + a) % 9);
                x->Approaches[a].LaneGroups[LgThrough].NumOfLanes =
                    static_cast<std::uint16_t>(1 + (n + a) % 3);
                x->Approaches[a].ShowQueue = static_cast<std::uint8_t>((n + a) % 4);
            }
            x->Approaches[0].LeftPhaseSeq = static_cast<std::uint8_t>(n % 4);
            x->Bands[0][0].BandAction = static_cast<std::uint8_t>(n % 3);
            x->Bands[1][0].BandAction = static_cast<std::uint8_t>((n + 1) % 3);
            // Intersections 3, 6, 9 and 12 get no measurement; the other eight get one each.
            if (n % 3 != 0) {
                TGPSPositionMeasurement m;
                m.Latitude = 0.7 + 1e-4 * n;
                m.Longitude = -1.3 - 1e-4 * n;
                x->Measurements.push_back(m);
            }
        }
    }
    // Only artery 1 carries annotations, two of them at distances 100 and 200.
    TDiagramArterial &first = *ArteryByNumber(network, 1);
    for (int i = 0; i < 2; ++i) {
        TDiagramAnnotation note;
        note.Distance = 100.0f * static_cast<float>(i + 1);
        note.Time = 20.0f;
        note.Width = 1440;
        note.Height = 720;
        note.RichText = "{\\rtf1 note " + std::to_string(i) + "}";
        first.Annotations.push_back(note);
    }
    network.TripLogs.append(std::make_unique<TTripLog>(SampleLog("Morning run", 40)));
    network.TripLogs.append(std::make_unique<TTripLog>(SampleLog("Evening run", 25)));
    // Bands are reset after all timing values are set, since they follow from that timing;
    // Modified is cleared last so each test starts from a saved document.
    ResetAllBands(network);
    network.Modified = false;
}

// Intersections of an artery 2.5 inches apart on its diagram, far beyond any
// click tolerance.
inline void SpreadIntersections(TDiagramArterial &artery)
{
    artery.DiagramParms.HScale = 100.0f;
    for (const auto &x : artery.intersections())
        x->Distance = 250.0f;
    // Set after the loop, so the first intersection alone keeps 50 while every other one has 250.
    artery.intersections().front()->Distance = 50.0f;
}

// f(intersection) of every intersection, in network order.
template<class F> auto EachOf(const TNetwork &network, F f)
{
    // The element type is f's result with references and cv-qualifiers removed, so the vector
    // holds copies taken at call time.
    std::vector<std::decay_t<decltype(f(std::declval<const IntersectionLink &>()))>> values;
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            values.push_back(f(*x));
    return values;
}

inline std::vector<std::uint8_t> Stream(const TNetwork &network)
{
    TByteWriter out;
    // Always written in the current version, so two streams of equal networks compare equal.
    WriteDiagramStream(out, network, CurrentDiagramVersion);
    return out.take();
}

// Where two streams' documents differ, for failure messages.
inline std::string Differences(const std::vector<std::uint8_t> &a,
                               const std::vector<std::uint8_t> &b)
{
    TNetwork na, nb;
    TScriptedPrompter quiet;
    TByteReader ra(a), rb(b);
    // Both reads use Open mode, a prompter with no scripted answers and default preferences; their
    // results are not checked.
    ReadDiagramStream(ra, CurrentDiagramVersion, TReadMode::Open, na, quiet, TPreferences());
    ReadDiagramStream(rb, CurrentDiagramVersion, TReadMode::Open, nb, quiet, TPreferences());
    std::string text;
    if (!(na.Parameters == nb.Parameters) || !(na.GPSSync == nb.GPSSync))
        text += " network records;";
    // Arteries can only be paired by number when the counts match, so the comparison stops here
    // otherwise.
    if (ArteryCount(na) != ArteryCount(nb))
        return text + " artery count";
    for (int n = 1; n <= ArteryCount(na); ++n) {
        const TDiagramArterial &x = *ArteryByNumber(na, n);
        const TDiagramArterial &y = *ArteryByNumber(nb, n);
        const std::string at = " artery " + std::to_string(n);
        if (!(x.DiagramParms == y.DiagramParms))
            text += at + " diagram;";
        if (!(x.ArterialParms == y.ArterialParms))
            text += at + " arterial;";
        if (!(x.Annotations == y.Annotations))
            text += at + " annotations;";
        if (IntersectionCount(x) != IntersectionCount(y)) {
            text += at + " count;";
            // Intersections are not compared on an artery whose counts differ.
            continue;
        }
        for (int i = 1; i <= IntersectionCount(x); ++i) {
            const IntersectionLink &p = *IntersectionByNumber(x, i);
            const IntersectionLink &q = *IntersectionByNumber(y, i);
            const std::string xi = at + "." + std::to_string(i);
            if (p.Links != q.Links)
                text += xi + " links;";
            // Reports both distances, first stream's value first.
            if (p.Distance != q.Distance)
                text += xi + " distance " + std::to_string(p.Distance) + "/"
                    + std::to_string(q.Distance) + ";";
            if (p.X != q.X || p.Y != q.Y)
                text += xi + " position;";
            if (p.Offset != q.Offset)
                text += xi + " offset;";
            for (int k = 0; k < ApproachCount; ++k)
                if (!(p.Approaches[k] == q.Approaches[k]))
                    text += xi + " approach " + std::to_string(k) + ";";
            for (int d = 0; d < 2; ++d)
                for (int e = 0; e < BandEntryCount; ++e)
                    if (!(p.Bands[d][e] == q.Bands[d][e]))
                        text += xi + " band " + std::to_string(d) + "/" + std::to_string(e) + ";";
            if (p.Measurements != q.Measurements)
                text += xi + " measurements;";
            if (p.IntersectName != q.IntersectName)
                text += xi + " name;";
        }
    }
    return text;
}

// The document, its undo list and what the list tells the windows.
struct TUndoDocument
{
    TNetwork Network;
    TPreferences Prefs;
    TScriptedPrompter Prompter;
    TNoticeLog Notices;
    // Declared after the four members it is built from, so they are initialized before the list.
    TUndoList List {TUndoContext {Network, Prefs, &Prompter, &Notices}};

    // The network is filled only once the list exists.
    TUndoDocument() { FillUndoNetwork(Network); }

    // Unused target fields stay zero; the first two arguments are an artery number and an
    // intersection number, both counted from 1.
    void record(TUndoKind kind, int artery = 0, int intersection = 0, int which = 0)
    {
        TUndoTarget target;
        target.Artery = artery;
        target.Intersection = intersection;
        target.Which = which;
        List.record(kind, std::move(target));
    }
    TDiagramArterial &artery(int n) { return *ArteryByNumber(Network, n); }
    IntersectionLink &at(int a, int i) { return At(Network, a, i); }
};

} // namespace korva::test
