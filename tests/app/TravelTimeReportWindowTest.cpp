// The travel time and delay report's window: its text, copying and saving.

#include "app/TravelTimeReportWindow.h"

#include "MainWindowTestUtil.h"
#include "app/HelpKey.h"
#include "app/TravelTimeReportView.h"
#include "cli/DriveDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace korva::test {
namespace {

// Fixture that opens a network of three intersections, adds one drive log, shows the travel time
// report for artery 1 and keeps the report's view for every test below.
class TravelTimeReportWindowTest : public MainWindowTest
{
protected:
    // Three intersections 1000 ft apart and a log there and back.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The document is replaced before the drive is added, so the drive lands at index 0 of the
        // new document's TripLogs, which is the log handed to ShowTravelTimeReport below.
        window->replaceDocument(DriveNetwork(3, 3));
        // The legs start 190 ft before the first intersection and turn 200 ft past the third (at
        // 2000 ft, given the 1000 ft spacing), so the run crosses all three intersections going
        // out and coming back.
        AddDrive(window->document(), "Drive", TripBefore,
                 AlongLegs({{-190, 0}, {2200, 0}, {2200, 20}, {-190, 20}}, 40));
        // Setting the file name gives the save dialog its suggested name and folder, which
        // SaveWritesTheKindTheNameOrFilterSays checks as Study.RTF in Study.Dgm's folder.
        window->setDocumentFileName(path(QStringLiteral("Study.Dgm")));
        ShowTravelTimeReport(*window, *ArteryByNumber(window->document(), 1),
                             {&window->document().TripLogs.at(0)}, TTripLogOptions {});
        ProcessEvents();
        ASSERT_EQ(children().size(), 2); // the artery's diagram and the report
        // The report is shown after the diagram, so it is the last child; qobject_cast yields null
        // for any other widget type, and the next assert catches that.
        view = qobject_cast<TTravelTimeReportView *>(children().back()->widget());
        ASSERT_NE(view, nullptr);
    }

    // Valid only once SetUp's ASSERT_NE on view has passed.
    QTextEdit &text() const { return *view->textEdit(); }

    TTravelTimeReportView *view = nullptr;
};

TEST_F(TravelTimeReportWindowTest, ShowsTheReportUnderItsCaption)
{
    EXPECT_EQ(childCaptions().back(), QStringLiteral("Travel Time & Delay Report"));
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), children().back());
    const QTextBlock title = text().document()->begin();
    EXPECT_EQ(title.text(), QStringLiteral("Travel Time & Delay Report for Main"));
    // Masking keeps only the horizontal alignment bits, so any vertical flags in the block format
    // cannot break the comparison.
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title.charFormat().fontPointSize(), 14);
    EXPECT_EQ(title.charFormat().fontFamilies().toStringList(), QStringList {"Arial"});
    // Legend lines at 24 and 56 pt, the body at 216, 256 and every 36 pt.
    const QTextBlock legend = title.next().next().next();
    // The legend is the fourth block: the title plus three calls to next().
    EXPECT_TRUE(legend.text().startsWith(QStringLiteral("\tCT\t:")));
    ASSERT_EQ(legend.blockFormat().tabPositions().size(), 2);
    // Tab stops are stored in pixels at 96 dpi, so 56 pt becomes 56 * 96 / 72 = 74.67 px.
    EXPECT_DOUBLE_EQ(legend.blockFormat().tabPositions()[1].position, 56 * 96 / 72.0);
    const QTextBlock body = text().document()->lastBlock();
    EXPECT_EQ(body.charFormat().fontPointSize(), 10);
    const QList<QTextOption::Tab> tabs = body.blockFormat().tabPositions();
    // The 23 stops are 216, then 256, then 36 pt apart, so index 22 sits at 256 + 21 * 36 = 1012
    // pt.
    ASSERT_EQ(tabs.size(), 23);
    EXPECT_DOUBLE_EQ(tabs[0].position, 216 * 96 / 72.0);
    EXPECT_DOUBLE_EQ(tabs[1].position, 256 * 96 / 72.0);
    EXPECT_DOUBLE_EQ(tabs[22].position, (256 + 21 * 36) * 96 / 72.0);
    EXPECT_EQ(view->copyAction()->text(), QStringLiteral("&Copy"));
    EXPECT_EQ(view->copyAction()->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(view->saveAction()->text(), QStringLiteral("&Save"));
    EXPECT_EQ(view->printAction()->text(), QStringLiteral("&Print"));
    EXPECT_EQ(view->selectAllAction()->text(), QStringLiteral("&Select All"));
    EXPECT_EQ(HelpTargetForWidget(&text()).Topic, 195);
}

