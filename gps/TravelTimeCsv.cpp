/*
 * Writes the travel time report as CSV. A TCsvWriter collects the text: an optional header row
 * first, then one line per report row, each led by five context fields. ReportCsv feeds it every
 * trip-log run, then every summary, in report order. Header and rows filter cells by the same
 * shown switches, so their column counts agree.
 */
#include "gps/TravelTimeCsv.h"

namespace korva {

namespace {

class TCsvWriter
{
public:
    TCsvWriter(const TReportSwitches &shown, bool withHeader)
        : m_shown(shown)
    {
        if (!withHeader)
            return;
        m_text = "Section,Trip Log,Run,Direction,From,Node";
        for (int k = 0; k < TripReportColumnCount; ++k)
            if (shown[static_cast<std::size_t>(k)])
                m_text += "," + std::string(ReportColumnName(k));
        m_text += "\r\n";
    }

    void rows(const std::string &section, const std::string &log, const std::string &run,
              const std::string &direction, const std::string &from,
              const std::vector<TReportRow> &rows)
    {
        // The five lead fields are quoted once and reused for every row of the block.
        const std::string lead = CsvField(section) + "," + CsvField(log) + "," + CsvField(run) + ","
            + CsvField(direction) + "," + CsvField(from) + ",";
        for (const TReportRow &row : rows) {
            m_text += lead + CsvField(row.Node);
            for (std::size_t k = 0; k < row.Cells.size(); ++k)
                if (m_shown[k])
                    m_text += "," + (row.HasValues ? CsvField(row.Cells[k]) : std::string());
            m_text += "\r\n";
        }
    }

    // Moves the text out and leaves the writer's string unspecified, so call take once, at the
    // end.
    std::string take() { return std::move(m_text); }

private:
    // Held by reference, so the switches must outlive the writer, as report.Shown does in
    // ReportCsv.
    const TReportSwitches &m_shown;
    std::string m_text;
};

} // namespace

std::string CsvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // Each quote inside the field is doubled, e.g. a"b becomes "a""b".
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string ReportCsv(const TTravelTimeReport &report, bool withHeader)
{
    TCsvWriter out(report.Shown, withHeader);
    for (const TReportLogSection &log : report.Logs)
        for (std::size_t r = 0; r < log.Runs.size(); ++r) {
            const TReportRun &run = log.Runs[r];
            // Runs are numbered from 1 within each log.
            out.rows("Trip Log", log.Name, std::to_string(r + 1), run.DirectionName, run.From,
                     run.Rows);
        }
    for (const TReportSummary &s : report.Summaries)
        out.rows(s.Type < 0 ? "Difference" : "Average",
                 s.Type < 0 ? std::string() : std::string(TripLogTypeText(s.Type)), "",
                 s.DirectionName, s.From, s.Rows);
    return out.take();
}

} // namespace korva
