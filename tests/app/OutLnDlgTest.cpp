/*
 * Tests the arterial outline dialog, which shows a tree of arteries with their intersections and
 * has actions to add, delete, rename, copy, paste and link. OutlineFixture drives a free-standing
 * dialog over a TUndoDocument. In that setting the tests must call NotifyStructureChanged after
 * each undo so that the tree is rebuilt. OutlineWindow opens the dialog from the main window's
 * View menu over three arteries. There the window, the clipboard and document replacement all
 * reach the tree without manual notification.
 */
#include "app/OutLnDlg.h"

#include "ThreeArteriesWindowTest.h"
#include "app/ClipboardCommands.h"
#include "app/EditDgm.h"
#include "app/OutLnDlgCommands.h"
#include "edit/LinkIntersections.h"
#include "edit/UndoList.h"
#include "edit/UndoTestDocument.h"
#include "files/ClipboardBlocks.h"
#include "support/SampleNetwork.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Builds the dialog over the document's network, preferences, prompter and undo list. The prompter
// is reached through a lambda, so each prompt uses whatever d.Prompter holds at that moment.
struct OutlineFixture : ::testing::Test
{
    TUndoDocument d;
    // dlg is declared after d, and C++ initializes members in declaration order. The dialog's
    // context therefore refers to a document that has already been constructed.
    TDiagramOutlineDlg dlg {TOutlineContext {
        d.Network, d.Prefs, [this]() -> TPrompter & { return d.Prompter; }, &d.List}};

    // The tree's texts: each artery followed by its intersections, indented.
    std::vector<std::string> treeTexts() const
    {
        std::vector<std::string> texts;
        // Walks only two levels of the tree, arteries and their direct children, and indents the
        // children by two spaces so that a flat vector can be compared against Expected().
        QTreeWidget *tree = dlg.tree();
        for (int a = 0; a < tree->topLevelItemCount(); ++a) {
            const QTreeWidgetItem *node = tree->topLevelItem(a);
            texts.push_back(node->text(0).toStdString());
            for (int i = 0; i < node->childCount(); ++i)
                texts.push_back("  " + node->child(i)->text(0).toStdString());
        }
        return texts;
    }
    // Fires the dialog action with the given object name; a name that doesn't exist leaves
    // action() returning whatever it returns on no match.
    void trigger(const char *name) { dlg.action(name)->trigger(); }
};

// Builds the tree texts of freshly numbered arteries. Each intersection is named from the last
// character of the artery name, so {"Artery 2", 2} gives "Artery 2", "  2.1", "  2.2". This only
// works for names ending in a single digit.
std::vector<std::string> Expected(const std::vector<std::pair<std::string, int>> &arteries)
{
    std::vector<std::string> texts;
    for (const auto &[name, count] : arteries) {
        texts.push_back(name);
        for (int i = 1; i <= count; ++i)
            texts.push_back("  " + std::to_string(name.back() - '0') + "." + std::to_string(i));
    }
    return texts;
}

// Add does different things depending on the selection: with nothing selected it makes a new
// artery, and with an intersection selected it inserts one after it. Each step is checked against
// the undo list.
TEST_F(OutlineFixture, TheTreeFollowsAddDeleteAndUndo)
{
    EXPECT_EQ(dlg.windowTitle(), "Arterial Outline");
    const auto start = Expected({{"Artery 1", 4}, {"Artery 2", 4}, {"Artery 3", 4}});
    EXPECT_EQ(treeTexts(), start);

    // Nothing selected: a new artery.
    EXPECT_EQ(dlg.action("AddAction")->statusTip(), "Add New Artery/Diagram");
    trigger("AddAction");
    ASSERT_EQ(ArteryCount(d.Network), 4);
    EXPECT_EQ(treeTexts().size(), start.size() + 1);
    EXPECT_EQ(treeTexts().back(), "Arterial/Diagram Window #4");
    EXPECT_EQ(d.List.CommandText(), "&Undo New Diagram");
    d.List.UndoLast();
    // Undoing changes the network behind the dialog's back, so the tree is refreshed explicitly
    // before it is read.
    dlg.NotifyStructureChanged();
    EXPECT_EQ(treeTexts(), start);

    // An intersection after 2.2, 150 ft on.
    dlg.select(&d.artery(2), &d.at(2, 2));
    EXPECT_EQ(dlg.action("AddAction")->statusTip(), "Add New Intersection after Selection");
    // Replaces the distance prompt with one that always answers 150, so Add runs without a dialog.
    dlg.setDistanceAsker([](const TDistanceRequest &) { return std::optional<double>(150.0); });
    trigger("AddAction");
    ASSERT_EQ(IntersectionCount(d.artery(2)), 5);
    // Index 8 is artery 2's third child: 0 is "Artery 1", 1–4 are its intersections, 5 is "Artery
    // 2", and 6–7 are 2.1 and 2.2. The inserted intersection therefore sits right after the
    // selection and is selected.
    EXPECT_EQ(treeTexts()[8], "  Intersection #3");
    EXPECT_EQ(dlg.selection().Intersection, &d.at(2, 3));

    // Deleted again, and both steps taken back.
    trigger("DeleteAction");
    EXPECT_EQ(treeTexts(), start);
    d.List.UndoLast();
    dlg.NotifyStructureChanged();
    EXPECT_EQ(treeTexts()[8], "  Intersection #3");
    // Two undos are needed, the first for the delete and the second for the add, taken in reverse
    // order.
    d.List.UndoLast();
    dlg.NotifyStructureChanged();
    EXPECT_EQ(treeTexts(), start);
}

