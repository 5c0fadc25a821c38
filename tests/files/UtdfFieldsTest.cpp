/*
 * Checks the helpers that read and write single UTDF fields by calling each one on literal text
 * and comparing the results case by case. The helpers covered are phase codes, numbers with marks
 * and decimal points, the plain-integer shortcut, CSV and fixed-width field splitting, name
 * comparison, fixed-point output and the column error message. No state is shared between the
 * tests.
 */
#include "files/UtdfFields.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

TEST(UtdfPhaseCode, ReadsDigitsLettersAndSigns)
{
    struct Case
    {
        const char *field;
        TUtdfPhaseDigits digits;
        int sign;
    };
    // Letters continue the digits, so "A" is 10 and "b3" is 11 then 3. A minus on either side
    // gives sign 2 and a plus gives sign 1. Only four places are kept, so "12345" drops the 5. In
    // " 2?6 " the unreadable character still takes a place, as 0. Empty text gives all zeros.
    const Case cases[] = {
        {"A", {10, 0, 0, 0}, 0},    {"-26", {2, 6, 0, 0}, 2}, {"26-", {2, 6, 0, 0}, 2},
        {"+4", {4, 0, 0, 0}, 1},    {"b3", {11, 3, 0, 0}, 0}, {"12345", {1, 2, 3, 4}, 0},
        {" 2?6 ", {2, 0, 6, 0}, 0}, {"", {0, 0, 0, 0}, 0},
    };
    for (const Case &c : cases) {
        const TUtdfPhaseCode code = ParseUtdfPhaseCode(c.field);
        EXPECT_EQ(code.Digits, c.digits) << c.field;
        EXPECT_EQ(code.Sign, c.sign) << c.field;
    }
}

TEST(UtdfPhaseCode, WritesZeroOnlyInTheFirstPlace)
{
    // Trailing zero places are dropped, and a zero is written only when it is the first place, as
    // in the all-zero code that gives "0". Letters run on from 10, so "A" is 10 and "Y" is 34.
    EXPECT_EQ(FormatUtdfPhaseCode({2, 6, 0, 0}, 0), "26");
    EXPECT_EQ(FormatUtdfPhaseCode({10, 0, 0, 0}, 0), "A");
    EXPECT_EQ(FormatUtdfPhaseCode({0, 0, 0, 0}, 0), "0");
    EXPECT_EQ(FormatUtdfPhaseCode({2, 6, 0, 0}, 2), "-26");
    EXPECT_EQ(FormatUtdfPhaseCode({3, 4, 0, 0}, 1), "+34");
    EXPECT_EQ(FormatUtdfPhaseCode({34, 1, 0, 0}, 0), "Y1");
}

TEST(UtdfNumber, ReadsMarksDecimalsAndMissing)
{
    // A leading "*" sets Marked and is not part of the value. A decimal point sets Decimal. Blank
    // text reads as the missing value rather than zero.
    const TUtdfNumber marked = ParseUtdfNumber("*1900", "");
    EXPECT_DOUBLE_EQ(marked.Value, 1900);
    EXPECT_TRUE(marked.Marked);
    EXPECT_FALSE(marked.Decimal);
    const TUtdfNumber metric = ParseUtdfNumber(" 3.6 ", "");
    EXPECT_DOUBLE_EQ(metric.Value, 3.6);
    EXPECT_TRUE(metric.Decimal);
    EXPECT_TRUE(IsUtdfMissing(ParseUtdfNumber("  ", "").Value));
    EXPECT_DOUBLE_EQ(ParseUtdfNumber("+12", "").Value, 12);
    EXPECT_DOUBLE_EQ(ParseUtdfNumber("-0.5", "").Value, -0.5);
}

// Every plain decimal reads to the same double as the C library's parser, bit
// for bit, however many digits it has and wherever its point is.
TEST(UtdfNumber, ReadsDecimalsExactlyAsTheGeneralParser)
{
    // The list covers a trailing point, a leading point, negative zero, leading zeros, more digits
    // than a double holds and a trailing carriage return.
    for (const char *text :
         {"0.1", "0.3", "33.4001", "-111.89990000", "2.675", "123456789012345", "99999999999999.9",
          "1234567890123456789", "0.000000000000001", "12345.678901234567", "5.", ".5", "-.25",
          "-0", "-0.0", "007", " 1800\r"}) {
        const double expected = std::strtod(text, nullptr);
        const double value = ParseUtdfNumber(text, text).Value;
        // The bytes are compared rather than the values, so a result of 0 where strtod gives -0
        // still fails.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " read " << value;
    }
}

TEST(UtdfNumber, RejectsTextNanInfinityAndHugeIntegers)
{
    // Each rejected text throws EColumnInvalid, and its message quotes the text exactly as it was
    // passed.
    for (const char *text : {"abc", "12x", "nan", "inf", "-inf", "1e999", "1,5", "--1"}) {
        try {
            ParseUtdfNumber(text, text);
            ADD_FAILURE() << text;
        } catch (const EColumnInvalid &error) {
            EXPECT_EQ(error.Text(),
                      std::string("Invalid character \"") + text + "\". Cannot convert to number.");
        }
    }
    // UtdfInteger throws for values beyond the 32-bit range, rounds 2.5 up to 3 and turns a blank
    // (missing) field into 0. UtdfByte gives 0 for -4 and 2 for 258.
    EXPECT_THROW(UtdfInteger(ParseUtdfNumber("3000000000", ""), ""), EColumnInvalid);
    EXPECT_EQ(UtdfInteger(ParseUtdfNumber("2.5", ""), ""), 3);
    EXPECT_EQ(UtdfInteger(ParseUtdfNumber("", ""), ""), 0);
    EXPECT_EQ(UtdfByte(-4), 0);
    EXPECT_EQ(UtdfByte(258), 2);
}

