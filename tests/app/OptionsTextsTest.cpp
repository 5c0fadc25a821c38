/*
 * Checks the texts the Preferences dialog shows and the state it keeps between openings. The
 * checks cover button captions, page titles, turn wording that follows the drive-rule choice, the
 * remembered page and layout tab, and the stored window placement. Each test calls open() from the
 * OptionsDlgTest fixture and reads controls by object name through Control<> and Button. Changes
 * made in the dialog reach prefs only after Apply or OK.
 */
#include "OptionsTestUtil.h"
#include "model/DriveRule.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace korva::test {
namespace {

// Reads the caption next to the left-turn phase setting, which is one of the texts that changes
// with the drive rule.
QString LeftPhaseLabel(const QWidget &dialog)
{
    return Control<QLabel>(dialog, "LeftPhaseSeqLabel")->text();
}

// Returns the text of one entry in the ColorRegions list, counting rows from zero.
QString Region(const QWidget &dialog, int row)
{
    return Control<QListWidget>(dialog, "ColorRegions")->item(row)->text();
}

// Each caption must match exactly, including the trailing space on both saturation-flow captions
// and the & that marks the mnemonic.
TEST_F(OptionsDlgTest, CaptionsReadAsTheUserKnowsThem)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Preferences");
    const QStringList captions = {
        "&Tick Marks",
        "&Grid Lines",
        "&Arrows",
        "&Letter Initials (e.g., NT, SL, etc.)",
        "&Phase Numbers",
        "Dot &Patterns",
        "&Solid Colors",
        "&Portrait",
        "&Landscape",
        "&Right-Hand Side",
        "&Left-Hand Side",
        "&English",
        "&Metric",
        "&Select All",
        "Clear &All",
        "&Color...",
        "Splits of &One Ring Only",
        "Splits of &Both Rings",
        "&Ideal, Per-lane Saturation Flow ",
        "&Actual, Total Saturation Flow ",
        "&Flat Movement Buttons",
        "&Protruding Movement Buttons",
        "OK",
        "Cancel",
        "Apply",
    };
    // EXPECT_NO_THROW fails if the Button lookup throws, so every caption in the list must resolve
    // to a button. The caption is streamed so that a failure names it.
    for (const QString &caption : captions)
        EXPECT_NO_THROW(Button(*dialog, caption)) << caption.toStdString();

    auto *pages = Control<QTabWidget>(*dialog, "Pages");
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        titles << pages->tabText(i);
    // In a tab title "&&" shows as a single literal ampersand, so the last page reads "TT & D
    // Report" on screen.
    EXPECT_EQ(titles,
              (QStringList {"Units", "Layout", "Colors", "Defaults", "Desktop", "TT && D Report"}));
}

// Rows 17 and 18 swap their texts when the drive rule changes, and row 0 stays "Background".
// Clicking back to the right-hand side restores every text, so the swap can be undone both ways.
TEST_F(OptionsDlgTest, DriveRuleSwapsTheTurnWordsAndBack)
{
    auto dialog = open();
    EXPECT_EQ(LeftPhaseLabel(*dialog), "Left-Turn &Phase");
    EXPECT_EQ(Region(*dialog, 4), "Dual Left-Turn Time");
    EXPECT_EQ(Region(*dialog, 17), "Left-Turn Lane Group Queue");
    EXPECT_EQ(Region(*dialog, 18), "Right-Turn Lane Group Queue");

    Click(*dialog, QStringLiteral("&Left-Hand Side"));
    EXPECT_EQ(LeftPhaseLabel(*dialog), "Right-Turn &Phase");
    EXPECT_EQ(Region(*dialog, 4), "Dual Right-Turn Time");
    EXPECT_EQ(Region(*dialog, 17), "Right-Turn Lane Group Queue");
    EXPECT_EQ(Region(*dialog, 18), "Left-Turn Lane Group Queue");
    EXPECT_EQ(Region(*dialog, 0), "Background");
    // The click only relabels the controls. prefs keeps the right-hand rule until Apply or OK.
    EXPECT_EQ(prefs.Layout.DriveRule, RightHandTraffic); // not applied yet

    Click(*dialog, QStringLiteral("&Right-Hand Side"));
    EXPECT_EQ(LeftPhaseLabel(*dialog), "Left-Turn &Phase");
    EXPECT_EQ(Region(*dialog, 4), "Dual Left-Turn Time");
    EXPECT_EQ(Region(*dialog, 17), "Left-Turn Lane Group Queue");
    EXPECT_EQ(Region(*dialog, 18), "Right-Turn Lane Group Queue");
}

