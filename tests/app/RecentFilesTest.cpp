/*
 * Tests the File > Reopen list of recently opened files. The list is ordered by most recent,
 * stored in the settings file, rebuilt each time the menu is about to show, and capped in length.
 * Menu entries keep the full path in their status tip and show a shortened caption. The tests emit
 * aboutToShow by hand before reading the menu, because the entries are built only at that moment.
 */
#include "app/RecentFiles.h"

#include "MainWindowTestUtil.h"
#include "app/FileCommands.h"

namespace korva::test {
namespace {

using RecentFilesTest = MainWindowTest;

// Collects the full paths from the status tips of the entries before the first separator. Items
// after it, such as Clear, are left out.
QStringList FileItems(QMenu *reopen)
{
    QStringList captions;
    for (QAction *action : reopen->actions()) {
        if (action->isSeparator())
            break;
        captions << action->statusTip();
    }
    return captions;
}

TEST_F(RecentFilesTest, OpenedFilesAreListedMostRecentFirst)
{
    show();
    const QString main = example("Main Street.Dgm");
    const QString crossing = example("Crossing Arteries.Dgm");
    open(main);
    open(crossing);

    QMenu *reopen = item("&File", "&Reopen")->menu();
    ASSERT_NE(reopen, nullptr);
    // The menu fills itself only on aboutToShow, so the signal is emitted before its actions are
    // read.
    emit reopen->aboutToShow();
    EXPECT_EQ(FileItems(reopen), QStringList({crossing, main}));
    EXPECT_EQ(reopen->actions().last()->text(), "&Clear MRU List");
    // Stored for the next start.
    EXPECT_EQ(TSettingsStore(iniFile()).recentFiles(), QStringList({crossing, main}));

    // Opening a listed file again moves it to the top.
    open(main);
    emit reopen->aboutToShow();
    EXPECT_EQ(FileItems(reopen), QStringList({main, crossing}));
}

TEST_F(RecentFilesTest, ChoosingAListedFileOpensIt)
{
    show();
    const QString main = example("Main Street.Dgm");
    const QString crossing = example("Crossing Arteries.Dgm");
    open(main);
    open(crossing);

    QMenu *reopen = item("&File", "&Reopen")->menu();
    emit reopen->aboutToShow();
    // Entry 1 is Main Street, the older of the two opens, since the list runs newest first.
    reopen->actions().at(1)->trigger();
    ProcessEvents();

    EXPECT_EQ(window->windowTitle(), "Korvara [Main Street.Dgm]");
    EXPECT_EQ(childCaptions(), QStringList({"Main Street"}));
    // The request count does not grow, because a listed file opens directly without the open
    // dialog.
    EXPECT_EQ(dialogs.OpenRequests.size(), 2u); // no dialog for the listed file
}

TEST_F(RecentFilesTest, TheListKeepsSixteenFiles)
{
    show();
    const QString main = example("Main Street.Dgm");
    QStringList copies;
    // Seventeen copies are opened, each prepended so that copies stays newest first. The list
    // keeps sixteen, so the oldest copy is the one that drops out.
    for (int i = 1; i <= 17; ++i) {
        const QString copy = path(QStringLiteral("Copy %1.Dgm").arg(i));
        ASSERT_TRUE(QFile::copy(main, copy));
        open(copy);
        copies.prepend(copy);
    }
    copies.removeLast(); // the first one opened
    EXPECT_EQ(window->fileCommands().recentFiles().files(), copies);
    EXPECT_EQ(TSettingsStore(iniFile()).recentFiles(), copies);

    QMenu *reopen = item("&File", "&Reopen")->menu();
    emit reopen->aboutToShow();
    EXPECT_EQ(FileItems(reopen), copies);
}

TEST_F(RecentFilesTest, AFileThatCouldNotBeOpenedIsNotListed)
{
    show();
    // A path that does not exist is never added to the list, which stays empty.
    open(path("Gone.Dgm"));
    EXPECT_TRUE(window->fileCommands().recentFiles().files().isEmpty());
}

TEST_F(RecentFilesTest, ClearingTheListEmptiesTheStore)
{
    show();
    open(example("Main Street.Dgm"));
    QMenu *reopen = item("&File", "&Reopen")->menu();
    emit reopen->aboutToShow();
    // The last action is Clear MRU List. After it runs, the menu has no file entries, Clear is
    // disabled, and the stored list is empty.
    reopen->actions().last()->trigger();
    ProcessEvents();

    emit reopen->aboutToShow();
    EXPECT_TRUE(FileItems(reopen).isEmpty());
    EXPECT_FALSE(reopen->actions().last()->isEnabled());
    EXPECT_TRUE(TSettingsStore(iniFile()).recentFiles().isEmpty());
}

TEST_F(RecentFilesTest, TheNextStartShowsTheList)
{
    const QString main = example("Main Street.Dgm");
    show();
    open(main);
    // Destroying the window and building a new one from the same settings shows that the list is
    // read back at start-up.
    window.reset();

    window = makeWindow();
    show();
    QMenu *reopen = item("&File", "&Reopen")->menu();
    emit reopen->aboutToShow();
    EXPECT_EQ(FileItems(reopen), QStringList({main}));
}

TEST(RecentFileCaptionTest, LongPathsAreShortenedAndAmpersandsDoubled)
{
    QMenu menu;
    const QString longPath = QStringLiteral("/home/engineer/") + QString(200, QLatin1Char('x'))
        + QStringLiteral("/Main Street.Dgm");
    const QString caption = RecentFileCaption(longPath, menu);
    // A 200-character folder name forces shortening: the caption has to fit within 240 pixels in
    // the menu's font and still end with the file name.
    EXPECT_LE(QFontMetrics(menu.font()).horizontalAdvance(caption), 240);
    EXPECT_TRUE(caption.endsWith("Street.Dgm"));

    // The ampersand is doubled so the menu shows it literally and does not treat it as a mnemonic.
    EXPECT_EQ(RecentFileCaption(QStringLiteral("/a/B&C.Dgm"), menu), "/a/B&&C.Dgm");
}

} // namespace
} // namespace korva::test
