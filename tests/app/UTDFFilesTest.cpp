// The UTDF files dialog, the import into the main window, the timing plan
// submenu and the warning window with its list.

#include "app/UTDFFiles.h"

#include "MainWindowTestUtil.h"
#include "app/CommandActions.h"
#include "app/FilePaths.h"
#include "app/ScrollableWarning.h"
#include "app/UTDFCommands.h"
#include "app/UTDFImport.h"
#include "edit/UndoList.h"
#include "edit/UtdfTestNodes.h"
#include "files/UtdfSource.h"
#include "files/UtdfTable.h"
#include "model/Enums.h"
#include "settings/SettingsEntries.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

namespace korva::test {
namespace {

// The exact error text the import shows when the Layout box is empty, compared byte for byte, CR
// LF pair included, so the dialog's wording and this constant must change together.
constexpr const char *kNoLayoutText =
    "No Layout file specified.\r\nAt present, Korvara requires a Layout file to interpret the "
    "data from the other UTDF files.";

// Adds to MainWindowTest the helpers these tests share: writing a node set as UTDF tables, naming
// those tables, opening the files dialog on the main window and catching a modal window while it
// is shown.
class UTDFFiles : public MainWindowTest
{
protected:
    // The tables of a node set as "Net_<Kind>.CSV" in the test's folder.
    void writeTables(TUtdfExchange &exchange)
    {
        // A prompter of its own keeps anything WriteFile might ask out of the fixture's prompter
        // record, which the tests below count.
        TScriptedPrompter quiet;
        // Walks the kinds from UtdfTiming to UtdfVolume inclusive, one table each, and stops the
        // test at the first table that fails to write.
        for (int kind = UtdfTiming; kind <= UtdfVolume; ++kind)
            ASSERT_TRUE(
                MakeUtdfTable(kind, exchange)->WriteFile(FilePath(table(kind)), quiet, false));
    }
    // Builds the name from UtdfKindWords indexed by kind, so the timing kind gives
    // path("Net_Timing.CSV"), the same file the malformed-table test overwrites.
    QString table(int kind) const
    {
        return path(QStringLiteral("Net_%1.CSV").arg(QLatin1String(UtdfKindWords[kind])));
    }

    // A new dialog each call, parented to the main window; since the stored names come back in a
    // second dialog, each test's edits carry over only through the settings.
    std::unique_ptr<TUTDFFilesDlg> dialog()
    {
        return std::make_unique<TUTDFFilesDlg>(*window, window.get());
    }

    // Runs what shows a modal window, handing the window to check once it shows
    // (then closing it); false when none showed.
    static bool withModal(const std::function<void()> &run,
                          const std::function<void(QWidget &)> &check)
    {
        // Written from the timer lambda, which captures it by reference; it stays valid because
        // withModal does not return before the timer has had its chance to fire.
        bool seen = false;
        // The zero-delay timer fires only when an event loop turns, which is inside the modal
        // window's own loop once run() opens it; a direct check here would run before the window
        // existed, and after run() it would already be closed.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen = true;
                check(*modal);
                // Closing ends the modal's local loop, so run() can return.
                modal->close();
            }
        });
        run();
        // If run() showed no modal, the timer has not fired yet; processing events here lets it
        // fire with nothing active, so seen stays false and the timer cannot reach into a later
        // test.
        ProcessEvents();
        return seen;
    }

    // Texts of the timing plan actions in the order the command set lists them.
    QStringList planCaptions() const
    {
        QStringList captions;
        for (QAction *item : window->utdfCommands().timingPlanItems())
            captions << item->text();
        return captions;
    }
};

