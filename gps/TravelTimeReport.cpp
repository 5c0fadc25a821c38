/*
 * Builds the travel time and delay report. TReportBuilder refreshes the artery runs and turns each
 * trip log's runs into rows of formatted cells, link by link. It also adds each averaged run's
 * cumulative record into per-node, per-direction, per-type sums. Once every log is read, it emits
 * per direction an average section for each type that has runs. When both Before and After have
 * runs, it adds a difference section as well. ReportParagraphs lays the finished report out as
 * title, legend and body paragraphs, and ReportText joins them.
 */
#include "gps/TravelTimeReport.h"

#include "gps/GPSTime.h"
#include "model/Enums.h"
#include "model/Text1252.h"
#include "model/Units.h"

#include <algorithm>
#include <cstdio>

namespace korva {

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr int TypeCount = TripLogTypeCount;
constexpr std::string_view Separator =
    "= = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =";

double Local(double utc)
{
    // Falls back to the UTC value when no local time is returned.
    return UTCToLocalTime(utc).value_or(utc);
}

std::string DirectionName(std::uint8_t forward, int d)
{
    return std::string(EnumText(DirectionTextsId + ApproachDirectionName(forward, d)).value_or(""));
}

int TypeIndex(const TTripLog &log)
{
    // Types out of range are counted as Neither, so they still index m_sums within bounds.
    return log.Header.Type < TypeCount ? int {log.Header.Type} : int {TripNeither};
}

// The per-node sums of the runs that crossed the artery from its end, per
// direction and log type.
using TNodeSums = std::array<std::array<TRunRecord, TypeCount>, 2>;

class TReportBuilder
{
public:
    explicit TReportBuilder(const TTravelTimeInputs &in)
        : m_in(in)
        , m_nodes(in.Artery.intersections())
        , m_sums(m_nodes.size())
    {
        m_report.ArteryName = Cp1252ToUtf8(in.Artery.ArterialParms.DiagramName);
        m_report.Shown = in.Options.ReportColumns;
        m_report.Units = {in.Units.DistanceUnit, in.Units.SpeedUnit, in.Options.SpeedThreshold1,
                          in.Options.SpeedThreshold2};
    }

    TTravelTimeReport build()
    {
        // The runs are refreshed before any log is classified, so crossings and node lists match
        // the artery.
        m_in.Runs.Refresh(m_in.Artery);
        for (const TTripLog *log : m_in.Logs)
            if (log)
                addLog(*log);
        // Summaries come after all logs because they read the sums that runSection fills.
        for (int d = 0; d < 2; ++d)
            addSummaries(d);
        // Moves the report out, so build runs once per builder.
        return std::move(m_report);
    }

private:
    std::string nodeName(int node) const
    {
        return Cp1252ToUtf8(m_nodes[static_cast<std::size_t>(node)]->IntersectName);
    }

    void addLog(const TTripLog &log)
    {
        TArteryRuns &runs = m_in.Runs;
        const std::uint64_t key = TripReadingsKey(log);
        runs.ClassifyForDiagram(log, key);
        // An excluded log gets no section at all.
        if (runs.Excluded(log, key))
            return;
        const std::vector<TNodeCrossing> &crossings = runs.Crossings(log);
        const TTripPath &path = runs.Path(log, key);
        const TRunInputs in {path, runs.Nodes(), crossings, m_in.Network, m_in.Options};
        TReportLogSection section {&log,
                                   Cp1252ToUtf8(log.Header.Name),
                                   TypeIndex(log),
                                   LongDateTimeText(Local(log.Header.StartTime)),
                                   {}};
        for (const TArteryRun &run : SplitRuns(crossings, m_nodes.size()))
            section.Runs.push_back(runSection(in, run, section.Type));
        m_report.Logs.push_back(std::move(section));
    }

    TReportRun runSection(const TRunInputs &in, const TArteryRun &run, int type)
    {
        const double start = in.Path.Log.Header.StartTime;
        const int d = run.Direction;
        TReportRun out;
        out.Direction = d;
        out.Averaged = run.Averaged;
        TRunRecord record;
        out.Rows.reserve(run.Links.size());
        // The record accumulates across the run's links. addLink overwrites the per-link columns
        // and adds to the cumulative ones, and each row is formatted from the record just after
        // its link.
        for (std::size_t first : run.Links) {
            const TLinkRun r = LinkPairValues(in, first, d);
            // Only the run's first link sets the direction, entry node, entry clock time and entry
            // seconds, which is the entry time in days times 86400 with no decimals.
            if (out.Rows.empty()) {
                const IntersectionLink &from = *m_nodes[static_cast<std::size_t>(r.From)];
                out.DirectionName = DirectionName(EffectiveDirection(m_in.Artery, from), d);
                out.From = nodeName(r.From);
                out.Entered = ClockTimeText(Local(start + r.EntryTime));
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%.0f", r.EntryTime * SecondsPerDay);
                out.EntrySeconds = seconds;
            }
            addLink(record, r);
            out.Rows.push_back({nodeName(r.To), 1, true,
                                FormatCells(ClockTimeText(Local(start + r.ExitTime)), record,
                                            m_report.Units, false)});
            // Only averaged runs feed the sums, keyed by the link's destination node. Each node's
            // sum therefore holds the cumulative values up to that node.
            if (run.Averaged)
                m_sums[static_cast<std::size_t>(r.To)][static_cast<std::size_t>(d)]
                      [static_cast<std::size_t>(type)]
                          .Add(record);
        }
        return out;
    }

