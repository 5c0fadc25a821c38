#pragma once

// Which trip logs run along an artery, and their crossings of it. The
// crossings of a log are kept until its readings or the artery change; an
// edit of the artery's intersections, positions, distances, lanes or speeds
// empties the lists, and a log whose readings changed is classified again.

#include "gps/NodeCrossings.h"
#include "gps/RunValues.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korva {

class TArteryRuns
{
public:
    // Brings the intersections' positions up to date with the artery.
    void Refresh(const TDiagramArterial &artery);
    const TArteryNodes &Nodes() const { return m_nodes; }
    // Changes whenever the positions do.
    std::uint64_t Key() const { return m_arteryKey; }

    // The log's crossings of the artery, computed when not known.
    const std::vector<TNodeCrossing> &Crossings(const TTripLog &log);
    // The log's readings in space, kept with its crossings.
    const TTripPath &Path(const TTripLog &log, std::uint64_t key);
    // Puts the log on the included list (two consecutive crossings at
    // neighbours) or the excluded one; nothing when it is on one. True when
    // the included list thereby gained its first log.
    bool ClassifyForDiagram(const TTripLog &log);
    bool Included(const TTripLog &log) const;
    bool Excluded(const TTripLog &log) const;
    // The same for a log whose TripReadingsKey is known.
    bool ClassifyForDiagram(const TTripLog &log, std::uint64_t key);
    bool Excluded(const TTripLog &log, std::uint64_t key) const;
    std::size_t IncludedCount() const;
    // Drops a log from the lists (it changed or went).
    void Forget(const TTripLog *log);

private:
    struct TLogEntry
    {
        std::uint64_t Key = 0;
        bool HasCrossings = false;
        std::vector<TNodeCrossing> Crossings;
        std::unique_ptr<TTripPath> Path;
        enum { Unknown, In, Out } Class = Unknown;
    };
    TLogEntry &Entry(const TTripLog &log, std::uint64_t key);
    const TLogEntry *Known(const TTripLog &log, std::uint64_t key) const;

    std::uint64_t m_arteryKey = 0;
    bool m_refreshed = false;
    TArteryNodes m_nodes;
    std::unordered_map<const TTripLog *, TLogEntry> m_logs;
};

// The run-time state of the runs of every artery of a document.
class TRunsRegistry
{
public:
    // The artery's runs, brought up to date with it.
    TArteryRuns &ForArtery(const TDiagramArterial &artery);
    void Forget(const TTripLog *log);
    // Drops the state of arteries no longer in the network.
    void Prune(const TNetwork &network);

private:
    std::unordered_map<const TDiagramArterial *, std::unique_ptr<TArteryRuns>> m_arteries;
};

// One run along the artery: consecutive links between neighbours in one direction.
struct TArteryRun
{
    int Direction = 0;
    // Whether the run entered at the direction's end intersection (the
    // report averages only those).
    bool Averaged = false;
    std::vector<std::size_t> Links; // index of each link's first crossing
};

std::vector<TArteryRun> SplitRuns(const std::vector<TNodeCrossing> &crossings,
                                  std::size_t nodeCount);

// Every included log's values for the editors at one intersection.
struct TCollectedRuns
{
    struct TLogValues
    {
        const TTripLog *Log = nullptr;
        TRunValues Values;
    };
    std::vector<TLogValues> Logs;
    bool AnyDistance = false;
    std::array<bool, 2> AnyLinkDistance {};
    std::array<bool, 2> AnyStartUpLostTime {};
};

TCollectedRuns CollectRunValues(TArteryRuns &runs, const TNetwork &network, int node,
                                const TTripLogOptions &options);

} // namespace korva
