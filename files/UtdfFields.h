#pragma once

// The field layer of the UTDF tables: splitting a line into fields (by commas
// or by character columns), reading numbers and phase codes from them, and
// formatting them back. Parsing never depends on the locale.

#include "files/UtdfNode.h"

#include <cstdint>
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
// Every field of the line, as UtdfCsvField gives them, found in one pass.
void UtdfCsvFields(std::string_view line, std::vector<std::string_view> &fields);

// Without blanks, tabs and carriage returns at either end.
inline std::string_view UtdfTrim(std::string_view text)
{
    // Printable characters, nearly all, are told apart by one comparison.
    const auto blank = [](char c) {
        return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r');
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}
// The characters at a 1-based position and width, trimmed; nullopt when the line is shorter.
inline std::optional<std::string_view> UtdfFixedField(std::string_view line, int position,
                                                      int width)
{
    if (position <= 0 || static_cast<std::size_t>(position) > line.size())
        return std::nullopt;
    return UtdfTrim(line.substr(position - 1, width > 0 ? width : 0));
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

// The plain numbers that make up nearly every field: blanks, an optional sign,
// at most 15 digits with at most one point. The digits divided by the power of
// ten are both exact, so the quotient is the correctly rounded value the
// general parser gives. A blank field is missing. Anything else is left to
// ParseUtdfNumber (false).
inline bool ReadPlainUtdfNumber(std::string_view field, TUtdfNumber &number)
{
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    field = UtdfTrim(field);
    if (field.empty())
        return true; // missing
    const char *at = field.data();
    const char *const end = at + field.size();
    const bool negative = *at == '-';
    if (negative || *at == '+')
        ++at;
    const auto isDigit = [](char c) {
        return static_cast<unsigned char>(c - '0') < 10;
    };
    std::uint64_t digits = 0; // wraps only beyond 15 digits, which are refused
    const char *const whole = at;
    while (at != end && isDigit(*at))
        digits = digits * 10 + static_cast<unsigned>(*at++ - '0');
    std::ptrdiff_t count = at - whole, decimals = 0;
    const bool point = at != end && *at == '.';
    if (point) {
        const char *const fraction = ++at;
        while (at != end && isDigit(*at))
            digits = digits * 10 + static_cast<unsigned>(*at++ - '0');
        decimals = at - fraction;
        count += decimals;
    }
    if (at != end || count == 0 || count > 15)
        return false;
    const double value = decimals == 0 ? static_cast<double>(digits)
                                       : static_cast<double>(digits) / PowersOfTen[decimals];
    number.Value = negative ? -value : value;
    number.Decimal = point;
    return true;
}

// A plain whole number of up to nine digits (blanks and a sign around them), or
// a blank field (0): the value UtdfInteger gives for it, without floating point.
// Anything else is left to ParseUtdfNumber and UtdfInteger (false).
inline bool ReadPlainUtdfInteger(std::string_view field, std::int32_t &value)
{
    field = UtdfTrim(field);
    std::size_t at = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (negative || (!field.empty() && field[0] == '+'))
        ++at;
    if (field.size() - at > 9 || (at == 1 && field.size() == 1))
        return false;
    std::int32_t digits = 0;
    for (; at < field.size(); ++at) {
        const char c = field[at];
        if (c < '0' || c > '9')
            return false;
        digits = digits * 10 + (c - '0');
    }
    value = negative ? -digits : digits;
    return true;
}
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
