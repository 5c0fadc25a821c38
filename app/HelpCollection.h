#pragma once

// KorvaWin's help collection: the compressed help file built beside the
// program, registered in a collection of the user's cache folder (where the
// search index is kept too), and read through a read-only help engine.

#include <QString>
#include <QUrl>
#include <memory>

class QHelpEngine;

namespace korva {

class THelpCollection
{
public:
    THelpCollection(const QString &helpFile, const QString &cacheFolder);
    ~THelpCollection();

    // The help file beside the program, and the cache folder of the user.
    static QString defaultHelpFile();
    static QString defaultCacheFolder();

    // False when the help file is missing or could not be registered.
    bool isOpen() const { return m_engine != nullptr; }
    QHelpEngine &engine() { return *m_engine; }

    // The page of a topic number, of a page name ("file.html#anchor"), or
    // an empty address when the collection has none.
    QUrl topicUrl(int topic) const;
    QUrl pageUrl(const QString &page) const;
    QUrl contentsUrl() const;
    // The page's text; empty for an address outside the collection.
    QByteArray fileData(const QUrl &url) const;

private:
    std::unique_ptr<QHelpEngine> m_engine;
};

} // namespace korva
