/*
 * Tests of File > Save, Save As, Close and Exit in the main window, driven through its menu items
 * with the fixture's scripted prompter and file dialogs. Each test opens a fresh copy of an
 * example file and may edit it through Change, the zoom box or a child window's geometry. It then
 * chooses a command and checks the file's bytes against the document streamed at a given version,
 * along with the questions asked, the save dialogs requested and the window title. Save is
 * expected to copy the window state into the document before writing.
 */
#include "MainWindowTestUtil.h"
#include "files/Backup.h"
#include "model/Defaults.h"

#include <QComboBox>
#include <QDir>

namespace korva::test {
namespace {

using SaveTest = MainWindowTest;

// The user picks an item of the zoom box.
void ChooseZoom(TKORVAMainMDI &window, const QString &text)
{
    auto *box = window.findChild<QComboBox *>("ScaleBox");
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to reach the window's zoom handler.
    emit box->activated(index);
}

// Somebody edited the document.
void Change(TKORVAMainMDI &window)
{
    // A cycle length of 95 is easy to read back from a saved file, and setting Modified is what
    // makes Close ask about saving.
    window.document().Parameters.CycleLength = 95.0f;
    window.document().Modified = true;
}

// The confirmation text and buttons that Close must show for a document with unsaved changes.
const std::string kSaveChanges = "Save changes to diagram file?";
constexpr unsigned kSaveChangesButtons = BtnYes | BtnNo | BtnCancel | BtnHelp;

TEST_F(SaveTest, SaveWritesTheDocumentWithItsWindowState)
{
    show();
    const QString file = example("Main Street.Dgm");
    const std::vector<std::uint8_t> original = FileBytes(file);
    open(file);
    ChooseZoom(*window, "150%");
    // The first child window's normal geometry, which Save must copy into the first artery's
    // WindowPlacement.
    children()[0]->setGeometry(40, 30, 600, 420);
    ProcessEvents();

    choose("&File", "&Save");

    const TDiagramArterial &artery = *window->document().arteries().front();
    EXPECT_EQ(artery.WindowPlacement, (WindowPlacementRecord {40, 30, 600, 420, 0}));
    EXPECT_EQ(artery.DiagramParms.Zoom, 10); // "150%"
    EXPECT_EQ(window->document().Parameters.ActiveDiagram, 1);
    // The file must equal the document streamed at version 13 after Save has put the window state
    // into it, and it must differ from the example because that state changed.
    EXPECT_EQ(FileBytes(file), StreamBytes(window->document(), 13));
    EXPECT_NE(FileBytes(file), original);
    // The file as it was before is kept in the backup folder.
    EXPECT_EQ(FileBytes(QDir(path(BackupFolderName)).filePath("Main Street.Dgm")), original);
    // Saving to a file that already has a name asks nothing and opens no save dialog.
    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_TRUE(dialogs.SaveRequests.empty());
    EXPECT_EQ(window->windowTitle(), "Korvara [Main Street.Dgm]");
}

TEST_F(SaveTest, AMaximisedWindowKeepsItsNormalPlacement)
{
    show();
    const QString file = example("Main Street.Dgm");
    open(file);
    children()[0]->setGeometry(40, 30, 600, 420);
    ProcessEvents();
    // Maximising changes the child's displayed geometry, but the saved placement must keep the
    // normal geometry set just before, with only the last field going from 0 to 2.
    children()[0]->showMaximized();
    ProcessEvents();

    choose("&File", "&Save");

    EXPECT_EQ(window->document().arteries().front()->WindowPlacement,
              (WindowPlacementRecord {40, 30, 600, 420, 2}));
    EXPECT_EQ(FileBytes(file), StreamBytes(window->document(), 13));
}

TEST_F(SaveTest, SaveAsOffersTheDiagramKindsAndWritesTheChosenOne)
{
    show();
    open(example("Main Street.Dgm"));
    // The scripted answer gives the name Copy without a suffix and filter index 3. The expected
    // Copy.Dgm shows the window adds the suffix, and the expected bytes show this filter writes
    // stream version 12 rather than 13.
    dialogs.SaveAnswers.push_back({path("Copy"), 3});

    choose("&File", "Save &As...");

    ASSERT_EQ(dialogs.SaveRequests.size(), 1u);
    const TFileDialogRequest &request = dialogs.SaveRequests.front();
    EXPECT_EQ(request.Title, "Save Diagram File");
    EXPECT_EQ(request.Filters,
              QStringList({"Bitmap Files (*.png)", "Diagram Files (*.Dgm)", "Picture Files (*.svg)",
                           "KORVA 5.0 Diagram Files (*.Dgm)", "KORVA 4.0 Diagram Files (*.Dgm)"}));
    EXPECT_EQ(request.FilterIndex, 1);
    // The current file's name is offered without its suffix, in the file's own folder.
    EXPECT_EQ(request.FileName, "Main Street");
    EXPECT_EQ(QDir(request.Folder), QDir(path(".")));
    EXPECT_EQ(request.DefaultSuffix, "Dgm");

    EXPECT_EQ(FileBytes(path("Copy.Dgm")), StreamBytes(window->document(), 12));
    EXPECT_EQ(window->windowTitle(), "Korvara [Copy.Dgm]");
    EXPECT_EQ(window->documentFileName(), path("Copy.Dgm"));
    // After a successful Save As the window takes the new name and the document counts as saved.
    EXPECT_FALSE(window->document().Modified);
}

TEST_F(SaveTest, ACancelledSaveAsChangesNothing)
{
    show();
    const QString file = example("Main Street.Dgm");
    const std::vector<std::uint8_t> original = FileBytes(file);
    open(file);
    Change(*window);

    // No SaveAnswers are queued, so the scripted dialog returns no answer, which acts as a cancel.
    choose("&File", "Save &As...");

    EXPECT_EQ(dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(FileBytes(file), original);
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(window->windowTitle(), "Korvara [Main Street.Dgm]");
}

TEST_F(SaveTest, AFailedSaveIsReportedAndTheDocumentStaysChanged)
{
    show();
    open(example("Main Street.Dgm"));
    Change(*window);
    // A path inside a folder that does not exist in the temporary folder, so writing it fails.
    const QString unwritable = path("No Such Folder/Main.Dgm");
    dialogs.SaveAnswers.push_back({unwritable, 1});

    choose("&File", "Save &As...");

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    // rfind with position 0 can only match at the start, so this checks that the message begins
    // with the quoted path and allows more text after it.
    EXPECT_EQ(prompter.Asked[0].Text.rfind(
                  "The file could not be saved:\r\t\"" + unwritable.toStdString() + "\"", 0),
              0u);
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(window->windowTitle(), "Korvara [Main Street.Dgm]");
}

TEST_F(SaveTest, CloseWithoutChangesAsksNothing)
{
    show();
    open(example("Main Street.Dgm"));

    choose("&File", "&Close");

    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_TRUE(children().isEmpty());
    EXPECT_TRUE(window->document().arteries().empty());
    EXPECT_EQ(window->windowTitle(), "Korvara");
    EXPECT_EQ(window->documentFileName(), "NoName.Dgm");
    // With nothing modified, Close clears the document, restores the untitled name NoName.Dgm and
    // disables Close itself.
    EXPECT_FALSE(item("&File", "&Close")->isEnabled());
}

TEST_F(SaveTest, CloseAfterAChangeAsksAndCancelKeepsTheDocument)
{
    show();
    const QString file = example("Main Street.Dgm");
    const std::vector<std::uint8_t> original = FileBytes(file);
    open(file);
    Change(*window);
    // Cancel at the save prompt must abort the close and leave the window, the edit and the file
    // untouched.
    prompter.Answers.push_back(TAnswer::Cancel);

    choose("&File", "&Close");

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(prompter.Asked[0].Text, kSaveChanges);
    EXPECT_EQ(prompter.Asked[0].Buttons, kSaveChangesButtons);
    EXPECT_EQ(childCaptions(), QStringList({"Main Street"}));
    EXPECT_EQ(window->windowTitle(), "Korvara [Main Street.Dgm]");
    EXPECT_EQ(window->document().Parameters.CycleLength, 95.0f);
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(FileBytes(file), original);
}

TEST_F(SaveTest, CloseAfterAChangeAnsweredNoClosesWithoutSaving)
{
    show();
    const QString file = example("Main Street.Dgm");
    const std::vector<std::uint8_t> original = FileBytes(file);
    open(file);
    Change(*window);
    // No closes without writing, so the file keeps its original bytes.
    prompter.Answers.push_back(TAnswer::No);

    choose("&File", "&Close");

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, kSaveChanges);
    EXPECT_TRUE(children().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Korvara");
    EXPECT_EQ(FileBytes(file), original);
}

TEST_F(SaveTest, CloseAfterAChangeAnsweredYesSavesThenCloses)
{
    show();
    const QString file = example("Main Street.Dgm");
    open(file);
    Change(*window);
    // What the save writes: the document with its window state.
    window->refreshDocumentFromWindows();
    // The expected bytes are taken at version 13, the version that File > Save writes.
    const std::vector<std::uint8_t> expected = StreamBytes(window->document(), 13);
    prompter.Answers.push_back(TAnswer::Yes);

    choose("&File", "&Close");

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, kSaveChanges);
    EXPECT_EQ(FileBytes(file), expected);
    EXPECT_TRUE(children().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Korvara");

    // The change is in the file.
    open(file);
    // Reopening the saved file shows the cycle length of 95 was written to disk.
    EXPECT_EQ(window->document().Parameters.CycleLength, 95.0f);
}

TEST_F(SaveTest, AnUntitledDocumentAsksForANameAndACancelKeepsIt)
{
    show();
    // An untitled document with one artery of three intersections, marked modified so that Close
    // asks.
    TNetwork untitled;
    TDiagramArterial &artery = NewArtery(untitled, window->preferences());
    AddNewIntersections(untitled, artery, 3, window->preferences());
    untitled.Modified = true;
    window->replaceDocument(std::move(untitled));
    ProcessEvents();
    ASSERT_EQ(window->documentFileName(), "NoName.Dgm");
    // Yes needs a file name, and with no SaveAnswers queued the save dialog cancels, so the close
    // must stop and keep the document.
    prompter.Answers.push_back(TAnswer::Yes);

    choose("&File", "&Close");

    ASSERT_EQ(dialogs.SaveRequests.size(), 1u);
    // The untitled name is offered without its .Dgm suffix.
    EXPECT_EQ(dialogs.SaveRequests[0].FileName, "NoName");
    EXPECT_EQ(children().size(), 1);
    EXPECT_EQ(window->document().arteries().size(), 1u);
}

TEST_F(SaveTest, ExitWithAChangeAnsweredCancelKeepsTheProgramRunning)
{
    show();
    open(example("Main Street.Dgm"));
    Change(*window);
    // Cancel at Exit's save prompt keeps the main window shown and its child window open.
    prompter.Answers.push_back(TAnswer::Cancel);

    choose("&File", "E&xit");

    EXPECT_EQ(prompter.Asked.size(), 1u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(children().size(), 1);
}

TEST_F(SaveTest, ExitStoresTheWindowPlacement)
{
    show();
    window->setGeometry(60, 50, 900, 650);
    ProcessEvents();

    choose("&File", "E&xit");

    EXPECT_FALSE(window->isVisible());
    // A fresh store on the same ini file reads the placement the exiting window wrote, which must
    // hold the 900 by 650 size.
    const std::optional<QString> stored = TSettingsStore(iniFile()).placementText("MainWindow");
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->contains("W=900,H=650")) << stored->toStdString();
}

} // namespace
} // namespace korva::test
