// The travel time and delay report of synthetic drives along a straight
// artery: its lines as the window shows them.

#include "gps/TravelTimeReport.h"

#include "SyntheticDrive.h"
#include "model/Enums.h"
#include "support/TZone.h"

#include <gtest/gtest.h>
#include <numbers>

namespace korva::test {
namespace {

// Separator line between the report's blocks. body() starts keeping paragraphs at the first one
// equal to it, and each expected case repeats it at every block boundary.
const std::string S =
    "= = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =";
// Heading in radians given to every EastDrive reading, a quarter turn.
constexpr double East = std::numbers::pi / 2;

// A drive east at feetPerSecond from 190 ft before the first node (past it
// 4.75 s later at 40 ft/s), standing still for stop seconds at 610 ft.
TTripLog EastDrive(double feetPerSecond, double to, TripLogType type, double stop = 0)
{
    // One reading per whole second, from t = 0 until the position passes the requested end.
    std::vector<TDriveReading> readings;
    // Time at which 800 ft have been covered, which puts the car at x = 610. At 40 ft/s that is 20
    // s.
    const double stopStart = 800 / feetPerSecond;
    // No bound on t: only the position check below ends the loop.
    for (double t = 0;; t += 1) {
        double moved = feetPerSecond * t;
        // The bounds are inclusive, so at 40 ft/s with a 40 s stop the readings from 20 s to 60 s
        // carry zero speed.
        const bool standing = stop > 0 && t >= stopStart && t <= stopStart + stop;
        // After the stop starts, the distance is held at 800 ft until the delayed distance catches
        // up. At 40 ft/s and a 40 s stop, t = 60 gives max(800, 800) and t = 61 gives 840. The car
        // then resumes 40 s behind the stop-free drive.
        if (stop > 0 && t > stopStart)
            moved = std::max(800.0, feetPerSecond * (t - stop));
        // x is feet along the artery, whose nodes sit at 0, 1000, 2000 and 3000.
        const double x = -190 + moved;
        // The last reading kept lies at or before `to`. With 2100 the drive crosses Second and
        // Third but never Fourth, and with 1100 only Second.
        if (x > to)
            break;
        // Speed is converted from feet to metres per second. Standing readings carry 0, and each
        // reading keeps heading East.
        readings.push_back({t, {x, 0}, standing ? 0.0 : feetPerSecond * FeetToMetres, East});
    }
    TTripLog log = MakeLog(readings);
    // The type decides which average the runs join (Before, After or Neither) and whether a
    // difference block can appear.
    log.Header.Type = type;
    return log;
}

// A single log that crosses all four nodes eastbound along y = 0, shifts 20 ft north and crosses
// them again westbound. It yields two runs in opposite directions.
TTripLog ThereAndBack()
{
    TTripLog log = MakeLog(AlongLegs({{-190, 0}, {3200, 0}, {3200, 20}, {-190, 20}}, 40));
    log.Header.Type = TripBefore;
    return log;
}

// Switches on only the given column indexes. The indexes follow the header order: 0 is CT, 1 TT, 2
// CTT, 3 TL, 12 StopD, 14 BS1T, 22 AS, 26 Stops, 29 BQL, 30 TV.
TTripLogOptions Columns(std::initializer_list<int> columns)
{
    TTripLogOptions options;
    options.ReportColumns.fill(false);
    for (int k : columns)
        options.ReportColumns[static_cast<std::size_t>(k)] = true;
    return options;
}

// One case of LinesOfEachCase: its logs, the columns and distance unit it uses, and the lines it
// must produce.
struct TReportCase
{
    const char *Name;
    std::vector<TTripLog> Logs;
    TTripLogOptions Options;
    std::uint8_t DistanceUnit;
    // Name is streamed into the failure message so a mismatch shows which case failed.
    std::vector<std::string> Lines; // from the first separator on
};

class TravelTimeReportTest : public ::testing::Test
{
protected:
    // Four nodes 1000 ft apart. The eastbound runs' TV cells read 400, the through volume set on
    // approach 0.
    TravelTimeReportTest()
        : m_road({0, 1000, 2000, 3000})
    {
        // The diagram name becomes the title, "Travel Time & Delay Report for Main".
        m_road.Artery->ArterialParms.DiagramName = "Main";
        m_road.Artery->ArterialParms.ForwardDirection = DirEast;
        const char *names[] = {"First", "Second", "Third", "Fourth"};
        for (std::size_t i = 0; i < 4; ++i) {
            IntersectionLink &x = *m_road.Artery->intersections()[i];
            x.IntersectName = names[i];
            x.Approaches[0].LaneGroups[LgThrough].Volume = 400;
            x.Approaches[1].LaneGroups[LgThrough].Volume = 300;
        }
    }

