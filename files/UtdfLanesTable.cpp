/*
 * Reads and writes the lanes table, where each row names one record, such as Lanes or Width, and
 * carries one value per movement and direction column of a node. Reading finds the record once per
 * line in the int, float and phase tables, then stores each present column's cell in the matching
 * lane group through a member pointer, converting metric distances with UtdfFeetPerMeter.
 * endReading converts speeds once all rows are read. Writing emits one row per record in a fixed
 * order, only when some group with lanes has a value. PrepareColumns zeroes the positions of lane
 * columns that no node uses.
 */
#include "files/UtdfTables.h"

#include <cmath>
#include <functional>

namespace korva {

namespace {

using TIntField = std::int32_t TUtdfLaneGroup::*;
using TFloatField = float TUtdfLaneGroup::*;

// Holds a record name, the int member it fills, and the bit in Marks that remembers a "*" on the
// cell.
struct TIntItem
{
    std::string_view Name;
    TIntField Field;
    std::uint8_t Mark; // 0: not marked
};

const TIntItem IntItems[] = {
    {"Lanes", &TUtdfLaneGroup::Lanes, 0},
    {"Shared", &TUtdfLaneGroup::Shared, 0},
    {"StLanes", &TUtdfLaneGroup::StLanes, 0},
    {"IdealFlow", &TUtdfLaneGroup::IdealFlow, 0},
    {"Volume", &TUtdfLaneGroup::Volume, 0},
    {"Peds", &TUtdfLaneGroup::Peds, 0},
    {"Bicycles", &TUtdfLaneGroup::Bicycles, 0},
    {"Growth", &TUtdfLaneGroup::Growth, 0},
    {"HeavyVehicles", &TUtdfLaneGroup::HeavyVehicles, 0},
    {"BusStops", &TUtdfLaneGroup::BusStops, 0},
    {"Midblock", &TUtdfLaneGroup::Midblock, 0},
    {"SatFlow", &TUtdfLaneGroup::SatFlow, MarkSatFlow},
    {"SatFlowPerm", &TUtdfLaneGroup::SatFlowPerm, MarkSatFlowPerm},
    {"SatFlowRTOR", &TUtdfLaneGroup::SatFlowRTOR, MarkSatFlowRTOR},
};

struct TFloatItem
{
    std::string_view Name;
    TFloatField Field;
    std::uint8_t Mark;
    bool Distance; // meters when written with a decimal point
};

// Distance items are multiplied by UtdfFeetPerMeter when read as metric; the others are stored as
// read.
const TFloatItem FloatItems[] = {
    {"HeadwayFact", &TUtdfLaneGroup::HeadwayFact, MarkHeadwayFact, false},
    {"Distance", &TUtdfLaneGroup::Distance, MarkDistance, true},
    {"TravelTime", &TUtdfLaneGroup::TravelTime, MarkTravelTime, false},
    {"Width", &TUtdfLaneGroup::Width, 0, true},
    {"Storage", &TUtdfLaneGroup::Storage, 0, true},
    {"FirstDetect", &TUtdfLaneGroup::FirstDetect, 0, true},
    {"LastDetect", &TUtdfLaneGroup::LastDetect, 0, true},
    {"Grade", &TUtdfLaneGroup::Grade, 0, false},
    {"Speed", &TUtdfLaneGroup::Speed, 0, false},
    {"LostTime", &TUtdfLaneGroup::LostTime, 0, false},
    {"PHF", &TUtdfLaneGroup::PHF, 0, false},
};

// "Phase1".."DetectPhase4": which phase array of a lane group, and its slot.
struct TPhaseItem
{
    std::array<std::uint8_t, 4> TUtdfLaneGroup::*Field = nullptr;
    int Slot = 0;
};

// The length check keeps the prefixes apart: "PermPhase3" gives PermPhases and slot 2, while
// "Phase" cannot match it because only six-character names fit that prefix. No match returns a
// null Field.
TPhaseItem FindPhaseItem(std::string_view name)
{
    const struct
    {
        std::string_view Prefix;
        std::array<std::uint8_t, 4> TUtdfLaneGroup::*Field;
    } kinds[] = {{"Phase", &TUtdfLaneGroup::Phases},
                 {"PermPhase", &TUtdfLaneGroup::PermPhases},
                 {"DetectPhase", &TUtdfLaneGroup::DetectPhases}};
    for (const auto &kind : kinds)
        if (name.size() == kind.Prefix.size() + 1 && name.back() >= '1' && name.back() <= '4'
            && UtdfSameText(name.substr(0, kind.Prefix.size()), kind.Prefix))
            return {kind.Field, name.back() - '1'};
    return {};
}

// Clears as well as sets, so a cell re-read without "*" drops an earlier mark.
void SetMark(TUtdfLaneGroup &group, std::uint8_t mark, bool marked)
{
    if (marked)
        group.Marks |= mark;
    else
        group.Marks &= ~mark;
}

} // namespace

// The record-name column, second in the constructor's order.
constexpr int LaneRecordNameColumn = 1;

TUtdfLanesTable::TUtdfLanesTable(TUtdfExchange &exchange)
    : TUtdfBasicTable(exchange)
{
    // IntID and RecordName are columns 0 and 1; ReadRow and WriteNode treat column 2 onward as
    // lane columns.
    addColumn("IntID", 5);
    addColumn("RecordName", 17);
    addLaneColumns();
}

[[gnu::flatten]] void TUtdfLanesTable::ReadRow(TUtdfIntersection &node, std::string_view line)
{
    const std::string_view item = field(LaneRecordNameColumn, line);
    const bool controller = UtdfSameText(item, "Controller");
    const bool parking = UtdfSameText(item, "Parking");
    const TIntItem *intItem = nullptr;
    for (const TIntItem &i : IntItems)
        if (UtdfSameText(item, i.Name))
            intItem = &i;
    const TFloatItem *floatItem = nullptr;
    for (const TFloatItem &f : FloatItems)
        if (UtdfSameText(item, f.Name))
            floatItem = &f;
    const TPhaseItem phaseItem = FindPhaseItem(item);
    // Records not in any table are skipped, so unknown rows do not stop reading.
    if (!controller && !parking && !intItem && !floatItem && !phaseItem.Field)
        return; // a record this system does not keep
    for (const int c : m_presentColumns) {
        if (c < 2)
            continue;
        TUtdfLaneGroup &group = node.group(m_columns[c].Movement, m_columns[c].Direction);
        const TUtdfNumber n = number(c, line);
        const auto asInteger = [&] {
            // Number errors quote at most the first 75 characters of the line.
            return UtdfInteger(n, line.substr(0, 75));
        };
        if (controller) {
            // Only a positive number replaces the node's controller; blank or zero cells leave it
            // unchanged.
            if (asInteger() > 0)
                node.Controller = asInteger();
        } else if (parking) {
            // Blank or negative cells store -1, which WriteNode leaves empty.
            group.Parking = IsUtdfMissing(n.Value) || n.Value < 0 ? -1 : asInteger();
        } else if (intItem) {
            // A blank cell reads 0 and overwrites the field, unlike float records, which skip
            // blanks and keep the earlier value.
            group.*intItem->Field = asInteger();
            if (intItem->Mark)
                SetMark(group, intItem->Mark, n.Marked);
        } else if (floatItem) {
            if (IsUtdfMissing(n.Value))
                continue;
            double v = n.Value;
            // With ByDecimalPoint each cell decides: "12" is stored as 12, while "3.6" counts as
            // metric and is multiplied by UtdfFeetPerMeter.
            const bool meters =
                Units == TUnits::Meters || (Units == TUnits::ByDecimalPoint && n.Decimal);
            if (floatItem->Distance && meters) {
                v *= UtdfFeetPerMeter;
                // MetricRead makes endReading convert every Speed as well.
                MetricRead = true;
            }
            group.*floatItem->Field = static_cast<float>(v);
            if (floatItem->Mark)
                SetMark(group, floatItem->Mark, n.Marked);
        } else if (phaseItem.Field) {
            (group.*phaseItem.Field)[phaseItem.Slot] = UtdfByte(asInteger());
        }
    }
}

void TUtdfLanesTable::endReading()
{
    // Meant to run once after all rows: it divides the Speed of every group of every node in the
    // exchange, so a second call would divide again.
    if (!MetricRead && Units != TUnits::Meters)
        return;
    for (const auto &node : m_exchange.nodes())
        for (auto &movement : node->LaneGroups)
            for (TUtdfLaneGroup &group : movement)
                group.Speed = static_cast<float>(group.Speed / UtdfKmPerMile);
}

void KeepUsedLaneColumns(TUTDFColumnRecordArray &columns, const TUtdfExchange &exchange)
{
    for (TUtdfColumn &column : columns) {
        // Columns with a negative Movement are left as they are; a lane column that no node uses
        // gets Position 0.
        if (column.Movement < 0)
            continue;
        bool used = false;
        for (const auto &node : exchange.nodes())
            used = used || node->usesLaneColumn(column.Movement, column.Direction);
        if (!used)
            column.Position = 0;
    }
}

void TUtdfLanesTable::PrepareColumns()
{
    // The base preparation runs first, so the zero positions set next are the last ones written in
    // this call.
    TUtdfBasicTable::PrepareColumns();
    KeepUsedLaneColumns(m_columns, m_exchange);
}

void TUtdfLanesTable::WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines)
{
    using TGroup = const TUtdfLaneGroup &;
    // WriteMetric multiplies distances by 0.3048 and speeds by UtdfKmPerMile, and writes distances
    // with one decimal instead of as whole numbers.
    const double distanceFactor = WriteMetric ? 0.3048 : 1.0;
    const double speedFactor = WriteMetric ? UtdfKmPerMile : 1.0;
    const TUtdfNumberKind distanceKind =
        WriteMetric ? TUtdfNumberKind::OneDecimal : TUtdfNumberKind::Whole;

    // One row: written when the condition holds for some group with lanes.
    const auto row = [&](const char *name, const std::function<bool(TGroup)> &condition,
                         const std::function<void(TUtdfLineBuilder &, int, TGroup)> &put) {
        // Only groups with lanes decide whether the row exists, but put runs for every lane
        // column, so each writer either checks Lanes itself or writes what a laneless group holds.
        bool any = false;
        for (const auto &movement : node.LaneGroups)
            for (TGroup group : movement)
                any = any || (group.Lanes > 0 && condition(group));
        if (!any)
            return;
        TUtdfLineBuilder line = newLine(node);
        line.putText(columnIndex("RecordName"), name);
        for (int c = 2; c < static_cast<int>(m_columns.size()); ++c)
            put(line, c, node.group(m_columns[c].Movement, m_columns[c].Direction));
        lines.push_back(line.line());
    };
    const auto distance = [&](TFloatField field, std::uint8_t mark = 0) {
        return [=](TUtdfLineBuilder &line, int c, TGroup g) {
            // Groups without lanes write 0.
            const double v = g.Lanes > 0 ? g.*field * distanceFactor : 0.0;
            line.putNumber(c, v, distanceKind, true, mark && (g.Marks & mark));
        };
    };
    const auto positive = [](TFloatField field) {
        return [=](TGroup g) {
            return g.*field > 0;
        };
    };
    const auto positiveInt = [](TIntField field) {
        return [=](TGroup g) {
            return g.*field > 0;
        };
    };
    const auto whole = [](TIntField field, std::uint8_t mark = 0) {
        return [=](TUtdfLineBuilder &line, int c, TGroup g) {
            line.putNumber(c, g.*field, TUtdfNumberKind::Whole, false, mark && (g.Marks & mark));
        };
    };

    // Rows are written in the order of these calls, not in the order of the item tables used for
    // reading.
    row("Lanes", positiveInt(&TUtdfLaneGroup::Lanes), [](auto &line, int c, TGroup g) {
        if (g.Lanes > 0)
            line.putInteger(c, g.Lanes);
    });
    row("Shared", positiveInt(&TUtdfLaneGroup::Shared), [](auto &line, int c, TGroup g) {
        if (g.Lanes > 0 && g.Shared >= 1)
            line.putInteger(c, g.Shared);
    });
    row("Width", positive(&TUtdfLaneGroup::Width), distance(&TUtdfLaneGroup::Width));
    row("Storage", positive(&TUtdfLaneGroup::Storage), distance(&TUtdfLaneGroup::Storage));
    row("StLanes", positiveInt(&TUtdfLaneGroup::StLanes), [](auto &line, int c, TGroup g) {
        if (g.Lanes > 0)
            line.putInteger(c, g.StLanes, true);
    });
    // Grade is written only when some through group with lanes has a nonzero grade, and then only
    // in through columns.
    bool throughGrade = false;
    for (TGroup g : node.LaneGroups[UtdfT])
        throughGrade = throughGrade || (g.Lanes > 0 && g.Grade != 0);
    if (throughGrade)
        row(
            "Grade", [](TGroup) { return true; },
            [&](auto &line, int c, TGroup g) {
                if (m_columns[c].Movement == UtdfT && g.Lanes > 0)
                    line.putNumber(c, g.Grade, TUtdfNumberKind::Whole, true);
            });
    row("Speed", positive(&TUtdfLaneGroup::Speed), [&](auto &line, int c, TGroup g) {
        line.putNumber(c, g.Lanes > 0 ? g.Speed * speedFactor : 0.0, TUtdfNumberKind::Fraction,
                       true);
    });
    row("FirstDetect", positive(&TUtdfLaneGroup::FirstDetect),
        distance(&TUtdfLaneGroup::FirstDetect));
    row("LastDetect", positive(&TUtdfLaneGroup::LastDetect), distance(&TUtdfLaneGroup::LastDetect));
    // The controller number goes in every lane column, only for nodes whose ownController() is
    // false, and only if some group has lanes.
    if (!node.ownController())
        row(
            "Controller", [](TGroup) { return true; },
            [&](auto &line, int c, TGroup) { line.putInteger(c, node.Controller); });
    const struct
    {
        const char *Prefix;
        std::array<std::uint8_t, 4> TUtdfLaneGroup::*Field;
    } phaseRows[] = {{"Phase", &TUtdfLaneGroup::Phases},
                     {"PermPhase", &TUtdfLaneGroup::PermPhases},
                     {"DetectPhase", &TUtdfLaneGroup::DetectPhases}};
    for (const auto &kind : phaseRows)
        for (int slot = 0; slot < 4; ++slot) {
            // These are the names Phase1..DetectPhase4, the same ones FindPhaseItem accepts when
            // reading.
            const std::string name = kind.Prefix + std::to_string(slot + 1);
            const auto field = kind.Field;
            row(
                name.c_str(), [=](TGroup g) { return (g.*field)[slot] != 0; },
                [=](auto &line, int c, TGroup g) {
                    if (g.Lanes > 0)
                        line.putInteger(c, (g.*field)[slot], true);
                });
        }
    row("IdealFlow", positiveInt(&TUtdfLaneGroup::IdealFlow), whole(&TUtdfLaneGroup::IdealFlow));
    row("LostTime", positive(&TUtdfLaneGroup::LostTime), [](auto &line, int c, TGroup g) {
        line.putNumber(c, g.LostTime, TUtdfNumberKind::Fraction);
    });
    row("SatFlow", positiveInt(&TUtdfLaneGroup::SatFlow),
        whole(&TUtdfLaneGroup::SatFlow, MarkSatFlow));
    row("SatFlowPerm", positiveInt(&TUtdfLaneGroup::SatFlowPerm),
        whole(&TUtdfLaneGroup::SatFlowPerm, MarkSatFlowPerm));
    row("SatFlowRTOR", positiveInt(&TUtdfLaneGroup::SatFlowRTOR),
        whole(&TUtdfLaneGroup::SatFlowRTOR, MarkSatFlowRTOR));
    row("HeadwayFact", positive(&TUtdfLaneGroup::HeadwayFact), [](auto &line, int c, TGroup g) {
        line.putNumber(c, g.HeadwayFact, TUtdfNumberKind::OneDecimal, false,
                       g.Marks & MarkHeadwayFact);
    });
    // Volume, Peds and Bicycles share one unmarked whole-number writer, and the member pointer
    // picks the row name.
    for (TIntField field :
         {&TUtdfLaneGroup::Volume, &TUtdfLaneGroup::Peds, &TUtdfLaneGroup::Bicycles})
        row(field == &TUtdfLaneGroup::Volume     ? "Volume"
                : field == &TUtdfLaneGroup::Peds ? "Peds"
                                                 : "Bicycles",
            positiveInt(field), whole(field));
    row("PHF", positive(&TUtdfLaneGroup::PHF),
        [](auto &line, int c, TGroup g) { line.putNumber(c, g.PHF, TUtdfNumberKind::OneDecimal); });
    row("Growth", positiveInt(&TUtdfLaneGroup::Growth), whole(&TUtdfLaneGroup::Growth));
    row("HeavyVehicles", positiveInt(&TUtdfLaneGroup::HeavyVehicles),
        whole(&TUtdfLaneGroup::HeavyVehicles));
    row("BusStops", positiveInt(&TUtdfLaneGroup::BusStops), whole(&TUtdfLaneGroup::BusStops));
    // The row exists only if some group with lanes has Parking above 0; cells holding -1 stay
    // empty.
    row("Parking", positiveInt(&TUtdfLaneGroup::Parking), [](auto &line, int c, TGroup g) {
        if (g.Parking >= 0)
            line.putInteger(c, g.Parking);
    });
    row("Midblock", positiveInt(&TUtdfLaneGroup::Midblock),
        [](auto &line, int c, TGroup g) { line.putInteger(c, g.Midblock, true); });
    // Like SatFlow, Distance keeps its "*" mark on output.
    row("Distance", positive(&TUtdfLaneGroup::Distance),
        distance(&TUtdfLaneGroup::Distance, MarkDistance));
    row("TravelTime", positive(&TUtdfLaneGroup::TravelTime), [](auto &line, int c, TGroup g) {
        line.putNumber(c, g.TravelTime, TUtdfNumberKind::OneDecimal, true,
                       g.Marks & MarkTravelTime);
    });
}

} // namespace korva
