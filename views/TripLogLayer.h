#pragma once

// The trip logs on a diagram: every visible log that runs along the artery
// (or is not yet known not to), its readings placed on the artery and at
// their diagram time, wrapped into the period the plot shows, as a line in
// the log's colour; or, folded on the cycle, its crossings as ticks.

#include "gps/ArteryLocation.h"
#include "gps/ArteryRuns.h"
#include "views/KeptLayer.h"

#include <QPolygon>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korva {

class TDiagramPaint;

// What the layer keeps between paints: the runs of every artery and where
// each log's readings lie on it, located again only when the artery or the
// readings change (a log being recorded: only its new readings); and, per
// artery, the layer as last drawn on a raster surface, drawn again only
// when the geometry, the logs' readings or headers or the colours change.
class TTripLogLayerState
{
public:
    TRunsRegistry Runs;
    // The log being recorded, drawn at its own time rather than folded
    // into the diagram's cycles; none while nothing is recorded.
    const TTripLog *RecordingLog = nullptr;
    // Called when a paint puts the first log on an artery's included list.
    std::function<void()> IncludedGained;

    // Where each reading of the log lies on the artery (none: not located).
    const std::vector<std::optional<TArteryPlace>> &Places(const TDiagramArterial &artery,
                                                           const TTripLog &log);
    // The same when the log's TripReadingsKey is known.
    const std::vector<std::optional<TArteryPlace>> &Places(const TDiagramArterial &artery,
                                                           const TTripLog &log, std::uint64_t key);
    // Drops what is kept of arteries no longer in the network.
    void Prune(const TNetwork &network);

    // Whether the artery's logs are shown folded on the cycle.
    bool Folded(const TDiagramArterial &artery) const { return m_folded.count(&artery) != 0; }
    void SetFolded(const TDiagramArterial &artery, bool folded);

    // The artery's layer as last drawn.
    TKeptLayer &Kept(const TDiagramArterial &artery) { return m_kept[&artery]; }

private:
    struct TLocated
    {
        std::uint64_t ArteryKey = 0;
        std::uint64_t ReadingsKey = 0;
        std::vector<std::optional<TArteryPlace>> Places;
    };
    std::unordered_map<const TDiagramArterial *, std::unordered_map<const TTripLog *, TLocated>>
        m_located;
    std::unordered_set<const TDiagramArterial *> m_folded;
    std::unordered_map<const TDiagramArterial *, TKeptLayer> m_kept;
};

// The state the program's diagrams share.
TTripLogLayerState &TripLogLayerState();

// One drawn log: its lines in pixels and, for each point, the reading.
struct TTripLogTrace
{
    std::size_t Log = 0; // index in the document's list
    std::uint32_t Color = 0; // 0x00BBGGRR
    std::vector<QPolygon> Lines;
    std::vector<std::vector<int>> Readings; // per line, per point
};

// The traces of the logs drawn on this paint's diagram.
std::vector<TTripLogTrace> TripLogTraces(TDiagramPaint &paint, TTripLogLayerState &state);

struct TNearestReading
{
    std::size_t Log = 0;
    int Reading = 0;
};
// The drawn reading nearest to a point (by squared pixel distance).
std::optional<TNearestReading> NearestTripReading(const std::vector<TTripLogTrace> &traces,
                                                  const QPoint &point);

// The layer itself; nothing on time-location diagrams. The log being
// recorded is drawn as a line, unfolded, over the others.
void DrawTripLogs(TDiagramPaint &paint, TTripLogLayerState &state = TripLogLayerState());

} // namespace korva
