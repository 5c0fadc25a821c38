// The trip-log page: its rows, sorting, dragging, the check commands,
// renaming in place, the properties dialog and the clipboard.

#include "TripLogTestUtil.h"
#include "app/TripLogPropertiesDlg.h"
#include "edit/UndoList.h"
#include "files/TripLogClipboard.h"
#include "gps/TripLogRecorder.h"
#include "gps/TripLogTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace korva::test {
namespace {

// Start times count days since 1899, as MakeTripLog expects.
constexpr double Day = 39000.0; // a date in 2006

// Fixture for the page's list, with helpers that add logs, read their visibility and drag rows.
class TripLogsPage : public TripLogPageTest
{
protected:
    // Names differ in case, sizes and durations in their number of digits.
    void addThree()
    {
        // Start times order the logs alpha (0.1), charlie (0.2), Bravo (0.3); sizes are 12, 2 and
        // 3; durations 43200, 50 and 7200 s.
        addLog(MakeTripLog("Bravo", Day + 0.3, TripAfter, {0, 5, 7200}));
        addLog(
            MakeTripLog("alpha", Day + 0.1, TripBefore, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 43200}));
        addLog(MakeTripLog("charlie", Day + 0.2, TripNeither, {0, 50}));
    }
    void addFour()
    {
        // Four logs that differ only in name, each with readings 1 s apart.
        for (const char *name : {"A", "B", "C", "D"})
            addLog(MakeTripLog(name, Day, TripNeither, {0, 1}));
    }
    // Reads each log's Visible flag from the document, in document order.
    std::vector<bool> visible()
    {
        std::vector<bool> shown;
        for (std::size_t i = 0; i < window->document().TripLogs.size(); ++i)
            shown.push_back(log(static_cast<int>(i)).Header.Visible != 0);
        return shown;
    }
    // Drags the selected rows to a point of the list and drops them.
    void dropAt(const QPoint &at)
    {
        // The model builds the drag data from the selected indexes; the unique_ptr owns it because
        // no real drag takes it over.
        std::unique_ptr<QMimeData> data(
            list().model()->mimeData(list().selectionModel()->selectedIndexes()));
        // Enter, move and drop are sent in the order a real drag delivers them.
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list().viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list().viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list().viewport(), &drop);
    }
};

TEST_F(TripLogsPage, RowsShowTheLogsInTheirColours)
{
    addThree();
    // With CustomColor set, Color is used; 0x00336699 holds blue 0x33, green 0x66 and red 0x99,
    // which is the QColor expected below.
    log(0).Header.CustomColor = 1;
    log(0).Header.Color = 0x00336699;
    // The signal makes the list read the changed header again.
    emit window->tripLogsChanged();
    ASSERT_EQ(list().topLevelItemCount(), 3);
    EXPECT_EQ(list().headerItem()->text(ColStartTime), QStringLiteral("Start Time"));
    const QTreeWidgetItem *bravo = list().topLevelItem(0);
    const QTreeWidgetItem *alpha = list().topLevelItem(1);
    EXPECT_EQ(bravo->text(ColType), QStringLiteral("After"));
    EXPECT_EQ(bravo->text(ColDuration), QStringLiteral("2:00:00"));
    // 43200 s is 12 hours.
    EXPECT_EQ(alpha->text(ColDuration), QStringLiteral("12:00:00"));
    EXPECT_EQ(alpha->text(ColSize), QStringLiteral("12"));
    EXPECT_EQ(alpha->text(ColStartTime), StartTimeText(log(1), false, QLocale::system()));
    // A new log is visible, so its name box is checked.
    EXPECT_EQ(bravo->checkState(ColName), Qt::Checked);
    for (int column = 0; column < ColCount; ++column) {
        EXPECT_EQ(bravo->foreground(column).color(), QColor(0x99, 0x66, 0x33));
        // Slot 23 + Before of the colour table.
        EXPECT_EQ(alpha->foreground(column).color(), QColor(0xFF, 0, 0));
    }
}