TEST_F(UTDFFiles, ShowsItsControlsWithTheirDefaults)
{
    const auto dlg = dialog();
    EXPECT_EQ(dlg->windowTitle(), "Universal Traffic Data Format (UTDF) Files");
    const std::vector<std::pair<QString, QString>> boxes = {{"LayoutFile", "Layout.CSV"},
                                                            {"LanesFile", "Lanes.CSV"},
                                                            {"TimingFile", "Timing.CSV"},
                                                            {"PhasingFile", "Phasing.CSV"},
                                                            {"VolumeFile", "Volume.CSV"}};
    for (const auto &[name, text] : boxes) {
        auto *box = dlg->findChild<QLineEdit *>(name);
        ASSERT_TRUE(box) << name.toStdString();
        EXPECT_EQ(box->text(), text);
        // 260 is also the size of each name's slot in the stored settings record checked below,
        // where 1302 bytes are five such slots plus two more bytes.
        EXPECT_EQ(box->maxLength(), 260);
        // Each box's browse button carries the box's name with "Btn" appended.
        EXPECT_TRUE(dlg->findChild<QPushButton *>(name + "Btn"));
    }
    const QString layoutHint =
        "The Layout file must be a .CSV file in order to include the street names";
    EXPECT_EQ(dlg->findChild<QLabel *>("LayoutFileLabel")->text(), "&Layout Data File");
    EXPECT_EQ(dlg->findChild<QLabel *>("LanesFileLabel")->text(), "La&nes Data File");
    // The layout hint sits on the label, the box and its button alike, while the Lanes box has
    // none.
    for (const char *name : {"LayoutFileLabel", "LayoutFile", "LayoutFileBtn"})
        EXPECT_EQ(dlg->findChild<QWidget *>(name)->toolTip(), layoutHint) << name;
    EXPECT_TRUE(dlg->findChild<QWidget *>("LanesFile")->toolTip().isEmpty());

    auto *autoSet = dlg->findChild<QCheckBox *>("UseAutoSetFileNames");
    EXPECT_EQ(autoSet->text(), "&Use Auto-Set for the File Names ");
    // Auto-set starts on, so the renaming tested next is active in a fresh dialog.
    EXPECT_TRUE(autoSet->isChecked());
    auto *stiffen = dlg->findChild<QCheckBox *>("StiffenGrid");
    EXPECT_EQ(stiffen->text(), "Export a strictly rectangular grid");
    EXPECT_EQ(stiffen->toolTip(), "Export a stiffened grid (with links forced to be N,S, E, or W)");
    auto *import = dlg->findChild<QPushButton *>("FilesOpenBtn");
    EXPECT_EQ(import->text(), "&Import");
    EXPECT_TRUE(import->isDefault());
    EXPECT_EQ(import->toolTip(), "Import Universal Traffic Data Format files");
    auto *exportButton = dlg->findChild<QPushButton *>("FilesSaveBtn");
    EXPECT_EQ(exportButton->text(), "&Export");
    // Export and the grid option both start disabled in a dialog opened with nothing imported.
    EXPECT_FALSE(exportButton->isEnabled());
    EXPECT_FALSE(stiffen->isEnabled());
    for (const char *name : {"VolumeFromDate", "VolumeToDate"})
        EXPECT_TRUE(dlg->findChild<QDateEdit *>(name)) << name;
    for (const char *name : {"VolumeFromTime", "VolumeToTime"})
        EXPECT_TRUE(dlg->findChild<QTimeEdit *>(name)) << name;
}

