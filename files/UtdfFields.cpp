/*
 * Parses and formats the fields of UTDF lines. SplitUtdfLines returns views into the caller's
 * text, so that text must outlive them; fields are picked out by commas, or counted by quotes and
 * blanks. Number fields first try ReadPlainUtdfNumber and fall back to the from_chars path here.
 * Failures throw EColumnInvalid, whose describe() adds whatever file, line, section and column the
 * caller filled in. Phase codes map digits and letters to small values and back.
 */
#include "files/UtdfFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korva {

namespace {

// Messages quote at most the first 75 characters of a line or field.
std::string Cut75(std::string_view text)
{
    return std::string(text.substr(0, 75));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

EColumnInvalid::EColumnInvalid(const std::string &text)
    : std::runtime_error(text)
    , m_text(text)
{ }

std::string EColumnInvalid::describe() const
{
    std::string where;
    if (!File.empty())
        where += "file \"" + File + "\"";
    if (Line > 0)
        where += (where.empty() ? "line " : ", line ") + std::to_string(Line);
    if (!Section.empty())
        where += (where.empty() ? "section [" : ", section [") + Section + "]";
    if (!Column.empty())
        where += (where.empty() ? "column " : ", column ") + Column;
    std::string text = m_text;
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return where.empty() ? text : where + ": " + text;
}

void ThrowColumnMissing(int column, std::string_view line)
{
    throw EColumnInvalid("Column #" + std::to_string(column) + " does not exist in line "
                         + Cut75(line));
}

void ThrowNotANumber(std::string_view text)
{
    throw EColumnInvalid("Invalid character \"" + Cut75(text) + "\". Cannot convert to number.");
}

std::vector<std::string_view> SplitUtdfLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // A final newline adds no empty line because the loop stops at the end of the text; "a\n\nb"
    // gives "a", "" and "b", and an empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool UtdfContains(std::string_view text, std::string_view word)
{
    return std::search(
               text.begin(), text.end(), word.begin(), word.end(),
               [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); })
        != text.end();
}

int UtdfFieldCount(std::string_view line)
{
    // When there are quotes, only closed quote pairs count, and either quote character opens or
    // closes one: "a" 'b' "c gives 2.
    if (line.find_first_of("\"'") != std::string_view::npos) {
        int count = 0;
        bool open = false;
        for (char c : line)
            if (c == '"' || c == '\'') {
                if (open)
                    ++count;
                open = !open;
            }
        return count;
    }
    // One leading blank, tab, "!", "&" or "*" is not a field; after it, each run of non-separators
    // counts once, so "*1, 2 3" gives 3.
    if (!line.empty() && std::string_view("\t !&*").find(line.front()) != std::string_view::npos)
        line.remove_prefix(1);
    int count = 0;
    bool inToken = false;
    for (char c : line) {
        const bool separator = c == ',' || IsBlank(c) || c == '\r';
        if (!separator && !inToken)
            ++count;
        inToken = !separator;
    }
    return count;
}

std::optional<std::string_view> UtdfCsvField(std::string_view line, int k)
{
    if (k <= 0)
        return std::nullopt;
    std::size_t start = 0;
    // Field k starts after the (k - 1)th comma, so commas inside quotes still split.
    for (int i = 1; i < k; ++i) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos)
            return std::nullopt;
        start = comma + 1;
    }
    const std::size_t end = line.find(',', start);
    return UtdfUnquoted(
        line.substr(start, end == std::string_view::npos ? line.npos : end - start));
}

void UtdfCsvFields(std::string_view line, std::vector<std::string_view> &fields)
{
    // A line with n commas gives n + 1 fields, and an empty line gives one empty field.
    fields.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == ',') {
            fields.push_back(UtdfUnquoted(line.substr(start, i - start)));
            start = i + 1;
        }
    fields.push_back(UtdfUnquoted(line.substr(start)));
}

