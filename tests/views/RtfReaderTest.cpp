/*
 * Tests the RTF reader by reading fixture strings into a QTextDocument and comparing what comes
 * out with expected values. Read turns the document into blocks of formatted runs through Blocks,
 * and ReadCases feeds those expectations to a parameterized suite. Two further tests compare plain
 * text only: one for damaged input, one for how paragraph marks become blocks.
 */
#include "views/RtfReader.h"

#include "RtfFixtures.h"
#include "RtfRuns.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;

namespace {

// A fresh document for each call, so no formatting carries over from one case to the next.
std::vector<TBlock> Read(std::string_view rtf)
{
    QTextDocument doc;
    ReadRtf(rtf, doc);
    return Blocks(doc);
}

struct ReadCase
{
    const char *Name;
    std::string_view Rtf;
    std::vector<TBlock> Expected;
};

const std::vector<ReadCase> &ReadCases()
{
    // Each block is its alignment letter, then its left, right and first-line indents as \li, \ri
    // and \fi give them (720, 360, -360 in the Msftedit case). Each run is its text, font, size in
    // points (\fs22 gives 11), style letters, colour and highlight.
    static const std::vector<ReadCase> cases = {
        {"PlainStyle",
         PlainStyleRtf,
         {{'l',
           0,
           0,
           0,
           {{"Green ", "Arial", 10, "", "", ""},
            {"band", "Arial", 10, "b", "#ff0000", ""},
            {" ends", "Arial", 10, "", "", ""}}}}},
        {"Msftedit",
         MsfteditRtf,
         {{'c',
           0,
           0,
           0,
           {{u"Caf\u00e9 "_qs, "Calibri", 11, "", "", ""},
            {u"na\u00efve"_qs, "Calibri", 11, "i", "", ""}}},
          {'l',
           720,
           360,
           -360,
           {{"Linked", "Calibri", 11, "u", "#0000ff", ""},
            {" plan", "Calibri", 11, "", "#0000ff", ""},
            {" old", "Calibri", 11, "s", "", "#ffff00"}}}}},
        {"Bullets",
         BulletsRtf,
         {{'l',
           720,
           0,
           -360,
           {{u"\u2022\t"_qs, "Symbol", 12, "", "", ""}, {"North", "Arial", 10, "", "", ""}}},
          {'l',
           720,
           0,
           -360,
           {{u"\u2022\t"_qs, "Symbol", 10, "", "", ""}, {"South", "Arial", 10, "", "", ""}}}}},
        {"Unicode",
         UnicodeRtf,
         {{'l',
           0,
           0,
           0,
           {{u"\u20ac5 \u201cq\u201d \U0001F600\u4e2d\u2192x\u2028y"_qs, "Segoe UI", 9, "", "",
             ""}}}}},
        {"Symbol",
         SymbolRtf,
         {{'l',
           0,
           0,
           0,
           {{u"\u03c6"_qs, "Symbol", 10, "", "", ""},
            {" = 2 ", "Arial", 10, "", "", ""},
            {u"\u2192"_qs, "Symbol", 10, "", "", ""}}}}},
        {"Skipped",
         SkippedRtf,
         {{'r',
           0,
           0,
           0,
           {{"A", "", 12, "s", "", ""},
            {"\tBC", "", 12, "", "", ""},
            {"D", "", 12, "", "#010203", ""},
            {"\\{}E", "", 12, "", "", ""}}}}},
    };
    return cases;
}

class RtfReadFixtures : public testing::TestWithParam<ReadCase>
{
};

TEST_P(RtfReadFixtures, GiveTheirRuns)
{
    EXPECT_EQ(Read(GetParam().Rtf), GetParam().Expected);
}

// Cases are reported by Name, so a failing fixture shows as
// RichEdit/RtfReadFixtures.GiveTheirRuns/Msftedit; each Name must therefore be a valid test name.
INSTANTIATE_TEST_SUITE_P(RichEdit, RtfReadFixtures, testing::ValuesIn(ReadCases()),
                         [](const auto &info) { return std::string(info.param.Name); });

// Damaged input keeps what can be read before the damage.
TEST(RtfReader, SurvivesDamagedInput)
{
    // 100000 open groups test deep nesting; with 200000 closing braces after it, the text after
    // the surplus closes must still be read.
    const std::string deep = std::string(100000, '{') + "deep";
    struct Case
    {
        std::string Rtf;
        QString Text;
    };
    // A \bin count past the end drops the rest ("a"), while a negative one is ignored ("abc").
    const Case cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Trunc", "Trunc"},
        {"}}}}{\\rtf1 x}}}y", "xy"},
        {"{\\rtf1 a\\bin999999 bc}", "a"},
        {"{\\rtf1 a\\bin-5 bc}", "abc"},
        {"{\\rtf1 a\\'4", "a"},
        {"{\\rtf1 a\\'zzb}", "ab"},
        {"{\\rtf1 a\\u99999999999999999999?b\\", u"a\ufffdb"_qs},
        {"{\\rtf1 a\\uc-3\\u65 bc}", "aAbc"},
        {"{\\rtf1 a\\fs-99 b\\fs99999999 c\\f77 d\\cf999 e}", "abcde"},
        {deep, "deep"},
        {deep + std::string(200000, '}') + "after", "deepafter"},
        {"", ""},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        ReadRtf(c.Rtf, doc);
        EXPECT_EQ(doc.toPlainText(), c.Text) << c.Rtf.substr(0, 60);
    }
}

// Two \par give two blocks and the trailing \par opens no empty third.
TEST(RtfReader, ParagraphsEndAtEachParExceptTheLast)
{
    QTextDocument doc;
    ReadRtf("{\\rtf1 A\\par\\par B\\par}", doc);
    EXPECT_EQ(doc.blockCount(), 3);
    EXPECT_EQ(doc.toPlainText(), "A\n\nB");
}

} // namespace
