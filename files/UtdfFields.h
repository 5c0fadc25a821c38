#pragma once

// The field layer of the UTDF tables: splitting a line into fields (by commas
// or by character columns), reading numbers and phase codes from them, and
// formatting them back. Parsing never depends on the locale.

#include "files/UtdfNode.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// A column of a table that a line cannot deliver. Text() is the message as the
// user sees it; File and Line say where, when known (Line 0 = unknown).
class EColumnInvalid : public std::runtime_error
{
public:
    explicit EColumnInvalid(const std::string &text);
    const std::string &Text() const { return m_text; }
    std::string File;
    int Line = 0;
    std::string Section;
    std::string Column;
    // The text followed by where it happened.
    std::string describe() const;

private:
    std::string m_text;
};

// Something read that the user should know about, and where it was.
struct TUtdfWarning
{
    std::string File;
    int Line = 0; // 0: not tied to a line
    std::string Section;
    std::string Column;
    std::string Text;
};

[[noreturn]] void ThrowColumnMissing(int column, std::string_view line);
[[noreturn]] void ThrowNotANumber(std::string_view text);

// Number of fields of a header line (quoted strings, or tokens between commas and blanks).
int UtdfFieldCount(std::string_view line);
// Field k (1-based) of a comma-separated line without one leading and one trailing quote;
// nullopt when the line has fewer fields.
std::optional<std::string_view> UtdfCsvField(std::string_view line, int k);
// A field between two commas without its line end and one enclosing quote each side.
inline std::string_view UtdfUnquoted(std::string_view field)
{
    if (!field.empty() && field.back() == '\r')
        field.remove_suffix(1);
    if (!field.empty() && (field.front() == '"' || field.front() == '\''))
        field.remove_prefix(1);
    if (!field.empty() && (field.back() == '"' || field.back() == '\''))
        field.remove_suffix(1);
    return field;
}
// Where each comma-separated field of the line starts, then the line's size
// + 1 (where a field after the last would start).
void UtdfFieldStarts(std::string_view line, std::vector<std::size_t> &starts);
// Every field of the line, as UtdfCsvField gives them, found in one pass.
void UtdfCsvFields(std::string_view line, std::vector<std::string_view> &fields);
// The characters at a 1-based position and width, trimmed; nullopt when the line is shorter.
std::optional<std::string_view> UtdfFixedField(std::string_view line, int position, int width);

// Without blanks, tabs and carriage returns at either end.
inline std::string_view UtdfTrim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}
// The lines of a text (LF or CRLF), without their ends.
std::vector<std::string_view> SplitUtdfLines(std::string_view text);
bool UtdfContains(std::string_view text, std::string_view word); // case-insensitive

struct TUtdfNumber
{
    double Value = UtdfMissing; // missing when empty
    bool Marked = false; // had a "*"
    bool Decimal = false; // had a "."
};
// Reads a number field; throws EColumnInvalid (with errorText) when it is not one.
TUtdfNumber ParseUtdfNumber(std::string_view field, std::string_view errorText);
// Missing reads 0, else rounded to nearest; throws when out of the 32-bit range.
std::int32_t UtdfInteger(const TUtdfNumber &number, std::string_view errorText);
std::uint8_t UtdfByte(std::int32_t value);

struct TUtdfPhaseCode
{
    TUtdfPhaseDigits Digits {};
    int Sign = 0; // 1 for "+", 2 for "-"
};
TUtdfPhaseCode ParseUtdfPhaseCode(std::string_view field);
std::string FormatUtdfPhaseCode(const TUtdfPhaseDigits &digits, int sign);

// Fixed-point text of a value with a number of decimals, "." always.
std::string FormatUtdfFixed(double value, int decimals);

} // namespace korva
