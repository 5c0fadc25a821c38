/*
 * Low-level NMEA 0183 helpers: checksum checking, splitting into fields and strict number parsing.
 * They work on views into the caller's sentence, so the sentence must outlive the fields returned.
 */
#include "gps/NMEASentence.h"

#include <charconv>
#include <cstdint>

namespace korva {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool NMEAChecksumOk(std::string_view sentence)
{
    if (sentence.empty() || sentence.front() != '$')
        return false;
    const std::size_t star = sentence.find('*');
    if (star == std::string_view::npos)
        return false;
    std::uint8_t sum = 0;
    // XOR of every character between "$" and the first "*", kept to one byte.
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<std::uint8_t>(sentence[i]);
    unsigned digits = 0;
    // Hex digits are read up to the first non-hex character, such as the line break. A value above
    // one byte fails, and no digits at all read as 0, which matches only a sum of 0.
    for (std::size_t i = star + 1; i < sentence.size() && HexValue(sentence[i]) >= 0; ++i) {
        digits = digits * 16 + static_cast<unsigned>(HexValue(sentence[i]));
        if (digits > 0xFF)
            return false;
    }
    return digits == sum;
}

std::vector<std::string_view> NMEAFields(std::string_view sentence)
{
    std::vector<std::string_view> fields;
    // The leading character is dropped whatever it is, and an empty sentence still gives one empty
    // field.
    std::string_view body = sentence.substr(sentence.empty() ? 0 : 1);
    body = body.substr(0, body.find_first_of("*\r\n"));
    for (;;) {
        const std::size_t comma = body.find(',');
        // Consecutive commas give empty fields, so field positions stay fixed: "a,,b" gives a, an
        // empty field and b.
        fields.push_back(body.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        body.remove_prefix(comma + 1);
    }
}

std::optional<int> ReadDigits(std::string_view text)
{
    // At most nine digits keeps the value below 10^9, so it cannot overflow an int.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<double> ReadNumber(std::string_view text)
{
    double value = 0.0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars must consume the whole field, so a trailing unit or space fails, and it accepts
    // no leading "+".
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace korva
