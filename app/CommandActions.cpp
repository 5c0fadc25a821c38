/*
 * Makes one QAction per command table entry and adds it to the owner widget so its shortcuts work
 * across the window. Each action is stored by its command index. Every action starts disabled;
 * setHandler connects a callback and marks the command handled, and apply enables only the handled
 * commands the flags allow. Menus are created on demand from slash-separated caption paths and
 * cached by path.
 */
#include "CommandActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace korva {

namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QList<QKeySequence> Keys(const TCommandEntry &entry)
{
    QList<QKeySequence> keys;
    // Keys are parsed as portable text, so a table string such as "Ctrl+X" reads the same on every
    // platform.
    for (std::string_view key : CommandKeys(entry))
        keys << QKeySequence(Text(key), QKeySequence::PortableText);
    return keys;
}

} // namespace

TCommandActions::TCommandActions(QWidget *owner)
    : QObject(owner)
{
    // -1 marks each key state as unknown, so the first apply sets the shortcuts of every command
    // that has a key.
    m_ownsKey.fill(-1);
    for (const TCommandEntry &entry : CommandTable()) {
        auto *action = new QAction(Text(entry.Caption), this);
        action->setObjectName(Text(entry.Name));
        action->setStatusTip(Text(entry.StatusTip));
        action->setShortcuts(Keys(entry));
        action->setCheckable(entry.Checkable);
        action->setEnabled(false);
        owner->addAction(action);
        m_actions[static_cast<std::size_t>(CommandIndex(entry.Id))] = action;
    }
}

QAction *TCommandActions::action(TCommand command) const
{
    return m_actions[static_cast<std::size_t>(CommandIndex(command))];
}

QAction *TCommandActions::action(std::string_view name) const
{
    const std::optional<TCommand> command = CommandByName(name);
    return command ? action(*command) : nullptr;
}

void TCommandActions::setHandler(TCommand command, std::function<void()> handler)
{
    m_handled[static_cast<std::size_t>(CommandIndex(command))] = true;
    // Each call adds another connection, so setting a handler twice makes both run.
    connect(action(command), &QAction::triggered, this,
            [handler = std::move(handler)] { handler(); });
}

bool TCommandActions::hasHandler(TCommand command) const
{
    return m_handled[static_cast<std::size_t>(CommandIndex(command))];
}

QMenu *TCommandActions::menuAt(QMenuBar *bar, std::string_view path)
{
    if (QMenu *known = menu(path))
        return known;
    // The last path component is this menu's caption, and a leading '-' asks for a separator
    // before it in the parent. For "&Edit/-Cu&t", "&Edit" is found or built, a separator is added,
    // then a submenu "Cu&t" named "CutMenu".
    const std::size_t slash = path.rfind('/');
    std::string_view caption = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const bool separator = caption.starts_with('-');
    if (separator)
        caption.remove_prefix(1);
    QMenu *made = nullptr;
    if (slash == std::string_view::npos) {
        made = bar->addMenu(Text(caption));
    } else {
        QMenu *parent = menuAt(bar, path.substr(0, slash));
        if (separator)
            parent->addSeparator();
        made = parent->addMenu(Text(caption));
    }
    QString name = Text(caption).remove(QLatin1Char('&')).remove(QLatin1Char(' '));
    made->setObjectName(name + QStringLiteral("Menu"));
    // Cached under the full path, so a later request for the same path returns this menu instead
    // of a duplicate.
    m_menus.emplace(std::string(path), made);
    return made;
}

void TCommandActions::buildMenus(QMenuBar *bar)
{
    for (const TCommandEntry &entry : CommandTable()) {
        if (entry.Menu.empty())
            continue;
        QMenu *menu = menuAt(bar, entry.Menu);
        if (entry.Separator)
            menu->addSeparator();
        menu->addAction(action(entry.Id));
    }
}

QMenu *TCommandActions::menu(std::string_view path) const
{
    const auto found = m_menus.find(path);
    return found == m_menus.end() ? nullptr : found->second;
}

void TCommandActions::apply(const TCommandFlags &flags)
{
    for (const TCommandEntry &entry : CommandTable()) {
        const auto i = static_cast<std::size_t>(CommandIndex(entry.Id));
        QAction *a = m_actions[i];
        a->setEnabled(flags.Enabled.test(i) && m_handled[i]);
        if (entry.Checkable)
            a->setChecked(flags.Checked.test(i));
        a->setVisible(flags.Visible.test(i));
        const signed char owns = flags.OwnsKey.test(i) ? 1 : 0;
        // Shortcuts are rewritten only when ownership changes, and only for commands whose entry
        // has a key; a command that does not own its key gets an empty shortcut list.
        if (!entry.Key.empty() && owns != m_ownsKey[i]) {
            m_ownsKey[i] = owns;
            a->setShortcuts(owns ? Keys(entry) : QList<QKeySequence>());
        }
    }
}

} // namespace korva