TEST_F(OutlineFixture, ActionsAndHintsFollowTheSelection)
{
    // Index 3 is removed before index 2 so that the second call still refers to an original
    // intersection. This leaves artery 3 with two intersections.
    d.artery(3).takeIntersection(3);
    d.artery(3).takeIntersection(2);
    dlg.NotifyStructureChanged();
    const QStringList captions = {"&Edit",         "&Add",          "&Delete", "D&uplicate",
                                  "E&xpand All",   "C&ollapse All", "&Copy",   "&Paste",
                                  "&View Diagram", "&Find Links"};
    QStringList shown;
    for (QAction *a : dlg.tree()->actions())
        shown << a->text();
    // Compares the context actions attached to the tree, in order, with their mnemonics.
    EXPECT_EQ(shown, captions);

    dlg.select(&d.artery(3), &d.at(3, 1));
    EXPECT_EQ(dlg.action("EditAction")->statusTip(), "Edit Selected Intersection");
    EXPECT_EQ(dlg.action("DeleteAction")->statusTip(), "Delete Selected Intersection");
    // Delete is disabled on an intersection of the two-intersection artery 3 but enabled on artery
    // 1, which still has four. Break Link stays off until a link row is chosen.
    EXPECT_FALSE(dlg.action("DeleteAction")->isEnabled());
    EXPECT_TRUE(dlg.action("FindLinkAction")->isEnabled());
    EXPECT_FALSE(dlg.action("BreakLinkAction")->isEnabled());
    dlg.select(&d.artery(1), &d.at(1, 1));
    EXPECT_TRUE(dlg.action("DeleteAction")->isEnabled());
    dlg.select(&d.artery(1), nullptr);
    EXPECT_EQ(dlg.action("EditAction")->statusTip(), "Edit Selected Artery/Diagram");
    EXPECT_FALSE(dlg.action("FindLinkAction")->isEnabled());
}

TEST_F(OutlineFixture, RenamingInPlaceCutsTheNameAndUndoes)
{
    QTreeWidgetItem *node = dlg.tree()->topLevelItem(1)->child(0);
    // The 70 characters are stored and shown as the first 60. The rename is recorded on the undo
    // list, and undoing it restores the original name.
    node->setText(0, QString(70, QChar('n')));
    EXPECT_EQ(d.at(2, 1).IntersectName, std::string(60, 'n'));
    EXPECT_EQ(node->text(0), QString(60, QChar('n')));
    EXPECT_EQ(d.List.CommandText(), "&Undo Intersection Rename");
    d.List.UndoLast();
    EXPECT_EQ(d.at(2, 1).IntersectName, "2.1");
}