TEST_F(UTDFFiles, AutoSetNamesTheOtherTablesOnEveryChange)
{
    const auto dlg = dialog();
    QLineEdit *timing = dlg->fileBox(UtdfTiming);
    // The word match ignores case, so "tIMINg" is found and each other box gets the same prefix
    // with its own word, e.g. "Run2_" plus "Lanes" plus ".CSV".
    timing->setText("/data/Layout/Run2_tIMINg.CSV"); // the folder's word stays
    EXPECT_EQ(dlg->fileBox(UtdfLanes)->text(), "/data/Layout/Run2_Lanes.CSV");
    EXPECT_EQ(dlg->fileBox(UtdfPhasing)->text(), "/data/Layout/Run2_Phasing.CSV");
    EXPECT_EQ(dlg->fileBox(UtdfLayout)->text(), "/data/Layout/Run2_Layout.CSV");
    EXPECT_EQ(dlg->fileBox(UtdfVolume)->text(), "/data/Layout/Run2_Volume.CSV");

    // Typing, one character at a time.
    QLineEdit *volume = dlg->fileBox(UtdfVolume);
    volume->clear();
    // Each insert is a text change, so auto-set runs on every keystroke; after the last one the
    // timing box has the prefix "AM" but no extension yet.
    for (QChar c : QStringLiteral("AMvolume"))
        volume->insert(c);
    EXPECT_EQ(dlg->fileBox(UtdfTiming)->text(), "AMTiming");
    emit volume->editingFinished(); // leaving the box: the extension comes
    // The extension is added only when editing finishes, and the other boxes follow that change
    // too.
    EXPECT_EQ(volume->text(), "AMvolume.CSV");
    EXPECT_EQ(dlg->fileBox(UtdfTiming)->text(), "AMTiming.CSV");

    // A name without its own word, or auto-set off: the others stay.
    dlg->fileBox(UtdfLayout)->setText("network.csv");
    EXPECT_EQ(dlg->fileBox(UtdfLanes)->text(), "AMLanes.CSV");
    // Once auto-set is off, even a name that holds a kind word no longer spreads.
    dlg->findChild<QCheckBox *>("UseAutoSetFileNames")->setChecked(false);
    dlg->fileBox(UtdfLanes)->setText("PM_Lanes.dat");
    EXPECT_EQ(dlg->fileBox(UtdfTiming)->text(), "AMTiming.CSV");
}

TEST_F(UTDFFiles, BrowsesThroughTheFileDialog)
{
    const auto dlg = dialog();
    // Queues one scripted answer; the second browse finds the queue empty.
    dialogs.OpenAnswers.push_back({path("Peak_Layout.Dat"), 1});
    dlg->browseButton(UtdfLayout)->click();
    ASSERT_EQ(dialogs.OpenRequests.size(), 1u);
    const TFileDialogRequest &request = dialogs.OpenRequests[0];
    EXPECT_EQ(request.Title, "Select UTDF Layout Data File");
    EXPECT_EQ(request.Filters,
              QStringList({"Comma-delimited Files (*.CSV)", "Column-aligned Files (*.Dat)"}));
    EXPECT_EQ(request.DefaultSuffix, "CSV");
    // The request starts from the box's current name, here the default Layout.CSV.
    EXPECT_EQ(request.FileName, "Layout.CSV");
    EXPECT_EQ(dlg->fileBox(UtdfLayout)->text(), path("Peak_Layout.Dat"));
    // A chosen file goes through auto-set like typed text, keeping its own extension:
    // Peak_Layout.Dat gives Peak_Phasing.Dat.
    EXPECT_EQ(dlg->fileBox(UtdfPhasing)->text(), path("Peak_Phasing.Dat"));

    dlg->browseButton(UtdfLanes)->click(); // cancelled: the name stays
    EXPECT_EQ(dialogs.OpenRequests.back().Title, "Select UTDF Lanes Data File");
    EXPECT_EQ(dlg->fileBox(UtdfLanes)->text(), path("Peak_Lanes.Dat"));
}

