// The Help menu, F1 and the help window of the main window.

#include "app/HelpCommands.h"

#include "MainWindowTestUtil.h"
#include "app/HelpBrowser.h"
#include "app/HelpWindow.h"
#include "app/Options.h"
#include "model/HelpTopics.h"
#include "views/HelpPages.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace korva::test {
namespace {

// Builds on MainWindowTest's window and menu helpers, and points the window's help commands at the
// built help file with a fresh temporary cache.
class HelpCommandsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because helpCommands() reaches through window.
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_cache.isValid());
        helpCommands().setHelpLocation(QStringLiteral(KORVA_HELP_FILE), m_cache.path());
    }

    // Every test goes through the main window's own THelpCommands, so menu actions and direct
    // calls share one help window.
    THelpCommands &helpCommands() { return window->helpCommands(); }

    // The file and anchor the help window shows.
    QString shown()
    {
        // No help window exists until something asks for help; shown() then returns an empty
        // string.
        THelpWindow *helpWindow = helpCommands().helpWindow();
        if (!helpWindow)
            return QString();
        const QUrl url = helpWindow->currentUrl();
        // Keeps only the last path segment and adds "#fragment" when there is one, e.g.
        // ".../doc/gpswindow.html#diagnostics" becomes "gpswindow.html#diagnostics".
        const QString file = url.path().section(QLatin1Char('/'), -1);
        return url.hasFragment() ? file + QLatin1Char('#') + url.fragment() : file;
    }

    // F1 with the focus in the widget (or its focus proxy).
    void pressF1(QWidget *widget)
    {
        // The widget's window is made active first; otherwise setFocus would not move the
        // application's focus widget.
        QApplication::setActiveWindow(widget->window());
        widget->setFocus();
        ProcessEvents();
        QWidget *focus = QApplication::focusWidget();
        // The key must reach the intended widget or its proxy; otherwise the page checked would
        // belong to some other widget.
        ASSERT_TRUE(focus == widget || focus == widget->focusProxy());
        QTest::keyClick(focus, Qt::Key_F1);
        // Events are processed again so the help window has shown the page before the caller reads
        // it.
        ProcessEvents();
    }

    QTemporaryDir m_cache;
};

TEST_F(HelpCommandsTest, TheHelpMenuHoldsItsCommandsInOrder)
{
    QStringList captions;
    // Separators are skipped; each action is compared as objectName=text, so a renamed action or a
    // changed mnemonic fails.
    for (const QAction *action : menu(QStringLiteral("&Help"))->actions()) {
        if (!action->isSeparator())
            captions << action->objectName() + QLatin1Char('=') + action->text();
    }
    EXPECT_EQ(captions,
              (QStringList {
                  QStringLiteral("HelpContents=&Contents"),
                  QStringLiteral("HelpCommands=Co&mmands"),
                  QStringLiteral("HelpSearch=&Search for Help On"),
                  QStringLiteral("HelpFrequentQuestions=&Frequent Questions"),
                  QStringLiteral("HelpOnHelp=&How to Use Help"),
                  QStringLiteral("HelpSampleDiagram=&Sample Diagram File..."),
                  QStringLiteral("HelpCheckForUpdates=Check for &Updates..."),
                  QStringLiteral("HelpAbout1=&About..."),
              }));
    // The Help menu comes last.
    EXPECT_EQ(window->menuBar()->actions().constLast()->text(), QStringLiteral("&Help"));
}

TEST_F(HelpCommandsTest, EachPageCommandShowsItsPage)
{
    const struct
    {
        const char *Caption;
        const char *Page;
    } cases[] = {
        {"&Contents", "index.html"},
        {"Co&mmands", "commands.html"},
        {"&Frequent Questions", "faq.html"},
        {"&How to Use Help", "usinghelp.html"},
    };
    // Each command reuses the same help window. The title check shows that the page was really
    // loaded, not just its URL set.
    for (const auto &c : cases) {
        choose(QStringLiteral("&Help"), QString::fromLatin1(c.Caption));
        EXPECT_EQ(shown(), QString::fromLatin1(c.Page)) << c.Caption;
        EXPECT_TRUE(helpCommands().helpWindow()->isVisible());
        EXPECT_TRUE(helpCommands().helpWindow()->browser()->toPlainText().contains(
            helpCommands().helpWindow()->browser()->documentTitle()));
    }
}

TEST_F(HelpCommandsTest, BackAndForwardRetraceThePagesShown)
{
    // A page and then a topic leave two history entries, with the topic's page current.
    ShowHelpPage(help::page::Commands);
    ShowHelpTopic(help::Templates);
    THelpWindow *helpWindow = helpCommands().helpWindow();
    EXPECT_FALSE(helpWindow->Forward->isEnabled());
    ASSERT_TRUE(helpWindow->Back->isEnabled());
    helpWindow->Back->trigger();
    EXPECT_EQ(shown(), QStringLiteral("commands.html"));
    ASSERT_TRUE(helpWindow->Forward->isEnabled());
    helpWindow->Forward->trigger();
    EXPECT_EQ(shown(), QStringLiteral("templates.html"));
}

