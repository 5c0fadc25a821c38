/*
 * Rewrites the visible texts of a built widget tree or menu through DriveRuleText, for left-hand
 * traffic only. Each ApplyDriveRule call makes a fresh walker. The walker visits the root and then
 * every descendant widget, rewriting the texts that each kind of widget carries, followed by its
 * actions and their submenus. A per-walk map of visited objects passes each object's texts through
 * DriveRuleText at most once within that walk, even when a menu is reached both as a child widget
 * and through an action.
 */
#include "DriveRuleWidgets.h"

#include "model/DriveRule.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <utility>

namespace korva {

namespace {

// Mirrors each text once: the texts are swapped, not translated, so a text
// reached twice (a menu is both a child widget and an action's menu) must
// not be swapped back.
class TDriveRuleWalk
{
public:
    explicit TDriveRuleWalk(int driveRule)
        : m_driveRule(driveRule)
    { }

    void widgetTree(QWidget *root)
    {
        widget(root);
        for (QWidget *child : root->findChildren<QWidget *>())
            widget(child);
    }

    void menu(QMenu *menu)
    {
        // The menu is marked here, before its title and items, so a submenu that leads back to it
        // is not mirrored again.
        if (!firstVisit(menu))
            return;
        // The title lives on the menu's own action, which actionTexts marks as visited, so the
        // same action is skipped when it turns up again in a parent's action list.
        actionTexts(menu->menuAction()); // the menu's title
        commonTexts(menu);
        for (QAction *a : menu->actions())
            action(a);
    }

private:
    // operator[] inserts false for an unseen object, and exchange stores true while returning the
    // old value, so only the first call per object returns true.
    bool firstVisit(QObject *object) { return !std::exchange(m_seen[object], true); }

    QString mirrored(const QString &text) const
    {
        // The text goes to DriveRuleText as UTF-8 and comes back the same way.
        return QString::fromStdString(DriveRuleText(text.toStdString(), m_driveRule));
    }

    void commonTexts(QWidget *w)
    {
        w->setToolTip(mirrored(w->toolTip()));
        w->setStatusTip(mirrored(w->statusTip()));
    }

    void actionTexts(QAction *a)
    {
        if (!firstVisit(a))
            return;
        // An action without a tool tip of its own shows its text: read both first.
        const QString text = a->text();
        const QString toolTip = a->toolTip();
        a->setText(mirrored(text));
        a->setToolTip(mirrored(toolTip));
        a->setStatusTip(mirrored(a->statusTip()));
    }

    void action(QAction *a)
    {
        actionTexts(a);
        if (QMenu *m = a->menu())
            menu(m);
    }

    void widget(QWidget *w)
    {
        // Menus branch off before the visited check, because menu() makes its own check and would
        // otherwise find the menu already marked.
        if (auto *m = qobject_cast<QMenu *>(w)) {
            menu(m);
            return;
        }
        if (!firstVisit(w))
            return;
        commonTexts(w);
        if (auto *label = qobject_cast<QLabel *>(w)) {
            label->setText(mirrored(label->text()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            button->setText(mirrored(button->text()));
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            group->setTitle(mirrored(group->title()));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const int selected = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, mirrored(combo->itemText(i)));
            combo->setCurrentIndex(selected);
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setText(mirrored(list->item(i)->text()));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setTabText(i, mirrored(tabs->tabText(i)));
                tabs->setTabToolTip(i, mirrored(tabs->tabToolTip(i)));
            }
        }
        for (QAction *a : w->actions())
            action(a);
    }

    int m_driveRule;
    QHash<QObject *, bool> m_seen;
};

} // namespace

void ApplyDriveRule(QWidget *root, int driveRule)
{
    // Any other drive rule leaves the texts untouched. Each call has its own visited map, so two
    // calls for left-hand traffic mirror every text twice.
    if (root && driveRule == LeftHandTraffic)
        TDriveRuleWalk(driveRule).widgetTree(root);
}

void ApplyDriveRule(QMenu *menu, int driveRule)
{
    if (menu && driveRule == LeftHandTraffic)
        TDriveRuleWalk(driveRule).menu(menu);
}

} // namespace korva