TEST_F(UTDFFiles, StoresItsNamesAndBoxesAs1302BytesWithItsPlacement)
{
    {
        // The inner scope ends the dialog before the settings are read, so the record checked
        // below was written by the time the dialog was rejected or destroyed.
        const auto dlg = dialog();
        dlg->fileBox(UtdfTiming)->setText("Run2_Timing.CSV");
        dlg->findChild<QCheckBox *>("UseAutoSetFileNames")->setChecked(false);
        dlg->fileBox(UtdfVolume)->setText(QString::fromUtf8("Z\xC3\xA4hlung.csv"));
        // Rejecting, not accepting: the names are stored even when the dialog is cancelled.
        dlg->reject();
    }
    const auto bytes = window->settings().binaryValue("UTDFFileNames");
    ASSERT_TRUE(bytes);
    // Slots sit at kind order times 260: Timing at 0, Phasing at 260, Layout at 780, Volume at
    // 1040, then the two trailing bytes at 1300 and 1301.
    ASSERT_EQ(bytes->size(), 1302u);
    // Copies size bytes from offset, so the checks below also cover the zero padding after each
    // name.
    const auto at = [&](std::size_t offset, std::size_t size) {
        return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(offset),
                           bytes->begin() + static_cast<std::ptrdiff_t>(offset + size));
    };
    // Sixteen bytes: fifteen characters and one terminating zero.
    EXPECT_EQ(at(0, 16), std::string("Run2_Timing.CSV\0", 16));
    EXPECT_EQ(at(260, 18), std::string("Run2_Phasing.CSV\0\0", 18));
    EXPECT_EQ(at(3 * 260, 17), std::string("Run2_Layout.CSV\0\0", 17));
    EXPECT_EQ(at(4 * 260, 13), std::string("Z\xE4hlung.csv\0\0", 13)); // Windows-1252
    EXPECT_EQ((*bytes)[1300], 0); // auto-set off
    // The second trailing byte is zero as well in this case.
    EXPECT_EQ((*bytes)[1301], 0);
    EXPECT_TRUE(window->settings().placementText("UTDFFileNames"));

    // The new dialog reads the record back, including the Lanes name auto-set filled in before it
    // was turned off.
    const auto again = dialog();
    EXPECT_EQ(again->fileBox(UtdfLanes)->text(), "Run2_Lanes.CSV");
    EXPECT_EQ(again->fileBox(UtdfVolume)->text(), QString::fromUtf8("Z\xC3\xA4hlung.csv"));
    EXPECT_FALSE(again->findChild<QCheckBox *>("UseAutoSetFileNames")->isChecked());
}

TEST_F(UTDFFiles, WithoutALayoutNameTheImportStopsWithItsMessage)
{
    show();
    open(example("Main Street.Dgm"));
    const auto dlg = dialog();
    // The Layout name is cleared after the other boxes were set, so only the Layout check can stop
    // the import.
    dlg->fileBox(UtdfLayout)->clear();
    dlg->findChild<QPushButton *>("FilesOpenBtn")->click();
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    EXPECT_EQ(prompter.Asked[0].Text, kNoLayoutText);
    // An error with OK and Help buttons, and the open diagram stays as it was.
    EXPECT_EQ(prompter.Asked[0].Buttons, BtnOk | BtnHelp);
    EXPECT_EQ(window->documentFileName(), path("Main Street.Dgm"));
}