TEST_F(TripLogsPage, ACaptionClickSortsAndASecondReverses)
{
    addThree();
    // Names sort without regard to case; start times give alpha, charlie, Bravo; durations 50,
    // 7200, 43200 s and sizes 2, 3, 12 both give charlie, Bravo, alpha.
    const struct
    {
        int Column;
        QStringList Ascending;
    } cases[] = {
        {ColName, {"alpha", "Bravo", "charlie"}},     {ColStartTime, {"alpha", "charlie", "Bravo"}},
        {ColType, {"Bravo", "alpha", "charlie"}}, // After, Before, Neither
        {ColDuration, {"charlie", "Bravo", "alpha"}}, {ColSize, {"charlie", "Bravo", "alpha"}},
    };
    for (const auto &c : cases) {
        // Emitting sectionClicked acts as a click on that column's caption.
        emit list().header()->sectionClicked(c.Column);
        EXPECT_EQ(rowNames(), c.Ascending) << c.Column;
        emit list().header()->sectionClicked(c.Column);
        QStringList descending = c.Ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(rowNames(), descending) << c.Column;
    }
    // Only the list's order changes.
    EXPECT_EQ(log(0).Header.Name, "Bravo");
    // Sorting must not mark the document as modified.
    EXPECT_FALSE(window->document().Modified);
}

TEST_F(TripLogsPage, DraggedRowsLandInFrontOfTheRowOrAtTheEnd)
{
    addFour();
    // The page is shown so that visualItemRect and the viewport have real geometry.
    page->show();
    ProcessEvents();
    select({1, 3});
    // Dropping B and D on A's centre puts them in front of A, and C stays last.
    dropAt(list().visualItemRect(list().topLevelItem(0)).center());
    EXPECT_EQ(rowNames(), (QStringList {"B", "D", "A", "C"}));
    select({0, 2});
    // A point near the bottom of the viewport lies below every row, so B and A (rows 0 and 2) move
    // to the end.
    dropAt(QPoint(5, list().viewport()->height() - 2));
    EXPECT_EQ(rowNames(), (QStringList {"D", "C", "B", "A"}));
    // The document keeps its order; only the list's rows were moved.
    EXPECT_EQ(log(0).Header.Name, "A");
    EXPECT_EQ(log(3).Header.Name, "D");
}

TEST_F(TripLogsPage, ToggleAllInvertsTheTwoSelectedOrEveryLog)
{
    addFour();
    // D starts hidden, so the flags begin as true, true, true, false.
    log(3).Header.Visible = 0;
    emit window->tripLogsChanged();
    select({1, 2});
    // With two rows selected only those are inverted: B and C turn from shown to hidden.
    choosePopup(QStringLiteral("&Toggle All"));
    EXPECT_EQ(visible(), (std::vector<bool> {true, false, false, false}));
    EXPECT_EQ(list().topLevelItem(1)->checkState(ColName), Qt::Unchecked);
    EXPECT_TRUE(window->document().Modified);
    select({0});
    // A single selected row counts as no selection, so every log is inverted: A is hidden and B, C
    // and D are shown.
    choosePopup(QStringLiteral("&Toggle All"));
    EXPECT_EQ(visible(), (std::vector<bool> {false, true, true, true}));
    choosePopup(QStringLiteral("&Check All"));
    EXPECT_EQ(visible(), (std::vector<bool> {true, true, true, true}));
    // A box ticked by the user is the log's own.
    list().topLevelItem(2)->setCheckState(ColName, Qt::Unchecked);
    // The unchecked box hides log 2 directly.
    EXPECT_EQ(visible(), (std::vector<bool> {true, true, false, true}));
}

