#pragma once

// The UTDF state a document keeps beside its network: the nodes read from the
// UTDF tables, the timing plan the network shows, the plans every signalised
// node shares, and what the volume table said about its counts.

#include "files/UtdfNode.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace korva {

// Most nodes one exchange takes: bounds what a file can make us allocate.
inline constexpr std::size_t UtdfMaxNodes = 20000;

struct TUtdfCountRange
{
    TUtdfDateTime From = 0, To = 0; // counts to accept (0 and 0: all)
    TUtdfDateTime Earliest = 0, Latest = 0; // counts seen
    bool InRange = false; // some count fell inside From..To
};

class TUtdfExchange
{
public:
    TUtdfExchange() = default;
    TUtdfExchange(const TUtdfExchange &) = delete;
    TUtdfExchange &operator=(const TUtdfExchange &) = delete;
    TUtdfExchange(TUtdfExchange &&) = default;
    TUtdfExchange &operator=(TUtdfExchange &&) = default;

    const std::vector<std::unique_ptr<TUtdfIntersection>> &nodes() const { return m_nodes; }
    TUtdfIntersection *find(std::int32_t id);
    const TUtdfIntersection *find(std::int32_t id) const;
    // The node of that number, created at the end of the list when new.
    TUtdfIntersection &node(std::int32_t id);

    void ClearUtdfData();

    std::string CurrentPlan = "DEFAULT";
    std::vector<std::string> CommonPlans;
    TUtdfCountRange Counts;
    std::int32_t CountDuration = 0; // minutes
    std::string Collector;
    TUtdfDateTime FileDate = 0;
    double PlacementLength = 0.0;

private:
    // Node numbers are mostly small: those below DenseIds are found by a table
    // (position + 1, 0 = none), the others by a hash map.
    static constexpr std::int32_t DenseIds = 1 << 16;
    std::size_t indexOf(std::int32_t id) const; // m_nodes.size() when absent

    std::vector<std::unique_ptr<TUtdfIntersection>> m_nodes;
    std::vector<std::uint32_t> m_dense;
    std::unordered_map<std::int32_t, std::size_t> m_index;
};

} // namespace korva
