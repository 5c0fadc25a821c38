#pragma once

// The travel time and delay report of chosen trip logs along one artery:
// every run link by link, the averages of the runs that crossed the whole
// artery by log type and direction, and After minus Before. Built once into
// sections of rows whose cells are the texts shown, so that the report's
// text, CSV and JSON forms say the same.

#include "gps/ArteryRuns.h"
#include "gps/TravelTimeColumns.h"
#include "model/Preferences.h"

#include <string>
#include <vector>

namespace korva {

using TReportCells = std::array<std::string, TripReportColumnCount>;

// One node line: its name, and the cells unless no run counted there.
struct TReportRow
{
    std::string Node;
    int Count = 1;
    bool HasValues = true;
    TReportCells Cells;
};

struct TReportRun
{
    int Direction = 0;
    std::string DirectionName; // "East"
    std::string From; // the node it entered at
    std::string Entered; // "3:29:08 pm"
    std::string EntrySeconds; // "%.0f" of the seconds since the log's start
    bool Averaged = false;
    std::vector<TReportRow> Rows;
};

struct TReportLogSection
{
    const TTripLog *Log = nullptr;
    std::string Name; // UTF-8
    int Type = 0; // 0 Neither, 1 Before, 2 After
    std::string Started; // the long start-time text
    std::vector<TReportRun> Runs;
};

// An average (Type 0 Neither, 1 Before, 2 After) or, with Type -1, After
// minus Before, in one direction from its end intersection.
struct TReportSummary
{
    int Direction = 0;
    std::string DirectionName;
    int Type = -1;
    std::string From;
    std::vector<TReportRow> Rows;
};

struct TTravelTimeReport
{
    std::string ArteryName;
    TReportSwitches Shown {};
    TReportUnits Units;
    std::vector<TReportLogSection> Logs;
    // Per direction: the averages by type, then the difference.
    std::vector<TReportSummary> Summaries;
};

struct TTravelTimeInputs
{
    const TNetwork &Network;
    const TDiagramArterial &Artery;
    TArteryRuns &Runs; // refreshed with the artery
    const std::vector<const TTripLog *> &Logs;
    const TTripLogOptions &Options;
    const TUnitsOfMeasure &Units;
};

// Logs that do not run along the artery are left out.
TTravelTimeReport BuildTravelTimeReport(const TTravelTimeInputs &in);

// The report as the window shows it, a paragraph at a time.
struct TReportParagraph
{
    enum Style { Title, Legend, Body } Kind = Body;
    std::string Text; // tabs between cells
};
std::vector<TReportParagraph> ReportParagraphs(const TTravelTimeReport &report);
// The paragraphs joined by CR LF.
std::string ReportText(const std::vector<TReportParagraph> &paragraphs);

inline constexpr std::string_view TravelTimeReportCaption = "Travel Time & Delay Report";

// "h:mm:ss am" of a local date-time; "Saturday 7 August 2004 03:29:08".
std::string ClockTimeText(double dateTime);
std::string LongDateTimeText(double dateTime);

} // namespace korva