TEST_F(TripLogsPage, ThePopupNeedsRowsAFocusedRowAndTripLogsOnTheClipboard)
{
    QGuiApplication::clipboard()->clear();
    // With no logs, the commands that need rows are disabled, and so are Paste (empty clipboard)
    // and Start Logging.
    EXPECT_FALSE(popupItem(QStringLiteral("&Check All"))->isEnabled());
    EXPECT_FALSE(popupItem(QStringLiteral("Delete &All Trips"))->isEnabled());
    EXPECT_FALSE(popupItem(QStringLiteral("&Paste"))->isEnabled());
    EXPECT_FALSE(popupItem(QStringLiteral("Start &Logging Trips"))->isEnabled());
    addFour();
    log(1).Header.Type = TripAfter;
    emit window->tripLogsChanged();
    EXPECT_TRUE(popupItem(QStringLiteral("&Uncheck All"))->isEnabled());
    // No row is current yet, so there is nothing to rename.
    EXPECT_FALSE(popupItem(QStringLiteral("&Rename Trip"))->isEnabled());
    select({1, 2});
    EXPECT_TRUE(popupItem(QStringLiteral("&Properties..."))->isEnabled());
    // The selected rows 1 and 2 hold After and Neither, so After is not marked; once both are
    // After, it is.
    EXPECT_FALSE(popupItem(QStringLiteral("&After"))->isChecked());
    EXPECT_EQ(popupItem(QStringLiteral("&Toggle All"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(popupItem(QStringLiteral("&Properties..."))->shortcut(),
              QKeySequence(Qt::ALT | Qt::Key_Return));
    choosePopup(QStringLiteral("&After"));
    EXPECT_EQ(log(2).Header.Type, TripAfter);
    EXPECT_TRUE(popupItem(QStringLiteral("&After"))->isChecked());
    EXPECT_EQ(list().topLevelItem(2)->text(ColType), QStringLiteral("After"));
}

TEST_F(TripLogsPage, ThePopupsKeysActOnTheList)
{
    addFour();
    select({1, 2});
    // Ctrl+A on the list runs Toggle All on the two selected logs, B and C.
    QTest::keyClick(&list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(visible(), (std::vector<bool> {true, false, false, true}));
    // Delete removes the selected rows, B and C.
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_EQ(rowNames(), (QStringList {"A", "D"}));
    // Each deleted log is recorded as its own undo entry.
    EXPECT_EQ(window->undoList().size(), 2u); // one entry per log
}

TEST_F(TripLogsPage, RenameInPlaceIsUndoneAndKeeps63Characters)
{
    addFour();
    QTreeWidgetItem *row = list().topLevelItem(1);
    // B becomes b.
    row->setText(ColName, QStringLiteral("b"));
    EXPECT_EQ(log(1).Header.Name, "b"); // a change of case alone applies
    ASSERT_EQ(window->undoList().size(), 1u);
    // 70 x's followed by é: the name is cut to 63 characters, so the é is dropped as well.
    row->setText(ColName, QString(70, QLatin1Char('x')) + QStringLiteral("\u00e9"));
    EXPECT_EQ(log(1).Header.Name, std::string(63, 'x'));
    // The row is rewritten with the stored, shortened name.
    EXPECT_EQ(row->text(ColName), QString(63, QLatin1Char('x')));
    window->undoList().UndoLast();
    EXPECT_EQ(log(1).Header.Name, "b");
    EXPECT_EQ(list().topLevelItem(1)->text(ColName), QStringLiteral("b"));
    window->undoList().UndoLast();
    // The row pointer is still valid because renaming does not rebuild the rows.
    EXPECT_EQ(row->text(ColName), QStringLiteral("B"));
}

TEST_F(TripLogsPage, PropertiesApplyAndOkAreUndoneOneByOne)
{
    addFour();
    // A copy of the header for comparison once both changes are undone.
    const TTripLogHeader before = log(2).Header;
    select({2});
    TTripLogPropertiesDlg *dialog = page->EditTripPropertiesExecute();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Trip Log Properties"));
    dialog->applyButton()->click();
    EXPECT_EQ(window->undoList().size(), 0u); // nothing changed, nothing recorded
    dialog->findChild<QLineEdit *>(QStringLiteral("TripName"))->setText(QStringLiteral("Loop"));
    // The index is the type value, so the combo's order must match the type constants.
    dialog->findChild<QComboBox *>(QStringLiteral("TripType"))->setCurrentIndex(TripBefore);
    dialog->applyButton()->click();
    EXPECT_EQ(log(2).Header.Name, "Loop");
    EXPECT_EQ(list().topLevelItem(2)->text(ColType), QStringLiteral("Before"));
    EXPECT_EQ(window->undoList().size(), 1u);
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("TimeShift"))->setValue(-2.5);
    dialog->findChild<QCheckBox *>(QStringLiteral("CustomColor"))->setChecked(true);
    // Ok applies the time shift and colour as one more entry, separate from the Apply before it.
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    ProcessEvents();
    EXPECT_EQ(log(2).Header.TimeShift, -2.5f);
    EXPECT_EQ(log(2).Header.CustomColor, 1);
    ASSERT_EQ(window->undoList().size(), 2u);
    // The first undo reverts only the Ok changes, so the name stays Loop while the time shift
    // returns to 0.
    window->undoList().UndoLast();
    EXPECT_EQ(log(2).Header.Name, "Loop");
    EXPECT_EQ(log(2).Header.TimeShift, 0.0f);
    window->undoList().UndoLast();
    EXPECT_EQ(log(2).Header, before);
    EXPECT_EQ(list().topLevelItem(2)->text(ColName), QStringLiteral("C"));
}

TEST_F(TripLogsPage, CopyAndPasteTwoLogsButNotADamagedBlock)
{
    addFour();
    select({1, 3});
    choosePopup(QStringLiteral("&Copy"));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The logs travel in a format of their own, next to the text form checked below.
    ASSERT_TRUE(data->hasFormat(QStringLiteral("application/x-korva-triplog")));
    EXPECT_EQ(data->text(), TripLogClipboardText({&log(1), &log(3)}, QLocale::system()));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("Trip Log \"B\" started ")));
    EXPECT_TRUE(data->text().contains(
        QStringLiteral(" collecting 2 points for 0:00:01\r\nTrip Log \"D\"")));

    // Paste appends copies of the two logs at the end, leaving the originals in place.
    choosePopup(QStringLiteral("&Paste"));
    ASSERT_EQ(window->document().TripLogs.size(), 6u);
    EXPECT_TRUE(log(4).SameStored(log(1)));
    EXPECT_TRUE(log(5).SameStored(log(3)));
    EXPECT_EQ(rowNames(), (QStringList {"A", "B", "C", "D", "B", "D"}));
    EXPECT_TRUE(window->document().Modified);

    QByteArray damaged = data->data(QStringLiteral("application/x-korva-triplog"));
    damaged[4] = 3; // three logs said, two held
    // setMimeData hands ownership of bad to the clipboard.
    auto *bad = new QMimeData;
    bad->setData(QStringLiteral("application/x-korva-triplog"), damaged);
    QGuiApplication::clipboard()->setMimeData(bad);
    // A block whose count does not match its contents is refused as a whole: neither the document
    // nor the list grows.
    choosePopup(QStringLiteral("&Paste"));
    EXPECT_EQ(window->document().TripLogs.size(), 6u);
    EXPECT_EQ(list().topLevelItemCount(), 6);
}

TEST_F(TripLogsPage, CutCopiesThenDeletesUndoably)
{
    addFour();
    select({2});
    choosePopup(QStringLiteral("Cut"));
    EXPECT_EQ(rowNames(), (QStringList {"A", "B", "D"}));
    std::vector<std::unique_ptr<TTripLog>> held;
    const QByteArray block = QGuiApplication::clipboard()->mimeData()->data(
        QStringLiteral("application/x-korva-triplog"));
    // The block decodes into held, which proves Cut copied the log before deleting it.
    ASSERT_TRUE(DecodeTripLogClipboard(reinterpret_cast<const std::uint8_t *>(block.constData()),
                                       static_cast<std::size_t>(block.size()), held));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->Header.Name, "C");
    // One undo puts C back at its old index 2.
    window->undoList().UndoLast();
    EXPECT_EQ(log(2).Header.Name, "C");
    EXPECT_EQ(rowNames(), (QStringList {"A", "B", "C", "D"}));
    choosePopup(QStringLiteral("Delete &All Trips"));
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_TRUE(window->document().TripLogs.empty());
}

