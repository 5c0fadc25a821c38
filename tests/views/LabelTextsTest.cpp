// The texts of the labels beside the bars, under the bands and in the rows.

#include "views/LabelTexts.h"

#include "PaintFixture.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

TEST(LabelTexts, SplitsInSecondsOrPercent)
{
    // Default preferences show whole seconds with the unit. Each later step changes one setting
    // and keeps the ones set before it.
    TPreferences prefs;
    // 50 % of an 80 s cycle.
    EXPECT_EQ(SplitValueText(50.0, 80.0, prefs), QStringLiteral("40 sec"));
    prefs.Units.SplitDecimals = 1;
    // 33.3 % of 80 s is 26.64 s, which is shown with one decimal as 26.6.
    EXPECT_EQ(SplitValueText(33.3, 80.0, prefs), QStringLiteral("26.6 sec"));
    prefs.Units.SplitUnit = 0;
    // With SplitUnit 0 the percentage itself is shown, still with the one decimal set above.
    EXPECT_EQ(SplitValueText(33.3, 80.0, prefs), QStringLiteral("33.3 %"));
    prefs.Layout.ShowSplitUnits = false;
    // Hiding split units drops the unit text but keeps the decimal.
    EXPECT_EQ(SplitValueText(33.3, 80.0, prefs), QStringLiteral("33.3"));
}

TEST(LabelTexts, MinimumSplitsAreStoredInSeconds)
{
    TPreferences prefs;
    // The minimum is held in seconds and shown as is. With SplitUnit 0 it is converted, so 12 of
    // 80 s becomes 15 %.
    EXPECT_EQ(MinimumSplitText(12.0, 80.0, prefs), QStringLiteral("12 sec"));
    prefs.Units.SplitUnit = 0;
    EXPECT_EQ(MinimumSplitText(12.0, 80.0, prefs), QStringLiteral("15 %"));
}

TEST(LabelTexts, OffsetsWithTheirUnitAndLetters)
{
    TPreferences prefs;
    // 25 % of a 120 s cycle.
    EXPECT_EQ(OffsetText(25.0, 120.0, prefs, false), QStringLiteral("30 sec"));
    // A true last argument puts the offset letters in front of the value.
    EXPECT_EQ(OffsetText(25.0, 120.0, prefs, true), QStringLiteral("OS:30 sec"));
    prefs.Units.OffsetUnit = 0;
    prefs.Units.OffsetDecimals = 2;
    prefs.Layout.ShowOffsetUnits = false;
    // With OffsetUnit 0 the 25 percent itself is shown, with two decimals and no unit.
    EXPECT_EQ(OffsetText(25.0, 120.0, prefs, false), QStringLiteral("25.00"));
}

TEST(LabelTexts, LetterInitialsNameTheApproachAndTheMovement)
{
    auto c = MakePaintCase({500.0f});
    c->Artery->ArterialParms.ForwardDirection = DirNorth;
    const IntersectionLink &x = c->at(0);
    // On a north-bound artery approach 0 gives N and approach 1 gives S, and the movement adds its
    // own letter.
    EXPECT_EQ(LetterInitials(*c->Artery, x, 0, MvThrough, 0), QStringLiteral("NT"));
    EXPECT_EQ(LetterInitials(*c->Artery, x, 1, MvLeft, 0), QStringLiteral("SL"));
    // On a north-bound artery approach 2 is the west leg.
    EXPECT_EQ(LetterInitials(*c->Artery, x, 2, MvLeft, 0), QStringLiteral("WL"));
    // Pedestrian movements take the letter P.
    EXPECT_EQ(LetterInitials(*c->Artery, x, 0, MvPedestrian, 0), QStringLiteral("NP"));
    // Left-hand traffic turns across the other way.
    EXPECT_EQ(LetterInitials(*c->Artery, x, 2, MvLeft, 1), QStringLiteral("WR"));
    // Under left-hand traffic a lagging left keeps its L, unlike the plain left just above.
    EXPECT_EQ(LetterInitials(*c->Artery, x, 2, MvLagLeft, 1), QStringLiteral("WL"));
    // The intersection's own direction wins over the artery's.
    c->at(0).ForwardDirection = DirEast;
    // With the intersection facing east, approach 1 becomes the west leg.
    EXPECT_EQ(LetterInitials(*c->Artery, c->at(0), 1, MvThrough, 0), QStringLiteral("WT"));
}

