/*
 * Reads and writes the turning-movement volume table of a UTDF exchange. SkipLine takes the count
 * duration, the collector and the file date from the title lines into the shared exchange, and
 * returns false only for the header line containing IntID. beginReading empties every node's
 * counts. ReadRow then turns each data row into a dated count, widens the exchange's earliest and
 * latest times, and keeps only counts inside its From–To window. For writing, PrepareColumns
 * orders the columns as Date, Time, IntID and then lanes, GetTitle produces title lines that
 * SkipLine reads again, and WriteNode emits one line per stored count.
 */
#include "files/UtdfDate.h"
#include "files/UtdfTables.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace korva {

namespace {

// The integer whose digits start the text (after blanks), or nullopt.
std::optional<std::int32_t> LeadingInteger(std::string_view text)
{
    // from_chars stops at the first character that is not a digit, so " 15 Minute Counts" gives
    // 15; a leading '-' is accepted, but a '+' or text without digits gives nullopt.
    text = UtdfTrim(text);
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

// Returns the first offset where the window of text as long as word satisfies UtdfContains with
// word, or npos; the bound i + word.size() <= text.size() also gives npos when text is shorter
// than word.
std::size_t FindNoCase(std::string_view text, std::string_view word)
{
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (UtdfContains(text.substr(i, word.size()), word))
            return i;
    return std::string_view::npos;
}

} // namespace

TUtdfVolumeTable::TUtdfVolumeTable(TUtdfExchange &exchange)
    : TUtdfBasicTable(exchange)
{
    // The index order IntID, Date, Time must match TVolumeColumn below; ReadRow and WriteNode
    // treat every index from 3 on as a lane column.
    addColumn("IntID", 6);
    addColumn("Date", 10);
    addColumn("Time", 5);
    addLaneColumns();
}

bool TUtdfVolumeTable::SkipLine(std::string_view line)
{
    if (std::size_t at = FindNoCase(line, "Duration:"); at != std::string_view::npos) {
        // 9 is the length of "Duration:" (and 13 below is that of "Collected By:"), so only the
        // text after the label is read.
        if (auto minutes = LeadingInteger(line.substr(at + 9)))
            m_exchange.CountDuration = *minutes;
        return true;
    }
    if (FindNoCase(line, " Minute Counts") != std::string_view::npos) {
        if (auto minutes = LeadingInteger(line))
            m_exchange.CountDuration = *minutes;
        return true;
    }
    if (std::size_t at = FindNoCase(line, "Collected By:"); at != std::string_view::npos) {
        m_exchange.Collector = std::string(UtdfTrim(line.substr(at + 13)));
        return true;
    }
    // The header names a "Date" column too: it keeps the date of the title lines.
    const bool header = UtdfContains(line, "IntID");
    // Takes the text after the first colon of the line, or after "Date" when there is no colon. A
    // date that fails to parse resets FileDate to 0, and the line is still skipped because it is
    // not the header.
    if (std::size_t at = FindNoCase(line, "Date"); !header && at != std::string_view::npos) {
        const std::size_t colon = line.find(':');
        const std::string_view rest =
            colon != std::string_view::npos ? line.substr(colon + 1) : line.substr(at + 4);
        if (auto date = ParseUtdfDate(rest)) {
            m_exchange.FileDate = *date;
            return true;
        }
        m_exchange.FileDate = 0;
    }
    // Every line that is not recognised and is not the header is skipped as well.
    return !header;
}

// Column indices in the order the constructor adds them.
enum TVolumeColumn { VcIntId, VcDate, VcTime };

void TUtdfVolumeTable::beginReading()
{
    // Emptied so that a second read does not add to earlier counts; clearing m_dateText makes the
    // first row parse its date.
    for (const auto &node : m_exchange.nodes())
        node->Counts.clear();
    m_dateText.clear();
}

[[gnu::flatten]] void TUtdfVolumeTable::ReadRow(TUtdfIntersection &node, std::string_view line)
{
    TUtdfCount count;
    // Counts of one file mostly share their date: it is read once.
    const std::string_view dateText = field(VcDate, line);
    // An empty cached text always parses again, so rows with a blank date never reuse a stale
    // m_date.
    if (m_dateText.empty() || dateText != m_dateText) {
        m_dateText = dateText;
        m_date = ParseUtdfDate(dateText);
    }
    // A date that fails to parse falls back to the title's FileDate; the row's time is then added
    // as a day fraction, or nothing is added when the time cannot be read.
    count.DateTime = m_date.value_or(m_exchange.FileDate);
    count.TimeOfDay = integer(VcTime, line);
    count.DateTime += UtdfTimeOfDay(count.TimeOfDay).value_or(0.0);

    TUtdfCountRange &range = m_exchange.Counts;
    // Zero means unset. Earliest and Latest cover every row read, including rows that the From–To
    // window drops below.
    if (range.Earliest == 0 || count.DateTime < range.Earliest)
        range.Earliest = count.DateTime;
    if (range.Latest == 0 || count.DateTime > range.Latest)
        range.Latest = count.DateTime;
    // From and To both zero means no window. Otherwise a row outside [From, To] is dropped before
    // its volumes are read, and InRange is set once any row is kept.
    const bool anyRange = range.From != 0 || range.To != 0;
    if (anyRange && (count.DateTime < range.From || count.DateTime > range.To))
        return;
    range.InRange = true;
    // Only lane columns present in the file (Position > 0) are read; the other lanes keep the
    // count's default volumes.
    for (int c = 3; c < static_cast<int>(m_columns.size()); ++c)
        if (m_columns[c].Position > 0)
            count.Volumes[m_columns[c].Movement][m_columns[c].Direction] = integer(c, line);
    if (node.Counts.empty())
        node.Counts.reserve(4); // mostly an hour of quarter-hour counts
    node.Counts.push_back(count);
}

void TUtdfVolumeTable::PrepareColumns()
{
    for (TUtdfColumn &column : m_columns)
        column.Width = column.DefaultWidth;
    int position = 1;
    // The written order differs from the index order: Date is 1, Time 2, IntID 3, and the lanes
    // follow from 4 in index order before KeepUsedLaneColumns acts on them.
    for (const char *name : {"Date", "Time", "IntID"})
        m_columns[columnIndex(name)].Position = position++;
    for (std::size_t c = 3; c < m_columns.size(); ++c)
        m_columns[c].Position = position++;
    KeepUsedLaneColumns(m_columns, m_exchange);
}

std::vector<std::string> TUtdfVolumeTable::GetTitle() const
{
    // The second and third lines are the forms that SkipLine reads back into Collector and
    // CountDuration.
    return {"Turning Movement Count", "Collected By:" + m_exchange.Collector,
            std::to_string(m_exchange.CountDuration) + " Minute Counts"};
}

void TUtdfVolumeTable::WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines)
{
    for (const TUtdfCount &count : node.Counts) {
        TUtdfLineBuilder line = newLine(node);
        line.putText(columnIndex("Date"), FormatUtdfDate(count.DateTime));
        char time[16];
        // "%.3d" pads to at least three digits: 45 becomes "045", and 1530 stays "1530".
        std::snprintf(time, sizeof time, "%.3d", static_cast<int>(count.TimeOfDay));
        line.putText(columnIndex("Time"), time);
        for (int c = 3; c < static_cast<int>(m_columns.size()); ++c)
            line.putInteger(c, count.Volumes[m_columns[c].Movement][m_columns[c].Direction], true);
        lines.push_back(line.line());
    }
}

} // namespace korva