TEST_F(TripLogsPage, AnotherDocumentBringsItsOwnLogsAndEndsRecording)
{
    addFour();
    // Answers the question raised when recording ends with No, so no file is created.
    prompter.Answers.push_back(TAnswer::No); // no new file for the recording
    window->tripLogRecorder().SetRecording(true);
    // Recording adds a fifth row to the four logs.
    ASSERT_EQ(list().topLevelItemCount(), 5);
    TNetwork incoming;
    incoming.TripLogs.append(MakeTripLog("Read", Day, TripBefore, {0, 3}));
    // Replacing the document shows only its logs and stops recording.
    window->replaceDocument(std::move(incoming));
    EXPECT_EQ(rowNames(), (QStringList {"Read"}));
    EXPECT_FALSE(window->tripLogRecorder().Recording());
    window->clearDocument();
    EXPECT_EQ(list().topLevelItemCount(), 0);
}

TEST_F(TripLogsPage, DownloadShowsProgressAndCancelEndsIt)
{
    int ended = 0;
    // The download hook's return value becomes the progress dialog's label.
    page->DownloadTrips = [] {
        return QStringLiteral("Receiving track log");
    };
    page->EndDownload = [&ended] {
        ++ended;
    };
    // A disabled QAction ignores trigger(), so it is enabled by hand first.
    page->DownLoadLogsAction->setEnabled(true);
    page->DownLoadLogsAction->trigger();
    QProgressDialog *progress = page->downloadProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->labelText(), QStringLiteral("Receiving track log"));
    // A second trigger while downloading keeps the same dialog.
    page->DownLoadLogsAction->trigger(); // one dialog at a time
    EXPECT_EQ(page->downloadProgress(), progress);
    // The progress dialog's push button is its Cancel button.
    progress->findChild<QPushButton *>()->click();
    ProcessEvents();
    // Cancel calls EndDownload once and clears the page's pointer to the dialog.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(page->downloadProgress(), nullptr);
}

} // namespace
} // namespace korva::test
