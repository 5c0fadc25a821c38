/*
 * Checks the five UTDF tables (timing, phasing, lanes, layout and volume) in both CSV and
 * fixed-width form. Each table wraps a TUtdfExchange by reference: writeText renders its nodes as
 * text, and readText creates nodes and fills them. The tests cover full round trips, exact written
 * lines, header and title handling, error locations, count date ranges, time parsing, default file
 * names, and prompts on missing or existing files. File tests build a temporary folder and remove
 * it afterwards. They use a scripted prompter that records each question and replays set answers.
 */
#include "files/UtdfTables.h"

#include "files/UtdfDate.h"
#include "support/ScriptedPrompter.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace korva {
namespace {

// N and S index the direction of lane groups, leg ids and volumes.
constexpr int N = 0, S = 1;

// Two nodes: 1 with a plan, phases, lanes, layout and counts; 2 run by 1's controller.
void FillSample(TUtdfExchange &exchange)
{
    TUtdfIntersection &a = exchange.node(1);
    TUtdfTimingPlan plan;
    plan.Name = "AM";
    plan.CycleLength = 80;
    plan.Offset = 12.5f;
    plan.LeadPhases = {1, 5, 0, 0};
    plan.ReferencePhases = {2, 6, 0, 0};
    plan.ReferenceType = 1;
    plan.Clearance = 0;
    plan.Splits = {20, 30.5f, 0, 29.5f};
    a.Plans = {plan};
    plan.Name = "PM";
    plan.ReferenceType = 3;
    plan.CycleLength = 100;
    a.Plans.push_back(plan);
    const TUtdfPhaseDigits brp[] = {{1, 1, 1, 0}, {1, 1, 2, 0}, {2, 1, 1, 0}, {10, 1, 2, 0}};
    for (int p = 0; p < 4; ++p) {
        a.phase(p + 1).BRP = brp[p];
        a.phase(p + 1).Yellow = 3.5f;
        a.phase(p + 1).AllRed = p == 0 ? 0 : 1;
    }
    TUtdfLaneGroup &through = a.group(UtdfT, N);
    through.Lanes = 2;
    through.Width = 12;
    through.Speed = 35;
    through.SatFlow = 1800;
    through.Marks = MarkSatFlow;
    through.Phases = {2, 0, 0, 0};
    through.Shared = 2;
    through.Parking = 3;
    a.group(UtdfL, N).Lanes = 1;
    a.group(UtdfL, N).PermPhases = {2, 0, 0, 0};
    a.group(UtdfT, S).Lanes = 2;
    a.group(UtdfT, S).Phases = {6, 0, 0, 0};
    a.Layout.X = 100;
    a.Layout.Y = -200;
    a.Layout.Name = "Main & 1st";
    a.Layout.Longitude = -111.94;
    a.Layout.Latitude = 33.42;
    a.Layout.LegIDs[N] = 2;
    a.Layout.LegNames[N] = "Main St";
    TUtdfCount count;
    count.DateTime = UtdfDateFromCivil(2026, 1, 15) + 17.0 / 24;
    count.TimeOfDay = 1700;
    count.Volumes[UtdfT][N] = 100;
    a.Counts = {count};
    count.DateTime += 15.0 / 1440;
    count.TimeOfDay = 1715;
    count.Volumes[UtdfT][N] = 140;
    a.Counts.push_back(count);

    TUtdfIntersection &b = exchange.node(2);
    b.Controller = 1;
    b.group(UtdfT, S).Lanes = 1;
    b.Layout.Type = 1;
    exchange.Collector = "Bob";
    exchange.CountDuration = 15;
}

// The comma fold runs left to right: for each table type in turn, it writes the source exchange to
// text and reads that text into the target.
template<class... TTables> void CopyTables(TUtdfExchange &from, TUtdfExchange &to, bool fixedWidth)
{
    (TTables(to).readText(TTables(from).writeText(fixedWidth), fixedWidth), ...);
}

class UtdfRoundTrip : public testing::TestWithParam<bool>
{
};

TEST_P(UtdfRoundTrip, KeepsEveryWrittenValue)
{
    // The parameter picks fixed-width form (true) or CSV (false) for every table in the copy.
    const bool fixedWidth = GetParam();
    TUtdfExchange source, copy;
    FillSample(source);
    CopyTables<TUtdfTimingsTable, TUtdfPhasingsTable, TUtdfLanesTable, TUtdfLayoutTable,
               TUtdfVolumeTable>(source, copy, fixedWidth);
    ASSERT_EQ(copy.nodes().size(), 2u);
    const TUtdfIntersection &a = *copy.find(1);
    ASSERT_EQ(a.Plans.size(), 2u);
    EXPECT_EQ(a.Plans[0].Name, "AM");
    EXPECT_EQ(a.Plans[0].CycleLength, 80);
    EXPECT_EQ(a.Plans[0].Offset, 12.5f);
    EXPECT_EQ(a.Plans[0].LeadPhases, (TUtdfPhaseDigits {1, 5, 0, 0}));
    EXPECT_EQ(a.Plans[0].ReferencePhases, (TUtdfPhaseDigits {2, 6, 0, 0}));
    EXPECT_EQ(a.Plans[0].ReferenceType, 1);
    EXPECT_EQ(a.Plans[1].ReferenceType, 3);
    ASSERT_EQ(a.Plans[0].Splits.size(), 4u);
    EXPECT_EQ(a.Plans[0].Splits[1], 30.5f);
    EXPECT_TRUE(IsUtdfMissing(a.Plans[0].Splits[2])); // zero splits are written blank
    ASSERT_EQ(a.Phases.size(), 4u);
    EXPECT_EQ(a.Phases[3].BRP, (TUtdfPhaseDigits {10, 1, 2, 0}));
    EXPECT_EQ(a.Phases[1].Yellow, 3.5f);
    EXPECT_EQ(a.Phases[1].AllRed, 1);
    const TUtdfLaneGroup &through = a.group(UtdfT, N);
    EXPECT_EQ(through.Lanes, 2);
    EXPECT_EQ(through.Width, 12);
    EXPECT_EQ(through.Speed, 35);
    EXPECT_EQ(through.SatFlow, 1800);
    EXPECT_EQ(through.Marks, MarkSatFlow);
    EXPECT_EQ(through.Shared, 2);
    EXPECT_EQ(through.Parking, 3);
    EXPECT_EQ(through.Phases[0], 2);
    EXPECT_EQ(a.group(UtdfL, N).PermPhases[0], 2);
    EXPECT_EQ(a.group(UtdfT, S).Phases[0], 6);
    EXPECT_EQ(a.Layout.X, 100);
    EXPECT_EQ(a.Layout.Y, -200);
    EXPECT_NEAR(a.Layout.Longitude, -111.94, 1e-9);
    EXPECT_NEAR(a.Layout.Latitude, 33.42, 1e-9);
    EXPECT_EQ(a.Layout.LegIDs[N], 2);
    // Names do not survive the fixed-width form, so they come back empty there.
    EXPECT_EQ(a.Layout.Name, fixedWidth ? "" : "Main & 1st");
    EXPECT_EQ(a.Layout.LegNames[N], fixedWidth ? "" : "Main St");
    ASSERT_EQ(a.Counts.size(), 2u);
    EXPECT_EQ(a.Counts[1].TimeOfDay, 1715);
    EXPECT_EQ(a.Counts[1].Volumes[UtdfT][N], 140);
    // 1035 / 1440 of a day is 17:15.
    EXPECT_NEAR(a.Counts[1].DateTime, UtdfDateFromCivil(2026, 1, 15) + 1035.0 / 1440, 1e-9);
    EXPECT_EQ(copy.CountDuration, 15);
    EXPECT_EQ(copy.Collector, "Bob");
    const TUtdfIntersection &b = *copy.find(2);
    EXPECT_EQ(b.Controller, 1);
    EXPECT_TRUE(b.Plans.empty()); // a controlled node's timing is its controller's
    EXPECT_EQ(b.Layout.Type, 1);
}

INSTANTIATE_TEST_SUITE_P(BothForms, UtdfRoundTrip, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Dat" : "Csv"; });

TEST(UtdfTimingsTable, WritesTheExpectedCsvLines)
{
    TUtdfExchange exchange;
    FillSample(exchange);
    // With ReferenceType 0 the PM plan's Ref is written as "0". The AM plan, with type 1 and
    // reference phases {2, 6}, writes "-26". Lead phases {1, 5} write as 15, and the zero S3 split
    // is left blank.
    exchange.find(1)->Plans[1].ReferenceType = 0;
    EXPECT_EQ(TUtdfTimingsTable(exchange).writeText(false),
              "Timing Plans\r\n"
              "PlanID,IntID,S1,S2,S3,S4,CL,Off,LD,Ref,Clr\r\n"
              "AM,1,20,30.5,,29.5,80,12.5,15,-26,\r\n" // Clr 0 is a blank last field
              "PM,1,20,30.5,,29.5,100,12.5,15,0,\r\n");
}

TEST(UtdfTimingsTable, WritesFixedWidthColumns)
{
    TUtdfExchange exchange;
    TUtdfTimingPlan plan;
    plan.Name = "AM";
    plan.CycleLength = 90;
    plan.Offset = 4;
    plan.Splits = {45, 45};
    exchange.node(12).Plans = {plan};
    exchange.node(12).Phases.resize(2);
    // Only S1 and S2 columns appear, since the plan has two splits and the node two phases. Each
    // value is right-aligned under its heading, unset LD and Ref write 0, and the zero Clr is
    // blank.
    EXPECT_EQ(TUtdfTimingsTable(exchange).writeText(true),
              "Timing Plans\r\n"
              "PlanID     IntID   S1   S2   CL  Off      LD  Ref  Clr\r\n"
              "AM            12   45   45   90    4       0    0     \r\n");
}

TEST(UtdfTables, ReadAHeaderWithUnknownColumnsAndMetricWidths)
{
    TUtdfExchange exchange;
    TUtdfLanesTable lanes(exchange);
    // Unknown columns such as Extra and Other are skipped by heading name, so they can sit
    // anywhere. A width with a decimal point is taken as metres: 3.6 m reads as about 11.811 ft,
    // while 12 with no point stays feet. Once a metric value has been read, Speed 50 converts to
    // about 31.069. The letters in the Up Node row do not make the read throw.
    lanes.readText("Lane Group Data\n"
                   "RecordName,Extra,IntID,Other,NBT,SBT\n"
                   "Lanes,x,7,y,2,1\n"
                   "Width,x,7,y,3.6,12\n"
                   "Speed,x,7,y,50,\n"
                   "Up Node,x,7,y,abc,def\n",
                   false);
    const TUtdfIntersection &node = *exchange.find(7);
    EXPECT_EQ(node.group(UtdfT, N).Lanes, 2);
    EXPECT_NEAR(node.group(UtdfT, N).Width, 11.811, 0.001);
    EXPECT_NEAR(node.group(UtdfT, S).Width, 12, 1e-6); // no decimal point: feet
    EXPECT_TRUE(lanes.MetricRead);
    EXPECT_NEAR(node.group(UtdfT, N).Speed, 31.069, 0.001);
}

TEST(UtdfTables, ReportColumnErrorsWithFileAndLine)
{
    struct Case
    {
        bool fixedWidth;
        const char *text;
        const char *message;
        int line;
    };
    // Line numbers count from 1 and include the title. The first case lacks RecordName (column #2)
    // in the one-field line "7". The third case has no title, so its line is 2. In fixed width the
    // quoted text keeps its padding. The column number is the offset, 6, at which the RecordName
    // heading starts, past the end of the short data line.
    const Case cases[] = {
        {false, "Lane Group Data\nIntID,RecordName,NBT\n7\n", "Column #2 does not exist in line 7",
         3},
        {false, "Lane Group Data\nRecordName,IntID,NBT\nLanes,7,2\nLanes,x7,2\n",
         "Invalid character \"x7\". Cannot convert to number.", 4},
        {false, "RecordName,IntID,NBT\nLanes,99999999999,2\n",
         "Invalid character \"99999999999\". Cannot convert to number.", 2},
        {true,
         "RecordName        IntID  NBT\nLanes                7    2\nLanes                8   2x\n",
         "Invalid character \"   2x\". Cannot convert to number.", 3},
        {true, "IntID RecordName\n    7\n", "Column #6 does not exist in line     7", 2},
    };
    for (const Case &c : cases) {
        TUtdfExchange exchange;
        TUtdfLanesTable lanes(exchange);
        try {
            lanes.readText(c.text, c.fixedWidth, "lanes.csv");
            ADD_FAILURE() << c.text;
        } catch (const EColumnInvalid &error) {
            EXPECT_EQ(error.Text(), c.message);
            EXPECT_EQ(error.File, "lanes.csv");
            EXPECT_EQ(error.Line, c.line) << c.text;
        }
    }
}

TEST(UtdfTables, SkipTitlesAndStopAtAnEmptyLine)
{
    TUtdfExchange exchange;
    TUtdfTimingsTable timing(exchange);
    // The title line and the "=" line are skipped. A blank line ends a block, the next non-header
    // line is skipped as a title, and the following header starts a new block. The plans from both
    // blocks land in the same nodes.
    timing.readText("Timing Plans\r\n"
                    "IntID,PlanID,CL,Ref\r\n"
                    "3,AM,90,2\r\n"
                    "=\r\n"
                    "4,AM,90,+6\r\n"
                    "\r\n"
                    "not a header\r\n"
                    "IntID,PlanID,CL,Ref\r\n"
                    "3,PM,120,0\r\n",
                    false);
    ASSERT_EQ(exchange.nodes().size(), 2u);
    ASSERT_EQ(exchange.find(3)->Plans.size(), 2u);
    EXPECT_EQ(exchange.find(3)->Plans[0].ReferenceType, 0);
    EXPECT_EQ(exchange.find(3)->Plans[1].ReferenceType, 2);
    EXPECT_EQ(exchange.find(3)->Plans[1].CycleLength, 120);
    EXPECT_EQ(exchange.find(4)->Plans[0].ReferenceType, 2);
    EXPECT_EQ(exchange.find(4)->Plans[0].ReferencePhases, (TUtdfPhaseDigits {6, 0, 0, 0}));
}

TEST(UtdfVolumeTable, KeepsCountsInRangeAndSeesAll)
{
    TUtdfExchange exchange;
    // The requested range runs from 16:00 to 18:00 on 15 January. The 17:00 and 17:15 rows are
    // kept on the node, and the next day's row is dropped but still counted in Earliest and
    // Latest. The blank date takes the previous row's date, and both date forms are accepted. The
    // "Duration:" and "Collected By:" lines set CountDuration and Collector.
    exchange.Counts.From = UtdfDateFromCivil(2026, 1, 15) + 16.0 / 24;
    exchange.Counts.To = UtdfDateFromCivil(2026, 1, 15) + 18.0 / 24;
    TUtdfVolumeTable volume(exchange);
    volume.readText("Turning Movement Count\n"
                    "Date: 01/15/2026\n"
                    "Duration: 15 minutes\n"
                    "Collected By: Ann\n"
                    "Date,Time,IntID,NBT\n"
                    "2026-01-15,1700,5,100\n"
                    ",1715,5,140\n"
                    "01/16/2026,815,5,999\n",
                    false);
    const TUtdfIntersection &node = *exchange.find(5);
    ASSERT_EQ(node.Counts.size(), 2u);
    EXPECT_EQ(node.Counts[1].Volumes[UtdfT][N], 140);
    EXPECT_EQ(exchange.CountDuration, 15);
    EXPECT_EQ(exchange.Collector, "Ann");
    EXPECT_TRUE(exchange.Counts.InRange);
    EXPECT_NEAR(exchange.Counts.Earliest, UtdfDateFromCivil(2026, 1, 15) + 17.0 / 24, 1e-9);
    // 815 is 8:15, or 8.25 hours.
    EXPECT_NEAR(exchange.Counts.Latest, UtdfDateFromCivil(2026, 1, 16) + 8.25 / 24, 1e-9);
    EXPECT_EQ(FormatUtdfDate(node.Counts[1].DateTime), "01/15/2026");
}

// The time column read as a number gives the day fraction its text form, a colon
// before the last two of at least three digits, gives.
TEST(UtdfVolumeTable, ReadsTimesAsTheirTextForm)
{
    std::vector<std::int32_t> times = {INT32_MIN, INT32_MAX, -100000, 123456, 2400, 2359};
    for (std::int32_t t = -3000; t <= 3000; ++t)
        times.push_back(t);
    for (const std::int32_t t : times) {
        // The absolute value is taken through int64 so INT32_MIN does not overflow. The text is
        // padded to three digits with a colon before the last two, so 5 becomes "0:05" and -130
        // becomes "-1:30".
        std::string text = std::to_string(t < 0 ? -static_cast<std::int64_t>(t) : t);
        text.insert(0, text.size() < 3 ? 3 - text.size() : 0, '0');
        text.insert(text.size() - 2, ":");
        if (t < 0)
            text.insert(0, "-");
        EXPECT_EQ(UtdfTimeOfDay(t), ParseUtdfTime(text)) << t << " " << text;
    }
    EXPECT_EQ(UtdfTimeOfDay(1700), 17.0 / 24);
    // -30 gives 30 minutes, while -130 and 1260 (60 minutes) give nullopt.
    EXPECT_EQ(UtdfTimeOfDay(-30), 30.0 / 1440);
    EXPECT_EQ(UtdfTimeOfDay(-130), std::nullopt);
    EXPECT_EQ(UtdfTimeOfDay(1260), std::nullopt);
}

TEST(UtdfTables, DefaultFileNamesPreferTheNewerDat)
{
    const auto folder = std::filesystem::temp_directory_path() / "korva_utdf_names";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto diagram = folder / "Main.Dgm";
    // The name is the diagram's stem, an underscore and the table name. With neither file present
    // it ends in ".Dat". With only the CSV present the CSV is taken. With both present the .Dat
    // wins unless it is older.
    EXPECT_EQ(UtdfDefaultFileName(diagram, "Timing"), folder / "Main_Timing.Dat");
    std::ofstream(folder / "Main_Timing.CSV") << "x";
    EXPECT_EQ(UtdfDefaultFileName(diagram, "Timing"), folder / "Main_Timing.CSV");
    std::ofstream(folder / "Main_Timing.Dat") << "x";
    EXPECT_EQ(UtdfDefaultFileName(diagram, "Timing"), folder / "Main_Timing.Dat");
    // Setting the .Dat an hour older than the CSV makes the CSV the newer file.
    std::filesystem::last_write_time(folder / "Main_Timing.Dat",
                                     std::filesystem::last_write_time(folder / "Main_Timing.CSV")
                                         - std::chrono::hours(1));
    EXPECT_EQ(UtdfDefaultFileName(diagram, "Timing"), folder / "Main_Timing.CSV");
    std::filesystem::remove_all(folder);
}

TEST(UtdfTables, FilesAreSkippedWhenMissingAndAskedBeforeOverwriting)
{
    const auto folder = std::filesystem::temp_directory_path() / "korva_utdf_files";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TUtdfExchange exchange;
    FillSample(exchange);
    test::TScriptedPrompter prompter;
    TUtdfLayoutTable layout(exchange);
    const auto missing = folder / "none.csv";
    // A missing file is reported in one prompt and the read returns false.
    EXPECT_FALSE(layout.ReadFile(missing, prompter));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text,
              "Cannot find the UTDF file\r\n\t\"" + missing.string() + "\"\r\nSkipping file.");

    const auto path = folder / "Layout.dat";
    EXPECT_TRUE(layout.WriteFile(path, prompter, true));
    EXPECT_EQ(prompter.Asked.size(), 1u); // a new file is not asked about
    // For an existing file the prompt offers Yes, No and Help. The scripted No makes WriteFile
    // return false without writing, so the changed X of 5 never reaches the file.
    prompter.Answers = {TAnswer::No};
    exchange.find(1)->Layout.X = 5;
    EXPECT_FALSE(layout.WriteFile(path, prompter, true));
    EXPECT_EQ(prompter.Asked.back().Text,
              "The UTDF file\r\n\t\"" + path.string()
                  + "\"\r\nalready exists.\r\nOverwrite existing file?");
    EXPECT_EQ(prompter.Asked.back().Buttons, unsigned(BtnYes | BtnNo | BtnHelp));
    TUtdfExchange copy;
    TUtdfLayoutTable reader(copy);
    EXPECT_TRUE(reader.ReadFile(path, prompter));
    EXPECT_EQ(copy.find(1)->Layout.X, 100); // the answer No kept the file
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace korva
