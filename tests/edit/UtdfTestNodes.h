#pragma once

// Small UTDF node sets for the import tests: signalised nodes on a grid.

#include "files/UtdfExchange.h"

#include <functional>

namespace korva::test {

inline constexpr int N = 0, S = 1, E = 2, W = 3;

// A node at (x, y) feet, signalised with plan AM (cycle 80, offset 20; throughs
// 2, 6, 4, 8 of 50, 50, 30, 30 s) unless told otherwise.
inline TUtdfIntersection &AddNode(TUtdfExchange &exchange, int id, float x, float y,
                                  bool signal = true, float cycle = 80)
{
    TUtdfIntersection &node = exchange.node(id);
    node.Layout.X = x;
    node.Layout.Y = y;
    if (signal) {
        TUtdfTimingPlan plan;
        plan.Name = "AM";
        plan.CycleLength = cycle;
        plan.Offset = 20;
        plan.Splits = {0, 50, 0, 30, 0, 50, 0, 30};
        node.Plans = {plan};
        for (int p = 1; p <= 8; ++p) {
            node.phase(p).BRP = {static_cast<std::uint8_t>(p <= 4 ? 1 : 2), 1,
                                 static_cast<std::uint8_t>(p), 0};
            node.phase(p).Yellow = 4;
            node.phase(p).AllRed = 1;
        }
        const std::uint8_t phases[] = {2, 6, 4, 8}; // N, S, E, W throughs
        for (int d = 0; d < 4; ++d) {
            node.group(UtdfT, d).Lanes = 2;
            node.group(UtdfT, d).Phases[0] = phases[d];
        }
    } else {
        node.Layout.Type = 3;
    }
    return node;
}

// Ties two nodes: from's leg in direction leg leads to `to`, and back.
inline void Connect(TUtdfExchange &exchange, int from, int leg, int to)
{
    exchange.find(from)->Layout.LegIDs[leg] = to;
    exchange.find(to)->Layout.LegIDs[leg ^ 1] = from;
}

// Nodes 1 and 2 on a northbound street (plan AM); the northbound left (phase 1)
// leads, the southbound left (phase 5) lags. change adjusts each node.
inline void AddStreetOfTwo(TUtdfExchange &exchange,
                           const std::function<void(TUtdfIntersection &)> &change = nullptr)
{
    for (int id : {1, 2}) {
        TUtdfIntersection &node = AddNode(exchange, id, 0, 1000.0f * (id - 1));
        node.group(UtdfL, N).Lanes = node.group(UtdfL, S).Lanes = 1;
        node.group(UtdfL, N).Phases[0] = 1;
        node.group(UtdfL, S).Phases[0] = 5;
        node.Plans[0].Splits = {10, 50, 0, 30, 10, 50, 0, 30};
        if (change)
            change(node);
    }
    Connect(exchange, 1, N, 2);
}

// The street of two with plans AM (cycle 80) and PM (cycle 100) whose reference
// phases are both throughs at the start of their green.
inline void AddTwoPlans(TUtdfExchange &exchange)
{
    AddStreetOfTwo(exchange, [](TUtdfIntersection &node) {
        node.Plans[0].ReferencePhases = {2, 6, 0, 0};
        node.Plans[0].ReferenceType = 2;
        TUtdfTimingPlan pm = node.Plans[0];
        pm.Name = "PM";
        pm.CycleLength = 100;
        pm.Offset = 30;
        pm.Splits = {10, 60, 0, 40, 10, 60, 0, 40};
        node.Plans.push_back(pm);
    });
    exchange.find(1)->Layout.LegNames[S] = "Main St";
}

} // namespace korva::test