TEST_F(OutlineFixture, LinksAreFoundDrawnAndBroken)
{
    // The prompter answers the link-kind choice with index 2 when dropLink asks.
    d.Prompter.ChoiceAnswers = {2}; // "&Everything"
    ASSERT_TRUE(dlg.dropLink(d.at(1, 2), d.at(3, 2)));
    EXPECT_EQ(d.List.CommandText(), "&Undo Intersection Link");
    dlg.select(&d.artery(1), &d.at(1, 2));
    trigger("FindLinkAction");
    ASSERT_EQ(dlg.linksList()->count(), 1);
    dlg.linksList()->setCurrentRow(0);
    EXPECT_TRUE(dlg.action("BreakLinkAction")->isEnabled());

    // The "Everything" connector: maroon, left of the name.
    dlg.resize(600, 300);
    // The dialog must be shown and events processed before grab(), so the list has painted rows to
    // sample.
    dlg.show();
    QCoreApplication::processEvents();
    const QImage image = dlg.linksList()->viewport()->grab().toImage();
    const QRect row = dlg.linksList()->visualItemRect(dlg.linksList()->item(0));
    // Samples a pixel 6 px from the left and 2 px below the top of the first row. This is where
    // the connector for the "Everything" link is expected in maroon.
    EXPECT_EQ(image.pixelColor(6, row.top() + 2), QColor(128, 0, 0));

    d.Prompter.Answers = {TAnswer::Yes};
    trigger("BreakLinkAction");
    // The confirmation text names the linked intersection and its artery on separate indented
    // lines. Answering Yes removes the row and the link, and undo restores the ring membership.
    EXPECT_EQ(d.Prompter.Asked.back().Text, "Break the link to\n   3.2\n of\n   Artery 3\n?");
    EXPECT_EQ(dlg.linksList()->count(), 0);
    EXPECT_TRUE(RingMembers(d.Network, d.at(1, 2), LinkEverything).empty());
    d.List.UndoLast();
    EXPECT_EQ(RingMembers(d.Network, d.at(1, 2), LinkEverything),
              std::vector<IntersectionLink *> {&d.at(3, 2)});
}

// Runs the outline inside the real main window with three arteries already open, so commands pass
// through the window's undo list and clipboard.
class OutlineWindow : public ThreeArteriesWindowTest
{
protected:
    void SetUp() override
    {
        ThreeArteriesWindowTest::SetUp();
        openThreeArteries();
    }

    // Opens the outline through the View menu, as a user would. It returns whatever FindOutline
    // locates in the window, which the tests check against null.
    TDiagramOutlineDlg *showOutline()
    {
        choose(QStringLiteral("&View"), QStringLiteral("&Outline View..."));
        return FindOutline(*window);
    }
    TDiagramArterial &artery(int n) const { return *ArteryByNumber(window->document(), n); }
    // Processing events after the trigger lets queued window updates, such as captions and child
    // windows, settle before the checks.
    static void trigger(TDiagramOutlineDlg &outline, const char *name)
    {
        outline.action(QString::fromLatin1(name))->trigger();
        ProcessEvents();
    }
    // Copies the raw clipboard bytes for one MIME format, so they can be compared with the block
    // builders used by the main window's copy commands.
    static std::vector<std::uint8_t> clipboardBlock(const char *format)
    {
        const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(format);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
};

TEST_F(OutlineWindow, CopyAndPasteAreTheMainWindows)
{
    // Clearing the clipboard first ensures that the blocks compared later come from this test's
    // copies.
    QGuiApplication::clipboard()->clear();
    TDiagramOutlineDlg *outline = showOutline();
    ASSERT_NE(outline, nullptr);
    TNetwork &network = window->document();

    // An intersection: the main window's block, pasted after the selected one.
    outline->select(&artery(1), &At(network, 1, 2));
    trigger(*outline, "CopyAction");
    EXPECT_EQ(clipboardBlock(IntersectionMimeType), IntersectionClipboardBlock(At(network, 1, 2)));
    outline->select(&artery(2), &At(network, 2, 3));
    trigger(*outline, "PasteAction");
    ASSERT_EQ(IntersectionCount(artery(2)), 5);
    // The copy of 1.2, pasted after 2.3, becomes 2.4 and keeps its name "1.2". Artery 2 grows to
    // five intersections, and the tree shows all five.
    EXPECT_EQ(At(network, 2, 4).IntersectName, "1.2");
    EXPECT_EQ(window->undoList().CommandText(), "&Undo New Intersection");
    EXPECT_EQ(outline->tree()->topLevelItem(1)->childCount(), 5);

    // An artery: its block, pasted as a new artery with a window of its own.
    outline->select(&artery(3), nullptr);
    trigger(*outline, "CopyAction");
    EXPECT_EQ(clipboardBlock(DiagramMimeType), DiagramClipboardBlock(network, artery(3)));
    // With an artery selected, paste appends a whole new artery, and a child window captioned like
    // the copied one is added.
    trigger(*outline, "PasteAction");
    ASSERT_EQ(ArteryCount(network), 4);
    EXPECT_EQ(childCaptions().back(), "Artery 3");
    EXPECT_EQ(outline->tree()->topLevelItemCount(), 4);
    EXPECT_EQ(window->undoList().CommandText(), "&Undo New Diagram");
}

TEST_F(OutlineWindow, ViewDiagramAndEditGoToTheArterysWindow)
{
    TDiagramOutlineDlg *outline = showOutline();
    ASSERT_NE(outline, nullptr);
    outline->select(&artery(3), nullptr);
    trigger(*outline, "ViewDiagramAction");
    // Child window 2 belongs to artery 3, so View Diagram brings that artery's window to the
    // front.
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), children()[2]);

    outline->select(&artery(2), nullptr);
    // Edit on an artery first activates that artery's window and then opens its properties dialog.
    // Rejecting the dialog leaves the undo list empty.
    withDialog<TArterialDiagramDlg>([&] { trigger(*outline, "EditAction"); },
                                    [](TArterialDiagramDlg &dlg) {
                                        EXPECT_EQ(dlg.values().Arterial.DiagramName, "Artery 2");
                                        dlg.reject();
                                    });
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), children()[1]);
    EXPECT_TRUE(window->undoList().empty());
}

