// The help collection built beside KorvaWin: every topic and page the
// program asks for resolves in it, and using it writes only into the cache.

#include "app/HelpCollection.h"

#include "model/HelpTopics.h"
#include "views/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korva {
namespace {

// Path of the built help file, taken from the KORVA_HELP_FILE build macro; HelpFileTest registers
// it in place, while HelpCollectionTest copies it into a program folder of its own.
const QString kBuiltHelpFile = QStringLiteral(KORVA_HELP_FILE);

// The file part and the anchor of a page name.
QString FileOf(const QString &page)
{
    // Text before the first '#': "printing.html#choose" gives "printing.html", and a name without
    // '#' comes back whole.
    return page.section(QLatin1Char('#'), 0, 0);
}
QString AnchorOf(const QString &page)
{
    // Text after the first '#': "printing.html#choose" gives "choose"; a name without '#' gives an
    // empty string, which makes the anchor check below skip that page.
    return page.section(QLatin1Char('#'), 1);
}

// Checks the .qch content itself through a bare QHelpEngineCore in a scratch collection, without
// THelpCollection.
class HelpFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kBuiltHelpFile)) << kBuiltHelpFile.toStdString();
        // The scratch collection lives in the temporary folder. m_dir is declared before engine,
        // so the engine is destroyed first and closes its collection before the folder is removed.
        engine = std::make_unique<QHelpEngineCore>(m_dir.filePath(QStringLiteral("check.qhc")));
        // The engine has to be writable before setupData, so it can create the new collection file
        // and register the documentation into it.
        engine->setReadOnly(false);
        ASSERT_TRUE(engine->setupData());
        ASSERT_TRUE(engine->registerDocumentation(kBuiltHelpFile)) << engine->error().toStdString();
        // The namespace is read from the .qch itself and builds every qthelp URL in pageText.
        namespaceName = QHelpEngineCore::namespaceName(kBuiltHelpFile);
    }

    // The page's HTML, by its name in the collection.
    QString pageText(const QString &file) const
    {
        const QUrl url(QStringLiteral("qthelp://%1/doc/%2").arg(namespaceName, file));
        // A page that is not in the collection gives empty data, so an empty string marks a
        // missing page.
        return QString::fromUtf8(engine->fileData(url));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QHelpEngineCore> engine;
    QString namespaceName;
};

TEST_F(HelpFileTest, EveryHelpIdOfTheProgramResolvesInTheBuiltCollection)
{
    for (const help::THelpEntry &entry : help::HelpEntries) {
        const QString page = HelpPageName(entry.Page);
        SCOPED_TRACE(page.toStdString() + " topic " + std::to_string(entry.Topic));
        if (entry.Topic > 0) {
            // Topics are registered as decimal identifiers. Exactly one link is required, so no
            // topic may resolve to two pages.
            const QList<QHelpLink> links =
                engine->documentsForIdentifier(QString::number(entry.Topic));
            ASSERT_EQ(links.size(), 1);
            const QUrl url = links.constFirst().url;
            EXPECT_EQ(url.path(), QStringLiteral("/doc/") + FileOf(page));
            EXPECT_EQ(url.fragment(), AnchorOf(page));
        }
        const QString html = pageText(FileOf(page));
        // The page must exist and carry a top-level heading even when no topic number points at
        // it.
        ASSERT_FALSE(html.isEmpty());
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>")));
        if (!AnchorOf(page).isEmpty()) {
            // The anchor must appear as an id attribute in double quotes exactly as written, or
            // the fragment would land nowhere.
            EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(AnchorOf(page))));
        }
    }
}

TEST_F(HelpFileTest, EveryPageOfTheHelpFolderIsInTheCollection)
{
    const QDir folder(QStringLiteral(KORVA_SOURCE_DIR "/docs/help"));
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    // The lower bound keeps a wrong folder or an empty glob from passing with no pages compared.
    ASSERT_GT(pages.size(), 30);
    for (const QString &page : pages) {
        QFile source(folder.filePath(page));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        // The comparison is whole-text after UTF-8 decoding, so the build must pack each page
        // unchanged.
        EXPECT_EQ(pageText(page), QString::fromUtf8(source.readAll())) << page.toStdString();
    }
}

class HelpCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The help file as installed in a program folder of its own.
        programFolder = m_dir.filePath(QStringLiteral("program"));
        // The cache folder is not created here; the files expected later in it must come from the
        // collection itself.
        cacheFolder = m_dir.filePath(QStringLiteral("cache/help"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        helpFile = QDir(programFolder).filePath(QStringLiteral("KorvaWin.qch"));
        // The copy takes the name KorvaWin.qch, and the cache files expected later carry the same
        // base name.
        ASSERT_TRUE(QFile::copy(kBuiltHelpFile, helpFile));
    }

    QTemporaryDir m_dir;
    QString programFolder;
    QString cacheFolder;
    QString helpFile;
};

