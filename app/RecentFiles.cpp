/*
 * Keeps the recent-file list. It is loaded from the settings store on construction, written back
 * and synced after each add or clear, and changed is emitted each time. The menu items built from
 * the list emit openRequested with the full path of the chosen file.
 */
#include "RecentFiles.h"

#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>

namespace korva {

namespace {

constexpr int kCaptionPixels = 240;

// The same file reached by different relative paths becomes a single absolute entry.
QString Normalised(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString RecentFileCaption(const QString &path, const QMenu &menu)
{
    const QString shown =
        QFontMetrics(menu.font()).elidedText(path, Qt::ElideMiddle, kCaptionPixels);
    // Doubling '&' keeps ampersands in a path from being read as menu mnemonics.
    return QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

TRecentFiles::TRecentFiles(TSettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_files(store.recentFiles())
{ }

void TRecentFiles::add(const QString &path)
{
    const QString file = Normalised(path);
    // Re-adding a file moves it to the front; the list is then trimmed to MaxRecentFiles by
    // dropping the oldest entries.
    m_files.removeAll(file);
    m_files.prepend(file);
    while (m_files.size() > MaxRecentFiles)
        m_files.removeLast();
    store();
}

void TRecentFiles::clear()
{
    m_files.clear();
    store();
}

void TRecentFiles::store()
{
    m_store.setRecentFiles(m_files);
    m_store.sync();
    emit changed();
}

void TRecentFiles::addFileItems(QMenu *menu)
{
    for (const QString &file : m_files) {
        QAction *item = menu->addAction(RecentFileCaption(file, *menu));
        item->setStatusTip(file);
        // file is captured by value, so each item opens its own path.
        connect(item, &QAction::triggered, this, [this, file] { emit openRequested(file); });
    }
}

void TRecentFiles::fillReopenMenu(QMenu *menu)
{
    menu->clear();
    addFileItems(menu);
    menu->addSeparator();
    QAction *clearItem = menu->addAction(QStringLiteral("&Clear MRU List"));
    clearItem->setObjectName(QStringLiteral("ClearMRUList"));
    clearItem->setEnabled(!m_files.isEmpty());
    connect(clearItem, &QAction::triggered, this, &TRecentFiles::clear);
}

void TRecentFiles::fillDropDown(QMenu *menu)
{
    menu->clear();
    addFileItems(menu);
}

} // namespace korva
