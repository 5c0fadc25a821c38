// The File commands beyond open and save: new, merge (also with another
// cycle length), extract, the kinds of Save As, dropped files, the sample
// diagram and the question before a document closes.

#include "MainWindowTestUtil.h"
#include "app/DiagramPictures.h"
#include "app/DiagramWindows.h"
#include "app/FileCommands.h"
#include "edit/LinkIntersections.h"
#include "edit/UndoList.h"
#include "edit/UndoTestDocument.h"
#include "model/LinkSlots.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace korva::test {
namespace {

// The save question's full text, compared whole in the tests below.
const std::string kSaveChanges = "Save changes to diagram file?";

// The kinds of Save As, in the dialog's order.
const QStringList kSaveFilters = {"Bitmap Files (*.png)", "Diagram Files (*.Dgm)",
                                  "Picture Files (*.svg)", "KORVA 5.0 Diagram Files (*.Dgm)",
                                  "KORVA 4.0 Diagram Files (*.Dgm)"};

// Adds a three-artery file with a link across, helpers for the file commands, and file drops.
class FileCommandsTest : public MainWindowTest
{
protected:
    // The undo test document (three arteries of four, linked across) as a file.
    QString threeArteries(const QString &name = QStringLiteral("Three.Dgm"))
    {
        TNetwork network;
        FillUndoNetwork(network);
        // Links intersection 2 of arteries 1 and 2 before streaming, so the file carries a link
        // that Extract must keep.
        MergeRings(network, At(network, 1, 2), At(network, 2, 2), LinkEverything);
        writeFile(name, StreamBytes(network, 13));
        return path(name);
    }

    TFileCommands &files() const { return window->fileCommands(); }