TEST_F(UTDFFiles, AMalformedTableStopsTheImportSayingWhere)
{
    TUtdfExchange exchange;
    AddTwoPlans(exchange);
    writeTables(exchange);
    // Replaces the written timing table with one whose data row has "8o" where a number is
    // expected.
    writeFile("Net_Timing.CSV", [] {
        const std::string text = "Timing Plans\r\nPlanID,IntID,CL,S1\r\nAM,1,8o,10\r\n";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    const auto dlg = dialog();
    dlg->fileBox(UtdfLayout)->setText(table(UtdfLayout));
    dlg->findChild<QPushButton *>("FilesOpenBtn")->click();
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    EXPECT_EQ(QString::fromStdString(prompter.Asked[0].Text),
              "file \"" + table(UtdfTiming)
                  + "\", line 3: Invalid character \"8o\". Cannot convert to number.");
    // Neither the document nor the exchange keeps any part of the failed import.
    EXPECT_TRUE(window->document().arteries().empty());
    EXPECT_TRUE(window->utdfExchange().nodes().empty());
}

TEST_F(UTDFFiles, ImportReplacesTheDocumentOnlyOnceItMayClose)
{
    TUtdfExchange exchange;
    AddTwoPlans(exchange);
    // Node 2's east leg points at node 99, which is never added, giving exactly one dangling leg
    // for the warning to list.
    exchange.find(2)->Layout.LegIDs[E] = 99; // no such node
    writeTables(exchange);
    show();
    open(example("Main Street.Dgm"));
    window->document().Modified = true;
    const auto dlg = dialog();
    // Through auto-set this one name also points the Layout box at the written Layout table, as
    // the next check confirms.
    dlg->fileBox(UtdfTiming)->setText(table(UtdfTiming));
    EXPECT_EQ(dlg->fileBox(UtdfLayout)->text(), table(UtdfLayout));
    QPushButton *import = dlg->findChild<QPushButton *>("FilesOpenBtn");

    // The nodes with missing neighbours in a window of their own.
    const auto checkWarning = [](QWidget &shown) {
        auto *warning = qobject_cast<TScrollableWarningWindow *>(&shown);
        ASSERT_TRUE(warning);
        EXPECT_EQ(warning->windowTitle(), "Warning");
        EXPECT_EQ(warning->text()->text(),
                  "The following nodes have dangling legs.\nThey reference connecting nodes that "
                  "are missing from the UTDF Layout Data file.");
        EXPECT_EQ(warning->list()->toPlainText(), "Node #2 connects to missing nodes(s):\n\t#99");
    };
    // The first attempt answers Cancel to the save question about the modified diagram.
    prompter.Answers = {TAnswer::Cancel};
    // The warning shows on the cancelled attempt as well, yet the file name and the empty exchange
    // below show nothing was replaced.
    EXPECT_TRUE(withModal([&] { import->click(); }, checkWarning));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, "Save changes to diagram file?");
    EXPECT_EQ(window->documentFileName(), path("Main Street.Dgm"));
    EXPECT_TRUE(window->utdfExchange().nodes().empty());

    prompter.Answers = {TAnswer::No};
    EXPECT_TRUE(withModal([&] { import->click(); }, checkWarning));
    // Answering No drops the old diagram; the imported one is unnamed and counts as modified.
    EXPECT_EQ(window->documentFileName(), "NoName.Dgm");
    EXPECT_TRUE(window->document().Modified);
    ASSERT_EQ(window->document().arteries().size(), 1u);
    EXPECT_EQ(window->document().arteries()[0]->intersections().size(), 2u);
    // The child window's caption joins the artery name and the current plan.
    EXPECT_EQ(childCaptions(), QStringList {"Main St, AM"});
    EXPECT_EQ(window->utdfExchange().nodes().size(), 2u);
    EXPECT_EQ(planCaptions(), QStringList({"AM", "PM"}));
    EXPECT_TRUE(window->utdfCommands().timingPlanMenu()->menuAction()->isEnabled());
}

TEST_F(UTDFFiles, TheSubmenuSwitchesPlansAndSwitchingBackRestoresTheTiming)
{
    TUtdfExchange exchange;
    AddTwoPlans(exchange);
    writeTables(exchange);
    show();
    // The first plan command is disabled while nothing has been imported.
    QAction *first = window->commands().action(TCommand::TimingPlan11);
    EXPECT_FALSE(first->isEnabled());
    // Answer for the browse made inside the modal dialog below.
    dialogs.OpenAnswers.push_back({table(UtdfLayout), 0});
    // The menu command opens the files dialog modally, so browsing and importing all run inside
    // the check.
    EXPECT_TRUE(withModal([&] { choose("&File", "&Import/Export UTDF..."); },
                          [&](QWidget &shown) {
                              auto *dlg = qobject_cast<TUTDFFilesDlg *>(&shown);
                              ASSERT_TRUE(dlg);
                              dlg->browseButton(UtdfLayout)->click();
                              dlg->findChild<QPushButton *>("FilesOpenBtn")->click();
                          }));
    ASSERT_EQ(window->document().arteries().size(), 1u);
    // With two plans imported, the first plan command becomes enabled.
    EXPECT_TRUE(first->isEnabled());
    const auto crossing = [this] {
        return window->document().arteries()[0]->intersections()[1].get();
    };
    EXPECT_EQ(window->document().Parameters.CycleLength, 80);
    crossing()->Offset = 40; // an edit under AM
    // Records an undo entry so the plan switch can be seen to clear the undo history.
    window->undoList().record(TUndoKind::NetworkOperation, {}); // something to take back
    window->RefreshCommandState();
    ASSERT_TRUE(window->commands().action(TCommand::EditUndo)->isEnabled());

    // Choosing PM loads that plan's timing: cycle 100 and offset 30 for the second intersection.
    choose("&File", "PM");
    EXPECT_EQ(window->utdfExchange().CurrentPlan, "PM");
    EXPECT_EQ(window->document().Parameters.CycleLength, 100);
    EXPECT_FLOAT_EQ(crossing()->Offset, 30);
    EXPECT_EQ(childCaptions(), QStringList {"Main St, PM"});
    EXPECT_FALSE(window->commands().action(TCommand::EditUndo)->isEnabled());

    // Going back to AM gives the edited offset 40, not the one in the files, so AM's timing was
    // kept when PM was chosen; the comparison allows 1e-4 of difference.
    choose("&File", "AM");
    EXPECT_EQ(window->document().Parameters.CycleLength, 80);
    EXPECT_NEAR(crossing()->Offset, 40, 1e-4);
    EXPECT_EQ(childCaptions(), QStringList {"Main St, AM"});

    // Closing the document forgets the plans.
    prompter.Answers = {TAnswer::No};
    // Answering No to the save question lets Close go ahead without saving.
    choose("&File", "&Close");
    EXPECT_TRUE(window->utdfExchange().nodes().empty());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(window->utdfCommands().timingPlanMenu()->menuAction()->isEnabled());
}

TEST_F(UTDFFiles, CountsOutsideTheRangeAreTakenWhenTheUserSaysSo)
{
    TUtdfExchange exchange;
    AddTwoPlans(exchange);
    // Counts are in 15-minute intervals, which the hourly volume below is scaled from.
    exchange.CountDuration = 15;
    for (int minute : {0, 15}) {
        TUtdfCount count;
        // Two counts, at 17:00 and 17:15 on one day, with 100 and 140 northbound through vehicles.
        count.DateTime = UtdfDateTime(QDate(2024, 3, 5), QTime(17, minute));
        count.TimeOfDay = 1700 + minute;
        count.Volumes[UtdfT][N] = minute == 0 ? 100 : 140;
        exchange.find(1)->Counts.push_back(count);
    }
    writeTables(exchange);
    const auto dlg = dialog();
    dlg->fileBox(UtdfLayout)->setText(table(UtdfLayout));
    // The selected range covers only the first two days of 2020, so neither count falls in it.
    dlg->findChild<QDateEdit *>("VolumeFromDate")->setDate(QDate(2020, 1, 1));
    dlg->findChild<QDateEdit *>("VolumeToDate")->setDate(QDate(2020, 1, 2));
    // Yes takes the counts from the file anyway.
    prompter.Answers = {TAnswer::Yes};
    dlg->findChild<QPushButton *>("FilesOpenBtn")->click();
    ASSERT_FALSE(prompter.Asked.empty());
    const QLocale locale;
    // The dates in the question are written in the current locale's long format.
    const QString expected =
        QStringLiteral("The Volume Data file has no counts in the \"From - To\" range you "
                       "selected.\r\nThe counts in the file are between 17:00:00, %1 and "
                       "17:15:00, %1.\r\nWould you like to use these volume counts anyway?")
            .arg(locale.toString(QDate(2024, 3, 5), QLocale::LongFormat));
    EXPECT_EQ(QString::fromStdString(prompter.Asked[0].Text), expected);
    EXPECT_EQ(prompter.Asked[0].Buttons, BtnYes | BtnNo | BtnHelp);
    // After Yes, the dialog's range moves to the span of the counts in the file.
    EXPECT_EQ(dlg->findChild<QDateEdit *>("VolumeFromDate")->date(), QDate(2024, 3, 5));
    EXPECT_EQ(dlg->findChild<QTimeEdit *>("VolumeToTime")->time(), QTime(17, 15));
    ASSERT_EQ(window->document().arteries().size(), 1u);
    // (100 + 140) vehicles in two quarter hours: 480 an hour.
    const IntersectionLink &x = *window->document().arteries()[0]->intersections()[0];
    // Average 120 vehicles a quarter hour times four quarters gives 480 an hour.
    const int volume = x.Approaches[0].LaneGroups[LgThrough].Volume;
    const int reverse = x.Approaches[1].LaneGroups[LgThrough].Volume;
    // The larger of the two approaches is taken, so the test holds whichever of the first two
    // approaches receives the northbound through volume.
    EXPECT_EQ(std::max(volume, reverse), 480);
}

TEST_F(UTDFFiles, TheLayoutBoxTakesACombinedFile)
{
    const QString combined = path("Corridor.csv");
    // One file with the sections [Network], [Nodes], [Links], [Lanes], [Phases] and [Timeplans],
    // each headed by its title and column row.
    writeFile("Corridor.csv", [] {
        const std::string text = "[Network]\r\nNetwork Settings\r\nRECORDNAME,DATA\r\n"
                                 "UTDFVERSION,7\r\n\r\n"
                                 "[Nodes]\r\nNode Data\r\nINTID,TYPE,X,Y,Z,DESCRIPTION\r\n"
                                 "1,0,0,0,0,First\r\n2,0,0,1000,0,Second\r\n\r\n"
                                 "[Links]\r\nLink Data\r\nRECORDNAME,INTID,NB,SB\r\n"
                                 "Up ID,1,,2\r\nName,1,,Oak Ave\r\n"
                                 "Up ID,2,1,\r\nName,2,Oak Ave,\r\n\r\n"
                                 "[Lanes]\r\nLane Group Data\r\nRECORDNAME,INTID,NBT,SBT\r\n"
                                 "Lanes,1,2,2\r\nLanes,2,2,2\r\n"
                                 "Phase1,1,2,6\r\nPhase1,2,2,6\r\n\r\n"
                                 "[Phases]\r\nPhasing Data\r\nRECORDNAME,INTID,D2,D6\r\n"
                                 "BRP,1,111,211\r\nBRP,2,111,211\r\n"
                                 "MaxGreen,1,40,40\r\nMaxGreen,2,40,40\r\n\r\n"
                                 "[Timeplans]\r\nTiming Plan Settings\r\nRECORDNAME,INTID,DATA\r\n"
                                 "Cycle Length,1,90\r\nCycle Length,2,90\r\n"
                                 "Offset,1,0\r\nOffset,2,20\r\n";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    const auto dlg = dialog();
    // The test passes only if the import never needs this missing file once the Layout box names a
    // combined file.
    dlg->fileBox(UtdfTiming)->setText(path("Missing_Timing.CSV")); // not read
    dlg->fileBox(UtdfLayout)->setText(combined);
    bool warned = withModal([&] { dlg->findChild<QPushButton *>("FilesOpenBtn")->click(); },
                            [](QWidget &shown) {
                                auto *warning = qobject_cast<TScrollableWarningWindow *>(&shown);
                                ASSERT_TRUE(warning);
                                EXPECT_EQ(warning->list()->toPlainText(),
                                          "Line 4: [Network] UTDF version 7 is read as version 8.");
                            });
    EXPECT_TRUE(warned);
    // Any question asked during the import fails the test and shows its text.
    for (const TAsked &asked : prompter.Asked)
        ADD_FAILURE() << asked.Text;
    ASSERT_EQ(window->document().arteries().size(), 1u);
    EXPECT_EQ(window->document().arteries()[0]->intersections().size(), 2u);
    // The single plan is named after the combined file's base name.
    EXPECT_EQ(planCaptions(), QStringList {"Corridor"});
    // With only one plan, the first plan command stays disabled.
    EXPECT_FALSE(window->commands().action(TCommand::TimingPlan11)->isEnabled()); // one plan
}

TEST(ScrollableWarningWindow, ShowsItsTextAboveTheLinesAndHelpWithATopic)
{
    TScrollableWarning warning;
    warning.Text = "Some nodes are odd.\r\nSee below.";
    warning.Lines = {"Node #7 connects to missing nodes(s):", "\t#8", "\t#9"};
    TScrollableWarningWindow window(warning);
    EXPECT_EQ(window.windowTitle(), "Warning");
    // The CR LF in the text is shown as a single line break.
    EXPECT_EQ(window.text()->text(), "Some nodes are odd.\nSee below.");
    EXPECT_EQ(window.list()->toPlainText(), "Node #7 connects to missing nodes(s):\n\t#8\n\t#9");
    EXPECT_TRUE(window.list()->isReadOnly());
    // Without a help topic no Help button is shown; setting any topic, here 147, adds it.
    EXPECT_FALSE(window.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help));
    warning.HelpTopic = 147;
    TScrollableWarningWindow withHelp(warning);
    EXPECT_TRUE(withHelp.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help));
}

} // namespace
} // namespace korva::test
