/*
 * Reads and writes the layout table, one row per node: type, X/Y position, name,
 * longitude/latitude and, for each of the eight directions, a leg ID and leg name. The constructor
 * sets the column order. The TLayoutColumn indices and WriteNode's offsets from "NID" assume that
 * order, so all three must change together.
 */
#include "files/UtdfTables.h"

namespace korva {

TUtdfLayoutTable::TUtdfLayoutTable(TUtdfExchange &exchange)
    : TUtdfBasicTable(exchange)
{
    addColumn("IntID", 6);
    addColumn("Type", 5);
    addColumn("X", 10);
    addColumn("Y", 10);
    addColumn("IntName", 5);
    addColumn("Longitude", 10);
    addColumn("Latitude", 10);
    // Each direction adds its ID column and then its Name column, so direction d's ID sits at
    // column 7 + 2d and its name right after it.
    for (int d = 0; d < UtdfDirectionCount; ++d) {
        addColumn(std::string(UtdfDirectionNames[d]) + "ID", 5, d);
        addColumn(std::string(UtdfDirectionNames[d]) + "Name", 5, d);
    }
}

// Column indices in the order the constructor adds them.
enum TLayoutColumn { LcIntId, LcType, LcX, LcY, LcName, LcLongitude, LcLatitude, LcFirstLeg };

[[gnu::flatten]] void TUtdfLayoutTable::ReadRow(TUtdfIntersection &node, std::string_view line)
{
    TUtdfLayoutData &layout = node.Layout;
    layout.Type = UtdfByte(integer(LcType, line));
    const auto coordinate = [&](int column, float &target) {
        const TUtdfNumber n = number(column, line);
        // A missing X or Y leaves the node's value as it was. A number with a decimal is taken as
        // metres and converted to feet, so 30.5 gives about 100.07; a whole 100 stays 100 feet.
        if (!IsUtdfMissing(n.Value))
            target = static_cast<float>(n.Decimal ? n.Value * UtdfFeetPerMeter : n.Value);
    };
    coordinate(LcX, layout.X);
    coordinate(LcY, layout.Y);
    layout.Name = text(LcName, line);
    layout.Longitude = value(LcLongitude, line);
    layout.Latitude = value(LcLatitude, line);
    for (int d = 0; d < UtdfDirectionCount; ++d) {
        layout.LegIDs[d] = integer(LcFirstLeg + 2 * d, line);
        layout.LegNames[d] = text(LcFirstLeg + 2 * d + 1, line);
    }
}

void TUtdfLayoutTable::PrepareColumns()
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        TUtdfColumn &column = m_columns[i];
        column.Width = column.DefaultWidth;
        // This matches IntName and every direction's Name column. In fixed-width mode these
        // columns get position 0, which the tables treat as an absent column; otherwise each
        // column takes its 1-based index.
        const bool name =
            column.Name.size() > 4 && column.Name.compare(column.Name.size() - 4, 4, "Name") == 0;
        column.Position = m_fixedWidth && name ? 0 : static_cast<int>(i) + 1;
    }
}

void TUtdfLayoutTable::WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines)
{
    const TUtdfLayoutData &layout = node.Layout;
    TUtdfLineBuilder line = newLine(node);
    line.putInteger(columnIndex("Type"), layout.Type);
    // Metric output converts feet to metres and writes one decimal, so X = 100 feet becomes 30.48
    // before formatting.
    const double factor = WriteMetric ? 0.3048 : 1.0;
    const TUtdfNumberKind kind = WriteMetric ? TUtdfNumberKind::OneDecimal : TUtdfNumberKind::Whole;
    line.putNumber(columnIndex("X"), layout.X * factor, kind);
    line.putNumber(columnIndex("Y"), layout.Y * factor, kind);
    line.putText(columnIndex("IntName"), layout.Name);
    line.putNumber(columnIndex("Longitude"), layout.Longitude, TUtdfNumberKind::Degrees);
    line.putNumber(columnIndex("Latitude"), layout.Latitude, TUtdfNumberKind::Degrees);
    // Leg columns are counted from N's ID column, which works because N is direction 0 and ID and
    // Name columns alternate.
    const int first = columnIndex("NID");
    for (int d = 0; d < UtdfDirectionCount; ++d) {
        line.putInteger(first + 2 * d, layout.LegIDs[d], true);
        line.putText(first + 2 * d + 1, layout.LegNames[d]);
    }
    lines.push_back(line.line());
}

} // namespace korva