    // Sends a drag enter and then a drop at the same point with the files as URLs. The enter must
    // be accepted or the helper stops.
    void drop(const QStringList &files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        const QPointF at(200, 200);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        ProcessEvents();
    }
};

// New gives one artery with no intersections, unmodified and named NoName.Dgm.
TEST_F(FileCommandsTest, NewMakesOneEmptyArteryThatCountsAsEmpty)
{
    show();
    choose("&File", "&New");

    EXPECT_EQ(children().size(), 1);
    EXPECT_EQ(window->document().arteries().size(), 1u);
    EXPECT_TRUE(window->document().arteries().front()->intersections().empty());
    EXPECT_FALSE(window->document().Modified);
    EXPECT_EQ(window->windowTitle(), "Korvara [NoName.Dgm]");
    EXPECT_TRUE(window->isDocumentEmpty());
    // An empty document has nothing to save, so Save is disabled while Close is enabled.
    EXPECT_FALSE(item("&File", "&Save")->isEnabled());
    EXPECT_TRUE(item("&File", "&Close")->isEnabled());

    // Nothing to lose: closing asks nothing.
    window->document().Modified = true;
    // Even marked modified, an empty document closes without any question.
    EXPECT_TRUE(window->CanCloseDocument());
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST_F(FileCommandsTest, TripLogsMakeADocumentWorthKeeping)
{
    show();
    choose("&File", "&New");
    window->document().TripLogs.append(std::make_unique<TTripLog>(SampleLog("Run", 5)));
    window->document().Modified = true;
    // The document is edited directly, so the command state has to be refreshed by hand.
    window->RefreshCommandState();

    EXPECT_FALSE(window->isDocumentEmpty());
    EXPECT_TRUE(item("&File", "&Save")->isEnabled());
    // Cancel at the save question keeps the document open.
    prompter.Answers.push_back(TAnswer::Cancel);
    EXPECT_FALSE(window->CanCloseDocument());
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, kSaveChanges);
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheDocumentOpen)
{
    show();
    open(threeArteries());
    window->document().Modified = true;
    // Its folder has gone since it was opened.
    window->setDocumentFileName(path("Gone/Three.Dgm"));
    // Yes to the save question. Saving into a missing folder then shows an error as a second
    // prompt, and the document stays modified and open.
    prompter.Answers.push_back(TAnswer::Yes);

    EXPECT_FALSE(window->CanCloseDocument());
    ASSERT_EQ(prompter.Asked.size(), 2u);
    EXPECT_EQ(prompter.Asked[0].Text, kSaveChanges);
    EXPECT_EQ(prompter.Asked.back().Kind, TMessageKind::Error);
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(children().size(), 3);
}

TEST_F(FileCommandsTest, APictureDoesNotSaveTheDocumentBeforeItCloses)
{
    show();
    TNetwork untitled;
    FillUndoNetwork(untitled);
    untitled.Modified = true;
    window->replaceDocument(std::move(untitled));
    ProcessEvents();
    prompter.Answers.push_back(TAnswer::Yes);
    // Filter 2 is the SVG kind in kSaveFilters. A picture is written, but the document keeps its
    // name and changes, so closing is refused.
    dialogs.SaveAnswers.push_back({path("Picture"), 2});

    EXPECT_FALSE(window->CanCloseDocument());
    EXPECT_TRUE(QFile::exists(path("Picture.svg")));
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(window->documentFileName(), "NoName.Dgm");
}

TEST_F(FileCommandsTest, TheCloseCheckIsAskedAfterTheSaveQuestion)
{
    show();
    open(threeArteries());
    int checks = 0;
    bool answer = false;
    // The check counts its calls and returns answer, so each step shows whether the check was
    // asked.
    files().setCloseCheck([&] {
        ++checks;
        return answer;
    });

    // Saved: only the check is asked, and its No keeps the document.
    EXPECT_FALSE(window->CanCloseDocument());
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(prompter.Asked.empty());

    // Changed and cancelled at the save question: the check is not asked.
    window->document().Modified = true;
    prompter.Answers.push_back(TAnswer::Cancel);
    EXPECT_FALSE(window->CanCloseDocument());
    EXPECT_EQ(checks, 1);

    // Answered No, then the check lets it go.
    answer = true;
    prompter.Answers.push_back(TAnswer::No);
    choose("&File", "&Close");
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(children().isEmpty());
}

TEST_F(FileCommandsTest, MergeAddsTheArteriesWithWindowsAndMarksTheDocumentChanged)
{
    show();
    open(threeArteries());
    // The answer the open dialog gives for Merge, with filter 0.
    dialogs.OpenAnswers.push_back({threeArteries("Other.Dgm"), 0});

    choose("&File", "&Merge...");

    // The first request came from opening Three.Dgm, and Merge must offer the same filters.
    ASSERT_EQ(dialogs.OpenRequests.size(), 2u);
    EXPECT_EQ(dialogs.OpenRequests[1].Title, "Merge Diagram File");
    EXPECT_EQ(dialogs.OpenRequests[1].Filters, dialogs.OpenRequests[0].Filters);
    EXPECT_EQ(
        childCaptions(),
        QStringList({"Artery 1", "Artery 2", "Artery 3", "Artery 1", "Artery 2", "Artery 3"}));
    // The same cycle: nothing asked, one entry per artery.
    EXPECT_TRUE(prompter.Choices.empty());
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(window->windowTitle(), "Korvara [Three.Dgm]");
    // Three undo entries, one per merged artery; the latest is named New Diagram.
    EXPECT_EQ(window->undoList().size(), 3u);
    EXPECT_EQ(window->undoList().CommandText(), "&Undo New Diagram");
}

TEST_F(FileCommandsTest, MergeWithAnotherCycleAsksRescalesAndIsTakenBack)
{
    show();
    open(threeArteries());
    TNetwork &network = window->document();
    const float cycle = network.Parameters.CycleLength;
    // The bytes before the merge, compared after every undo.
    const std::vector<std::uint8_t> before = StreamBytes(network, 13);
    // The same document at twice the cycle.
    const QString doubled = changedExample("Main Street.Dgm", [cycle](TNetwork &other) {
        other.Parameters.CycleLength = 2 * cycle;
        for (const auto &x : other.arteries().front()->intersections())
            x->AdjustedCycle = AcFull;
    });
    // Reads that file on its own to learn its first approach speed before any scaling.
    const float speed = [&] {
        TNetwork other;
        TScriptedPrompter quiet;
        OpenDiagramFile(doubled.toStdString(), TReadMode::Open, other, quiet, TPreferences());
        return other.arteries().front()->intersections().front()->Approaches[0].Speed;
    }();
    dialogs.OpenAnswers.push_back({doubled, 0});
    // Choice 0 keeps the existing cycle, and Yes scales the speeds to match.
    prompter.ChoiceAnswers.push_back(0); // the existing cycle
    prompter.Answers.push_back(TAnswer::Yes); // and the speeds in proportion

    choose("&File", "&Merge...");

    ASSERT_EQ(prompter.Choices.size(), 1u);
    EXPECT_EQ(prompter.Choices[0].Title, "Select cycle length");
    EXPECT_EQ(prompter.Choices[0].Options[0],
              QString::asprintf("%.0f sec (existing diagram)", cycle).toStdString());
    ASSERT_EQ(ArteryCount(network), 4);
    EXPECT_EQ(network.Parameters.CycleLength, cycle);
    // The merged diagram's signals run at the existing cycle's double.
    for (const auto &x : ArteryByNumber(network, 4)->intersections())
        EXPECT_EQ(x->AdjustedCycle, AcDouble);
    // Asked whether to double its speeds, and answered Yes.
    EXPECT_FLOAT_EQ(ArteryByNumber(network, 4)->intersections().front()->Approaches[0].Speed,
                    speed * 2);
    EXPECT_EQ(children().size(), 4);

    // Undoes through the Edit menu by its current caption until the list is empty. Afterwards the
    // windows and the bytes match the state before the merge.
    while (!window->undoList().empty())
        choose("&Edit", QString::fromStdString(window->undoList().CommandText()));
    EXPECT_EQ(children().size(), 3);
    EXPECT_EQ(StreamBytes(network, 13), before) << Differences(StreamBytes(network, 13), before);
}

TEST_F(FileCommandsTest, ThreeDroppedFilesOpenTheFirstAndMergeTheOthers)
{
    show();
    // The first file is opened and the other two are merged. The captions follow the file order
    // and the title names the first file.
    drop({example("Main Street.Dgm"), example("Crossing Arteries.Dgm"), threeArteries()});

    EXPECT_EQ(window->windowTitle(), "Korvara [Main Street.Dgm]");
    EXPECT_EQ(childCaptions(),
              QStringList({"Main Street", "Grand Avenue", "Oak Street", "Artery 1", "Artery 2",
                           "Artery 3"}));
    EXPECT_TRUE(window->document().Modified);
}

TEST_F(FileCommandsTest, NothingIsMergedWhenTheFirstDroppedFileFails)
{
    show();
    open(threeArteries());
    const std::vector<std::uint8_t> before = StreamBytes(window->document(), 13);

    // The first file is missing, so only its error is shown and the document is left untouched and
    // unmodified.
    drop({path("Missing.Dgm"), example("Main Street.Dgm"), example("Crossing Arteries.Dgm")});

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text.rfind("File not found:", 0), 0u);
    EXPECT_EQ(children().size(), 3);
    EXPECT_EQ(StreamBytes(window->document(), 13), before);
    EXPECT_FALSE(window->document().Modified);
}