TEST(LabelTexts, PhaseNumbersFollowPhi)
{
    // The prefix is the phase sign, the number and a trailing blank, for one-digit and two-digit
    // phases alike.
    EXPECT_EQ(PhasePrefix(2), QString::fromUtf8("\u03C62 "));
    EXPECT_EQ(PhasePrefix(12), QString::fromUtf8("\u03C612 "));
}

TEST(LabelTexts, BandSpeedsWithTheirDirectionArrow)
{
    TPreferences prefs;
    // The last argument picks the arrow and its side: with 0 it follows the speed, with 1 it comes
    // before it.
    EXPECT_EQ(BandSpeedText(35.0f, prefs, 0), QString::fromUtf8("35 mph \u2192"));
    EXPECT_EQ(BandSpeedText(35.0f, prefs, 1), QString::fromUtf8("\u2190 35 mph"));
    prefs.Units.SpeedUnit = 4; // km/hour
    // 30 mph is about 48.28 km/h, which is shown with one decimal as 48.3.
    EXPECT_EQ(BandSpeedText(30.0f, prefs, 0), QString::fromUtf8("48.3 kph \u2192"));
}

TEST(LabelTexts, BandWidthsAsTheLayoutAsks)
{
    TLayoutSettings layout;
    // The default layout rounds 23.4 to whole seconds and appends an arrow that 0 or 1 chooses.
    EXPECT_EQ(BandWidthText(23.4, layout, 0), QString::fromUtf8("23s \u2192"));
    EXPECT_EQ(BandWidthText(23.4, layout, 1), QString::fromUtf8("23s \u2190"));
    layout.BandWidthDecimalPlaces = 2;
    layout.LabelBandWidths = true;
    layout.ShowBandWidthArrow = false;
    EXPECT_EQ(BandWidthText(23.4, layout, 0), QStringLiteral("BW:23.4s"));
    // Trailing zeros are dropped, so 23.0 shows as 23 even with two decimal places allowed.
    EXPECT_EQ(BandWidthText(23.0, layout, 0), QStringLiteral("BW:23s"));
    // Thousands are grouped with commas, and the two decimals are kept.
    EXPECT_EQ(BandWidthText(1234.56, layout, 0), QStringLiteral("BW:1,234.56s"));
    layout.ShowBandWidthUnits = false;
    // Without units the trailing s is dropped, while the grouping still applies.
    EXPECT_EQ(BandWidthText(1234567.0, layout, 0), QStringLiteral("BW:1,234,567"));
}

TEST(LabelTexts, DistancesInTheDistanceUnit)
{
    TPreferences prefs;
    EXPECT_EQ(DistanceText(500.0f, prefs), QStringLiteral("500 ft"));
    prefs.Units.DistanceUnit = UnitMiles;
    // 2640 ft is half a mile, which is shown with four decimals.
    EXPECT_EQ(DistanceText(2640.0f, prefs), QStringLiteral("0.5000 mi"));
}

TEST(LabelTexts, TitleDateEndsInTwoBlanks)
{
    // Only the shape of the text is checked: the two trailing blanks, a full stop followed by a
    // blank, and a 14 that could come from either the day or the hour.
    const QDateTime when(QDate(2024, 3, 14), QTime(14, 5));
    const QString text = TitleDateText(when);
    EXPECT_TRUE(text.endsWith(QStringLiteral("  ")));
    EXPECT_TRUE(text.contains(QStringLiteral(". ")));
    EXPECT_TRUE(text.contains(QStringLiteral("14")));
}

} // namespace
} // namespace korva::test