TEST_F(TravelTimeReportWindowTest, CopyTakesTheSelectionOrAllAndKeepsTheSelection)
{
    QClipboard &clipboard = *QApplication::clipboard();
    // Clearing first keeps text left on the clipboard by an earlier test from satisfying the
    // equality check.
    clipboard.clear();
    text().setFocus();
    // With nothing selected, Ctrl+C copies the whole plain text rather than nothing.
    QTest::keyClick(&text(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), text().document()->toPlainText());
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("Average of Before-type runs")));

    QTextCursor cursor(text().document());
    // "Travel " is 7 characters, so positions 7 to 19 cover the 12 characters "Time & Delay" of
    // the title.
    cursor.setPosition(7);
    cursor.setPosition(19, QTextCursor::KeepAnchor);
    text().setTextCursor(cursor);
    view->copyAction()->trigger();
    EXPECT_EQ(clipboard.text(), QStringLiteral("Time & Delay"));
    EXPECT_EQ(text().textCursor().selectionStart(), 7);
    EXPECT_EQ(text().textCursor().selectionEnd(), 19);

    view->selectAllAction()->trigger();
    // characterCount includes the document's final paragraph separator, which a selection never
    // covers, hence the minus one.
    EXPECT_EQ(text().textCursor().selectedText().size(), text().document()->characterCount() - 1);
}

TEST_F(TravelTimeReportWindowTest, SaveWritesTheKindTheNameOrFilterSays)
{
    struct TCase
    {
        QString Name;
        int Filter;
        QByteArray Start;
    };
    // Each case gives a file name, the filter index the fake save dialog answers with, and the
    // bytes the file must start with; the first three carry an extension with filter 0, while the
    // last has no extension and relies on filter 3.
    const TCase cases[] = {
        {QStringLiteral("r.RTF"), 0, "{\\rtf1\\ansi"},
        {QStringLiteral("r.txt"), 0, "Travel Time & Delay Report for Main\r\n\r\nLegend:\r\n"},
        {QStringLiteral("r.csv"), 0, "Section,Trip Log,Run,Direction,From,Node,CT,TT,"},
        {QStringLiteral("r"), 3, "<!DOCTYPE HTML"},
    };
    for (const TCase &c : cases) {
        // Each queued answer is used up by the next save() call.
        dialogs.SaveAnswers.push_back({path(c.Name), c.Filter});
        ASSERT_TRUE(view->save()) << c.Name.toStdString();
        const std::vector<std::uint8_t> bytes = FileBytes(path(c.Name));
        const QByteArray written(reinterpret_cast<const char *>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size()));
        EXPECT_TRUE(written.startsWith(c.Start)) << written.left(60).toStdString();
    }
    // The body's tab stops at 216, 256, 292 pt.
    EXPECT_TRUE(view->fileBytes(TReportFileKind::Rtf).contains("\\pard\\tx4320\\tx5120\\tx5840"));
    // front() is the first case's request, so it shows the defaults the report offers: the
    // document's base name with the RTF suffix, in the document's folder.
    const TFileDialogRequest &asked = dialogs.SaveRequests.front();
    EXPECT_EQ(asked.Title, QStringLiteral("Save Report"));
    EXPECT_EQ(asked.Filters.front(), QStringLiteral("Rich Text Files (*.RTF)"));
    EXPECT_EQ(asked.FileName, QStringLiteral("Study.RTF"));
    EXPECT_EQ(asked.Folder, QFileInfo(path(QStringLiteral("Study.Dgm"))).absolutePath());
    EXPECT_EQ(asked.DefaultSuffix, QStringLiteral("RTF"));
    // No answer is left in the queue, so the fake dialog cancels and save() returns false.
    EXPECT_FALSE(view->save()); // cancelled
    // None of the four saves or the cancel may raise a message box.
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST_F(TravelTimeReportWindowTest, PrintsTheReportUnderItsCaption)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("Report.pdf")));
    view->printTo(printer);
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // One page object per page; the report fits on one.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1)
        << bytes.count("/Type /Page");
    // The printer takes its document name from the report's caption.
    EXPECT_EQ(printer.docName(), QStringLiteral("Travel Time & Delay Report"));
}

} // namespace
} // namespace korva::test
