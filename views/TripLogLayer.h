#pragma once

// The trip logs on a diagram: every visible log that runs along the artery
// (or is not yet known not to), its readings placed on the artery and at
// their diagram time, wrapped into the period the plot shows, as a line in
// the log's colour.

#include "gps/ArteryLocation.h"
#include "gps/ArteryRuns.h"

#include <QPolygon>
#include <optional>
#include <unordered_map>
#include <vector>

namespace korva {

class TDiagramPaint;

// What the layer keeps between paints: the runs of every artery and where
// each log's readings lie on it, located again only when the artery or the
// readings change (a log being recorded: only its new readings).
class TTripLogLayerState
{
public:
    TRunsRegistry Runs;
    // The log being recorded, drawn at its own time rather than folded
    // into the diagram's cycles; none while nothing is recorded.
    const TTripLog *RecordingLog = nullptr;

    // Where each reading of the log lies on the artery (none: not located).
    const std::vector<std::optional<TArteryPlace>> &Places(const TDiagramArterial &artery,
                                                           const TTripLog &log);
    // The same when the log's TripReadingsKey is known.
    const std::vector<std::optional<TArteryPlace>> &Places(const TDiagramArterial &artery,
                                                           const TTripLog &log, std::uint64_t key);
    // Drops what is kept of arteries no longer in the network.
    void Prune(const TNetwork &network);

private:
    struct TLocated
    {
        std::uint64_t ArteryKey = 0;
        std::uint64_t ReadingsKey = 0;
        std::vector<std::optional<TArteryPlace>> Places;
    };
    std::unordered_map<const TDiagramArterial *, std::unordered_map<const TTripLog *, TLocated>>
        m_located;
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

// The layer itself; nothing on time-location diagrams.
void DrawTripLogs(TDiagramPaint &paint, TTripLogLayerState &state = TripLogLayerState());

} // namespace korva
