#include "model/Text1252.h"
#include "model/TextMeasure.h"

#include <gtest/gtest.h>
#include <string>

namespace korva::test {
namespace {

TEST(Text1252, BytesAndTheirUtf8Forms)
{
    const struct
    {
        const char *cp1252;
        const char *utf8;
    } cases[] = {
        {"Main St", "Main St"},
        {"\x80", "\xE2\x82\xAC"}, // euro sign U+20AC
        {"\xE9", "\xC3\xA9"}, // e acute U+00E9
        {"\xA0", "\xC2\xA0"}, // no-break space
        {"\xFF", "\xC3\xBF"}, // y diaeresis
        {"\x8A", "\xC5\xA0"}, // S caron U+0160
        {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"}, // curly quotes
        {"\x96", "\xE2\x80\x93"}, // en dash
        {"\x9F", "\xC5\xB8"}, // Y diaeresis U+0178
        {"\x99", "\xE2\x84\xA2"}, // trade mark U+2122
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(Text1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Text1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD"
                           "b"),
              "a?b"); // U+4E2D
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!"); // U+1F600, four bytes
    EXPECT_EQ(Utf8ToCp1252("\xC4\x80"), "?"); // U+0100
    EXPECT_EQ(Utf8ToCp1252("x\xE2\x82"), "x?"); // cut short at the end
    EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x?");
    EXPECT_EQ(Utf8ToCp1252("\xC3(a"), "?(a"); // a lead byte without its continuation
}

TEST(TextMeasure, ArialAdvanceWidths)
{
    const DiagramFont font72 {"Arial", 72, 0}; // one inch per em
    const struct
    {
        const char *text;
        double ems;
    } cases[] = {
        {"W", 0.944},         {"i", 0.222},          {" ", 0.278},
        {"0123456789", 5.56}, {"@", 1.015},          {"%", 0.889},
        {"m|", 0.833 + 0.26}, {"TL", 0.611 + 0.556}, {"", 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(ApproximateTextWidthInches(font72, c.text), c.ems, 1e-9) << c.text;
}

TEST(TextMeasure, WidthScalesWithThePointSize)
{
    // "- 100 sec": 333 + 278 + 3 * 556 + 278 + 500 + 556 + 500 thousandths of an em.
    const double ems = 4.113;
    for (int points : {8, 9, 11, 24})
        EXPECT_NEAR(ApproximateTextWidthInches(DiagramFont {"Arial", points, 0}, "- 100 sec"),
                    ems * points / 72.0, 1e-9)
            << points;
}

} // namespace
} // namespace korva::test