    // One link's columns, the cumulative ones continuing the run's record.
    void addLink(TRunRecord &c, const TLinkRun &r) const
    {
        const std::size_t d = static_cast<std::size_t>(r.Direction);
        const IntersectionLink &from = *m_nodes[static_cast<std::size_t>(r.From)];
        const IntersectionLink &to = *m_nodes[static_cast<std::size_t>(r.To)];
        // Uses the Distance of the higher-indexed end, so both directions see the same length for
        // the link.
        const double length = m_nodes[static_cast<std::size_t>(std::max(r.From, r.To))]->Distance;
        const double tt = r.TravelTime * SecondsPerDay;
        const double design = from.Approaches[d].Speed;
        c[1] = r.TravelTime;
        c[2] += r.TravelTime;
        c[3] = r.Distance;
        c[4] += r.Distance;
        c[5] = r.DesignSpeedDistance;
        // The time to cover the link at the approach's design speed, or 0 with no design speed.
        // Column 8 must be set before column 6 uses it, and this makes TT - Delay equal RT as the
        // legend states.
        c[8] = design > 0 ? SecondsPerFootAtOneMph * length / design : 0.0;
        c[9] += c[8];
        c[6] = tt - c[8];
        c[7] += c[6];
        // Maximum-speed delay is TT minus the time at the maximum speed reached. With no maximum
        // speed it is the whole TT.
        c[10] = tt - (r.MaxSpeed > 0 ? SecondsPerFootAtOneMph * length / r.MaxSpeed : 0.0);
        c[11] += c[10];
        c[12] = r.StoppedTime;
        c[13] += c[12];
        c[14] = r.BelowSpeedTime[0];
        c[15] += c[14];
        c[18] = r.BelowSpeedTime[1];
        c[19] += c[18];
        // AS and CAS are distance over time converted to mph. A zero time gives 0 instead of a
        // division by zero.
        c[22] = tt > 0 ? SecondsPerFootAtOneMph * r.Distance / tt : 0.0;
        const double ctt = c[2] * SecondsPerDay;
        c[23] = ctt > 0 ? SecondsPerFootAtOneMph * c[4] / ctt : 0.0;
        c[24] = design;
        c[25] = r.MaxSpeed;
        c[26] = r.StopCount;
        c[27] += c[26];
        c[28] = r.FirstBlockageDistance;
        // BQL is counted only when a blockage was found, and is otherwise 0.
        c[29] = r.FirstBlockageDistance > 0 ? r.Distance - r.FirstBlockageDistance : 0.0;
        // TV is the through volume of the destination node's approach in this direction.
        c[30] = to.Approaches[d].LaneGroups[LgThrough].Volume;
    }

    // The nodes after the direction's end intersection, in travel order.
    std::vector<int> walk(int d) const
    {
        // Skips the end node where runs enter. For n = 4, direction 0 walks 1, 2, 3 and direction
        // 1 walks 2, 1, 0.
        const int n = static_cast<int>(m_nodes.size());
        std::vector<int> nodes;
        for (int k = 1; k < n; ++k)
            nodes.push_back(d == 0 ? k : n - 1 - k);
        return nodes;
    }

    const TRunRecord &sums(int node, int d, int type) const
    {
        return m_sums[static_cast<std::size_t>(node)][static_cast<std::size_t>(d)]
                     [static_cast<std::size_t>(type)];
    }

    bool anyRuns(const std::vector<int> &nodes, int d, int type) const
    {
        return std::any_of(nodes.begin(), nodes.end(),
                           [&](int node) { return sums(node, d, type).Count > 0; });
    }

    void addSummaries(int d)
    {
        // Returns early because the From node below indexes m_nodes.
        if (m_nodes.empty())
            return;
        const std::vector<int> nodes = walk(d);
        TReportSummary summary;
        summary.Direction = d;
        summary.DirectionName = DirectionName(m_in.Artery.ArterialParms.ForwardDirection, d);
        // From is the end intersection the direction starts at: the first node for direction 0,
        // the last for direction 1.
        summary.From = nodeName(d == 0 ? 0 : static_cast<int>(m_nodes.size()) - 1);
        for (int type = 0; type < TypeCount; ++type) {
            // A type with no runs at any node gets no average section.
            if (!anyRuns(nodes, d, type))
                continue;
            TReportSummary average = summary;
            average.Type = type;
            for (int node : nodes) {
                const TRunRecord &s = sums(node, d, type);
                // Nodes without runs still get a row, without values.
                average.Rows.push_back(row(node, s.Count, s));
            }
            m_report.Summaries.push_back(std::move(average));
        }
        // A difference needs both Before and After runs in this direction.
        if (!anyRuns(nodes, d, TripBefore) || !anyRuns(nodes, d, TripAfter))
            return;
        for (int node : nodes) {
            const TRunRecord &before = sums(node, d, TripBefore), &after = sums(node, d, TripAfter);
            summary.Rows.push_back(
                row(node, std::min(before.Count, after.Count), Difference(before, after)));
        }
        m_report.Summaries.push_back(std::move(summary));
    }

