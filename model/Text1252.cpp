/*
 * Converts between Windows-1252 bytes and UTF-8 one character at a time. Each byte becomes a code
 * point, through the table for 0x80..0x9F, and is written as UTF-8. The reverse decodes each UTF-8
 * sequence to a code point and maps it back to a byte, with the same table searched for the code
 * points that are not their own byte. Anything that cannot be decoded, or has no Windows-1252
 * byte, becomes '?'.
 */
#include "Text1252.h"

#include <array>
#include <cstdint>

namespace korva {

namespace {

// Code points of 0x80..0x9F; 0 marks the five bytes that have no character
// (they are kept as the C1 control of the same value).
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one to three bytes; CodePointOf never yields more than 0xFFFF, so a four-byte form is
// never needed here.
void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t CodePointOf(std::uint8_t byte)
{
    // Only 0x80..0x9F consults the table; every other byte value is its own code point.
    if (byte >= 0x80 && byte < 0xA0 && kHighTable[byte - 0x80] != 0)
        return kHighTable[byte - 0x80];
    return byte;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, CodePointOf(static_cast<std::uint8_t>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        char32_t cp = 0;
        std::size_t length = 1;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            length = 4;
        } else {
            // A stray continuation byte or an invalid lead gives one '?', and decoding resumes at
            // the next byte.
            out += '?';
            ++i;
            continue;
        }
        if (i + length > utf8.size()) { // a character cut at the end
            out += '?';
            // The bytes left all belong to the cut character, so one '?' stands for all of them.
            break;
        }
        bool wellFormed = true;
        for (std::size_t k = 1; wellFormed && k < length; ++k)
            wellFormed = (static_cast<std::uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
        // When a continuation byte is wrong, only the lead is skipped, so the bytes after it are
        // read again as possible leads.
        if (!wellFormed) {
            out += '?';
            ++i;
            continue;
        }
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
        i += length;

        char byte = '?';
        // Code points below 0x80 and from 0xA0 to 0xFF are the byte itself; others are searched in
        // the table, where a zero entry matches its own C1 value, and anything unmatched (every
        // four-byte character included) stays '?'.
        if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
            byte = static_cast<char>(cp);
        } else {
            for (std::size_t k = 0; k < kHighTable.size(); ++k)
                if (kHighTable[k] == cp || (kHighTable[k] == 0 && cp == 0x80 + k))
                    byte = static_cast<char>(0x80 + k);
        }
        out += byte;
    }
    return out;
}

} // namespace korva