    // Builds the report from pointers into `logs`, so the vector must stay alive and unchanged for
    // the call. The artery runs are left empty and only the distance unit of the units is set.
    std::vector<TReportParagraph> paragraphs(const std::vector<TTripLog> &logs,
                                             const TTripLogOptions &options,
                                             std::uint8_t distanceUnit = UnitFeet)
    {
        std::vector<const TTripLog *> chosen;
        for (const TTripLog &log : logs)
            chosen.push_back(&log);
        TUnitsOfMeasure units;
        units.DistanceUnit = distanceUnit;
        TArteryRuns runs;
        return ReportParagraphs(
            BuildTravelTimeReport({m_road.Network, *m_road.Artery, runs, chosen, options, units}));
    }

    // The lines from the first separator on.
    std::vector<std::string> body(const std::vector<TTripLog> &logs, const TTripLogOptions &options,
                                  std::uint8_t distanceUnit = UnitFeet)
    {
        std::vector<std::string> lines;
        bool on = false;
        for (const TReportParagraph &p : paragraphs(logs, options, distanceUnit)) {
            // The flag latches. Once the first separator is seen, every later paragraph is kept,
            // including later separators and blank lines.
            on = on || p.Text == S;
            if (on)
                lines.push_back(p.Text);
        }
        return lines;
    }