    TReportRow row(int node, int count, const TRunRecord &record) const
    {
        if (count < 1)
            return {nodeName(node), count, false, {}};
        // Summary rows show "N/A" for the crossing time and use the average-line decimals.
        return {nodeName(node), count, true, FormatCells("N/A", record, m_report.Units, true)};
    }

    const TTravelTimeInputs &m_in;
    const std::vector<std::unique_ptr<IntersectionLink>> &m_nodes;
    std::vector<TNodeSums> m_sums;
    TTravelTimeReport m_report;
};

void AddRows(std::vector<TReportParagraph> &out, const std::vector<TReportRow> &rows,
             const TReportSwitches &shown)
{
    // A header line opens each block of rows, and a row without values shows only its node name.
    out.push_back({TReportParagraph::Body, HeaderLine(shown)});
    for (const TReportRow &row : rows)
        out.push_back({TReportParagraph::Body,
                       row.HasValues ? row.Node + JoinShownCells(row.Cells, shown) : row.Node});
}

void AddSeparator(std::vector<TReportParagraph> &out)
{
    out.push_back({TReportParagraph::Body, ""});
    out.push_back({TReportParagraph::Body, std::string(Separator)});
}

std::string TypeName(int type)
{
    return std::string(TripLogTypeText(type));
}

} // namespace

TTravelTimeReport BuildTravelTimeReport(const TTravelTimeInputs &in)
{
    return TReportBuilder(in).build();
}

std::vector<TReportParagraph> ReportParagraphs(const TTravelTimeReport &report)
{
    using P = TReportParagraph;
    std::vector<P> out;
    out.push_back({P::Title, std::string(TravelTimeReportCaption) + " for " + report.ArteryName});
    // The legend appears only when at least one log reached the report.
    if (!report.Logs.empty()) {
        out.push_back({P::Body, ""});
        out.push_back({P::Body, "Legend:"});
        for (std::string &line : LegendLines(report.Shown, report.Units))
            out.push_back({P::Legend, std::move(line)});
        out.push_back({P::Body, ""});
    }
    for (const TReportLogSection &log : report.Logs) {
        AddSeparator(out);
        out.push_back(
            {P::Body,
             TypeName(log.Type) + "-type Trip Log \"" + log.Name + "\" started " + log.Started});
        for (const TReportRun &run : log.Runs) {
            out.push_back({P::Body, ""});
            out.push_back({P::Body,
                           "Entered artery " + run.Entered + " (" + run.EntrySeconds
                               + " seconds) traveling " + run.DirectionName + "-bound from "
                               + run.From});
            AddRows(out, run.Rows, report.Shown);
        }
    }
    for (const TReportSummary &summary : report.Summaries) {
        AddSeparator(out);
        const std::string bound = summary.DirectionName + "-bound from " + summary.From;
        out.push_back({P::Body,
                       summary.Type < 0
                           ? "Difference between average of Before-type and average of "
                             "After-type runs "
                               + bound
                           : "Average of " + TypeName(summary.Type) + "-type runs " + bound});
        AddRows(out, summary.Rows, report.Shown);
    }
    return out;
}

std::string ReportText(const std::vector<TReportParagraph> &paragraphs)
{
    std::string text;
    for (const TReportParagraph &p : paragraphs)
        text += p.Text + "\r\n";
    return text;
}

std::string ClockTimeText(double dateTime)
{
    const TSystemTime t = DecodeDateTime(dateTime);
    char text[32];
    // Uses a 12-hour clock, so hour 0 prints as 12 am and hour 13 as 1 pm.
    std::snprintf(text, sizeof text, "%d:%02d:%02d %s", t.Hour % 12 == 0 ? 12 : t.Hour % 12,
                  t.Minute, t.Second, t.Hour < 12 ? "am" : "pm");
    return text;
}

std::string LongDateTimeText(double dateTime)
{
    static constexpr const char *Days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static constexpr const char *Months[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    const TSystemTime t = DecodeDateTime(dateTime);
    char text[96];
    // The day index puts Sunday at 0, and (Month + 11) % 12 maps month 1 to January and 12 to
    // December.
    std::snprintf(text, sizeof text, "%s %d %s %d %02d:%02d:%02d", Days[t.DayOfWeek % 7], t.Day,
                  Months[(t.Month + 11) % 12], t.Year, t.Hour, t.Minute, t.Second);
    return text;
}

} // namespace korva