TUtdfNumber ParseUtdfNumber(std::string_view field, std::string_view errorText)
{
    TUtdfNumber number;
    // The plain path handles most fields. What it refuses, such as "*" marks, exponents or more
    // than 15 digits, comes here, with Marked and Decimal taken from the whole field.
    if (ReadPlainUtdfNumber(field, number))
        return number;
    for (char c : field) {
        number.Marked = number.Marked || c == '*';
        number.Decimal = number.Decimal || c == '.';
    }
    std::string unmarked; // only built when the field has a "*"
    if (number.Marked) {
        for (char c : field)
            if (c != '*')
                unmarked += c;
        field = unmarked;
    }
    std::string_view digits = UtdfTrim(field);
    if (digits.empty())
        return number;
    // from_chars takes no leading "+", so it is dropped here; a lone "+" leaves nothing and throws
    // below.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    if (!number.Decimal) {
        // Whole numbers, the most frequent, without the floating-point parser.
        long long whole = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), whole);
        // Only whole values below 2^53 in size take this path, since a double holds them exactly;
        // "-0" goes on to the floating-point parser so its sign is kept.
        if (error == std::errc() && end == digits.data() + digits.size() && whole > -(1LL << 53)
            && whole < (1LL << 53) && !(whole == 0 && digits.front() == '-')) {
            number.Value = static_cast<double>(whole);
            return number;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Text that is not entirely a number, or that gives an infinity, NaN or a value out of range
    // such as "1e400", throws.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()
        || !std::isfinite(value))
        ThrowNotANumber(errorText);
    number.Value = value;
    return number;
}

std::int32_t UtdfInteger(const TUtdfNumber &number, std::string_view errorText)
{
    if (IsUtdfMissing(number.Value))
        return 0;
    // A value already whole and inside the 32-bit range returns at once; any other value rounds
    // halfway away from zero, 2.5 to 3 and -2.5 to -3, then is range-checked.
    if (number.Value >= -2147483648.0 && number.Value <= 2147483647.0) {
        const auto whole = static_cast<std::int32_t>(number.Value);
        if (whole == number.Value)
            return whole; // nothing to round
    }
    const double rounded = std::round(number.Value);
    if (rounded > std::numeric_limits<std::int32_t>::max()
        || rounded < std::numeric_limits<std::int32_t>::min())
        ThrowNotANumber(errorText);
    return static_cast<std::int32_t>(rounded);
}

std::uint8_t UtdfByte(std::int32_t value)
{
    // Zero and negatives give 0; larger values keep their low byte, so 300 gives 44.
    return value <= 0 ? 0 : static_cast<std::uint8_t>(value & 0xFF);
}

TUtdfPhaseCode ParseUtdfPhaseCode(std::string_view field)
{
    TUtdfPhaseCode code;
    field = UtdfTrim(field);
    const auto takeSign = [&](char c) {
        if (c == '-')
            code.Sign = 2;
        else if (c == '+')
            code.Sign = 1;
        return c == '-' || c == '+';
    };
    // One sign is taken, from the front if present and otherwise from the back: "-2A" and "2A-"
    // both give Sign 2.
    if (!field.empty() && takeSign(field.front()))
        field.remove_prefix(1);
    else if (!field.empty() && takeSign(field.back()))
        field.remove_suffix(1);
    // At most four characters are read: digits give 0..9, letters 10 upward (A is 10, Z is 35),
    // and anything else leaves 0; "-2A" gives 2, 10, 0, 0.
    for (std::size_t i = 0; i < 4 && i < field.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c >= '0' && c <= '9')
            code.Digits[i] = c - '0';
        else if (std::isalpha(c))
            code.Digits[i] = 10 + (std::toupper(c) - 'A');
    }
    return code;
}

std::string FormatUtdfPhaseCode(const TUtdfPhaseDigits &digits, int sign)
{
    std::string text = sign == 2 ? "-" : sign == 1 ? "+" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int d = digits[i];
        // Zeros after the first place are not written, so digits 2, 10, 0, 0 with sign 2 give
        // "-2A"; values from 35 up give no character.
        if (d == 0 && i > 0)
            continue;
        if (d <= 9)
            text += static_cast<char>('0' + d);
        else if (d <= 34)
            text += static_cast<char>('A' + d - 10);
    }
    return text;
}

std::string FormatUtdfFixed(double value, int decimals)
{
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // to_chars ignores the locale, so the point is always "."; a negative value that rounds to
    // zero, such as -0.001 with two decimals, loses its "-" and reads "0.00".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // no "-0"
    return text;
}

} // namespace korva
