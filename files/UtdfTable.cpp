/*
 * Implements the reading and writing machinery shared by the UTDF tables. readLines skips blank
 * lines and any line the table's SkipLine rejects, then takes the next line as a header.
 * ParseHeader gives each named column a Position: a field index in comma form, or a character
 * position in fixed-width form. Each following row with a positive IntID goes to the table's
 * ReadRow until a blank line ends the block, and more blocks may follow. writeText lets
 * PrepareColumns place the columns, then joins the title, a header and each node's WriteNode
 * lines. ReadFile and WriteFile wrap these with file access and prompts.
 */
#include "files/UtdfTable.h"

#include "model/HelpTopics.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>
#include <system_error>

namespace korva {

namespace {

constexpr int UtdfHelpTopic = help::UtdfFiles;

// Puts the path on its own tab-indented line between CRLF line ends, so the prompt texts can place
// it mid-sentence.
std::string Quoted(const std::filesystem::path &path)
{
    return "\r\n\t\"" + path.string() + "\"\r\n";
}

// Gives the indices of the present columns sorted by Position; the stable sort keeps column order
// among equal positions.
std::vector<int> PositionOrder(const TUTDFColumnRecordArray &columns)
{
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[i].Position > 0)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return columns[a].Position < columns[b].Position; });
    return order;
}

// Returns the chosen decimals through decimals so that putNumber can shorten the text later. With
// Fraction, 12.04 gets 0 decimals because its fraction is below 0.05, while 12.5 gets 1. With
// Degrees, comma form uses 9 decimals; fixed width uses 8, or 7 for negative values.
std::string NumberText(double value, TUtdfNumberKind kind, bool fixedWidth, int &decimals)
{
    switch (kind) {
    case TUtdfNumberKind::Whole:
        decimals = 0;
        break;
    case TUtdfNumberKind::Fraction:
        decimals = std::abs(value - std::trunc(value)) >= 0.05 ? 1 : 0;
        break;
    case TUtdfNumberKind::OneDecimal:
        decimals = 1;
        break;
    case TUtdfNumberKind::Degrees:
        decimals = !fixedWidth ? 9 : value < 0 ? 7 : 8;
        break;
    }
    return FormatUtdfFixed(value, decimals);
}

} // namespace

// ---- line builder

TUtdfLineBuilder::TUtdfLineBuilder(const TUTDFColumnRecordArray &columns, bool fixedWidth)
    : m_columns(columns)
    , m_fixedWidth(fixedWidth)
    , m_cells(columns.size())
{ }

// A negative column, or one the header left absent, writes nothing. Fixed width cuts the text to
// the column width, with a negative width counting as 0. Comma form turns commas into semicolons
// so that one value cannot become two fields.
void TUtdfLineBuilder::putText(int column, std::string_view text)
{
    if (column < 0 || m_columns[column].Position <= 0)
        return;
    std::string cell(text);
    if (m_fixedWidth)
        cell = cell.substr(0, std::max(m_columns[column].Width, 0));
    else
        std::replace(cell.begin(), cell.end(), ',', ';');
    m_cells[column] = cell;
    m_any = true;
}

// Missing values, and zeros when blankIfZero is set, leave the cell empty and do not count as
// content for line().
void TUtdfLineBuilder::putNumber(int column, double value, TUtdfNumberKind kind, bool blankIfZero,
                                 bool marked)
{
    if (column < 0 || m_columns[column].Position <= 0 || IsUtdfMissing(value)
        || (blankIfZero && value == 0))
        return;
    int decimals = 0;
    std::string text = NumberText(value, kind, m_fixedWidth, decimals);
    if (m_fixedWidth) {
        // A number too wide for its column loses decimals first, then is cut.
        const int room = std::max(m_columns[column].Width - (marked ? 1 : 0), 1);
        while (static_cast<int>(text.size()) > room && decimals > 0)
            text = FormatUtdfFixed(value, --decimals);
        text = text.substr(0, room);
    }
    // The mark is added after the cut, so a marked cell still fits the column width.
    m_cells[column] = marked ? "*" + text : text;
    m_any = true;
}

