/*
 * Reads a combined UTDF text into a TUtdfExchange. ReadCombinedUtdf decodes the bytes and cuts
 * them into lines and then into bracketed sections, whose views point into the decoded string.
 * TCombinedReader then reads the sections it knows in a fixed order. Network must come first
 * because its metric flag scales lengths and speeds in later sections, and Phases comes before
 * Timeplans because splits and offsets use each node's phases. Fatal problems are thrown as
 * EColumnInvalid with file, line, section and column; other oddities are appended to the warnings.
 */
#include "files/UtdfCombined.h"

#include "files/UtdfTables.h"
#include "model/Text1252.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>

namespace korva {

namespace {

// The fields of a CSV row, found once.
void SplitFields(std::string_view row, std::vector<std::string_view> &fields)
{
    // Each field is trimmed after splitting, so header names and values compare without
    // surrounding padding.
    UtdfCsvFields(row, fields);
    for (std::string_view &field : fields)
        field = UtdfTrim(field);
}

// One section, its lines pointing into the decoded text.
struct TSection
{
    std::string Name;
    int HeaderLine = 0; // 1-based line number of the header
    std::string_view Header;
    // Data rows directly follow the header, so row r sits on file line HeaderLine + 1 + r.
    std::vector<std::string_view> Rows;
    std::vector<std::string_view> Columns; // header fields, trimmed
    // This gives the 1-based index of the first column whose name matches in any case, or 0 when
    // none does; 0 makes field() return an empty view.
    int column(std::string_view name) const
    {
        for (std::size_t i = 0; i < Columns.size(); ++i)
            if (UtdfSameText(Columns[i], name))
                return static_cast<int>(i) + 1;
        return 0;
    }
};

// Only the shape of UTF-8 is checked: a lead byte's top bits give the count of continuation bytes
// (110 one, 1110 two, 11110 three), and each continuation byte must start with bits 10.
bool ValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = text[i];
        const int extra = c < 0x80 ? 0
            : (c >> 5) == 6        ? 1
            : (c >> 4) == 14       ? 2
            : (c >> 3) == 30       ? 3
                                   : -1;
        // This rejects a bad lead byte or a sequence cut off by the end; for 0xC3 as the last
        // byte, extra is 1 and i + 1 equals the size, so it fails.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += extra + 1;
    }
    return true;
}

// The document keeps Windows-1252 text.
std::string Decode(std::string_view bytes)
{
    // A UTF-8 byte-order mark is dropped before anything else looks at the text.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII, and text that is not valid UTF-8, are kept byte for byte; only valid UTF-8 with
    // non-ASCII bytes is converted.
    return !ascii && ValidUtf8(bytes) ? Utf8ToCp1252(bytes) : std::string(bytes);
}

bool EmptyLine(std::string_view line)
{
    // A line holding only commas, blanks and tabs counts as empty and ends a section.
    return line.find_first_not_of(", \t") == std::string_view::npos;
}

std::string SectionName(std::string_view line)
{
    line = UtdfTrim(line);
    const std::size_t close = line.find(']');
    // This takes the text between '[' and the first ']', trimmed: "[ Lanes ] x" gives "Lanes";
    // with no ']', the rest of the line is taken.
    return std::string(UtdfTrim(line.substr(1, close == line.npos ? line.npos : close - 1)));
}

