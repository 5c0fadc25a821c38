/*
 * Formats the travel time report's columns. Each entry in the column table packs a format code, a
 * name and a description, and the legend, header and cell functions split it apart at the tabs.
 * TRunRecord holds one run's values, built link by link, or the sum of many runs at a node.
 * Difference turns two such sums into a difference of per-run means. FormatCells divides a record
 * by its count, converts it to the report's units and rounds it as the column's code says.
 * HeaderLine and JoinShownCells both keep only the switched-on columns in index order, so headers
 * and rows line up.
 */
#include "gps/TravelTimeColumns.h"

#include "model/Preferences.h"
#include "model/Units.h"

#include <algorithm>
#include <cfloat>
#include <charconv>

namespace korva {

namespace {

// The position of each entry is its column number, which TRunRecord, RawValue, Summed and the
// shown switches all index by. Inserting an entry shifts every later column.
constexpr std::array<std::string_view, TripReportColumnCount> ColumnTexts = {
    " s\tCT\tNode Crossing Time",
    " 0\tTT\tTravel Time from previous Node (seconds)",
    " 0\tCTT\tCumulative Travel Time since beginning of Run (seconds)",
    "d*\tTL\tTravel Distance from previous Node (%s)",
    "d*\tCTL\tCumulative Travel Distance since beginning of Run (%s)",
    "d*\tDSL\tTravel Distance to reach Design Speed (%s)",
    " 0\tDelay\tDelay in Travel Time from previous Node based on user-specified design speed "
    "(seconds)",
    " 0\tCD\tCumulative Delay since beginning of Run (seconds)",
    " 0\tRT\tRunning Time (seconds) = TT - Delay",
    " 0\tCRT\tCumulative Running Time (seconds) = CTT - CD",
    " 0\tMxSD\tDelay in Maximum-Speed Travel Time from previous Node (seconds)",
    " 0\tCMxSD\tCumulative Maximum-Speed Delay since beginning of Run (seconds)",
    " 0\tStopD\tStopped Delay, or Time spent Waiting in Queue while Traveling from previous Node "
    "(seconds)",
    " 0\tCStopD\tCumulative Stopped Delay since beginning of Run (seconds)",
    "10\tBS1T\tTime spent Below Speed #1 (%s) while Traveling from previous Node (seconds)",
    "10\tCBS1T\tCumulative Time spent Below Speed #1 (%s) since beginning of Run (seconds)",
    "10\tAS1T\tFree-Flow Travel Time (spent Above Speed #1 (%s)) while Traveling from previous "
    "Node (seconds) = TT - BS1T",
    "10\tCAS1T\tCumulative Free-Flow Travel Time (spent Above Speed #1 (%s)) since beginning of "
    "Run (seconds) = CTT - CBS1T",
    "20\tBS2T\tTime spent Below Speed #2 (%s) while Traveling from previous Node (seconds)",
    "20\tCBS2T\tCumulative Time spent Below Speed #2 (%s) since beginning of Run (seconds)",
    "20\tAS2T\tFree-Flow Travel Time (spent Above Speed #2 (%s)) while Traveling from previous "
    "Node (seconds) = TT - BS2T",
    "20\tCAS2T\tCumulative Free-Flow Travel Time (spent Above Speed #2 (%s)) since beginning of "
    "Run (seconds) = CTT - CBS2T",
    "s1\tAS\tActual Average Speed from previous Node (%s)",
    "s1\tCAS\tCumulative Actual Average Speed since beginning of Run (%s)",
    "s1\tDS\tUser-specified Design Speed (%s)",
    "s1\tMxS\tMaximum Speed reached in Travel from previous Node (%s)",
    " 0+\tStops\tNumber of Stops in Travel from previous Node",
    " 0+\tCStops\tCumulative number of Stops in Run",
    "d*\tTBL\tTravel Distance to First Blockage (%s)",
    "d*\tBQL\tTravel Distance from First Blockage to next Node (%s) = TL - TBL, when applicable",
    " 0\tTV\tThrough Volume (vph)",
};

// DS is entry 24 and TV is entry 30, counting CT as 0. Unlike most columns, both hold the latest
// run's value instead of a sum.
constexpr int DesignSpeedColumn = 24;
constexpr int VolumeColumn = 30;

// Returns the text before the first tab, e.g. " 0+" for Stops or "d*" for TL.
std::string_view Code(int column)
{
    const std::string_view text = ColumnTexts[static_cast<std::size_t>(column)];
    return text.substr(0, text.find('\t'));
}

// For "d*" the count depends on the distance unit: 4 for miles or kilometers, else 0. Otherwise
// the second character is a digit, so " 0" gives 0 and "s1" gives 1. A third '+' adds one on
// average lines, so Stops shows 2 per run but 2.5 as an average.
int Decimals(int column, int distanceUnit, bool averageLine)
{
    const std::string_view code = Code(column);
    int decimals = code[1] == '*'
        ? (distanceUnit == UnitMiles || distanceUnit == UnitKilometers ? 4 : 0)
        : code[1] - '0';
    if (averageLine && code.size() > 2 && code[2] == '+')
        ++decimals;
    return decimals;
}

std::string Fixed(double value, int decimals)
{
    // Room for the largest double in full.
    char text[DBL_MAX_10_EXP + 32];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // to_chars fails when the text does not fit the buffer, and the cell then reads "0".
    if (end.ec != std::errc())
        return "0";
    std::string s(text, end.ptr);
    // A value that rounds to zero reads "0", whatever its sign.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

// The value of a column before its division by the count and conversion.
double RawValue(const TRunRecord &r, int column)
{
    constexpr double SecondsPerDay = 86400.0;
    switch (column) {
    // TT and CTT are stored in days, so 0.0005 days becomes 43.2 seconds.
    case 1:
    case 2:
        return r[column] * SecondsPerDay;
    // AS1T and AS2T are derived as TT in seconds minus the below-speed time two columns earlier,
    // e.g. 60 s - 12 s = 48 s.
    case 16:
    case 20:
        return r[1] * SecondsPerDay - r[column - 2];
    // CAS1T and CAS2T are derived as CTT in seconds minus the cumulative below-speed time two
    // columns earlier.
    case 17:
    case 21:
        return r[2] * SecondsPerDay - r[column - 2];
    // DS and TV are copied, not summed, so multiplying by the count cancels the division in
    // FormatCells and leaves the stored value as it is.
    case DesignSpeedColumn:
    case VolumeColumn:
        return r[column] * std::max(r.Count, 1);
    default:
        return r[column];
    }
}

} // namespace

std::string_view ReportColumnText(int column)
{
    // at() throws std::out_of_range for a column outside the table.
    return ColumnTexts.at(static_cast<std::size_t>(column));
}

std::string_view ReportColumnName(int column)
{
    const std::string_view text = ReportColumnText(column);
    // The name lies between the first and second tab, e.g. "CTT".
    const std::size_t name = text.find('\t') + 1;
    return text.substr(name, text.find('\t', name) - name);
}

std::string ReportColumnDescription(int column, const TReportUnits &units)
{
    const std::string_view text = ReportColumnText(column);
    // The description is everything after the second tab.
    std::string description(text.substr(text.find('\t', text.find('\t') + 1) + 1));
    std::string unit;
    // The code's first character picks the unit. A space or '0' leaves the description as written,
    // and "10" for BS1T selects Threshold1 formatted in the speed unit. Only the first "%s" is
    // replaced.
    switch (Code(column)[0]) {
    case 'd':
        unit = DistanceUnitWord(units.Distance);
        break;
    case 's':
        unit = SpeedUnitShort(units.Speed);
        break;
    case '1':
        unit = FormatSpeed(units.Threshold1, units.Speed);
        break;
    case '2':
        unit = FormatSpeed(units.Threshold2, units.Speed);
        break;
    default:
        break;
    }
    if (const std::size_t at = description.find("%s"); at != std::string::npos)
        description.replace(at, 2, unit);
    return description;
}

std::string LegendLine(int column, const TReportUnits &units)
{
    return "\t" + std::string(ReportColumnName(column)) + "\t:"
        + ReportColumnDescription(column, units);
}

std::vector<std::string> LegendLines(const TReportSwitches &shown, const TReportUnits &units,
                                     bool all)
{
    std::vector<std::string> lines;
    for (int k = 0; k < TripReportColumnCount; ++k)
        if (all || shown[static_cast<std::size_t>(k)])
            lines.push_back(LegendLine(k, units));
    return lines;
}

std::string HeaderLine(const TReportSwitches &shown)
{
    // Column 0 (CT) follows "Node" only when shown, matching JoinShownCells, which puts a tab
    // before each shown cell.
    std::string line = "Node";
    for (int k = 0; k < TripReportColumnCount; ++k)
        if (shown[static_cast<std::size_t>(k)])
            line += "\t" + std::string(ReportColumnName(k));
    return line;
}

bool TRunRecord::Summed(int column)
{
    // Leaves out the four derived free-flow columns, which RawValue recomputes, and DS and TV,
    // which Add copies from the latest run.
    return column != 16 && column != 17 && column != 20 && column != 21
        && column != DesignSpeedColumn && column != VolumeColumn;
}

void TRunRecord::Add(const TRunRecord &run)
{
    // The loop starts at 1 because the record has no column 0. The derived columns stay zero.
    for (int k = 1; k < TripReportColumnCount; ++k)
        if (Summed(k))
            (*this)[k] += run[k];
    (*this)[DesignSpeedColumn] = run[DesignSpeedColumn];
    (*this)[VolumeColumn] = run[VolumeColumn];
    ++Count;
}

TRunRecord Difference(const TRunRecord &before, const TRunRecord &after)
{
    // Each side is divided by its own count (at least 1) before subtracting. For example, TT sums
    // of 0.004 over 2 runs and 0.009 over 3 runs give 0.003 - 0.002 = 0.001 days. The derived
    // columns stay zero and are recomputed from the differenced TT, CTT and below-speed columns
    // when formatted.
    const double b = std::max(before.Count, 1), a = std::max(after.Count, 1);
    TRunRecord d;
    for (int k = 1; k < TripReportColumnCount; ++k)
        if (TRunRecord::Summed(k))
            d[k] = after[k] / a - before[k] / b;
    d[DesignSpeedColumn] = after[DesignSpeedColumn];
    d[VolumeColumn] = after[VolumeColumn];
    d.Count = 1;
    return d;
}

std::array<std::string, TripReportColumnCount> FormatCells(const std::string &crossingText,
                                                           const TRunRecord &record,
                                                           const TReportUnits &units,
                                                           bool averageLine)
{
    std::array<std::string, TripReportColumnCount> cells;
    cells[0] = crossingText;
    // A count of 0 divides by 1, so an empty record prints zeros instead of failing.
    const double count = std::max(record.Count, 1);
    for (int k = 1; k < TripReportColumnCount; ++k) {
        double value = RawValue(record, k) / count;
        const char unit = Code(k)[0];
        // Distance codes are converted from feet and speed codes from mph. Times, counts and
        // volumes keep their stored units.
        if (unit == 'd')
            value *= DistanceFactor(units.Distance);
        else if (unit == 's')
            value *= SpeedFactor(units.Speed);
        cells[static_cast<std::size_t>(k)] = Fixed(value, Decimals(k, units.Distance, averageLine));
    }
    return cells;
}

std::string JoinShownCells(const std::array<std::string, TripReportColumnCount> &cells,
                           const TReportSwitches &shown)
{
    std::string line;
    // Each shown cell, cell 0 included, gets a leading tab, so the result can be appended directly
    // after the node name.
    for (std::size_t k = 0; k < cells.size(); ++k)
        if (shown[k]) {
            line += '\t';
            line += cells[k];
        }
    return line;
}

} // namespace korva