TEST_F(OutlineWindow, OpensFromTheViewMenuAndFollowsTheDocument)
{
    choose(QStringLiteral("&View"), QStringLiteral("&Outline View..."));
    TDiagramOutlineDlg *outline = FindOutline(*window);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(childCaptions().back(), "Arterial Outline");
    EXPECT_EQ(outline->tree()->topLevelItemCount(), 3);

    // A rename in place gives the diagram window its caption; undo puts both back.
    outline->tree()->topLevelItem(1)->setText(0, QStringLiteral("Main Street"));
    // Renaming the tree item updates the diagram window caption through the document, and undo
    // brings both back without a manual refresh.
    EXPECT_EQ(childCaptions()[1], "Main Street");
    window->undoList().UndoLast();
    ProcessEvents();
    EXPECT_EQ(childCaptions()[1], "Artery 2");
    EXPECT_EQ(outline->tree()->topLevelItem(1)->text(0), "Artery 2");

    // A new artery gets its window; undo closes it and the tree follows.
    outline->select(nullptr, nullptr);
    outline->action(QStringLiteral("AddAction"))->trigger();
    ProcessEvents();
    // Five child windows means the three diagrams, the outline, and the window for the new artery.
    // Undo closes the new window and removes the tree row.
    EXPECT_EQ(children().size(), 5);
    EXPECT_EQ(outline->tree()->topLevelItemCount(), 4);
    window->undoList().UndoLast();
    ProcessEvents();
    EXPECT_EQ(children().size(), 4);
    EXPECT_EQ(outline->tree()->topLevelItemCount(), 3);

    // Opened again, the same window comes to the front.
    choose(QStringLiteral("&View"), QStringLiteral("&Outline View..."));
    // Choosing the menu again reuses the existing outline instead of opening a second one, so the
    // child count stays at four.
    EXPECT_EQ(FindOutline(*window), outline);
    EXPECT_EQ(children().size(), 4);

    // A document read in or closed empties the tree of what left with it.
    TDiagramArterial &third = *window->document().arteries()[2];
    // Selecting an intersection of the third artery before the document changes checks that a
    // selection into a document that has gone does not survive.
    outline->select(&third, third.intersections().front().get());
    TNetwork other;
    FillSampleNetwork(other);
    window->replaceDocument(std::move(other));
    ProcessEvents();
    // The tree rebuilds from the replacement network, which has two arteries. Clearing the
    // document empties the tree and disables Delete, since nothing is left to select.
    EXPECT_EQ(outline->tree()->topLevelItemCount(), 2);
    window->clearDocument();
    ProcessEvents();
    EXPECT_EQ(outline->tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(outline->action(QStringLiteral("DeleteAction"))->isEnabled());
}

} // namespace
} // namespace korva::test
