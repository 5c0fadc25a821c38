/*
 * Caches, for each artery and each trip log, the log's crossings of the artery's nodes, its path
 * and whether it runs along the artery. TRunsRegistry owns one TArteryRuns per artery pointer and
 * refreshes it on every ForArtery call; a changed ArteryRunsKey rebuilds the nodes and drops every
 * log entry. Log entries are keyed by log pointer and tagged with the log's TripReadingsKey. Entry
 * resets an entry whose tag differs, so stale crossings, path and class go together. SplitRuns and
 * CollectRunValues turn the crossings of included logs into runs and into values for one
 * intersection.
 */
#include "gps/ArteryRuns.h"

#include <algorithm>

namespace korva {

void TArteryRuns::Refresh(const TDiagramArterial &artery)
{
    const std::uint64_t key = ArteryRunsKey(artery);
    // m_refreshed makes the first call build the nodes even when the key happens to equal the
    // default 0.
    if (m_refreshed && key == m_arteryKey)
        return;
    m_refreshed = true;
    m_arteryKey = key;
    m_nodes = ArteryNodes(artery);
    // All cached crossings were measured against the old nodes, so every log entry is dropped.
    m_logs.clear();
}

TArteryRuns::TLogEntry &TArteryRuns::Entry(const TTripLog &log, std::uint64_t key)
{
    // A new log gets a default entry. An existing entry with a different readings key is reset
    // whole, losing its crossings, path and class.
    const auto [at, added] = m_logs.try_emplace(&log);
    if (added || at->second.Key != key) {
        at->second = TLogEntry {};
        at->second.Key = key;
    }
    return at->second;
}

// Unlike Entry, this neither creates nor resets. An absent entry and a stale one both read as
// null, so the const queries treat a changed log as unclassified.
const TArteryRuns::TLogEntry *TArteryRuns::Known(const TTripLog &log, std::uint64_t key) const
{
    const auto found = m_logs.find(&log);
    if (found == m_logs.end() || found->second.Key != key)
        return nullptr;
    return &found->second;
}

const std::vector<TNodeCrossing> &TArteryRuns::Crossings(const TTripLog &log)
{
    const std::uint64_t key = TripReadingsKey(log);
    TLogEntry &entry = Entry(log, key);
    if (!entry.HasCrossings) {
        // Fewer than two points cannot span a link, so an empty list is stored without building a
        // path. Path calls Entry with the same key, which returns this same entry.
        entry.Crossings = log.Points.size() < 2 ? std::vector<TNodeCrossing> {}
                                                : ComputeCrossings(Path(log, key), m_nodes);
        entry.HasCrossings = true;
    }
    return entry.Crossings;
}

const TTripPath &TArteryRuns::Path(const TTripLog &log, std::uint64_t key)
{
    TLogEntry &entry = Entry(log, key);
    if (!entry.Path)
        entry.Path = std::make_unique<TTripPath>(log);
    return *entry.Path;
}

bool TArteryRuns::ClassifyForDiagram(const TTripLog &log)
{
    return ClassifyForDiagram(log, TripReadingsKey(log));
}

bool TArteryRuns::ClassifyForDiagram(const TTripLog &log, std::uint64_t key)
{
    // A log already classified under this readings key is left alone, and false is returned.
    if (const TLogEntry *known = Known(log, key); known && known->Class != TLogEntry::Unknown)
        return false;
    const std::vector<TNodeCrossing> &crossings = Crossings(log);
    // A log counts as a run when any two consecutive crossings are list neighbours. For example,
    // nodes 3 then 4 qualify, but 3 then 5 or 3 then 3 do not.
    const bool runs = std::adjacent_find(crossings.begin(), crossings.end(),
                                         [](const TNodeCrossing &a, const TNodeCrossing &b) {
                                             return TArteryNodes::Neighbours(a.Node, b.Node);
                                         })
        != crossings.end();
    // The count is taken before this entry's class is set, so true means this log moved the
    // included count from zero to one.
    const std::size_t before = IncludedCount();
    Entry(log, key).Class = runs ? TLogEntry::In : TLogEntry::Out;
    return before == 0 && runs;
}

bool TArteryRuns::Included(const TTripLog &log) const
{
    const TLogEntry *known = Known(log, TripReadingsKey(log));
    return known && known->Class == TLogEntry::In;
}

bool TArteryRuns::Excluded(const TTripLog &log) const
{
    return Excluded(log, TripReadingsKey(log));
}

bool TArteryRuns::Excluded(const TTripLog &log, std::uint64_t key) const
{
    const TLogEntry *known = Known(log, key);
    return known && known->Class == TLogEntry::Out;
}

std::size_t TArteryRuns::IncludedCount() const
{
    return static_cast<std::size_t>(std::count_if(m_logs.begin(), m_logs.end(), [](const auto &e) {
        return e.second.Class == TLogEntry::In;
    }));
}

void TArteryRuns::Forget(const TTripLog *log)
{
    m_logs.erase(log);
}

TArteryRuns &TRunsRegistry::ForArtery(const TDiagramArterial &artery)
{
    // operator[] inserts a null slot for an artery not seen before. Refresh runs on every call, so
    // edits made since the last call are picked up.
    std::unique_ptr<TArteryRuns> &runs = m_arteries[&artery];
    if (!runs)
        runs = std::make_unique<TArteryRuns>();
    runs->Refresh(artery);
    return *runs;
}

void TRunsRegistry::Forget(const TTripLog *log)
{
    for (auto &[artery, runs] : m_arteries)
        runs->Forget(log);
}

void TRunsRegistry::Prune(const TNetwork &network)
{
    // Entries for which ArteryNumber gives 0 are erased along with their cached logs.
    std::erase_if(m_arteries,
                  [&](const auto &entry) { return ArteryNumber(network, entry.first) == 0; });
}

std::vector<TArteryRun> SplitRuns(const std::vector<TNodeCrossing> &crossings,
                                  std::size_t nodeCount)
{
    std::vector<TArteryRun> runs;
    // Example with nodeCount 3 and crossings at nodes 0,1,2,1,0: the pairs 0→1 and 1→2 form run {d
    // 0, Averaged true, links 0,1}. Then 2→1 reverses and starts {d 1, Averaged true since 2 is
    // the last node}, and 1→0 extends it with links 2,3.
    bool newRun = true;
    int d = 0;
    const int lastNode = static_cast<int>(nodeCount) - 1;
    for (std::size_t j = 1; j < crossings.size(); ++j) {
        const int from = crossings[j - 1].Node, to = crossings[j].Node;
        // A pair that is not neighbours ends the current run; the next neighbouring pair starts a
        // fresh one.
        if (!TArteryNodes::Neighbours(from, to)) {
            newRun = true;
            continue;
        }
        if (newRun)
            d = to == from - 1 ? 1 : 0;
        else if (to != (d == 0 ? from + 1 : from - 1)) {
            newRun = true;
            d = 1 - d;
        }
        if (newRun)
            runs.push_back({d, from == (d == 0 ? 0 : lastNode), {}});
        runs.back().Links.push_back(j - 1);
        newRun = false;
    }
    return runs;
}

TCollectedRuns CollectRunValues(TArteryRuns &runs, const TNetwork &network, int node,
                                const TTripLogOptions &options)
{
    TCollectedRuns collected;
    for (std::size_t i = 0; i < network.TripLogs.size(); ++i) {
        const TTripLog &log = network.TripLogs.at(i);
        // Classifying first makes sure Included below sees a current class for this log's
        // readings.
        runs.ClassifyForDiagram(log);
        if (!runs.Included(log))
            continue;
        const std::vector<TNodeCrossing> &crossings = runs.Crossings(log);
        const TTripPath path(log);
        TCollectedRuns::TLogValues entry {&log, {}};
        entry.Values.DistanceToPrevious = RunDistances(path, crossings, node);
        const TRunInputs in {path, runs.Nodes(), crossings, network, options};
        for (int d = 0; d < 2; ++d)
            LinkRunValues(in, node, -1, d, entry.Values);
        // These flags are ORed over all included logs, so each records whether any log gave a
        // value of that kind.
        collected.AnyDistance |= !entry.Values.DistanceToPrevious.empty();
        for (std::size_t d = 0; d < 2; ++d) {
            collected.AnyLinkDistance[d] |= !entry.Values.LinkDistance[d].empty();
            collected.AnyStartUpLostTime[d] |= !entry.Values.StartUpLostTimes[d].empty();
        }
        collected.Logs.push_back(std::move(entry));
    }
    return collected;
}

} // namespace korva
