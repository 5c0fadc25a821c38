/*
 * Checks the colours page of the preferences dialog: its list of 26 regions, and the colour box
 * and sample that show the first selected region's colour. It also checks that on Apply a chosen
 * colour goes to every selected region, or to the focused region when none is selected. Colours
 * are stored with red in the low byte, so QColor(0x12, 0x34, 0x56) becomes 0x563412.
 */
#include "OptionsTestUtil.h"
#include "app/ColorBox.h"
#include "app/ColorsPage.h"

#include <QListWidget>

namespace korva::test {
namespace {

QListWidget *Regions(const QWidget &dialog)
{
    return Control<QListWidget>(dialog, "ColorRegions");
}

// Clears the selection, selects the given rows, then moves the current row without changing the
// selection, so focus and selection can be set apart.
void SelectRegions(QListWidget *regions, std::initializer_list<int> rows, int focused)
{
    regions->clearSelection();
    for (int row : rows)
        regions->item(row)->setSelected(true);
    regions->setCurrentRow(focused, QItemSelectionModel::NoUpdate);
}

// Resizes the sample to a fixed size and reads its centre pixel, which the tests expect to carry
// the shown colour.
QColor Painted(const QWidget &dialog)
{
    auto *sample = Control<TColorSample>(dialog, "ColorSample");
    sample->resize(60, 40);
    return sample->grab().toImage().pixelColor(30, 20);
}

TEST_F(OptionsDlgTest, ColorListNamesTheRegionsInRecordOrderWithTheFirstSelected)
{
    auto dialog = open();
    QListWidget *regions = Regions(*dialog);
    ASSERT_EQ(regions->count(), 26);
    EXPECT_EQ(regions->item(0)->text(), "Background");
    EXPECT_EQ(regions->item(9)->text(), "All-Clipped \"Traditional\" Green Band");
    EXPECT_EQ(regions->item(11)->text(), "0 - 20% Saturation Flow");
    EXPECT_EQ(regions->item(22)->text(), "Split and Offset Label");
    EXPECT_EQ(regions->item(25)->text(), "Trip Log - \"After\"");
    ASSERT_EQ(regions->selectedItems().size(), 1);
    EXPECT_EQ(regions->row(regions->selectedItems()[0]), 0);
    EXPECT_EQ(Control<TColorBox>(*dialog, "ColorBox")->currentText(), "White");
}

TEST_F(OptionsDlgTest, FirstSelectedRegionShowsItsColor)
{
    auto dialog = open();
    // With rows 18 and 2 selected and focus on 18, the box shows row 2's colour. So "first" means
    // the lowest selected row, not the focused one.
    SelectRegions(Regions(*dialog), {18, 2}, 18);
    EXPECT_EQ(Control<TColorBox>(*dialog, "ColorBox")->currentText(), "Yellow");
    EXPECT_EQ(Painted(*dialog), QColor(255, 255, 0));
    SelectRegions(Regions(*dialog), {18}, 18);
    EXPECT_EQ(Control<TColorBox>(*dialog, "ColorBox")->currentText(), "Navy");
    EXPECT_EQ(Painted(*dialog), QColor(0, 0, 128));
}

TEST_F(OptionsDlgTest, ColorGoesToEverySelectedRegion)
{
    auto dialog = open();
    SelectRegions(Regions(*dialog), {3, 4, 17}, 17);
    Control<TColorsPage>(*dialog, "ColorsPage")->setSelectedColor(QColor(0x12, 0x34, 0x56));
    // A colour that is not among the named choices shows as Custom.
    EXPECT_EQ(Control<TColorBox>(*dialog, "ColorBox")->currentText(), "Custom");
    EXPECT_EQ(Painted(*dialog), QColor(0x12, 0x34, 0x56));
    Click(*dialog, QStringLiteral("Apply"));

    TDiagramColors expected;
    for (int region : {3, 4, 17})
        expected.Colors[static_cast<std::size_t>(region)] = 0x563412;
    EXPECT_EQ(prefs.Colors.Colors, expected.Colors);
}

TEST_F(OptionsDlgTest, ColorBoxChoiceColorsTheSelection)
{
    auto dialog = open();
    SelectRegions(Regions(*dialog), {0, 1}, 1);
    auto *box = Control<TColorBox>(*dialog, "ColorBox");
    const int navy = box->findText(QStringLiteral("Navy"));
    ASSERT_GE(navy, 0);
    // Setting the index alone does not emit activated, so the test emits it as a user's choice
    // would.
    box->setCurrentIndex(navy);
    emit box->activated(navy);
    Click(*dialog, QStringLiteral("Apply"));
    // Navy, QColor(0, 0, 128), is stored as 0x800000.
    EXPECT_EQ(prefs.Colors.Colors[0], 0x800000u);
    EXPECT_EQ(prefs.Colors.Colors[1], 0x800000u);
    EXPECT_EQ(prefs.Colors.Colors[2], TDiagramColors().Colors[2]);
}

TEST_F(OptionsDlgTest, SelectAllAndClearAll)
{
    auto dialog = open();
    QListWidget *regions = Regions(*dialog);
    Click(*dialog, QStringLiteral("&Select All"));
    EXPECT_EQ(regions->selectedItems().size(), 26);
    Control<TColorsPage>(*dialog, "ColorsPage")->setSelectedColor(Qt::green);
    Click(*dialog, QStringLiteral("Apply"));
    for (std::uint32_t color : prefs.Colors.Colors)
        EXPECT_EQ(color, 0x00FF00u);

    Click(*dialog, QStringLiteral("Clear &All"));
    EXPECT_TRUE(regions->selectedItems().isEmpty());
    // With nothing selected the colour goes to the focused region only.
    regions->setCurrentRow(5, QItemSelectionModel::NoUpdate);
    Control<TColorsPage>(*dialog, "ColorsPage")->setSelectedColor(Qt::red);
    Click(*dialog, QStringLiteral("Apply"));
    // Red lands in region 5 only, and its neighbours keep the green from Select All.
    EXPECT_EQ(prefs.Colors.Colors[5], 0x0000FFu);
    EXPECT_EQ(prefs.Colors.Colors[4], 0x00FF00u);
    EXPECT_EQ(prefs.Colors.Colors[6], 0x00FF00u);
}

} // namespace
} // namespace korva::test