// The drive rule in prefs must be set before open(), because the dialog takes its starting texts
// and the checked side from prefs when it opens.
TEST_F(OptionsDlgTest, OpensWithTheTextsOfLeftHandTraffic)
{
    prefs.Layout.DriveRule = LeftHandTraffic;
    auto dialog = open();
    EXPECT_EQ(LeftPhaseLabel(*dialog), "Right-Turn &Phase");
    EXPECT_EQ(Region(*dialog, 17), "Right-Turn Lane Group Queue");
    EXPECT_NO_THROW(Button(*dialog, QStringLiteral("&Left-Hand Side")));
}

// The first dialog visits Layout (page 1), moves Layout to its tab 3, and then leaves on Colors
// (page 2). Cancel still records both positions. The second dialog moves to page 4 and tab 0 and
// is closed with OK, and the third opening shows those positions.
TEST_F(OptionsDlgTest, ReopensOnTheLastPageAndLayoutTab)
{
    auto first = open();
    Control<QTabWidget>(*first, "Pages")->setCurrentIndex(1);
    Control<QTabWidget>(*first, "LayoutTabs")->setCurrentIndex(3);
    Control<QTabWidget>(*first, "Pages")->setCurrentIndex(2);
    Click(*first, QStringLiteral("Cancel"));
    // Destroying each dialog before the next open() keeps exactly one Preferences dialog alive at
    // a time.
    first.reset();

    auto second = open();
    EXPECT_EQ(Control<QTabWidget>(*second, "Pages")
                  ->tabText(Control<QTabWidget>(*second, "Pages")->currentIndex()),
              "Colors");
    EXPECT_EQ(Control<QTabWidget>(*second, "LayoutTabs")->currentIndex(), 3);
    Control<QTabWidget>(*second, "Pages")->setCurrentIndex(4);
    Control<QTabWidget>(*second, "LayoutTabs")->setCurrentIndex(0);
    Click(*second, QStringLiteral("OK"));
    second.reset();

    auto third = open();
    EXPECT_EQ(Control<QTabWidget>(*third, "Pages")->currentIndex(), 4);
    EXPECT_EQ(Control<QTabWidget>(*third, "LayoutTabs")->currentIndex(), 0);
}

// The placement text records left, top, width, height and state. Cancel and OK both store it under
// the "Preferences" key, and the next open() restores both position and size from it.
TEST_F(OptionsDlgTest, CancelAndOkSaveThePlacementUnderPreferences)
{
    auto dialog = open();
    dialog->move(37, 41);
    dialog->resize(1000, 800);
    Click(*dialog, QStringLiteral("Cancel"));
    EXPECT_EQ(storedAgain()->placementText(QStringLiteral("Preferences")),
              QStringLiteral("L=37,T=41,W=1000,H=800,State=0"));

    auto again = open();
    EXPECT_EQ(again->pos(), QPoint(37, 41));
    EXPECT_EQ(again->size(), QSize(1000, 800));
    again->move(52, 60);
    Click(*again, QStringLiteral("OK"));
    EXPECT_EQ(storedAgain()->placementText(QStringLiteral("Preferences")),
              QStringLiteral("L=52,T=60,W=1000,H=800,State=0"));
}

} // namespace
} // namespace korva::test
