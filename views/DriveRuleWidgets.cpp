#include "DriveRuleWidgets.h"

#include "model/DriveRule.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

namespace korva {

namespace {

QString Mirrored(const QString &text, int driveRule)
{
    return QString::fromStdString(DriveRuleText(text.toStdString(), driveRule));
}

void ApplyToAction(QAction *action, int driveRule)
{
    action->setText(Mirrored(action->text(), driveRule));
    action->setToolTip(Mirrored(action->toolTip(), driveRule));
    action->setStatusTip(Mirrored(action->statusTip(), driveRule));
    if (QMenu *menu = action->menu())
        ApplyDriveRule(menu, driveRule);
}

void ApplyToWidget(QWidget *widget, int driveRule)
{
    widget->setToolTip(Mirrored(widget->toolTip(), driveRule));
    widget->setStatusTip(Mirrored(widget->statusTip(), driveRule));
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(Mirrored(label->text(), driveRule));
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(Mirrored(button->text(), driveRule));
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        group->setTitle(Mirrored(group->title(), driveRule));
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        const int selected = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, Mirrored(combo->itemText(i), driveRule));
        combo->setCurrentIndex(selected);
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(Mirrored(list->item(i)->text(), driveRule));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setTabText(i, Mirrored(tabs->tabText(i), driveRule));
            tabs->setTabToolTip(i, Mirrored(tabs->tabToolTip(i), driveRule));
        }
    }
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        ApplyDriveRule(menu, driveRule);
        return;
    }
    for (QAction *action : widget->actions())
        ApplyToAction(action, driveRule);
}

} // namespace

void ApplyDriveRule(QWidget *root, int driveRule)
{
    if (!root || driveRule != LeftHandTraffic)
        return;
    ApplyToWidget(root, driveRule);
    for (QWidget *child : root->findChildren<QWidget *>())
        ApplyToWidget(child, driveRule);
}

void ApplyDriveRule(QMenu *menu, int driveRule)
{
    if (!menu || driveRule != LeftHandTraffic)
        return;
    menu->setTitle(Mirrored(menu->title(), driveRule));
    for (QAction *action : menu->actions())
        if (action->menu() != menu)
            ApplyToAction(action, driveRule);
}

} // namespace korva
