// Cut, copy and paste of diagrams and intersections through the private
// clipboard formats, the refusals, and the state of Paste.

#include "app/ClipboardCommands.h"

#include "MainWindowTestUtil.h"
#include "app/DiagramWindows.h"
#include "edit/UndoList.h"
#include "edit/UndoTestDocument.h"
#include "files/ClipboardBlocks.h"
#include "files/Template.h"
#include "views/DiagramPointer.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>

namespace korva::test {
namespace {

// Reads the bytes held under one clipboard format and copies them into a byte vector, so they can
// be compared directly with the vectors the block builders return.
std::vector<std::uint8_t> ClipboardBlock(const char *format)
{
    const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(format);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Places one block alone on the clipboard under the given format. Tests use this to offer Paste
// data that no copy command made, such as a truncated block or a block of one kind under another
// kind's format. The clipboard takes ownership of the QMimeData, so it is not deleted here.
void PutOnClipboard(const char *format, const std::vector<std::uint8_t> &block)
{
    auto *data = new QMimeData;
    data->setData(format,
                  QByteArray(reinterpret_cast<const char *>(block.data()),
                             static_cast<qsizetype>(block.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

// Fixture: a three-artery document opened from disk, with the first artery's window active at 100%
// zoom. The clipboard is emptied first so every test starts without a block that would enable
// Paste.
class ClipboardTest : public MainWindowTest
{
protected:
    // Three arteries of four; the first has its intersections far apart.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Cleared before the document opens, so a block left by an earlier test cannot turn Paste
        // on or be pasted.
        QGuiApplication::clipboard()->clear();
        TNetwork network;
        FillUndoNetwork(network);
        SpreadIntersections(*ArteryByNumber(network, 1));
        // The network is written out and then opened through the window, so the test runs on the
        // document as loaded, not on the object built here.
        writeFile(QStringLiteral("Three.Dgm"), StreamBytes(network, 13));
        show();
        open(path(QStringLiteral("Three.Dgm")));
        // Each artery opens in a child window of its own, so three arteries give three children.
        ASSERT_EQ(children().size(), 3);
        diagram = form(0);
        // Activation makes the first artery the target of every Edit command.
        window->mdiArea()->setActiveSubWindow(children()[0]);
        diagram->ApplyZoomIndex(ZoomIndexFor(100, false));
        diagram->surface()->grab(); // paints, so the geometry is known
    }

    QAction *action(const char *name) const
    {
        // Actions are found by object name. A missing one throws instead of returning null, so a
        // misspelt name fails with a message and not with a crash on a null pointer.
        auto *found = window->findChild<QAction *>(name);
        if (!found)
            throw std::runtime_error(std::string("no action ") + name);
        return found;
    }

    // A click on intersection i (from 0) of the first artery.
    void select(int i)
    {
        // The click lands at the intersection's x and at the vertical middle of the plot. It
        // therefore needs the geometry from the last paint. After an intersection is cut, the
        // surface must be grabbed again before the next select.
        const TDiagramGeometry &g = diagram->surface()->geometry();
        const QPoint at(g.IntersectionX[static_cast<std::size_t>(i)], g.Plot.center().y());
        // Press and then release go straight to the surface through sendEvent, so the selection
        // has changed by the time the loop ends.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, diagram->surface()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(diagram->surface(), &event);
        }
        // A failing ASSERT here returns only from this helper. The calling test goes on, and its
        // later expectations show the damage.
        ASSERT_EQ(diagram->selectedIntersection(),
                  diagram->artery().intersections()[static_cast<std::size_t>(i)].get());
    }

    void trigger(const char *name)
    {
        QAction *command = action(name);
        // Checking the action is enabled first makes a disabled command fail here, by name,
        // instead of through some later expectation.
        ASSERT_TRUE(command->isEnabled()) << name;
        command->trigger();
        // Pending events are handled so windows opened or closed by the command exist or are gone
        // before the test checks them.
        ProcessEvents();
    }

    TDiagramForm *diagram = nullptr;
};

// At takes 1-based artery and intersection numbers, while select takes a 0-based index. That is
// why select(1) matches At(..., 1, 2).
TEST_F(ClipboardTest, AnIntersectionCopiedAndPastedElsewhereKeepsItsBytes)
{
    select(1);
    trigger("EditCopyIntersection");
    const std::vector<std::uint8_t> block = ClipboardBlock(IntersectionMimeType);
    EXPECT_EQ(block, IntersectionClipboardBlock(At(window->document(), 1, 2)));

    // Paste goes after the selected intersection. Selecting index 2 (the third) and pasting makes
    // the copy the fourth of five. It keeps its name "1.2", but its LinkEverything link is
    // renumbered to its new place {1, 4}.
    select(2);
    trigger("EditPaste");

    TDiagramArterial &artery = diagram->artery();
    ASSERT_EQ(IntersectionCount(artery), 5);
    const IntersectionLink &pasted = At(window->document(), 1, 4);
    EXPECT_EQ(pasted.IntersectName, "1.2");
    EXPECT_EQ(pasted.Links[LinkEverything], (LinkRef {1, 4}));
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(window->undoList().CommandText(), "&Undo New Intersection");

    choose("&Edit", "&Undo New Intersection");
    EXPECT_EQ(IntersectionCount(artery), 4);
}

TEST_F(ClipboardTest, ADiagramCopyCarriesItsBytesAndTwoPictures)
{
    // The zoom is changed before copying so the expectation below can show the bitmap follows the
    // current zoom: its size is the diagram's size at 50.
    diagram->ApplyZoomIndex(ZoomIndexFor(50, false));
    trigger("EditCopyDiagram");

    TNetwork &network = window->document();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(ClipboardBlock(DiagramMimeType),
              DiagramClipboardBlock(network, *ArteryByNumber(network, 1)));
    EXPECT_TRUE(data->data("image/svg+xml").contains("<title>Korvara 6.0</title>"));
    const QImage bitmap = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(bitmap.size(), diagram->surface()->diagramSize(50));
    // Copying leaves the document unmodified; only the paste below marks it.
    EXPECT_FALSE(network.Modified);

    // Pasted back: a fourth artery with a window of its own.
    trigger("EditPaste");
    ASSERT_EQ(ArteryCount(network), 4);
    EXPECT_EQ(children().size(), 4);
    // The new window is captioned with the copied artery's own title, not with a new number.
    EXPECT_EQ(childCaptions().last(), "Artery 1");
    EXPECT_TRUE(network.Modified);
    choose("&Edit", "&Undo New Diagram");
    EXPECT_EQ(ArteryCount(network), 3);
    EXPECT_EQ(children().size(), 3);
}

TEST_F(ClipboardTest, CutDiagramTakesTheArteryAwayUndoably)
{
    TNetwork &network = window->document();
    const std::vector<std::uint8_t> before = StreamBytes(network, 13);
    trigger("EditCutDiagram");

    // The cut removes both the artery and its window, and leaves a diagram block behind on the
    // clipboard.
    EXPECT_EQ(ArteryCount(network), 2);
    EXPECT_EQ(children().size(), 2);
    EXPECT_FALSE(ClipboardBlock(DiagramMimeType).empty());

    choose("&Edit", "&Undo Delete Diagram");
    EXPECT_EQ(ArteryCount(network), 3);
}

TEST_F(ClipboardTest, CuttingTheOnlyDiagramClosesTheDocument)
{
    choose("&File", "&Close");
    // The fixture's document is closed and a single-diagram example is opened in its place.
    // Modified is set so that closing asks about saving, and the queued No answers that question.
    open(example("Main Street.Dgm"));
    window->document().Modified = true;
    prompter.Answers.push_back(TAnswer::No);

    trigger("EditCutDiagram");

    // Exactly one prompt appears, the save question. The cut itself asks nothing.
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, "Save changes to diagram file?");
    EXPECT_TRUE(window->document().arteries().empty());
    EXPECT_TRUE(children().isEmpty());
    // The clipboard holds a whole-diagram block even though the document that held the artery is
    // gone.
    EXPECT_TRUE(IsWholeDiagramBlock(ClipboardBlock(DiagramMimeType), TPreferences()));
}

TEST_F(ClipboardTest, CutIntersectionDeletesItOrIsRefusedOnAShortArtery)
{
    select(1);
    trigger("EditCutIntersection");
    EXPECT_EQ(IntersectionCount(diagram->artery()), 3);
    EXPECT_EQ(window->undoList().CommandText(), "&Undo Intersection Change");
    EXPECT_EQ(diagram->selectedIntersection(), nullptr);
    EXPECT_TRUE(prompter.Asked.empty());

    // Down to two, an intersection stays, but it is on the clipboard.
    diagram->surface()->grab();
    select(1);
    trigger("EditCutIntersection");
    diagram->surface()->grab();
    select(1);
    trigger("EditCutIntersection");
    // The third cut is refused at two intersections. The count stays 2, one error prompt appears,
    // and the refused intersection is still copied, as the clipboard comparison shows.
    EXPECT_EQ(IntersectionCount(diagram->artery()), 2);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text,
              "Cannot delete intersection.\r\nToo few intersections along artery.");
    EXPECT_EQ(ClipboardBlock(IntersectionMimeType),
              IntersectionClipboardBlock(At(window->document(), 1, 2)));
}

TEST_F(ClipboardTest, ATemplateCopiedFromOneDiagramIsPastedIntoTheCurrentOne)
{
    TNetwork &network = window->document();
    ArteryByNumber(network, 1)->DiagramParms.Fonts[0] = {"Courier New", 16, 1};
    ArteryByNumber(network, 1)->DiagramParms.LeftMargin = 0.25f;
    trigger("EditCopyTemplate");
    const std::vector<std::uint8_t> block = ClipboardBlock(TemplateMimeType);
    // The wrapped template block has a fixed size for these parameters. Unwrapping it gives
    // exactly what WriteTemplate produces.
    ASSERT_EQ(block.size(), 173u);
    EXPECT_EQ(*UnwrapClipboardBlock(block),
              WriteTemplate(ArteryByNumber(network, 1)->DiagramParms));

    // Switching to the third window makes artery 3 the target of the paste.
    window->mdiArea()->setActiveSubWindow(children()[2]);
    ProcessEvents();
    trigger("EditPaste");

    const DiagramParmRecord &third = ArteryByNumber(network, 3)->DiagramParms;
    EXPECT_EQ(third.Fonts[0], (DiagramFont {"Courier New", 16, 1}));
    EXPECT_EQ(third.LeftMargin, 0.25f);
    // Only the active artery receives the template; artery 2 keeps its own font.
    EXPECT_NE(ArteryByNumber(network, 2)->DiagramParms.Fonts[0], third.Fonts[0]);
    EXPECT_TRUE(network.Modified);

    // Something else in the template's format is refused with a warning.
    PutOnClipboard(TemplateMimeType, IntersectionClipboardBlock(At(network, 1, 1)));
    trigger("EditPaste");
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, "Not a template file. Template not applied.");
}

TEST_F(ClipboardTest, CopiesWithoutWhatTheyCopyAreRefused)
{
    // No intersection selected.
    window->clipboardCommands().EditCopyIntersectionExecute();
    // No artery at all.
    choose("&File", "&Close");
    window->clipboardCommands().EditCopyDiagramExecute();
    window->clipboardCommands().EditCopyTemplateExecute();

    ASSERT_EQ(prompter.Asked.size(), 3u);
    EXPECT_EQ(prompter.Asked[0].Text,
              "No intersection selected.\r\nCannot copy intersection to clipboard.");
    EXPECT_EQ(prompter.Asked[1].Text,
              "No artery/diagram selected.\r\nCannot copy artery/diagram to clipboard.");
    EXPECT_EQ(prompter.Asked[2].Text,
              "No artery/diagram selected.\r\nCannot copy diagram template to clipboard.");
    // Every refusal is an error message offering OK and Help.
    for (const TAsked &asked : prompter.Asked) {
        EXPECT_EQ(asked.Kind, TMessageKind::Error);
        EXPECT_EQ(asked.Buttons, BtnOk | BtnHelp);
    }
    // The clipboard is left as it was: empty.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!data || data->formats().isEmpty());
}

TEST_F(ClipboardTest, ADamagedBlockIsNotPasted)
{
    TNetwork &network = window->document();
    std::vector<std::uint8_t> block = DiagramClipboardBlock(network, *ArteryByNumber(network, 2));
    // Cutting 10 bytes off the end damages the block but leaves its format in place, so Paste is
    // still enabled and trigger succeeds.
    block.resize(block.size() - 10);
    PutOnClipboard(DiagramMimeType, block);
    const std::vector<std::uint8_t> before = StreamBytes(network, 13);

    trigger("EditPaste");

    // Comparing the saved stream before and after shows the paste changed nothing in the document.
    // No window, undo entry or modified flag appears either.
    EXPECT_EQ(StreamBytes(network, 13), before);
    EXPECT_EQ(children().size(), 3);
    EXPECT_TRUE(window->undoList().empty());
    EXPECT_FALSE(network.Modified);
}

TEST_F(ClipboardTest, PasteFollowsTheClipboard)
{
    QAction *paste = action("EditPaste");
    // Each expectation below is checked right after a clipboard change, with no event processing
    // in between.
    EXPECT_EQ(paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_FALSE(paste->isEnabled());

    QGuiApplication::clipboard()->setText("some text");
    // Plain text alone enables Paste.
    EXPECT_TRUE(paste->isEnabled());

    // An intersection needs one selected to go after.
    PutOnClipboard(IntersectionMimeType, IntersectionClipboardBlock(At(window->document(), 2, 1)));
    // A block from artery 2 needs no matching artery, only a selected intersection in the active
    // window to go after.
    EXPECT_FALSE(paste->isEnabled());
    select(0);
    EXPECT_TRUE(paste->isEnabled());

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(paste->isEnabled());
}

} // namespace
} // namespace korva::test
