/*
 * Checks ApplyDriveRule on a dialog holding one of each kind of text: for left-hand traffic every
 * left/right word, letter abbreviation and letter sequence is swapped, wherever the text sits
 * (widget text, tooltips, status tips, group titles, item lists, menus and submenus); for
 * right-hand traffic nothing changes. Each test builds its own TSampleDialog, so the swap in one
 * test cannot leak into another.
 */
#include "views/DriveRuleWidgets.h"

#include "model/DriveRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace korva {
namespace {

// A small dialog with one of each kind of text.
struct TSampleDialog
{
    QDialog dialog;
    // Every widget is created with the dialog as parent, so the dialog owns and deletes them; the
    // raw pointers are only kept to read the texts back.
    QLabel *label = new QLabel("Left-Turn &Phase", &dialog);
    QCheckBox *check = new QCheckBox("RTOR", &dialog);
    QGroupBox *group = new QGroupBox("Right-Turn Lanes", &dialog);
    QComboBox *combo = new QComboBox(&dialog);
    QListWidget *list = new QListWidget(&dialog);
    QMenu *menu = new QMenu("Left-Turn Bays", &dialog);
    QMenu *sub = nullptr;

    TSampleDialog()
    {
        check->setToolTip("Permit Right-Turn on Red");
        check->setStatusTip("RT&OR");
        // This label has no pointer of its own and lives inside the group box, so ApplyDriveRule
        // only reaches it if it walks children of children.
        new QLabel("L T R", group);
        combo->addItems({"Through", "Left-Turn", "Right-Turn"});
        // Selecting the third item lets the test check that swapping item texts leaves the current
        // index where it was.
        combo->setCurrentIndex(2);
        list->addItems({"Left-Turn Lane Group Queue", "Through Lane Group Queue"});
        QAction *action = menu->addAction("Left-Turn Phase");
        action->setToolTip("Right-Turn on red");
        sub = menu->addMenu("Right-Turn");
        sub->addAction("Protected Left-Turn");
        // The menu is reachable from the dialog only through this action, so relabelling it shows
        // that actions and their menus are followed.
        dialog.addAction(menu->menuAction());
    }
};

TEST(ApplyDriveRule, LeftHandTrafficRelabelsEveryText)
{
    TSampleDialog d;
    ApplyDriveRule(&d.dialog, LeftHandTraffic);
    EXPECT_EQ(d.label->text(), "Right-Turn &Phase");
    EXPECT_EQ(d.check->text(), "LTOR");
    EXPECT_EQ(d.check->toolTip(), "Permit Left-Turn on Red");
    // The mnemonic ampersand stays at the same position while the letters around it change.
    EXPECT_EQ(d.check->statusTip(), "LT&OR");
    EXPECT_EQ(d.group->title(), "Left-Turn Lanes");
    // The letters are reversed as a sequence while the spaces stay in place.
    EXPECT_EQ(d.group->findChild<QLabel *>()->text(), "R T L");
    EXPECT_EQ(d.combo->itemText(1), "Right-Turn");
    EXPECT_EQ(d.combo->itemText(2), "Left-Turn");
    EXPECT_EQ(d.combo->currentIndex(), 2) << "the selection stays";
    EXPECT_EQ(d.list->item(0)->text(), "Right-Turn Lane Group Queue");
    EXPECT_EQ(d.menu->title(), "Right-Turn Bays");
    EXPECT_EQ(d.menu->actions()[0]->text(), "Right-Turn Phase");
    EXPECT_EQ(d.menu->actions()[0]->toolTip(), "Left-Turn on red");
    EXPECT_EQ(d.sub->title(), "Left-Turn");
    EXPECT_EQ(d.sub->actions()[0]->text(), "Protected Right-Turn");
    // No tooltip was set on this action, so QAction's tooltip falls back to its text and follows
    // the relabelled text.
    EXPECT_EQ(d.sub->actions()[0]->toolTip(), "Protected Right-Turn");
}

TEST(ApplyDriveRule, RightHandTrafficChangesNothing)
{
    TSampleDialog d;
    ApplyDriveRule(&d.dialog, RightHandTraffic);
    EXPECT_EQ(d.label->text(), "Left-Turn &Phase");
    EXPECT_EQ(d.check->text(), "RTOR");
    EXPECT_EQ(d.combo->itemText(1), "Left-Turn");
    EXPECT_EQ(d.sub->actions()[0]->text(), "Protected Left-Turn");
}

} // namespace
} // namespace korva