TEST_F(HelpCommandsTest, SearchOpensTheSearchTab)
{
    choose(QStringLiteral("&Help"), QStringLiteral("&Search for Help On"));
    QTabWidget *tabs = helpCommands().helpWindow()->tabs();
    // Exactly three tabs, in the order Contents, Index, Search. Search is selected, while the page
    // stays at the contents.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Search"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Contents"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Index"));
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
}

TEST_F(HelpCommandsTest, TheSampleDiagramCommandRunsTheHandlerSetLast)
{
    int calls = 0;
    helpCommands().setSampleDiagramHandler([&calls] { ++calls; });
    choose(QStringLiteral("&Help"), QStringLiteral("&Sample Diagram File..."));
    // The handler must run exactly once per menu choice.
    EXPECT_EQ(calls, 1);
}

TEST_F(HelpCommandsTest, TopicsOfMessagesShowTheirPages)
{
    ShowHelpTopic(help::UtdfFiles);
    EXPECT_EQ(shown(), QStringLiteral("utdf.html"));
    ShowHelpTopic(help::GpsDiagnostics);
    EXPECT_EQ(shown(), QStringLiteral("gpswindow.html#diagnostics"));
    // A topic without a page, or a page that does not exist, shows the contents.
    ShowHelpTopic(9999);
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
    // A valid page is shown first, so returning to index.html proves that the missing page fell
    // back to the contents instead of leaving the old page in place.
    ShowHelpPage("commands.html");
    ShowHelpPage("missing.html");
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
}

TEST_F(HelpCommandsTest, F1ShowsThePageOfTheWindowWithTheFocus)
{
    // The main window must be shown before its widgets can take focus.
    show();
    pressF1(window->mdiArea());
    EXPECT_EQ(shown(), QStringLiteral("mainwindow.html"));

    open(example(QStringLiteral("Main Street.Dgm")));
    ASSERT_FALSE(children().isEmpty());
    TDiagramForm *diagram = form(0);
    // The subwindow is activated so the diagram surface can hold the focus.
    window->mdiArea()->setActiveSubWindow(children().at(0));
    pressF1(diagram->findChild<TDiagramSurface *>());
    EXPECT_EQ(shown(), QStringLiteral("diagramwindow.html"));

    // F1 in the help window itself explains the help.
    pressF1(helpCommands().helpWindow()->browser());
    EXPECT_EQ(shown(), QStringLiteral("usinghelp.html"));

    // Built with the main window as parent and shown without being executed, so F1 can reach its
    // tab widget.
    TOptionsDlg preferences(window->preferences(), window->settings(), window.get());
    preferences.show();
    pressF1(preferences.findChild<QTabWidget *>());
    EXPECT_EQ(shown(), QStringLiteral("preferences.html"));
}

// A dialog that names its topic: F1 in it shows the topic, and the help
// window stays usable beside it while it is open.
TEST_F(HelpCommandsTest, F1InAModalDialogShowsItsTopic)
{
    show();
    QDialog dialog(window.get());
    // The topic is set on the dialog only; the line edit finds it through its ancestors.
    SetHelpTopic(&dialog, help::Templates);
    auto *field = new QLineEdit(&dialog);
    dialog.setModal(true);
    dialog.show();
    ProcessEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    pressF1(field);
    EXPECT_EQ(shown(), QStringLiteral("templates.html"));
    THelpWindow *helpWindow = helpCommands().helpWindow();
    // While the modal dialog is open, the help window becomes its child but stays a top-level
    // window, so it can be used beside the dialog.
    EXPECT_EQ(helpWindow->parentWidget(), &dialog);
    EXPECT_TRUE(helpWindow->isWindow());
    EXPECT_TRUE(helpWindow->isVisible());
    // F1 in the help window still explains the help.
    pressF1(helpWindow->browser());
    EXPECT_EQ(shown(), QStringLiteral("usinghelp.html"));

    dialog.hide();
    ProcessEvents();
    // Once the dialog is hidden, the help window is detached from it and stays on screen.
    EXPECT_EQ(helpWindow->parentWidget(), nullptr);
    EXPECT_TRUE(helpWindow->isVisible());
}

TEST_F(HelpCommandsTest, ADialogsNamedPageWinsOverItsWindowsClass)
{
    QDialog dialog(window.get());
    auto *field = new QLineEdit(&dialog);
    // Neither the field nor any ancestor names a page yet.
    EXPECT_TRUE(NearestHelpTarget(field).isEmpty());
    SetHelpPage(&dialog, help::page::NetworkParameters);
    EXPECT_EQ(NearestHelpTarget(field).Page, QStringLiteral("networkdialog.html"));
    // The main window itself names no page.
    EXPECT_EQ(NearestHelpTarget(window.get()).Page, QString());
}

// Without the help file the window says so, and message boxes offer no Help.
TEST_F(HelpCommandsTest, AMissingHelpFileIsSaid)
{
    // The cache folder holds no none.qch, so this location points at a missing file.
    helpCommands().setHelpLocation(m_cache.filePath(QStringLiteral("none.qch")), m_cache.path());
    EXPECT_FALSE(HelpAvailable());
    choose(QStringLiteral("&Help"), QStringLiteral("&Contents"));
    // The message is compared exactly and names the file the program expects.
    EXPECT_EQ(helpCommands().helpWindow()->browser()->toPlainText(),
              QStringLiteral("The help file KorvaWin.qch was not found beside the program."));
}

} // namespace
} // namespace korva::test