// Goes through putNumber as a Whole number, so the missing and blankIfZero rules apply here too;
// the conversion to double is exact only up to 2^53.
void TUtdfLineBuilder::putInteger(int column, std::int64_t value, bool blankIfZero)
{
    putNumber(column, static_cast<double>(value), TUtdfNumberKind::Whole, blankIfZero);
}

void TUtdfLineBuilder::putPhaseCode(int column, const TUtdfPhaseDigits &digits, int sign)
{
    putText(column, FormatUtdfPhaseCode(digits, sign));
}

// In comma form every present cell is followed by a comma, so empty cells keep their place, as in
// "5,,7". In fixed width the column at Position 1 is left-aligned and all others are
// right-aligned, and a cell longer than its width gets no padding.
std::string TUtdfLineBuilder::line() const
{
    if (!m_any)
        return {};
    std::string line;
    for (int i : PositionOrder(m_columns)) {
        const TUtdfColumn &column = m_columns[i];
        const std::string &cell = m_cells[i];
        if (!m_fixedWidth) {
            line += cell + ",";
            continue;
        }
        const std::size_t width = std::max(column.Width, 0);
        const std::string padding(width > cell.size() ? width - cell.size() : 0, ' ');
        line += column.Position == 1 ? cell + padding : padding + cell;
    }
    if (!line.empty() && line.back() == ',')
        line.pop_back();
    return line;
}

// Fills every cell, absent columns included, with its name; line() then keeps only the present
// ones. Names are not cut to width, so a long name pushes the later ones along.
std::string TUtdfLineBuilder::header(const TUTDFColumnRecordArray &columns, bool fixedWidth)
{
    TUtdfLineBuilder builder(columns, fixedWidth);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        builder.m_cells[i] = columns[i].Name;
        builder.m_any = true;
    }
    return builder.line();
}

// ---- table

TUtdfBasicTable::TUtdfBasicTable(TUtdfExchange &exchange)
    : m_exchange(exchange)
{ }

// Width and DefaultWidth both start at width, and Position stays 0 until a header or
// PrepareColumns places the column.
void TUtdfBasicTable::addColumn(std::string name, int width, int direction, int movement)
{
    m_columns.push_back({std::move(name), width, 0, width, direction, movement});
}

// Adds the columns direction by direction, so movement m of direction d lands at offset d *
// UtdfMovementCount + m from the first one.
void TUtdfBasicTable::addLaneColumns()
{
    for (int d = 0; d < UtdfDirectionCount; ++d)
        for (int m = 0; m < UtdfMovementCount; ++m)
            addColumn(UtdfLaneColumnName(d, m), 5, d, m);
}

// Searches in column order and returns the first name that UtdfSameText matches.
int TUtdfBasicTable::columnIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (UtdfSameText(m_columns[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

std::filesystem::path TUtdfBasicTable::GetFileName(const std::filesystem::path &diagramPath) const
{
    return FileName.empty() ? UtdfDefaultFileName(diagramPath, kindWord()) : FileName;
}

void TUtdfBasicTable::SetDefaultFileName(const std::filesystem::path &diagramPath)
{
    FileName = UtdfDefaultFileName(diagramPath, kindWord());
}

// The base class skips nothing; the tables override this to pass over lines until their header
// word.
bool TUtdfBasicTable::SkipLine(std::string_view)
{
    return false;
}

// Resets every position first, so columns named by an earlier block's header do not carry over.
// When a name appears twice, its first occurrence wins.
void TUtdfBasicTable::ParseHeader(std::string_view line)
{
    for (TUtdfColumn &column : m_columns)
        column.Position = 0;
    if (!m_fixedWidth) {
        const int count = UtdfFieldCount(line);
        for (int k = 1; k <= count; ++k) {
            const auto field = UtdfCsvField(line, k);
            if (!field)
                break; // a header counting more fields than it has commas
            const int index = columnIndex(UtdfTrim(*field));
            if (index >= 0 && m_columns[index].Position == 0)
                m_columns[index].Position = k;
        }
        return;
    }
    // Words in header order; a known word takes its column's width, an unknown one keeps its span.
    int position = 1;
    std::size_t previousEnd = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = line.size();
        // The span runs from the end of the previous word, so it includes the spaces before this
        // word. An unknown word therefore moves the position by its spaces plus its letters.
        const int span = static_cast<int>(end - previousEnd);
        const int index = columnIndex(line.substr(start, end - start));
        if (index >= 0 && m_columns[index].Position == 0) {
            TUtdfColumn &column = m_columns[index];
            // A known column advances the position by its DefaultWidth when it has one, even if
            // the header word spans more or less. For example, IntID (width 5) at position 1 puts
            // the next known column at 6.
            column.Width = column.DefaultWidth > 0 ? column.DefaultWidth : span;
            column.Position = position;
            position += column.Width;
        } else {
            position += span;
        }
        previousEnd = end;
        at = end;
    }
}

// Places every column in column order, using its default width or 5 when it has none. It then
// swaps the first two positions, so column 1 is written first.
void TUtdfBasicTable::PrepareColumns()
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i].Width = m_columns[i].DefaultWidth > 0 ? m_columns[i].DefaultWidth : 5;
        m_columns[i].Position = static_cast<int>(i) + 1;
    }
    if (m_columns.size() > 1)
        std::swap(m_columns[0].Position, m_columns[1].Position);
}

