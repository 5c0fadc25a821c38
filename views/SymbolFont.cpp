/*
 * Maps each byte of the symbol-font encoding to a Unicode character through a 224-entry table for
 * bytes 0x20 to 0xFF, built by BuildTable at compile time. BuildTable fills the letter ranges from
 * two 26-character strings, then sets single bytes and two runs of consecutive bytes.
 * SymbolFontChar indexes the table at byte minus 0x20. It hands the byte back unchanged where the
 * byte is below 0x20 or where its entry was never set.
 */
#include "SymbolFont.h"

#include <array>

namespace korva {

namespace {

// Signs of the bytes 0x20 to 0xFF; 0 keeps the byte.
constexpr std::array<char16_t, 224> BuildTable()
{
    // Value-initialised, so every byte not set below stays 0, which SymbolFontChar reads as "keep
    // the byte".
    std::array<char16_t, 224> t {};
    // Takes the byte value rather than the index, so each caller's byte must lie in 0x20..0xFF.
    auto at = [&t](unsigned byte, char16_t c) {
        t[byte - 0x20] = c;
    };
    const char16_t upper[] = u"\u0391\u0392\u03A7\u0394\u0395\u03A6\u0393\u0397\u0399\u03D1\u039A"
                             u"\u039B\u039C\u039D\u039F\u03A0\u0398\u03A1\u03A3\u03A4\u03A5\u03C2"
                             u"\u03A9\u039E\u03A8\u0396";
    const char16_t lower[] = u"\u03B1\u03B2\u03C7\u03B4\u03B5\u03C6\u03B3\u03B7\u03B9\u03D5\u03BA"
                             u"\u03BB\u03BC\u03BD\u03BF\u03C0\u03B8\u03C1\u03C3\u03C4\u03C5\u03D6"
                             u"\u03C9\u03BE\u03C8\u03B6";
    // Letter i of the alphabet takes character i of each string: 'C' (0x43) gets upper[2] and 'c'
    // (0x63) gets lower[2].
    for (unsigned i = 0; i < 26; ++i) {
        at('A' + i, upper[i]);
        at('a' + i, lower[i]);
    }
    at(0x22, u'\u2200');
    at(0x24, u'\u2203');
    at(0x27, u'\u220B');
    at(0x2A, u'\u2217');
    at(0x2D, u'\u2212');
    at(0x40, u'\u2245');
    at(0x5C, u'\u2234');
    at(0x5E, u'\u22A5');
    at(0x7E, u'\u223C');
    const char16_t a0[] = u"\u20AC\u03D2\u2032\u2264\u2044\u221E\u0192\u2663\u2666\u2665\u2660"
                          u"\u2194\u2190\u2191\u2192\u2193\u00B0\u00B1\u2033\u2265\u00D7\u221D"
                          u"\u2202\u2022\u00F7\u2260\u2261\u2248\u2026";
    // The array size counts the string's terminating null, which the i + 1 bound skips, so the 29
    // characters fill 0xA0 to 0xBC.
    for (unsigned i = 0; i + 1 < sizeof a0 / sizeof a0[0]; ++i)
        at(0xA0 + i, a0[i]);
    const char16_t c0[] = u"\u2135\u2111\u211C\u2118\u2297\u2295\u2205\u2229\u222A\u2283\u2287"
                          u"\u2284\u2282\u2286\u2208\u2209\u2220\u2207";
    // The same idea as above: 18 characters fill 0xC0 to 0xD1.
    for (unsigned i = 0; i + 1 < sizeof c0 / sizeof c0[0]; ++i)
        at(0xC0 + i, c0[i]);
    at(0xD5, u'\u220F');
    at(0xD6, u'\u221A');
    at(0xD7, u'\u22C5');
    at(0xD8, u'\u00AC');
    at(0xD9, u'\u2227');
    at(0xDA, u'\u2228');
    at(0xDB, u'\u21D4');
    at(0xDC, u'\u21D0');
    at(0xDD, u'\u21D1');
    at(0xDE, u'\u21D2');
    at(0xDF, u'\u21D3');
    at(0xE0, u'\u25CA');
    at(0xE5, u'\u2211');
    at(0xF2, u'\u222B');
    return t;
}

constexpr std::array<char16_t, 224> Table = BuildTable();

} // namespace

char16_t SymbolFontChar(unsigned char byte)
{
    // Bytes with no entry come back as themselves: '1' (0x31) is never set, so it yields u'1'.
    if (byte < 0x20 || Table[byte - 0x20] == 0)
        return byte;
    return Table[byte - 0x20];
}

} // namespace korva
