/*
 * Registers the compressed help file in a collection file inside the cache folder, then opens a
 * read-only help engine on it. The lookups use that engine to turn topic numbers and page names
 * into qthelp addresses and to read page bytes. If the help file is missing, the folder can't be
 * created, or registration or setup fails, the engine stays null and every lookup returns empty.
 */
#include "HelpCollection.h"

#include "model/HelpTopics.h"
#include "views/HelpPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QStandardPaths>

namespace korva {

namespace {

// As declared by the help project (docs/help/KorvaWin.qhp).
const QString kNamespace = QStringLiteral("org.korvara.korvawin");
const QString kVirtualFolder = QStringLiteral("doc");

// Registers the help file in the collection, replacing a registration of
// another copy (the program moved) or of an older build of this one.
bool Register(const QString &collectionFile, const QString &helpFile)
{
    const QFileInfo collection(collectionFile);
    // A help file newer than an existing collection file counts as rebuilt, so a new build at the
    // same path is registered again.
    const bool rebuilt =
        collection.exists() && QFileInfo(helpFile).lastModified() > collection.lastModified();
    QHelpEngineCore setup(collectionFile);
    setup.setReadOnly(false);
    if (!setup.setupData())
        return false;
    const QString registered = setup.documentationFileName(kNamespace);
    // The same file, not rebuilt, keeps its existing registration.
    if (!registered.isEmpty() && QFileInfo(registered) == QFileInfo(helpFile) && !rebuilt)
        return true;
    // Any other registration under the namespace is removed first, so the namespace is never
    // registered twice.
    if (!registered.isEmpty())
        setup.unregisterDocumentation(kNamespace);
    return setup.registerDocumentation(helpFile);
}

} // namespace

THelpCollection::THelpCollection(const QString &helpFile, const QString &cacheFolder)
{
    if (!QFileInfo::exists(helpFile) || !QDir().mkpath(cacheFolder))
        return;
    const QString collectionFile = QDir(cacheFolder).filePath(QStringLiteral("KorvaWin.qhc"));
    // An absolute path is passed so it can be compared with the stored registration whatever the
    // working folder is.
    if (!Register(collectionFile, QFileInfo(helpFile).absoluteFilePath()))
        return;
    auto engine = std::make_unique<QHelpEngine>(collectionFile);
    engine->setReadOnly(true);
    if (engine->setupData())
        m_engine = std::move(engine);
}

THelpCollection::~THelpCollection() = default;

QString THelpCollection::defaultHelpFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KorvaWin.qch"));
}

QString THelpCollection::defaultCacheFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("help"));
}

QUrl THelpCollection::topicUrl(int topic) const
{
    // Topics are looked up as decimal identifiers, e.g. 42 as "42"; zero or negative topics have
    // no page, and the first of several matches wins.
    if (!m_engine || topic <= 0)
        return {};
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(QString::number(topic));
    return links.isEmpty() ? QUrl() : links.constFirst().url;
}

QUrl THelpCollection::pageUrl(const QString &page) const
{
    if (!m_engine || page.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(kNamespace);
    // The name "file.html#anchor" becomes the path "/doc/file.html" with the fragment "anchor"; a
    // name without "#" gets no fragment.
    url.setPath(QLatin1Char('/') + kVirtualFolder + QLatin1Char('/')
                + page.section(QLatin1Char('#'), 0, 0));
    const QString anchor = page.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    // A page the collection can't supply gives an empty address, which the help window turns into
    // the contents page.
    return fileData(url).isEmpty() ? QUrl() : url;
}

QUrl THelpCollection::contentsUrl() const
{
    return pageUrl(HelpPageName(help::page::Contents));
}

QByteArray THelpCollection::fileData(const QUrl &url) const
{
    if (!m_engine || url.scheme() != QLatin1String("qthelp"))
        return {};
    // The fragment names a place inside the page, not a file, so it is removed before the read.
    return m_engine->fileData(url.adjusted(QUrl::RemoveFragment));
}

} // namespace korva
