/*
 * Reads and writes the phasing table. Each row holds one record, either BRP or one of thirteen
 * timing items, spread across columns D1 to D32, one column per phase. PhaseItems ties each record
 * name to a TUtdfPhase member, so reading and writing use the same names, and WriteNode emits the
 * item rows in that table's order.
 */
#include "files/UtdfTables.h"

#include <array>

namespace korva {

namespace {

constexpr int MaxPhaseColumns = 32;

struct TPhaseItem
{
    std::string_view Name;
    float TUtdfPhase::*Value;
};

constexpr std::array<TPhaseItem, 13> PhaseItems = {{
    {"MinGreen", &TUtdfPhase::MinGreen},
    {"MaxGreen", &TUtdfPhase::MaxGreen},
    {"VehExt", &TUtdfPhase::VehExt},
    {"TimeBeforeReduce", &TUtdfPhase::TimeBeforeReduce},
    {"TimeToReduce", &TUtdfPhase::TimeToReduce},
    {"MinGap", &TUtdfPhase::MinGap},
    {"Yellow", &TUtdfPhase::Yellow},
    {"AllRed", &TUtdfPhase::AllRed},
    {"Recall", &TUtdfPhase::Recall},
    {"Walk", &TUtdfPhase::Walk},
    {"DontWalk", &TUtdfPhase::DontWalk},
    {"PedCalls", &TUtdfPhase::PedCalls},
    {"MinSplit", &TUtdfPhase::MinSplit},
}};

} // namespace

TUtdfPhasingsTable::TUtdfPhasingsTable(TUtdfExchange &exchange)
    : TUtdfBasicTable(exchange)
{
    addColumn("IntID", 5);
    addColumn("RecordName", 17);
    for (int p = 1; p <= MaxPhaseColumns; ++p)
        addColumn("D" + std::to_string(p), 5);
}

// Column indices in the order the constructor adds them.
enum TPhasingColumn { PcIntId, PcRecordName, PcD1 };

[[gnu::flatten]] void TUtdfPhasingsTable::ReadRow(TUtdfIntersection &node, std::string_view line)
{
    const std::string_view item = field(PcRecordName, line);
    const bool brp = UtdfSameText(item, "BRP");
    float TUtdfPhase::*member = nullptr;
    for (const TPhaseItem &candidate : PhaseItems)
        if (UtdfSameText(item, candidate.Name))
            member = candidate.Value;
    // Record names compare without case. A row whose name matches neither BRP nor any item is
    // ignored.
    if (!brp && !member)
        return;
    for (int p = 1; p <= MaxPhaseColumns; ++p) {
        const int column = PcD1 + p - 1;
        // Columns marked absent (position 0 or less) are skipped, whatever the line holds there.
        if (m_columns[column].Position <= 0)
            continue;
        if (brp) {
            const std::string_view code = field(column, line);
            // An empty code leaves the phase untouched. Only present values grow Phases through
            // phase(p), so a value in D6 creates phases up to 6.
            if (!code.empty())
                node.phase(p).BRP = ParseUtdfPhaseCode(code).Digits;
            continue;
        }
        const double v = value(column, line);
        if (!IsUtdfMissing(v))
            node.phase(p).*member = static_cast<float>(v);
    }
}

void TUtdfPhasingsTable::PrepareColumns()
{
    TUtdfBasicTable::PrepareColumns();
    // After the base layout is set, columns from D1 plus the count UtdfPhaseColumnCount gives for
    // the exchange onward are marked absent.
    absentFrom(columnIndex("D1") + UtdfPhaseColumnCount(m_exchange));
}

void TUtdfPhasingsTable::WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines)
{
    // A node run by another controller writes no phasing rows.
    if (!node.ownController())
        return;
    const int first = columnIndex("D1");
    // At most 32 phases are written; records beyond that are dropped.
    const int count = std::min<int>(static_cast<int>(node.Phases.size()), MaxPhaseColumns);
    const auto startRow = [&](std::string_view name) {
        TUtdfLineBuilder line = newLine(node);
        line.putText(columnIndex("RecordName"), name);
        return line;
    };
    bool anyBrp = false;
    for (const TUtdfPhase &phase : node.Phases)
        anyBrp = anyBrp || phase.BRP[0] != 0 || phase.BRP[1] != 0;
    if (anyBrp) {
        TUtdfLineBuilder line = startRow("BRP");
        for (int p = 0; p < count; ++p)
            if (node.Phases[p].BRP[0] != 0 || node.Phases[p].BRP[1] != 0)
                line.putPhaseCode(first + p, node.Phases[p].BRP, 0);
        lines.push_back(line.line());
    }
    for (const TPhaseItem &item : PhaseItems) {
        bool any = false;
        for (const TUtdfPhase &phase : node.Phases)
            any = any || phase.*item.Value != 0;
        // An item row is written only when some phase has a nonzero value, but it then carries
        // every phase up to count, zeros included. MinGreen 0 everywhere gives no MinGreen row.
        if (!any)
            continue;
        TUtdfLineBuilder line = startRow(item.Name);
        for (int p = 0; p < count; ++p)
            line.putNumber(first + p, node.Phases[p].*item.Value, TUtdfNumberKind::Fraction, true);
        lines.push_back(line.line());
    }
}

} // namespace korva