// Columns from firstColumn on become absent, so they are neither read nor written.
void TUtdfBasicTable::absentFrom(int firstColumn)
{
    for (std::size_t i = firstColumn; i < m_columns.size(); ++i)
        m_columns[i].Position = 0;
}

// Remembers the line by its data pointer and size, so rawField splits each line once for all of
// its columns.
void TUtdfBasicTable::splitFields(std::string_view line) const
{
    m_splitLine = line;
    UtdfCsvFields(line, m_splitFields);
}

// In fixed width, the error text is the rest of the line from the column's start; in comma form it
// is only the field.
TUtdfNumber TUtdfBasicTable::otherNumber(int column, std::string_view line,
                                         std::string_view field) const
{
    const std::string_view errorText =
        m_fixedWidth ? line.substr(m_columns[column].Position - 1) : field;
    return ParseUtdfNumber(field, errorText);
}

std::int32_t TUtdfBasicTable::otherInteger(int column, std::string_view line,
                                           std::string_view field) const
{
    return UtdfInteger(otherNumber(column, line, field), field);
}

TUtdfPhaseCode TUtdfBasicTable::phaseCode(int column, std::string_view line) const
{
    return ParseUtdfPhaseCode(field(column, line));
}

void TUtdfBasicTable::readText(std::string_view text, bool fixedWidth, const std::string &fileName,
                               int firstLine)
{
    readLines(SplitUtdfLines(text), fixedWidth, fileName, firstLine);
}

void TUtdfBasicTable::readLines(const std::vector<std::string_view> &lines, bool fixedWidth,
                                const std::string &fileName, int firstLine)
{
    m_fixedWidth = fixedWidth;
    // Looked up on every read because the column list can differ by table.
    m_intId = columnIndex("IntID");
    std::size_t at = 0;
    beginReading();
    try {
        while (at < lines.size()) {
            // Lines before a header that are blank or rejected by SkipLine are passed over.
            while (at < lines.size() && (UtdfTrim(lines[at]).empty() || SkipLine(lines[at])))
                ++at;
            if (at >= lines.size())
                break;
            ParseHeader(lines[at++]);
            m_presentColumns.clear();
            for (std::size_t c = 0; c < m_columns.size(); ++c)
                if (m_columns[c].Position > 0)
                    m_presentColumns.push_back(static_cast<int>(c));
            while (at < lines.size()) {
                std::string_view line = lines[at++];
                // A line starting with '=' is skipped and the line after it is read in its place;
                // an '=' line at the end of the text closes the block.
                if (!line.empty() && line.front() == '=') {
                    if (at >= lines.size())
                        break;
                    line = lines[at++];
                }
                // A blank line ends this block, and the outer loop looks for another header.
                if (UtdfTrim(line).empty())
                    break;
                // An IntID of 0 or less skips the row, and integer gives 0 when the IntID column
                // is absent.
                const std::int32_t id = integer(m_intId, line);
                if (id > 0)
                    ReadRow(m_exchange.node(id), line);
            }
        }
    } catch (EColumnInvalid &error) {
        error.File = fileName;
        // at already points past the failing line, so at + firstLine - 1 is that line's 1-based
        // number; an error on the first line, for example, gives 1 + 1 - 1 = 1.
        error.Line = static_cast<int>(at) + firstLine - 1;
        throw;
    }
    // Runs only after a read without errors, because a thrown EColumnInvalid leaves before it.
    endReading();
}

