#include "files/UtdfExchange.h"

#include "files/UtdfFields.h"

namespace korva {

TUtdfIntersection *TUtdfExchange::find(std::int32_t id)
{
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : m_nodes[it->second].get();
}

const TUtdfIntersection *TUtdfExchange::find(std::int32_t id) const
{
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : m_nodes[it->second].get();
}

TUtdfIntersection &TUtdfExchange::node(std::int32_t id)
{
    if (TUtdfIntersection *existing = find(id))
        return *existing;
    if (m_nodes.size() >= UtdfMaxNodes)
        throw EColumnInvalid("More than " + std::to_string(UtdfMaxNodes) + " UTDF nodes.");
    m_index.emplace(id, m_nodes.size());
    m_nodes.push_back(std::make_unique<TUtdfIntersection>(id));
    return *m_nodes.back();
}

void TUtdfExchange::ClearUtdfData()
{
    m_nodes.clear();
    m_index.clear();
    CurrentPlan = "DEFAULT";
    CountDuration = 0;
    Collector.clear();
    CommonPlans.clear();
}

} // namespace korva
