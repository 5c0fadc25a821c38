#pragma once

// The 31 columns of the travel time and delay report: their codes, names
// and descriptions, the legend and header lines, and the record of one run
// (or of the runs added up at one node) formatted column by column.

#include "model/TripLogOptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// Column texts: a format code, a tab, the name, a tab, the description. The
// code's first character names what replaces "%s" in the description (space
// nothing, d the distance unit, s the speed unit, 1 or 2 a speed threshold),
// the second the decimals (* four for miles and kilometers, else none), a
// third "+" one more on average and difference lines.
std::string_view ReportColumnText(int column);
std::string_view ReportColumnName(int column);

using TReportSwitches = std::array<bool, TripReportColumnCount>;

// The units and thresholds the texts are written in.
struct TReportUnits
{
    int Distance = 0; // DistanceUnitIndex
    int Speed = 2; // miles/hour
    float Threshold1 = 10.0f; // mph
    float Threshold2 = 30.0f;
};

// The column's description with its substitutions.
std::string ReportColumnDescription(int column, const TReportUnits &units);
// "\tName\t:Description" with its substitutions.
std::string LegendLine(int column, const TReportUnits &units);
// The legend of the shown columns (of all when all is set).
std::vector<std::string> LegendLines(const TReportSwitches &shown, const TReportUnits &units,
                                     bool all = false);
// "Node" and a tab and the name of every shown column.
std::string HeaderLine(const TReportSwitches &shown);

// Columns 1 to 30 of one run, or their sums over runs: travel times (TT,
// CTT) in days, other times in seconds, distances in feet, speeds in mph.
// Columns 16, 17, 20 and 21 follow from the others when formatted.
struct TRunRecord
{
    std::array<double, TripReportColumnCount - 1> Values {};
    std::int32_t Count = 0;

    double &operator[](int column) { return Values[static_cast<std::size_t>(column - 1)]; }
    double operator[](int column) const { return Values[static_cast<std::size_t>(column - 1)]; }

    // The columns averaged and differenced: 1-15, 18-19, 22-23, 25-29.
    static bool Summed(int column);
    // Adds a run's summed columns, takes its design speed and volume and counts it.
    void Add(const TRunRecord &run);
};

// After / After count - Before / Before count, design speed and volume of
// After, count 1.
TRunRecord Difference(const TRunRecord &before, const TRunRecord &after);

// The text of every column (0 the crossing text) of a record: values
// divided by the count (at least 1), converted to the units, with the
// column's decimals (one more on an average line where the column asks).
std::array<std::string, TripReportColumnCount> FormatCells(const std::string &crossingText,
                                                           const TRunRecord &record,
                                                           const TReportUnits &units,
                                                           bool averageLine);
// A tab before every shown cell.
std::string JoinShownCells(const std::array<std::string, TripReportColumnCount> &cells,
                           const TReportSwitches &shown);

} // namespace korva
