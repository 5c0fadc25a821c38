#pragma once

// The recently-used diagram files: most recent first, at most sixteen, kept
// in the settings store and offered in the "&Reopen" submenu and in the
// drop-down of the tool bar's Open button.

#include <QObject>
#include <QStringList>

class QMenu;

namespace korva {

class TSettingsStore;

class TRecentFiles : public QObject
{
    Q_OBJECT
public:
    TRecentFiles(TSettingsStore &store, QObject *parent = nullptr);

    const QStringList &files() const { return m_files; }
    // Puts a file first (once) and stores the list.
    void add(const QString &path);
    void clear();

    // The submenu: one item per file, then "&Clear MRU List".
    void fillReopenMenu(QMenu *menu);
    // The Open button's drop-down: one item per file.
    void fillDropDown(QMenu *menu);

signals:
    void openRequested(const QString &path);
    void changed();

private:
    void addFileItems(QMenu *menu);
    void store();

    TSettingsStore &m_store;
    QStringList m_files;
};

// A file's menu caption: its path shortened in the middle to at most 240
// pixels of the menu's font, with "&" doubled.
QString RecentFileCaption(const QString &path, const QMenu &menu);

} // namespace korva