    // Fixes the zone to UTC for the fixture's life, so the crossing times such as 12:00:04 pm do
    // not depend on the machine running the test.
    TZone m_zone {"UTC0"};
    TTestArtery m_road;
};

TEST_F(TravelTimeReportTest, LinesOfEachCase)
{
    // The log start time in the long form used in each log's heading line.
    const std::string started = "\" started Tuesday 9 December 2025 12:00:00";
    const std::string before = "Before-type Trip Log \"Drive" + started;
    std::vector<TReportCase> cases;
    // At 40 ft/s each 1000 ft link takes 25 s. First is reached after 190 ft, or 4.75 s, shown as
    // 5. The westbound entry at Fourth comes after 3390 + 20 + 200 = 3610 ft, or 90.25 s, shown as
    // 90 and 12:01:30 pm. Crossing times are absent from the averages, so CT reads N/A there.
    cases.push_back({"there and back: two runs, both averaged, no After so no difference",
                     {ThereAndBack()},
                     Columns({0, 1, 2}),
                     UnitFeet,
                     {S,
                      before,
                      "",
                      "Entered artery 12:00:04 pm (5 seconds) traveling East-bound from First",
                      "Node\tCT\tTT\tCTT",
                      "Second\t12:00:29 pm\t25\t25",
                      "Third\t12:00:54 pm\t25\t50",
                      "Fourth\t12:01:19 pm\t25\t75",
                      "",
                      "Entered artery 12:01:30 pm (90 seconds) traveling West-bound from Fourth",
                      "Node\tCT\tTT\tCTT",
                      "Third\t12:01:55 pm\t25\t25",
                      "Second\t12:02:20 pm\t25\t50",
                      "First\t12:02:45 pm\t25\t75",
                      "",
                      S,
                      "Average of Before-type runs East-bound from First",
                      "Node\tCT\tTT\tCTT",
                      "Second\tN/A\t25\t25",
                      "Third\tN/A\t25\t50",
                      "Fourth\tN/A\t25\t75",
                      "",
                      S,
                      "Average of Before-type runs West-bound from Fourth",
                      "Node\tCT\tTT\tCTT",
                      "Third\tN/A\t25\t25",
                      "Second\tN/A\t25\t50",
                      "First\tN/A\t25\t75"}});
    {
        // Enters at the third node: listed, not averaged.
        TTripLog third = MakeLog(AlongLegs({{1810, 0}, {3100, 0}}, 40));
        // The header type is left unset, so the log is Neither-type. The drive starts 190 ft
        // before Third, so 12:00:04 pm is again its entry time.
        cases.push_back({"entry at the third node",
                         {std::move(third)},
                         Columns({0, 1}),
                         UnitFeet,
                         {S, "Neither-type Trip Log \"Drive" + started, "",
                          "Entered artery 12:00:04 pm (5 seconds) traveling East-bound from Third",
                          "Node\tCT\tTT", "Fourth\t12:00:29 pm\t25"}});
    }
    {
        // 40 s standing at 610 ft: stopped from 19.82 s (5 mph) to 60.55 s
        // (15 mph), below 10 mph from 19.63 s to 60.37 s, the blockage 610 ft
        // past the node and the queue to the next one.
        std::vector<TTripLog> logs;
        logs.push_back(EastDrive(40, 2100, TripBefore));
        // Second's row: TT 65 = 25 + 40 s. TBL is the 610 ft stop point and BQL = 1000 − 610 =
        // 390. The averages halve these to 45, 305 and 195. Stops and CStops in the average carry
        // one decimal (0.0), unlike the per-run 0. Fourth stands alone because no run reaches it.
        logs.push_back(EastDrive(40, 2100, TripBefore, 40));
        cases.push_back({"Stops 0.5 on average",
                         std::move(logs),
                         Columns({1, 12, 14, 26, 27, 28, 29}),
                         UnitFeet,
                         {S,
                          before,
                          "",
                          "Entered artery 12:00:04 pm (5 seconds) traveling East-bound from First",
                          "Node\tTT\tStopD\tBS1T\tStops\tCStops\tTBL\tBQL",
                          "Second\t25\t0\t0\t0\t0\t0\t0",
                          "Third\t25\t0\t0\t0\t0\t0\t0",
                          "",
                          S,
                          before,
                          "",
                          "Entered artery 12:00:04 pm (5 seconds) traveling East-bound from First",
                          "Node\tTT\tStopD\tBS1T\tStops\tCStops\tTBL\tBQL",
                          "Second\t65\t41\t41\t1\t1\t610\t390",
                          "Third\t25\t0\t0\t0\t1\t0\t0",
                          "",
                          S,
                          "Average of Before-type runs East-bound from First",
                          "Node\tTT\tStopD\tBS1T\tStops\tCStops\tTBL\tBQL",
                          "Second\t45\t20\t20\t0.5\t0.5\t305\t195",
                          "Third\t25\t0\t0\t0.0\t0.5\t0\t0",
                          "Fourth"}});
    }
    {
        std::vector<TTripLog> logs;
        logs.push_back(EastDrive(40, 2100, TripNeither));
        // 1000 ft is 1000 / 5280 = 0.1894 mi, and two links give 0.3788. Every distance cell is
        // written with four decimals in miles.
        cases.push_back(
            {"miles: four decimals",
             std::move(logs),
             Columns({3, 4, 5}),
             UnitMiles,
             {S, "Neither-type Trip Log \"Drive" + started, "",
              "Entered artery 12:00:04 pm (5 seconds) traveling East-bound from First",
              "Node\tTL\tCTL\tDSL", "Second\t0.1894\t0.1894\t0.0000",
              "Third\t0.1894\t0.3788\t0.0000", "", S,
              "Average of Neither-type runs East-bound from First", "Node\tTL\tCTL\tDSL",
              "Second\t0.1894\t0.1894\t0.0000", "Third\t0.1894\t0.3788\t0.0000", "Fourth"}});
    }
    {
        std::vector<TTripLog> logs;
        // Ending at 1100 ft, the drive crosses only Second. Third and Fourth appear in the average
        // block with no cells.
        logs.push_back(EastDrive(40, 1100, TripAfter));
        cases.push_back(
            {"only column 0",
             std::move(logs),
             Columns({0}),
             UnitFeet,
             {S, "After-type Trip Log \"Drive" + started, "",
              "Entered artery 12:00:04 pm (5 seconds) traveling East-bound from First", "Node\tCT",
              "Second\t12:00:29 pm", "", S, "Average of After-type runs East-bound from First",
              "Node\tCT", "Second\tN/A", "Third", "Fourth"}});
    }
    // The case name in the message tells which case differs.
    for (const TReportCase &c : cases)
        EXPECT_EQ(body(c.Logs, c.Options, c.DistanceUnit), c.Lines) << c.Name;
}

TEST_F(TravelTimeReportTest, EveryColumnOfOneLink)
{
    std::vector<TTripLog> logs;
    logs.push_back(EastDrive(40, 1100, TripBefore));
    // Default options show every column, so the row carries all 31 cells after the node name.
    const std::vector<std::string> lines = body(logs, TTripLogOptions {});
    // lines[5] is Second's row: separator, log heading, blank, entry line, header, then Second.
    ASSERT_GE(lines.size(), 6u);
    // 25 s over 1000 ft at 27.3 mph against a 30 mph design speed (running
    // time 22.7 s); always below 30 mph.
    EXPECT_EQ(lines[5],
              "Second\t12:00:29 pm\t25\t25\t1000\t1000\t0\t2\t2\t23\t23\t0\t0\t0\t0\t0\t0\t25\t25"
              "\t25\t25\t0\t0\t27.3\t27.3\t30.0\t27.3\t0\t0\t0\t0\t400");
}

TEST_F(TravelTimeReportTest, DifferenceOfAfterAndBefore)
{
    std::vector<TTripLog> logs;
    // 50 ft/s covers each 1000 ft link in 20 s.
    logs.push_back(EastDrive(40, 2100, TripBefore)); // 25 s a link, 27.27 mph
    logs.push_back(EastDrive(50, 2100, TripAfter)); // 20 s, 34.09 mph
    logs.push_back(EastDrive(50, 1100, TripAfter));
    // This is Second's approach. The DS of Third's row (the link that starts at Second) becomes
    // 25.0, while Second's row keeps 30.0.
    m_road.Artery->intersections()[1]->Approaches[0].Speed = 25;
    const std::vector<std::string> lines = body(logs, Columns({1, 2, 22, 24, 27, 30}));
    // The difference block is the last seven lines: blank, separator, title, header and three node
    // rows.
    const std::vector<std::string> tail(lines.end() - 7, lines.end());
    // TT 20 - 25, CTT 40 - 50 at Third; AS 34.09 - 27.27 = 6.82; the design
    // speed of the link's start node and Third's volume as After has them.
    EXPECT_EQ(tail,
              (std::vector<std::string> {
                  "",
                  S,
                  "Difference between average of Before-type and average of After-type runs "
                  "East-bound from First",
                  "Node\tTT\tCTT\tAS\tDS\tCStops\tTV",
                  "Second\t-5\t-5\t6.8\t30.0\t0.0\t400",
                  "Third\t-5\t-10\t6.8\t25.0\t0.0\t400",
                  "Fourth",
              }));
    // The After average at Second is of two runs, at Third of one.
    const auto after =
        std::find(lines.begin(), lines.end(), "Average of After-type runs East-bound from First");
    ASSERT_NE(after, lines.end());
    // after[0] is the block title and after[1] its header, so after[2] is Second's row.
    EXPECT_EQ(after[2], "Second\t20\t20\t34.1\t30.0\t0.0\t400");
}

TEST_F(TravelTimeReportTest, TitleLegendAndHeader)
{
    std::vector<TTripLog> logs;
    logs.push_back(EastDrive(40, 1100, TripBefore));
    TTripLogOptions options = Columns({0, 3, 14, 22, 30});
    // The threshold appears in the BS1T legend text as 12.5 mph.
    options.SpeedThreshold1 = 12.5f;
    const std::vector<TReportParagraph> p = paragraphs(logs, options);
    using P = TReportParagraph;
    // p[0] is the title, p[2] the legend heading, p[3] to p[7] one legend line per switched-on
    // column in column order, and p[8] the blank body line.
    ASSERT_GE(p.size(), 9u);
    EXPECT_EQ(p[0].Kind, P::Title);
    EXPECT_EQ(p[0].Text, "Travel Time & Delay Report for Main");
    EXPECT_EQ(p[2].Text, "Legend:");
    const std::vector<std::string> legend = {
        "\tCT\t:Node Crossing Time", "\tTL\t:Travel Distance from previous Node (feet)",
        "\tBS1T\t:Time spent Below Speed #1 (12.5 mph) while Traveling from previous Node "
        "(seconds)",
        "\tAS\t:Actual Average Speed from previous Node (mph)", "\tTV\t:Through Volume (vph)"};
    for (std::size_t i = 0; i < legend.size(); ++i) {
        EXPECT_EQ(p[3 + i].Kind, P::Legend);
        EXPECT_EQ(p[3 + i].Text, legend[i]);
    }
    EXPECT_EQ(p[8].Text, "");
    EXPECT_EQ(p[8].Kind, P::Body);
    // With a last argument of true, 31 lines come back although only five columns are switched on.
    EXPECT_EQ(LegendLines(options.ReportColumns, {UnitMeters, 4, 10, 30}, true).size(), 31u);
    // Column 29 is BQL, and its distance unit follows the units passed in, here meters.
    EXPECT_EQ(LegendLine(29, {UnitMeters, 4, 10, 30}),
              "\tBQL\t:Travel Distance from First Blockage to next Node (meters) = TL - TBL, when "
              "applicable");

    TReportSwitches all;
    all.fill(true);
    // All 31 switches give Node followed by 31 column names.
    EXPECT_EQ(
        HeaderLine(all),
        "Node\tCT\tTT\tCTT\tTL\tCTL\tDSL\tDelay\tCD\tRT\tCRT\tMxSD\tCMxSD\tStopD\tCStopD\tBS1T"
        "\tCBS1T\tAS1T\tCAS1T\tBS2T\tCBS2T\tAS2T\tCAS2T\tAS\tCAS\tDS\tMxS\tStops\tCStops\tTBL"
        "\tBQL\tTV");
    // Every paragraph, the last included, ends with CR LF.
    EXPECT_EQ(ReportText({{P::Title, "a"}, {P::Body, "b\tc"}}), "a\r\nb\tc\r\n");
}

TEST_F(TravelTimeReportTest, LogsOffTheArteryAndTimesOfDay)
{
    std::vector<TTripLog> logs;
    // The drive runs north across the artery at x = 1000 rather than along it, so no run is found.
    logs.push_back(MakeLog(AlongLegs({{1000, -500}, {1000, 500}}, 40)));
    EXPECT_EQ(paragraphs(logs, TTripLogOptions {}).size(), 1u); // the title alone
    // The argument is in days. Only the fraction sets the time: .0 is midnight, .5 noon, .75 6 pm,
    // and 59/86400 adds 59 seconds.
    EXPECT_EQ(ClockTimeText(46000.0), "12:00:00 am");
    EXPECT_EQ(ClockTimeText(46000.5 + 59.0 / 86400), "12:00:59 pm");
    EXPECT_EQ(ClockTimeText(46000.75), "6:00:00 pm");

    // Whatever a record holds, a cell is its number in full.
    TRunRecord huge;
    // 1e300 is written in full without an exponent, giving 301 characters.
    huge[3] = 1e300;
    huge[26] = -1e-9;
    const TReportCells cells = FormatCells("", huge, {}, false);
    EXPECT_EQ(cells[3].size(), 301u);
    EXPECT_TRUE(cells[3].starts_with("1000000000000000")) << cells[3];
    // A negative value that rounds to zero prints without a sign.
    EXPECT_EQ(cells[26], "0"); // not "-0"
}

} // namespace
} // namespace korva::test
