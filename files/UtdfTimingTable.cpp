/*
 * Reads and writes the timing-plan table, where each row is one plan of a node with its cycle,
 * offset, lead and reference phase codes, clearance and up to 32 splits. beginReading clears every
 * node's plans so that a read replaces them, and ReadRow appends one plan per row. PrepareColumns
 * orders PlanID, IntID, only the split columns some node needs, then the rest. WriteNode writes
 * one line per plan.
 */
#include "files/UtdfTables.h"

#include <algorithm>

namespace korva {

namespace {

constexpr int MaxSplitColumns = 32;

// Maps a code to a reference type: sign 2 gives 1, and sign 1 gives 2. Otherwise, two digits give
// 3, a first digit alone gives 0, and no digits give 2.
std::uint8_t ReferenceTypeOf(const TUtdfPhaseCode &code)
{
    if (code.Sign == 2)
        return 1;
    if (code.Sign == 1)
        return 2;
    if (code.Digits[0] != 0 && code.Digits[1] != 0)
        return 3;
    return code.Digits[0] != 0 ? 0 : 2;
}

} // namespace

// With 8 phases at one node and a 10-split plan at another, 10 S columns are written; the count is
// capped at MaxSplitColumns.
int UtdfPhaseColumnCount(const TUtdfExchange &exchange)
{
    std::size_t k = 0;
    for (const auto &node : exchange.nodes()) {
        k = std::max(k, node->Phases.size());
        for (const TUtdfTimingPlan &plan : node->Plans)
            k = std::max(k, plan.Splits.size());
    }
    return static_cast<int>(std::min<std::size_t>(k, MaxSplitColumns));
}

TUtdfTimingsTable::TUtdfTimingsTable(TUtdfExchange &exchange)
    : TUtdfBasicTable(exchange)
{
    // Indices 0 to 6 and then S1 at 7 must stay in the order of TTimingColumn, which ReadRow uses.
    addColumn("IntID", 5);
    addColumn("PlanID", 11);
    for (const char *name : {"CL", "Off"})
        addColumn(name, 5);
    addColumn("LD", 8);
    for (const char *name : {"Ref", "Clr"})
        addColumn(name, 5);
    for (int s = 1; s <= MaxSplitColumns; ++s)
        addColumn("S" + std::to_string(s), 5);
}

void TUtdfTimingsTable::beginReading()
{
    for (const auto &node : m_exchange.nodes())
        node->Plans.clear();
}

// Column indices in the order the constructor adds them.
enum TTimingColumn { TcIntId, TcPlanId, TcCycle, TcOffset, TcLead, TcReference, TcClearance, TcS1 };

// Splits holds only the S columns the header named, packed together. A header with S1, S2 and S4
// gives three splits, with S4's value at index 2.
[[gnu::flatten]] void TUtdfTimingsTable::ReadRow(TUtdfIntersection &node, std::string_view line)
{
    TUtdfTimingPlan plan;
    plan.Name = text(TcPlanId, line);
    plan.CycleLength = static_cast<float>(value(TcCycle, line));
    plan.Offset = static_cast<float>(value(TcOffset, line));
    plan.LeadPhases = phaseCode(TcLead, line).Digits;
    const TUtdfPhaseCode reference = phaseCode(TcReference, line);
    plan.ReferencePhases = reference.Digits;
    plan.ReferenceType = ReferenceTypeOf(reference);
    plan.Clearance = static_cast<float>(value(TcClearance, line));
    plan.Splits.reserve(8);
    for (int s = 0; s < MaxSplitColumns; ++s)
        if (m_columns[TcS1 + s].Position > 0)
            plan.Splits.push_back(static_cast<float>(value(TcS1 + s, line)));
    if (node.Plans.empty())
        node.Plans.reserve(4); // most nodes have a few plans
    node.Plans.push_back(std::move(plan));
}

// Gives PlanID position 1, IntID 2 and S1 to Sk positions 3 to k+2, then the five remaining
// columns. Split columns beyond k stay absent and are not written.
void TUtdfTimingsTable::PrepareColumns()
{
    const int k = UtdfPhaseColumnCount(m_exchange);
    int position = 1;
    const auto place = [&](const char *name) {
        m_columns[columnIndex(name)].Position = position++;
    };
    for (TUtdfColumn &column : m_columns) {
        column.Width = column.DefaultWidth;
        column.Position = 0;
    }
    place("PlanID");
    place("IntID");
    const int first = columnIndex("S1");
    for (int s = 0; s < k; ++s)
        m_columns[first + s].Position = position++;
    for (const char *name : {"CL", "Off", "LD", "Ref", "Clr"})
        place(name);
}

void TUtdfTimingsTable::WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines)
{
    // A node without its own controller writes no lines.
    if (!node.ownController())
        return;
    const int first = columnIndex("S1");
    for (const TUtdfTimingPlan &plan : node.Plans) {
        TUtdfLineBuilder line = newLine(node);
        line.putText(columnIndex("PlanID"), plan.Name);
        line.putNumber(columnIndex("CL"), plan.CycleLength, TUtdfNumberKind::Whole);
        line.putNumber(columnIndex("Off"), plan.Offset, TUtdfNumberKind::Fraction);
        line.putPhaseCode(columnIndex("LD"), plan.LeadPhases, 0);
        // Reverses ReferenceTypeOf: type 1 is written with sign 2, type 2 with sign 1, and type 0
        // with no digits.
        const int sign = plan.ReferenceType == 1 ? 2 : plan.ReferenceType == 2 ? 1 : 0;
        line.putPhaseCode(columnIndex("Ref"),
                          plan.ReferenceType == 0 ? TUtdfPhaseDigits {} : plan.ReferencePhases,
                          sign);
        line.putNumber(columnIndex("Clr"), plan.Clearance, TUtdfNumberKind::Fraction, true);
        // Zero splits are written as empty cells, which in comma form still hold their place.
        for (std::size_t s = 0; s < plan.Splits.size() && s < MaxSplitColumns; ++s)
            line.putNumber(first + static_cast<int>(s), plan.Splits[s], TUtdfNumberKind::Fraction,
                           true);
        lines.push_back(line.line());
    }
}

} // namespace korva
