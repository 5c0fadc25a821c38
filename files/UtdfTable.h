#pragma once

// What the five UTDF tables have in common: columns found from a header line,
// the comma-separated and the fixed-width (".Dat") forms, the read loop over a
// file's lines, and the writer that lays out title, header and node lines.

#include "files/UtdfExchange.h"
#include "files/UtdfFields.h"
#include "model/Prompter.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

struct TUtdfColumn
{
    std::string Name;
    int DefaultWidth = 5;
    int Position = 0; // 0 = absent; field index, or character position in ".Dat" files
    int Width = 5;
    int Direction = -1; // lane-group and leg columns
    int Movement = -1; // lane-group columns
};
using TUTDFColumnRecordArray = std::vector<TUtdfColumn>;

// How a number is written: no decimals, one decimal when it has a fraction,
// always one decimal, or the eight decimals of a coordinate.
enum class TUtdfNumberKind { Whole, Fraction, OneDecimal, Degrees };

// The lines of one file's worth of UTDF table text, being built.
class TUtdfLineBuilder
{
public:
    TUtdfLineBuilder(const TUTDFColumnRecordArray &columns, bool fixedWidth);
    void putText(int column, std::string_view text);
    void putNumber(int column, double value, TUtdfNumberKind kind, bool blankIfZero = false,
                   bool marked = false);
    void putInteger(int column, std::int64_t value, bool blankIfZero = false);
    void putPhaseCode(int column, const TUtdfPhaseDigits &digits, int sign);
    // The finished line (trailing comma removed); empty when nothing was put.
    std::string line() const;
    // The header line made of the present columns' names.
    static std::string header(const TUTDFColumnRecordArray &columns, bool fixedWidth);

private:
    const TUTDFColumnRecordArray &m_columns;
    bool m_fixedWidth;
    std::vector<std::string> m_cells;
    bool m_any = false;
};

class TUtdfBasicTable
{
public:
    explicit TUtdfBasicTable(TUtdfExchange &exchange);
    virtual ~TUtdfBasicTable() = default;

    // The file this table is read from or written to: the stored name, else the
    // default name for the diagram file.
    virtual std::filesystem::path GetFileName(const std::filesystem::path &diagramPath) const;
    virtual void SetDefaultFileName(const std::filesystem::path &diagramPath);
    virtual bool SkipLine(std::string_view line);
    virtual void ParseHeader(std::string_view line);
    virtual void PrepareColumns();
    virtual void ReadRow(TUtdfIntersection &node, std::string_view line) = 0;
    // Reads the file; a missing or locked one is reported and skipped (false).
    virtual bool ReadFile(const std::filesystem::path &path, TPrompter &prompter);
    virtual std::vector<std::string> GetTitle() const = 0;
    virtual void WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines) = 0;
    // Writes the file, asking first when it exists and askOverwrite is set.
    virtual bool WriteFile(const std::filesystem::path &path, TPrompter &prompter,
                           bool askOverwrite);

    // The text-level work of ReadFile and WriteFile; errors carry fileName.
    // firstLine numbers the text's first line in messages.
    void readText(std::string_view text, bool fixedWidth, const std::string &fileName = {},
                  int firstLine = 1);
    // The same on text already split into lines (without their line ends).
    void readLines(const std::vector<std::string_view> &lines, bool fixedWidth,
                   const std::string &fileName = {}, int firstLine = 1);
    std::string writeText(bool fixedWidth);

    // The word of this table in default file names ("Timing", ...).
    virtual const char *kindWord() const = 0;
    std::filesystem::path FileName; // stored name, empty for the default
    bool fixedWidth() const { return m_fixedWidth; }
    TUTDFColumnRecordArray &columns() { return m_columns; }
    int columnIndex(std::string_view name) const; // -1 when unknown

protected:
    // Called before the first line and after the last one.
    virtual void beginReading() { }
    virtual void endReading() { }

    void addColumn(std::string name, int width, int direction = -1, int movement = -1);
    void addLaneColumns();
    std::string text(int column, std::string_view line) const
    {
        return std::string(field(column, line));
    }
    // The text of a column as text() gives it, without a copy.
    std::string_view field(int column, std::string_view line) const;
    TUtdfNumber number(int column, std::string_view line) const;
    double value(int column, std::string_view line) const { return number(column, line).Value; }
    std::int32_t integer(int column, std::string_view line) const;
    TUtdfPhaseCode phaseCode(int column, std::string_view line) const;
    TUtdfLineBuilder newLine(const TUtdfIntersection &node) const;
    void absentFrom(int firstColumn);

    TUtdfExchange &m_exchange;
    TUTDFColumnRecordArray m_columns;
    // While reading: the columns the header names, in column order.
    std::vector<int> m_presentColumns;
    bool m_fixedWidth = false;
    int m_intId = -1;

private:
    std::optional<std::string_view> rawField(int column, std::string_view line) const;
    void splitFields(std::string_view line) const;
    // The general readers behind number() and integer(), for fields that are not plain.
    TUtdfNumber otherNumber(int column, std::string_view line, std::string_view field) const;
    std::int32_t otherInteger(int column, std::string_view line, std::string_view field) const;
    mutable std::string_view m_splitLine;
    mutable std::vector<std::string_view> m_splitFields;
};

// Field access is inline: the table readers call it for every cell.

inline std::optional<std::string_view> TUtdfBasicTable::rawField(int column,
                                                                 std::string_view line) const
{
    const TUtdfColumn &c = m_columns[column];
    if (m_fixedWidth)
        return UtdfFixedField(line, c.Position, c.Width);
    // The fields of a line are found once for all its columns.
    if (line.data() != m_splitLine.data() || line.size() != m_splitLine.size())
        splitFields(line);
    if (c.Position <= 0 || static_cast<std::size_t>(c.Position) > m_splitFields.size())
        return std::nullopt;
    return m_splitFields[c.Position - 1];
}

inline std::string_view TUtdfBasicTable::field(int column, std::string_view line) const
{
    if (column < 0 || m_columns[column].Position <= 0)
        return {};
    const auto field = rawField(column, line);
    if (!field)
        ThrowColumnMissing(m_columns[column].Position, line);
    return m_fixedWidth ? *field : UtdfTrim(*field);
}

inline TUtdfNumber TUtdfBasicTable::number(int column, std::string_view line) const
{
    if (column < 0 || m_columns[column].Position <= 0)
        return {};
    const auto field = rawField(column, line);
    TUtdfNumber number;
    if (!field || ReadPlainUtdfNumber(*field, number))
        return number;
    return otherNumber(column, line, *field);
}

inline std::int32_t TUtdfBasicTable::integer(int column, std::string_view line) const
{
    if (column < 0 || m_columns[column].Position <= 0)
        return 0;
    const auto field = rawField(column, line);
    std::int32_t whole = 0;
    if (!field || ReadPlainUtdfInteger(*field, whole))
        return whole;
    return otherInteger(column, line, *field);
}

bool IsUtdfFixedWidthName(const std::filesystem::path &path);

// path without extension + "_" + kind + ".CSV" or ".Dat" (".Dat" when no such ".CSV"
// file exists, or when both exist and the ".Dat" one is not older).
std::filesystem::path UtdfDefaultFileName(const std::filesystem::path &diagramPath,
                                          const char *kindWord);

} // namespace korva
