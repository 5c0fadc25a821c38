#pragma once

// The main window's actions, one per command of the table, with its menus.
// A command does something only once its group has given it a handler; until
// then it shows with its caption and key, disabled.

#include "CommandState.h"
#include "CommandTable.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace korva {

class TCommandActions : public QObject
{
    Q_OBJECT
public:
    // The actions' keys work anywhere in the owner's window.
    explicit TCommandActions(QWidget *owner);

    QAction *action(TCommand command) const;
    QAction *action(std::string_view name) const;

    void setHandler(TCommand command, std::function<void()> handler);
    bool hasHandler(TCommand command) const;

    // The menus of the table, in the order of their first command.
    void buildMenus(QMenuBar *bar);
    // A menu by its path of captions ("&Edit/-Cu&t"); null when not built.
    QMenu *menu(std::string_view path) const;

    // Enabled (when handled), checked, visible and key owners.
    void apply(const TCommandFlags &flags);

private:
    QMenu *menuAt(QMenuBar *bar, std::string_view path);

    std::array<QAction *, CommandCount> m_actions {};
    std::array<bool, CommandCount> m_handled {};
    std::array<signed char, CommandCount> m_ownsKey {}; // -1 unknown, else 0/1
    std::map<std::string, QMenu *, std::less<>> m_menus;
};

} // namespace korva