// The shortcut for plain whole numbers gives what the general path gives, and
// leaves everything else to it.
TEST(UtdfNumber, ReadsPlainIntegersAsTheGeneralPath)
{
    for (const char *text :
         {"", "  ", "0", "-0", "+12", " 7 ", "007", "1800\r", "999999999", "-999999999", "\t-35"}) {
        // The value starts at -1, so a true result that left it unwritten would not match the
        // general path.
        std::int32_t value = -1;
        ASSERT_TRUE(ReadPlainUtdfInteger(text, value)) << text;
        EXPECT_EQ(value, UtdfInteger(ParseUtdfNumber(text, text), text)) << text;
    }
    // A ten-digit number, a mark, a decimal point, an exponent, a lone sign or inner spaces make
    // the shortcut return false, leaving that text to ParseUtdfNumber.
    for (const char *text : {"1234567890", "2.5", "-", "+", "*12", "1e3", "12a", "- 1", "1 2"}) {
        std::int32_t value = -1;
        EXPECT_FALSE(ReadPlainUtdfInteger(text, value)) << text;
    }
}

TEST(UtdfFields, SplitsALineAsFieldByField)
{
    // The vector is reused for every line, so each UtdfCsvFields call must leave only that line's
    // fields in it. The count comes from asking UtdfCsvField for fields 1, 2, ... until it returns
    // nullopt.
    std::vector<std::string_view> fields;
    for (const char *line : {"", ",", "1", "1,2", "1,,3,", "\"Main St\",'x',\"\"", " a , b \r",
                             "PlanID,IntID,S1,S2,S3,S4,S5,S6,S7,S8,CL,Off,LD,Ref,Clr",
                             "AM,1,12,38,15,35,12,38,15,35,100,1,0,0,"}) {
        UtdfCsvFields(line, fields);
        std::size_t count = 0;
        while (UtdfCsvField(line, static_cast<int>(count) + 1))
            ++count;
        ASSERT_EQ(fields.size(), count) << line;
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(fields[k], *UtdfCsvField(line, static_cast<int>(k) + 1)) << line;
    }
}

TEST(UtdfFields, ComparesNamesIgnoringTheCaseOfAsciiLettersOnly)
{
    EXPECT_TRUE(UtdfSameText("IntID", "INTID"));
    EXPECT_TRUE(UtdfSameText("recordname", "RecordName"));
    EXPECT_TRUE(UtdfSameText("", ""));
    EXPECT_FALSE(UtdfSameText("IntID", "IntI"));
    EXPECT_FALSE(UtdfSameText("@", "`")); // one bit apart, but not letters
    EXPECT_FALSE(UtdfSameText("[", "{"));
    EXPECT_FALSE(UtdfSameText("\xC9", "\xE9")); // case of 1252 letters is the locale's
    EXPECT_FALSE(UtdfSameText("S1", "S2"));
}

TEST(UtdfFields, CountsAndSplitsHeaderAndDataFields)
{
    // Header counting splits on commas, spaces and tabs. It skips a leading "!", an unterminated
    // quote and empty fields, which is why "a,,b" counts 2. UtdfCsvField numbers fields from 1,
    // strips quotes and gives nullopt for 0 or past the end. Fixed fields come back trimmed of
    // blanks, and a line too short for the field gives nullopt.
    EXPECT_EQ(UtdfFieldCount("IntID,PlanID, CL"), 3);
    EXPECT_EQ(UtdfFieldCount("! IntID  PlanID\tCL"), 3);
    EXPECT_EQ(UtdfFieldCount("\"IntID\",'PlanID',\"CL"), 2);
    EXPECT_EQ(UtdfFieldCount("a,,b"), 2);
    EXPECT_EQ(UtdfCsvField("1,\"Main St\",3", 2), std::optional<std::string_view>("Main St"));
    EXPECT_EQ(UtdfCsvField("1,2", 3), std::nullopt);
    EXPECT_EQ(UtdfCsvField("1,2", 0), std::nullopt);
    EXPECT_EQ(UtdfFixedField("  12   34", 4, 3), std::optional<std::string_view>("2"));
    EXPECT_EQ(UtdfFixedField("  12", 5, 3), std::nullopt);
}

TEST(UtdfFields, FormatsFixedPointWithoutTheLocale)
{
    // Output is rounded to the given places, and -0.01 rounds to "0.0" with no minus sign.
    EXPECT_EQ(FormatUtdfFixed(11.81, 1), "11.8");
    EXPECT_EQ(FormatUtdfFixed(-0.01, 1), "0.0");
    EXPECT_EQ(FormatUtdfFixed(-111.94, 7), "-111.9400000");
}

TEST(EColumnInvalid, DescribesWhereItHappened)
{
    // With no place set, describe gives the bare text. Once File, Line, Section and Column are
    // set, they are put before it in that order.
    EColumnInvalid error("Column #3 does not exist in line 1,2");
    EXPECT_EQ(error.describe(), "Column #3 does not exist in line 1,2");
    error.File = "a.csv";
    error.Line = 7;
    error.Section = "Lanes";
    error.Column = "NBT";
    EXPECT_EQ(error.describe(),
              "file \"a.csv\", line 7, section [Lanes], column NBT: Column #3 does not exist in "
              "line 1,2");
}

} // namespace
} // namespace korva