TEST_F(FileCommandsTest, NothingIsMergedWhenTheSaveQuestionIsCancelled)
{
    show();
    open(threeArteries());
    window->document().Modified = true;
    // Cancel at the save question for the modified document stops the whole drop.
    prompter.Answers.push_back(TAnswer::Cancel);

    // Calls OpenDroppedFiles directly, without the drag events.
    files().OpenDroppedFiles({example("Main Street.Dgm"), example("Crossing Arteries.Dgm")});

    EXPECT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(children().size(), 3);
    EXPECT_EQ(window->windowTitle(), "Korvara [Three.Dgm]");
}

struct TSaveKindCase
{
    // Index into kSaveFilters.
    int Filter;
    const char *Written; // the name the file gets
    int Version; // of a diagram file; 0 for a picture
};

class SaveKindTest : public FileCommandsTest, public ::testing::WithParamInterface<TSaveKindCase>
{
};

TEST_P(SaveKindTest, WritesWhatItSays)
{
    const TSaveKindCase &kind = GetParam();
    show();
    open(example("Main Street.Dgm"));
    window->document().Modified = true;
    TDiagramForm *diagram = form(0);
    // At 150% zoom, the PNG shows that the zoom is used, while the SVG shows that it is not.
    diagram->ApplyZoomIndex(ZoomIndexFor(150, false));
    ProcessEvents();
    dialogs.SaveAnswers.push_back({path("Out"), kind.Filter});

    choose("&File", "Save &As...");

    ASSERT_EQ(dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(dialogs.SaveRequests[0].Filters, kSaveFilters);
    // The dialog starts on filter 1, the Diagram Files kind.
    EXPECT_EQ(dialogs.SaveRequests[0].FilterIndex, 1);
    const QString written = path(kind.Written);
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_TRUE(prompter.Asked.empty());
    const DiagramParmRecord &parms = diagram->artery().DiagramParms;
    const int ppi = diagram->surface()->logicalDpiX();
    // A diagram kind writes the stream at its version, renames the document and marks it saved.
    if (kind.Version > 0) {
        EXPECT_EQ(FileBytes(written), StreamBytes(window->document(), kind.Version));
        EXPECT_EQ(window->documentFileName(), written);
        EXPECT_FALSE(window->document().Modified);
        return;
    }
    // A picture leaves the document as it was.
    EXPECT_EQ(window->documentFileName(), path("Main Street.Dgm"));
    EXPECT_EQ(window->windowTitle(), "Korvara [Main Street.Dgm]");
    EXPECT_TRUE(window->document().Modified);
    if (QString(kind.Written).endsWith(".png")) {
        const QImage image(written);
        EXPECT_EQ(image.size(),
                  QSize(ZoomedPixels(ppi, parms.Width, 150), ZoomedPixels(ppi, parms.Height, 150)));
        EXPECT_EQ(image.size(), diagram->surface()->diagramSize(150));
    } else {
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        EXPECT_TRUE(svg.contains("<title>Korvara 6.0</title>")) << svg.left(600).toStdString();
        EXPECT_TRUE(svg.contains("<desc>Time-Space or Platoon-Progression Diagram</desc>"));
        // True size: no zoom and no margins.
        const QString viewBox = QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                    .arg(qRound(ppi * static_cast<double>(parms.Width)))
                                    .arg(qRound(ppi * static_cast<double>(parms.Height)));
        EXPECT_TRUE(svg.contains(viewBox.toLatin1())) << viewBox.toStdString();
    }
}

// Filters 1, 3 and 4 write diagram streams at versions 13, 12 and 11; filters 0 and 2 write
// pictures.
INSTANTIATE_TEST_SUITE_P(Kinds, SaveKindTest,
                         ::testing::Values(TSaveKindCase {0, "Out.png", 0},
                                           TSaveKindCase {1, "Out.Dgm", 13},
                                           TSaveKindCase {2, "Out.svg", 0},
                                           TSaveKindCase {3, "Out.Dgm", 12},
                                           TSaveKindCase {4, "Out.Dgm", 11}));

TEST_F(FileCommandsTest, ANameOfAnotherKindTakesTheChosenKindsExtension)
{
    show();
    open(example("Main Street.Dgm"));
    // A .Dgm name with the SVG filter is written as Picture.svg, so the chosen kind wins over the
    // typed extension.
    dialogs.SaveAnswers.push_back({path("Picture.Dgm"), 2});

    choose("&File", "Save &As...");

    EXPECT_TRUE(QFile::exists(path("Picture.svg")));
    EXPECT_FALSE(QFile::exists(path("Picture.Dgm")));
}

TEST_F(FileCommandsTest, ExtractWritesTheCurrentArteryAloneWithItsOwnLinks)
{
    show();
    open(threeArteries());
    // Makes artery 2's window current, so Extract picks that artery.
    window->mdiArea()->setActiveSubWindow(children()[1]);
    ProcessEvents();
    TNetwork &network = window->document();
    const std::vector<std::uint8_t> links = StreamBytes(network, 13);
    dialogs.SaveAnswers.push_back({path("Second"), 1});

    choose("&File", "&Extract...");

    ASSERT_EQ(dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(dialogs.SaveRequests[0].Title, "Save Selected Diagram/Artery");
    EXPECT_EQ(dialogs.SaveRequests[0].FileName, "Artery 2");
    // The file holds that artery alone, with the document's records.
    TDiagramArterial &second = *ArteryByNumber(network, 2);
    // Builds the expected bytes the same way. The artery is readied to stand alone, written as the
    // only artery, and then RestoreLinks puts the document's links back.
    const TSavedLinks saved = PrepareStandAloneArtery(network, second);
    TByteWriter alone;
    WriteDiagramStream(alone, network, 13, &second);
    RestoreLinks(second, saved);
    EXPECT_EQ(FileBytes(path("Second.Dgm")), alone.bytes());
    TNetwork read;
    TScriptedPrompter quiet;
    ASSERT_TRUE(OpenDiagramFile(path("Second.Dgm").toStdString(), TReadMode::Open, read, quiet,
                                TPreferences())
                    .Opened);
    EXPECT_EQ(ArteryCount(read), 1);
    // The lone artery in the file keeps a LinkEverything reference {1, 2} at its intersection 2,
    // as the document's artery 2 does.
    EXPECT_EQ(At(read, 1, 2).Links[LinkEverything], (LinkRef {1, 2}));
    // The document keeps its name, its links and its saved state.
    EXPECT_EQ(At(network, 2, 2).Links[LinkEverything], (LinkRef {1, 2}));
    EXPECT_EQ(window->documentFileName(), path("Three.Dgm"));
    EXPECT_FALSE(window->document().Modified);
}

TEST_F(FileCommandsTest, TheSampleOpensFromTheSamplesFolderAndLeavesTheDialogsWhereTheyWere)
{
    show();
    open(threeArteries());
    dialogs.OpenAnswers.push_back({example("Main Street.Dgm"), 0});

    choose("&Help", "&Sample Diagram File...");
    ProcessEvents();

    ASSERT_EQ(dialogs.OpenRequests.size(), 2u);
    // The sample's dialog opens in a Samples folder beside the application and offers only diagram
    // files.
    EXPECT_EQ(QDir(dialogs.OpenRequests[1].Folder),
              QDir(QDir(QApplication::applicationDirPath()).filePath("Samples")));
    EXPECT_EQ(dialogs.OpenRequests[1].Filters, QStringList({"Diagram files (*.Dgm)"}));
    EXPECT_EQ(childCaptions(), QStringList({"Main Street"}));

    // Merge afterwards starts in the test folder again, so the sample's folder doesn't carry over.
    choose("&File", "&Merge...");
    ASSERT_EQ(dialogs.OpenRequests.size(), 3u);
    EXPECT_EQ(QDir(dialogs.OpenRequests[2].Folder), QDir(path(".")));
}

TEST_F(FileCommandsTest, TheFileCommandsHaveTheirCaptionsAndKeys)
{
    show();
    EXPECT_EQ(item("&File", "&New")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(item("&File", "&Open...")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(item("&File", "&Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Merge and Extract need a document and turn on once one is open.
    EXPECT_FALSE(item("&File", "&Merge...")->isEnabled());
    EXPECT_FALSE(item("&File", "&Extract...")->isEnabled());
    EXPECT_EQ(item("&File", "Pr&inter Setup...")->objectName(), "FilePrintSetup");
    open(example("Main Street.Dgm"));
    EXPECT_TRUE(item("&File", "&Merge...")->isEnabled());
    EXPECT_TRUE(item("&File", "&Extract...")->isEnabled());
}

} // namespace
} // namespace korva::test
