/*
 * Tests of the Edit menu's Undo item against the main window. Its caption and enabled state follow
 * the undo list's newest entry, and taking entries back restores deleted arteries and renames
 * together with their windows. Opening or closing a document empties the list, and the version a
 * document was saved in decides whether an undo leaves it modified. The fixture writes the undo
 * test network to Three.Dgm and opens it, and drag records an entry the way a network window
 * would.
 */
#include "MainWindowTestUtil.h"
#include "app/DiagramWindows.h"
#include "edit/LinkIntersections.h"
#include "edit/UndoList.h"
#include "edit/UndoTestDocument.h"
#include "model/ArteryLists.h"
#include "model/Text1252.h"

namespace korva::test {
namespace {

class MainWindowUndo : public MainWindowTest
{
protected:
    // Undo is expected as the first action of the Edit menu, and QList::value gives nullptr if the
    // menu has no actions.
    QAction *undoItem() const { return menu(QStringLiteral("&Edit"))->actions().value(0); }

    void openThreeArteries()
    {
        TNetwork network;
        FillUndoNetwork(network);
        writeFile(QStringLiteral("Three.Dgm"), StreamBytes(network, 13));
        open(path(QStringLiteral("Three.Dgm")));
        ASSERT_EQ(children().size(), 3);
    }

    QStringList formCaptions() const
    {
        QStringList captions;
        // Captions come from the diagram windows' own list of forms, in the order that list keeps.
        for (const TDiagramForm *form : window->diagramWindows().forms())
            captions << form->windowTitle();
        return captions;
    }

    // A drag in the network view, as that window will record it.
    void drag()
    {
        // The entry for artery 1, intersection 1 is recorded first, then artery 1's first
        // intersection moves 10 units in X and the document is marked modified.
        TUndoTarget target;
        target.Artery = 1;
        target.Intersection = 1;
        window->undoList().record(TUndoKind::NetworkMove, std::move(target));
        ArteryByNumber(window->document(), 1)->intersections().front()->X += 10.0f;
        window->document().Modified = true;
    }
};

TEST_F(MainWindowUndo, TheEditMenuStartsWithADisabledUndo)
{
    show();
    QAction *undo = undoItem();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->objectName(), QStringLiteral("EditUndo"));
    // With an empty list the caption is the prefix alone, trailing space included.
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo "));
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(MainWindowUndo, TheCaptionShowsOneAmpersand)
{
    show();
    openThreeArteries();
    window->undoList().record(TUndoKind::EditMovement, {});
    QAction *undo = undoItem();
    EXPECT_TRUE(undo->isEnabled());
    // A doubled ampersand is Qt's escape for a literal '&' in action text, and the icon text shows
    // the caption with a single one.
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Phase && Movement Change"));
    EXPECT_EQ(undo->iconText(), QStringLiteral("Undo Phase & Movement Change"));
}

TEST_F(MainWindowUndo, DeletedArteryComesBackWithItsWindow)
{
    show();
    openThreeArteries();
    TNetwork &network = window->document();
    // Linking intersection 1 of arteries 1 and 2 before the snapshot means the byte comparison
    // after undo also covers that link.
    MergeRings(network, *ArteryByNumber(network, 1)->intersections()[1],
               *ArteryByNumber(network, 2)->intersections()[1], LinkEverything);
    const std::vector<std::uint8_t> before = StreamBytes(network, 13);

    ASSERT_TRUE(DeleteArtery(network, 2, &window->undoList()));
    // DeleteArtery works on the network alone, and the windows follow only after this sync, which
    // leaves two.
    window->diagramWindows().syncWithNetwork();
    ProcessEvents();
    ASSERT_EQ(children().size(), 2);
    EXPECT_EQ(undoItem()->text(), QStringLiteral("&Undo Delete Diagram"));

    choose(QStringLiteral("&Edit"), QStringLiteral("&Undo Delete Diagram"));
    EXPECT_EQ(children().size(), 3);
    EXPECT_EQ(formCaptions(),
              (QStringList {QStringLiteral("Artery 1"), QStringLiteral("Artery 2"),
                            QStringLiteral("Artery 3")}));
    EXPECT_EQ(StreamBytes(network, 13), before);
    EXPECT_FALSE(undoItem()->isEnabled());
}

TEST_F(MainWindowUndo, ARenameTakenBackRenamesTheWindow)
{
    show();
    openThreeArteries();
    TUndoTarget target;
    target.Artery = 3;
    window->undoList().record(TUndoKind::RenameDiagram, std::move(target));
    TDiagramArterial &artery = *ArteryByNumber(window->document(), 3);
    artery.ArterialParms.DiagramName = "Main Street";
    window->diagramWindows().formOf(&artery)->setWindowTitle(QStringLiteral("Main Street"));

    choose(QStringLiteral("&Edit"), QStringLiteral("&Undo Diagram Rename"));
    EXPECT_EQ(artery.ArterialParms.DiagramName, "Artery 3");
    EXPECT_EQ(window->diagramWindows().formOf(&artery)->windowTitle(), QStringLiteral("Artery 3"));
}

TEST_F(MainWindowUndo, OpeningAndClosingEmptyTheList)
{
    show();
    openThreeArteries();
    drag();
    ASSERT_TRUE(undoItem()->isEnabled());
    // The second open finds the dragged document modified and asks about saving, and No discards
    // the change.
    prompter.Answers = {TAnswer::No}; // do not save the change
    openThreeArteries();
    EXPECT_FALSE(undoItem()->isEnabled());
    EXPECT_TRUE(window->undoList().empty());

    drag();
    prompter.Answers = {TAnswer::No};
    choose(QStringLiteral("&File"), QStringLiteral("&Close"));
    EXPECT_TRUE(window->undoList().empty());
    EXPECT_EQ(undoItem()->text(), QStringLiteral("&Undo "));
}

// Saved in the current version, the document taken back differs from the
// file; saved in an older one, the bottom of the list keeps its state.
TEST_F(MainWindowUndo, SavingDecidesWhatTakingBackLeaves)
{
    show();
    openThreeArteries();
    drag();
    choose(QStringLiteral("&File"), QStringLiteral("&Save"));
    ASSERT_FALSE(window->document().Modified);
    // Undo after a version 13 save makes the document differ from the file again.
    choose(QStringLiteral("&Edit"), QStringLiteral("&Undo Network Drag"));
    EXPECT_TRUE(window->document().Modified);

    prompter.Answers = {TAnswer::No};
    openThreeArteries();
    drag();
    dialogs.SaveAnswers.push_back({path(QStringLiteral("Older.Dgm")), 3});
    choose(QStringLiteral("&File"), QStringLiteral("Save &As..."));
    ASSERT_FALSE(window->document().Modified);
    choose(QStringLiteral("&Edit"), QStringLiteral("&Undo Network Drag"));
    EXPECT_FALSE(window->document().Modified);
}

} // namespace
} // namespace korva::test