TEST_F(HelpCollectionTest, FindsTopicsAndPagesByTheirNames)
{
    const THelpCollection collection(helpFile, cacheFolder);
    ASSERT_TRUE(collection.isOpen());
    EXPECT_TRUE(
        collection.topicUrl(help::UtdfFiles).toString().endsWith(QStringLiteral("/utdf.html")));
    EXPECT_EQ(collection.topicUrl(help::GpsClocks).fragment(), QStringLiteral("clocks"));
    // An unknown topic and topic 0 both give an empty URL rather than a fallback page.
    EXPECT_TRUE(collection.topicUrl(9999).isEmpty());
    EXPECT_TRUE(collection.topicUrl(0).isEmpty());

    const QUrl choose = collection.pageUrl(HelpPageName(help::page::ChooseArteries));
    EXPECT_EQ(choose.path(), QStringLiteral("/doc/printing.html"));
    EXPECT_EQ(choose.fragment(), QStringLiteral("choose"));
    EXPECT_TRUE(QString::fromUtf8(collection.fileData(choose))
                    .contains(QStringLiteral("Select Diagram/Arteries for Printing")));
    EXPECT_TRUE(collection.pageUrl(QStringLiteral("missing.html")).isEmpty());
    EXPECT_TRUE(collection.contentsUrl().path().endsWith(QStringLiteral("/index.html")));
    // Nothing outside the collection is read through it.
    EXPECT_TRUE(collection.fileData(QUrl::fromLocalFile(helpFile)).isEmpty());
}

TEST_F(HelpCollectionTest, AMissingHelpFileLeavesTheCollectionClosed)
{
    const THelpCollection collection(QDir(programFolder).filePath(QStringLiteral("none.qch")),
                                     cacheFolder);
    EXPECT_FALSE(collection.isOpen());
    EXPECT_TRUE(collection.topicUrl(help::UtdfFiles).isEmpty());
    EXPECT_TRUE(collection.pageUrl(QStringLiteral("index.html")).isEmpty());
}

// The search index is built in the cache folder, and the program's folder
// keeps only the help file.
TEST_F(HelpCollectionTest, SearchesWithItsIndexInTheCache)
{
    THelpCollection collection(helpFile, cacheFolder);
    ASSERT_TRUE(collection.isOpen());
    QHelpSearchEngine *search = collection.engine().searchEngine();
    // The spy is attached before reindexing starts, so an early indexingFinished is not missed.
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    search->reindexDocumentation();
    ASSERT_TRUE(indexed.wait(5000));

    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    search->search(QStringLiteral("waypoints"));
    // searchingFinished may already have been emitted during search(), so the count is checked
    // before waiting.
    ASSERT_TRUE(searched.count() > 0 || searched.wait(5000));
    ASSERT_GT(search->searchResultCount(), 0);
    bool foundWaypoints = false;
    for (const QHelpSearchResult &result : search->searchResults(0, search->searchResultCount()))
        foundWaypoints |= result.url().path().endsWith(QStringLiteral("/waypoints.html"));
    EXPECT_TRUE(foundWaypoints);

    // Hidden entries are listed too, so any index or collection file left in the program folder
    // would fail this.
    EXPECT_EQ(QDir(programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList {QStringLiteral("KorvaWin.qch")});
    EXPECT_TRUE(QFile::exists(QDir(cacheFolder).filePath(QStringLiteral("KorvaWin.qhc"))));
    EXPECT_TRUE(QDir(QDir(cacheFolder).filePath(QStringLiteral(".KorvaWin"))).exists());
}

// A second start finds its registration; a moved program registers anew.
TEST_F(HelpCollectionTest, ReopensAndFollowsAMovedHelpFile)
{
    {
        // The inner scope closes the first collection before the second one opens the same cache.
        const THelpCollection first(helpFile, cacheFolder);
        ASSERT_TRUE(first.isOpen());
    }
    const THelpCollection again(helpFile, cacheFolder);
    EXPECT_FALSE(again.topicUrl(help::Templates).isEmpty());

    const QString moved = m_dir.filePath(QStringLiteral("moved.qch"));
    // The rename moves the help file out of the program folder to the top of the temporary folder.
    ASSERT_TRUE(QFile::rename(helpFile, moved));
    THelpCollection afterMove(moved, cacheFolder);
    ASSERT_TRUE(afterMove.isOpen());
    // The registration for the namespace must now point at the moved path, not the old one.
    EXPECT_EQ(afterMove.engine().documentationFileName(QStringLiteral("org.korvara.korvawin")),
              moved);
    EXPECT_FALSE(afterMove.topicUrl(help::Templates).isEmpty());
}

} // namespace
} // namespace korva