std::vector<TSection> SplitSections(const std::vector<std::string_view> &lines)
{
    std::vector<TSection> sections;
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::string_view line = UtdfTrim(lines[at]);
        if (line.empty() || line.front() != '[') {
            ++at;
            continue;
        }
        TSection section;
        section.Name = SectionName(line);
        at += 2; // the section line and its title
        // A section whose next line is empty or another section still gets an entry, with
        // HeaderLine 0 and no columns or rows.
        if (at < lines.size() && !EmptyLine(lines[at]) && UtdfTrim(lines[at]).front() != '[') {
            section.HeaderLine = static_cast<int>(at) + 1;
            section.Header = lines[at];
            SplitFields(lines[at], section.Columns);
            ++at;
            // Rows run until the first empty line or the next section line.
            while (at < lines.size() && !EmptyLine(lines[at]) && UtdfTrim(lines[at]).front() != '[')
                section.Rows.emplace_back(lines[at++]);
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

class TCombinedReader
{
public:
    TCombinedReader(const std::string &fileName, TUtdfExchange &exchange,
                    std::vector<TUtdfWarning> &warnings)
        : m_fileName(fileName)
        , m_exchange(exchange)
        , m_warnings(warnings)
    { }

    void read(const std::vector<TSection> &sections, const std::string &planName)
    {
        const auto find = [&](const char *name) -> const TSection * {
            for (const TSection &s : sections)
                if (UtdfSameText(s.Name, name))
                    return &s;
            return nullptr;
        };
        // Network is read first because its Metric row sets m_metric, which the length and speed
        // conversions and the lane units of later sections read.
        if (const TSection *s = find("Network"))
            readNetwork(*s);
        if (const TSection *s = find("Nodes"))
            readNodes(*s);
        if (const TSection *s = find("Links"))
            readLinks(*s);
        if (const TSection *s = find("Lanes"))
            readTable<TUtdfLanesTable>(*s);
        // Phases is read before Timeplans, since reference offsets and splits read each node's
        // Phases.
        if (const TSection *s = find("Phases"))
            readTable<TUtdfPhasingsTable>(*s);
        if (const TSection *s = find("Timeplans"))
            readTimeplans(*s, find("Phases"), planName);
        // This runs last, so a link speed only fills through groups that the Lanes section left
        // without one.
        applyLinkSpeeds();
    }

private:
    // Every reading error goes through here and is thrown, so code after a fail() call is never
    // reached.
    [[noreturn]] void fail(const TSection &section, int line, std::string_view column,
                           const std::string &text)
    {
        EColumnInvalid error(text);
        error.File = m_fileName;
        error.Line = line;
        error.Section = section.Name;
        error.Column = std::string(column);
        throw error;
    }

    // Nodes, Links, Lanes, Phases and Timeplans all call this, so a missing INTID is reported on
    // the section's header line.
    void requireIntId(const TSection &section)
    {
        if (section.column("INTID") == 0)
            fail(section, section.HeaderLine, "INTID",
                 "The section [" + section.Name + "] has no INTID column.");
    }

    // Field of a row by 1-based column, "" when absent; a row is split once.
    std::string_view field(const TSection &section, std::size_t row, int column)
    {
        if (column <= 0)
            return {};
        const std::string_view text = section.Rows[row];
        // The cache is keyed by the row's address and length, not its text, so successive fields
        // of one row reuse a single split, while any other row, even in another section, is split
        // again.
        if (text.data() != m_splitRow.data() || text.size() != m_splitRow.size()) {
            m_splitRow = text;
            SplitFields(text, m_fields);
        }
        return static_cast<std::size_t>(column) <= m_fields.size() ? m_fields[column - 1]
                                                                   : std::string_view();
    }

    double number(const TSection &section, std::size_t row, int column, bool *marked = nullptr)
    {
        try {
            const std::string_view text = field(section, row, column);
            const TUtdfNumber n = ParseUtdfNumber(text, text);
            if (marked)
                *marked = n.Marked;
            return n.Value;
        } catch (EColumnInvalid &) {
            fail(section, rowLine(section, row), section.Columns[column - 1],
                 "Invalid character \"" + std::string(field(section, row, column).substr(0, 75))
                     + "\". Cannot convert to number.");
        }
    }

    std::int32_t integer(const TSection &section, std::size_t row, int column)
    {
        const double v = number(section, row, column);
        // A missing value reads as 0, which the callers' n <= 0 checks then skip.
        if (IsUtdfMissing(v))
            return 0;
        // Values beyond the int32 range are refused rather than wrapped.
        if (std::abs(v) > 2147483647.0)
            fail(section, rowLine(section, row), section.Columns[column - 1],
                 "Invalid character \"" + std::string(field(section, row, column).substr(0, 75))
                     + "\". Cannot convert to number.");
        // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return static_cast<std::int32_t>(std::lround(v));
    }

    static int rowLine(const TSection &section, std::size_t row)
    {
        return section.HeaderLine + 1 + static_cast<int>(row);
    }

    // In a metric file, lengths are multiplied by UtdfFeetPerMeter and speeds divided by
    // UtdfKmPerMile; otherwise values pass through unchanged.
    double length(double v) const { return m_metric ? v * UtdfFeetPerMeter : v; }
    double speed(double v) const { return m_metric ? v / UtdfKmPerMile : v; }

    void readNetwork(const TSection &section)
    {
        const int name = section.column("RECORDNAME"), data = section.column("DATA");
        for (std::size_t r = 0; r < section.Rows.size(); ++r) {
            const std::string_view item = field(section, r, name);
            // Only a DATA of 1 sets metric, and a later Metric row overrides an earlier one.
            if (UtdfSameText(item, "Metric"))
                m_metric = integer(section, r, data) == 1;
            else if (UtdfSameText(item, "UTDFVERSION") && integer(section, r, data) != 8)
                m_warnings.push_back({m_fileName, rowLine(section, r), section.Name, "DATA",
                                      "UTDF version " + std::string(field(section, r, data))
                                          + " is read as version 8."});
        }
    }

    void readNodes(const TSection &section)
    {
        requireIntId(section);
        const int id = section.column("INTID"), type = section.column("TYPE"),
                  x = section.column("X"), y = section.column("Y"),
                  name = section.column("DESCRIPTION");
        for (std::size_t r = 0; r < section.Rows.size(); ++r) {
            const std::int32_t n = integer(section, r, id);
            // Rows without a positive INTID, blank ones included, are skipped.
            if (n <= 0)
                continue;
            TUtdfLayoutData &layout = m_exchange.node(n).Layout;
            layout.Type = UtdfByte(integer(section, r, type));
            if (const double v = number(section, r, x); !IsUtdfMissing(v))
                layout.X = static_cast<float>(length(v));
            if (const double v = number(section, r, y); !IsUtdfMissing(v))
                layout.Y = static_cast<float>(length(v));
            layout.Name = std::string(field(section, r, name));
        }
    }

    // "NB" is the traffic heading north, "NE" that heading north-east.
    static int TrafficDirection(std::string_view column)
    {
        for (int d = 0; d < UtdfDirectionCount; ++d) {
            const std::string name = UtdfDirectionNames[d];
            // One-letter names get a B appended, so "N" matches the column "NB", while two-letter
            // names such as "NE" match as they stand; a column matching no name gives -1.
            if (UtdfSameText(column, name.size() == 1 ? name + "B" : name))
                return d;
        }
        return -1;
    }

    // This pairs each even index with the next odd one: 0 with 1, and 2 with 3.
    static int Opposite(int d) { return d ^ 1; }

    void readLinks(const TSection &section)
    {
        requireIntId(section);
        const int id = section.column("INTID"), item = section.column("RECORDNAME");
        std::vector<int> directions;
        for (std::string_view column : section.Columns)
            directions.push_back(TrafficDirection(column));
        for (std::size_t r = 0; r < section.Rows.size(); ++r) {
            const std::int32_t n = integer(section, r, id);
            if (n <= 0)
                continue;
            const std::string what(field(section, r, item));
            TUtdfLayoutData &layout = m_exchange.node(n).Layout;
            for (std::size_t c = 0; c < section.Columns.size(); ++c) {
                const int t = directions[c];
                if (t < 0)
                    continue;
                // Up ID, Name and Distance are stored under the paired index of the column's
                // direction, and Speed under the direction itself.
                const int column = static_cast<int>(c) + 1, leg = Opposite(t);
                if (UtdfSameText(what, "Up ID"))
                    layout.LegIDs[leg] = integer(section, r, column);
                else if (UtdfSameText(what, "Name"))
                    layout.LegNames[leg] = std::string(field(section, r, column));
                else if (UtdfSameText(what, "Distance")) {
                    // Zero or negative distances and speeds leave the stored value untouched.
                    if (const double v = number(section, r, column); v > 0)
                        layout.LegDistances[leg] = static_cast<float>(length(v));
                } else if (UtdfSameText(what, "Speed")) {
                    if (const double v = number(section, r, column); v > 0)
                        layout.LegSpeeds[t] = static_cast<float>(speed(v));
                }
            }
        }
    }

    template<class TTable> void readTable(const TSection &section)
    {
        requireIntId(section);
        TTable table(m_exchange);
        // The lanes table reads its values in meters or feet according to the Network section's
        // Metric flag.
        if constexpr (std::is_same_v<TTable, TUtdfLanesTable>)
            table.Units =
                m_metric ? TUtdfLanesTable::TUnits::Meters : TUtdfLanesTable::TUnits::Feet;
        std::vector<std::string_view> lines;
        lines.reserve(section.Rows.size() + 1);
        lines.push_back(section.Header);
        lines.insert(lines.end(), section.Rows.begin(), section.Rows.end());
        try {
            table.readLines(lines, false, m_fileName, section.HeaderLine);
        } catch (EColumnInvalid &error) {
            // The section name is set on the caught error, which is then rethrown as the same
            // object.
            error.Section = section.Name;
            throw;
        }
    }

    void readTimeplans(const TSection &section, const TSection *phases, const std::string &planName)
    {
        requireIntId(section);
        const int id = section.column("INTID"), item = section.column("RECORDNAME"),
                  data = section.column("DATA");
        // Keys are lowercased item names; a repeated item keeps its last row.
        std::map<std::int32_t, std::map<std::string, std::size_t>> rowsOf; // node -> item -> row
        std::vector<std::int32_t> order;
        for (std::size_t r = 0; r < section.Rows.size(); ++r) {
            const std::int32_t n = integer(section, r, id);
            if (n <= 0)
                continue;
            if (!rowsOf.count(n))
                order.push_back(n);
            std::string key(field(section, r, item));
            std::transform(key.begin(), key.end(), key.begin(), ::tolower);
            rowsOf[n][key] = r;
        }
        const auto phaseTimes = phaseStartEnd(phases);
        for (std::int32_t n : order) {
            const auto &rows = rowsOf[n];
            const auto value = [&](const char *key) {
                const auto it = rows.find(key);
                return it == rows.end() ? UtdfMissing : number(section, it->second, data);
            };
            TUtdfIntersection &node = m_exchange.node(n);
            TUtdfTimingPlan plan;
            plan.Name = planName;
            plan.CycleLength = static_cast<float>(value("cycle length"));
            plan.Offset = static_cast<float>(value("offset"));
            plan.Clearance = 0;
            const double r = value("reference phase");
            const int reference =
                IsUtdfMissing(r) ? 0 : static_cast<int>(std::clamp(r, 0.0, 9999.0));
            // Values of 100 and above hold two phases: 206 gives phases 2 and 6, while 4 gives
            // phase 4 and no second phase.
            const int first = reference >= 100 ? reference / 100 : reference;
            const int second = reference >= 100 ? reference % 100 : 0;
            plan.ReferencePhases = {UtdfByte(first), UtdfByte(second), 0, 0};
            const double to = value("referenced to");
            const int referencedTo = IsUtdfMissing(to) ? 0 : static_cast<int>(to);
            // A missing reference reads as 0, so the default branch only runs when a row is
            // present, and rows.at cannot throw there.
            switch (referencedTo) {
            case 0:
                plan.ReferenceType = second != 0 ? 3 : 0;
                break;
            case 1:
                plan.ReferenceType = 1;
                break;
            case 2:
                plan.ReferenceType = 1;
                // The offset moves back by the first reference phase's yellow plus all-red, so
                // offset 30 with 4 and 1 becomes 25; it is left alone when that phase is not among
                // the node's phases.
                if (!IsUtdfMissing(plan.Offset) && first > 0
                    && first <= static_cast<int>(node.Phases.size()))
                    plan.Offset -= node.Phases[first - 1].Yellow + node.Phases[first - 1].AllRed;
                break;
            case 3:
                plan.ReferenceType = 2;
                break;
            default:
                plan.ReferenceType = 0;
                m_warnings.push_back(
                    {m_fileName, rowLine(section, rows.at("referenced to")), section.Name, "DATA",
                     "Node #" + std::to_string(n) + ": reference \"" + std::to_string(referencedTo)
                         + "\" is read as the start of green."});
            }
            fillSplits(plan, node, phaseTimes.count(n) ? &phaseTimes.at(n) : nullptr);
            node.Plans.push_back(std::move(plan));
        }
        // This runs after every plan is built, so a node listed in another node's node 1 to 3 rows
        // takes that node as controller only when it is positive, different from it and has no
        // Timeplans rows of its own.
        for (std::int32_t n : order)
            for (const char *key : {"node 1", "node 2", "node 3"}) {
                const auto it = rowsOf[n].find(key);
                if (it == rowsOf[n].end())
                    continue;
                const std::int32_t other = integer(section, it->second, data);
                if (other > 0 && other != n && !rowsOf.count(other))
                    m_exchange.node(other).Controller = n;
            }
    }

    using TStartEnd = std::map<int, std::pair<double, double>>; // phase -> start, end

    std::map<std::int32_t, TStartEnd> phaseStartEnd(const TSection *phases)
    {
        std::map<std::int32_t, TStartEnd> result;
        // With no Phases section there are no times, and fillSplits then uses each phase's default
        // split.
        if (!phases)
            return result;
        const int id = phases->column("INTID"), item = phases->column("RECORDNAME");
        std::array<int, 32> phaseColumns {};
        for (int p = 1; p <= 32; ++p)
            phaseColumns[p - 1] = phases->column("D" + std::to_string(p));
        for (std::size_t r = 0; r < phases->Rows.size(); ++r) {
            const std::string what(field(*phases, r, item));
            const bool start = UtdfSameText(what, "Start"), end = UtdfSameText(what, "End");
            if (!start && !end)
                continue;
            const std::int32_t n = integer(*phases, r, id);
            for (int p = 1; p <= 32; ++p) {
                const int column = phaseColumns[p - 1];
                if (column == 0)
                    continue;
                const double v = number(*phases, r, column);
                if (IsUtdfMissing(v))
                    continue;
                // Both times start missing, so a phase with only Start or only End keeps the other
                // missing, and its split stays the default.
                auto &times = result[n].try_emplace(p, UtdfMissing, UtdfMissing).first->second;
                (start ? times.first : times.second) = v;
            }
        }
        return result;
    }

    static void fillSplits(TUtdfTimingPlan &plan, const TUtdfIntersection &node,
                           const TStartEnd *times)
    {
        const double cycle = plan.CycleLength;
        for (std::size_t p = 1; p <= node.Phases.size(); ++p) {
            const TUtdfPhase &phase = node.Phases[p - 1];
            // This default is used whenever times are absent or incomplete, or the cycle is not
            // positive.
            double split = phase.MaxGreen + phase.Yellow + phase.AllRed;
            if (times && times->count(static_cast<int>(p)) && cycle > 0) {
                const auto [start, end] = times->at(static_cast<int>(p));
                if (!IsUtdfMissing(start) && !IsUtdfMissing(end))
                    split = std::fmod(std::fmod(end - start, cycle) + cycle, cycle);
            }
            plan.Splits.push_back(static_cast<float>(split));
        }
    }

    void applyLinkSpeeds()
    {
        for (const auto &node : m_exchange.nodes())
            for (int t = 0; t < UtdfDirectionCount; ++t) {
                TUtdfLaneGroup &through = node->group(UtdfT, t);
                if (through.Speed <= 0 && node->Layout.LegSpeeds[t] > 0)
                    through.Speed = node->Layout.LegSpeeds[t];
            }
    }

    std::string m_fileName;
    TUtdfExchange &m_exchange;
    std::vector<TUtdfWarning> &m_warnings;
    bool m_metric = false;
    // This is compared by address and size only, and it points into the decoded text like every
    // section line.
    std::string_view m_splitRow; // the row m_fields holds
    std::vector<std::string_view> m_fields;
};

} // namespace

bool IsCombinedUtdf(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // Leading commas, blanks and line ends are skipped, so an empty or blank text is not taken as
    // combined.
    const std::size_t first = bytes.find_first_not_of(", \t\r\n");
    return first != std::string_view::npos && bytes[first] == '[';
}

bool HasCombinedSection(std::string_view bytes, const std::string &name)
{
    for (std::string_view line : SplitUtdfLines(bytes)) {
        line = UtdfTrim(line);
        if (!line.empty() && line.front() == '[' && UtdfSameText(SectionName(line), name))
            return true;
    }
    return false;
}

std::string UtdfPlanNameOfFile(const std::string &path)
{
    std::string name = std::filesystem::path(path).stem().string();
    std::replace(name.begin(), name.end(), ',', ';');
    return name;
}

void ReadCombinedUtdf(std::string_view bytes, const std::string &fileName,
                      const std::string &planName, TUtdfExchange &exchange,
                      std::vector<TUtdfWarning> &warnings)
{
    // text must outlive the sections, whose lines and fields are views into it; it lives until the
    // reader has finished.
    const std::string text = Decode(bytes);
    const std::vector<TSection> sections = SplitSections(SplitUtdfLines(text));
    TCombinedReader(fileName, exchange, warnings).read(sections, planName);
}

} // namespace korva