bool TUtdfBasicTable::ReadFile(const std::filesystem::path &path, TPrompter &prompter)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        prompter.ask(TMessageKind::Confirmation,
                     "Cannot find the UTDF file" + Quoted(path) + "Skipping file.", BtnOk | BtnHelp,
                     UtdfHelpTopic);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // An empty file inserts no characters, which sets failbit on content, so it gets the same
    // message as a locked one.
    if (!in || !(content << in.rdbuf())) {
        prompter.ask(TMessageKind::Confirmation,
                     "Cannot open the UTDF file" + Quoted(path)
                         + "The file may be in use by another application.\r\nSkipping file.",
                     BtnOk | BtnHelp, UtdfHelpTopic);
        return false;
    }
    // A ".dat" extension in any case selects the fixed-width form.
    readText(content.str(), IsUtdfFixedWidthName(path), path.string());
    return true;
}

std::string TUtdfBasicTable::writeText(bool fixedWidth)
{
    m_fixedWidth = fixedWidth;
    m_intId = columnIndex("IntID");
    PrepareColumns();
    std::vector<std::string> lines = GetTitle();
    lines.push_back(TUtdfLineBuilder::header(m_columns, m_fixedWidth));
    for (const auto &node : m_exchange.nodes())
        WriteNode(*node, lines);
    std::string text;
    // Empty lines, such as those of nodes that wrote nothing, are dropped, and every kept line
    // ends with CRLF.
    for (const std::string &line : lines)
        if (!line.empty())
            text += line + "\r\n";
    return text;
}

bool TUtdfBasicTable::WriteFile(const std::filesystem::path &path, TPrompter &prompter,
                                bool askOverwrite)
{
    std::error_code error;
    // Only a No answer stops the write.
    if (askOverwrite && std::filesystem::exists(path, error)
        && prompter.ask(TMessageKind::Confirmation,
                        "The UTDF file" + Quoted(path)
                            + "already exists.\r\nOverwrite existing file?",
                        BtnYes | BtnNo | BtnHelp, UtdfHelpTopic)
            == TAnswer::No)
        return false;
    const std::string text = writeText(IsUtdfFixedWidthName(path));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush is checked so that a failed write is reported rather than lost.
    if (!out || !(out << text) || !out.flush()) {
        prompter.ask(TMessageKind::Confirmation,
                     "Cannot open the UTDF file" + Quoted(path)
                         + "The file may be in use by another application.\r\nSkipping file.",
                     BtnOk | BtnHelp, UtdfHelpTopic);
        return false;
    }
    return true;
}

// Every written row starts with the node's IntID.
TUtdfLineBuilder TUtdfBasicTable::newLine(const TUtdfIntersection &node) const
{
    TUtdfLineBuilder builder(m_columns, m_fixedWidth);
    builder.putInteger(m_intId, node.IntID);
    return builder;
}

bool IsUtdfFixedWidthName(const std::filesystem::path &path)
{
    return UtdfSameText(path.extension().string(), ".dat");
}

// For example, "net.syn" with "Timing" gives "net_Timing.CSV" or "net_Timing.Dat".
std::filesystem::path UtdfDefaultFileName(const std::filesystem::path &diagramPath,
                                          const char *kindWord)
{
    std::filesystem::path base = diagramPath;
    base.replace_extension();
    const std::string stem = base.string() + "_" + kindWord;
    const std::filesystem::path csv = stem + ".CSV", dat = stem + ".Dat";
    std::error_code error;
    if (!std::filesystem::exists(csv, error))
        return dat;
    if (!std::filesystem::exists(dat, error))
        return csv;
    // On an error the error_code overload returns the minimum time, and equal times choose ".Dat".
    const auto csvTime = std::filesystem::last_write_time(csv, error);
    const auto datTime = std::filesystem::last_write_time(dat, error);
    return datTime >= csvTime ? dat : csv;
}

} // namespace korva
