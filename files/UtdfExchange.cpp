/*
 * Owns the UTDF nodes in the order they were created and finds them by number. Numbers 0..65535 go
 * through m_dense, which holds position + 1 so that 0 means absent; all other numbers go through
 * m_index. node() adds to m_nodes and to the matching index in the same step.
 */
#include "files/UtdfExchange.h"

#include "files/UtdfFields.h"

#include <algorithm>

namespace korva {

std::size_t TUtdfExchange::indexOf(std::int32_t id) const
{
    if (id >= 0 && id < DenseIds) {
        const std::size_t slot = static_cast<std::size_t>(id);
        return slot < m_dense.size() && m_dense[slot] != 0 ? m_dense[slot] - 1 : m_nodes.size();
    }
    const auto it = m_index.find(id);
    return it == m_index.end() ? m_nodes.size() : it->second;
}

TUtdfIntersection *TUtdfExchange::find(std::int32_t id)
{
    const std::size_t index = indexOf(id);
    return index < m_nodes.size() ? m_nodes[index].get() : nullptr;
}

const TUtdfIntersection *TUtdfExchange::find(std::int32_t id) const
{
    const std::size_t index = indexOf(id);
    return index < m_nodes.size() ? m_nodes[index].get() : nullptr;
}

TUtdfIntersection &TUtdfExchange::node(std::int32_t id)
{
    if (TUtdfIntersection *existing = find(id))
        return *existing;
    if (m_nodes.size() >= UtdfMaxNodes)
        throw EColumnInvalid("More than " + std::to_string(UtdfMaxNodes) + " UTDF nodes.");
    if (id >= 0 && id < DenseIds) {
        const std::size_t slot = static_cast<std::size_t>(id);
        if (slot >= m_dense.size())
            m_dense.resize(std::min<std::size_t>(std::max<std::size_t>(2 * slot, 1024), DenseIds));
        m_dense[slot] = static_cast<std::uint32_t>(m_nodes.size() + 1);
    } else {
        m_index.emplace(id, m_nodes.size());
    }
    // Nodes live behind unique_ptr, so references handed out earlier survive the vector's growth.
    m_nodes.push_back(std::make_unique<TUtdfIntersection>(id));
    return *m_nodes.back();
}

void TUtdfExchange::ClearUtdfData()
{
    m_nodes.clear();
    m_dense.clear();
    m_index.clear();
    // Counts, FileDate and PlacementLength keep their values.
    CurrentPlan = "DEFAULT";
    CountDuration = 0;
    Collector.clear();
    CommonPlans.clear();
}

} // namespace korva
