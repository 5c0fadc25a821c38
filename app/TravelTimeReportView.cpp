/*
 * Shows one travel time report in a read-only rich text view and offers saving, printing, copying
 * and help. FillReportDocument lays out the report's paragraphs with fixed fonts and tab stops in
 * points converted to pixels. Saving picks a file kind from the file's suffix, or else from the
 * chosen filter. RTF and HTML are written from the laid-out document, while text and CSV are built
 * again from the stored report. Copy always yields plain text and HTML, and takes the whole report
 * when nothing is selected, whether it is reached by the menu or by Ctrl+C.
 */
#include "app/TravelTimeReportView.h"

#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/MainMDI.h"
#include "gps/TravelTimeCsv.h"
#include "gps/TripLogExport.h"
#include "model/HelpTopics.h"
#include "model/Prompter.h"
#include "views/HelpPages.h"
#include "views/RtfWriter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace korva {

namespace {

// Converts points to pixels at 96 pixels per inch; 72 points make one inch.
constexpr double PixelsPerPoint = 96.0 / 72.0;

// The stops are given in points. After the listed stops, more are added every `every` points until
// there are `count` stops. Example: ({216, 256}, 36, 23) gives 216, 256, 292, 328 and so on, 23
// stops ending at 1012 points. 216 points is 288 pixels.
QList<QTextOption::Tab> TabStops(std::initializer_list<double> points, int every = 0, int count = 0)
{
    QList<QTextOption::Tab> tabs;
    double last = 0;
    for (double p : points)
        tabs.append(QTextOption::Tab((last = p) * PixelsPerPoint, QTextOption::LeftTab));
    while (tabs.size() < count)
        tabs.append(QTextOption::Tab((last += every) * PixelsPerPoint, QTextOption::LeftTab));
    return tabs;
}

// The formats of a paragraph of the report.
std::pair<QTextBlockFormat, QTextCharFormat> Formats(TReportParagraph::Style style)
{
    static const QList<QTextOption::Tab> body = TabStops({216, 256}, 36, 23);
    // With count 0 the loop adds nothing, so legend paragraphs have just the two stops.
    static const QList<QTextOption::Tab> legend = TabStops({24, 56});
    QTextBlockFormat block;
    QTextCharFormat chars;
    // Every style uses Arial in black; only size, alignment and tab stops differ.
    chars.setFontFamilies({QStringLiteral("Arial")});
    chars.setForeground(Qt::black);
    switch (style) {
    case TReportParagraph::Title:
        block.setAlignment(Qt::AlignHCenter);
        chars.setFontPointSize(14);
        break;
    case TReportParagraph::Legend:
        block.setAlignment(Qt::AlignLeft);
        block.setTabPositions(legend);
        chars.setFontPointSize(10);
        break;
    case TReportParagraph::Body:
        block.setAlignment(Qt::AlignLeft);
        block.setTabPositions(body);
        chars.setFontPointSize(10);
        break;
    }
    return {block, chars};
}

QString DocumentFolder(const TKORVAMainMDI &main)
{
    const QFileInfo file(main.documentFileName());
    // A document never saved has a name that is not absolute, so the working folder is used
    // instead.
    return file.isAbsolute() ? file.absolutePath() : QDir::currentPath();
}

TReportFileKind KindOf(const TFileDialogAnswer &answer)
{
    // The suffix, in any case, decides first. Example: "trip.html" saves as HTML even when the RTF
    // filter is selected.
    const QString suffix = QFileInfo(answer.Path).suffix().toLower();
    if (suffix == QLatin1String("rtf"))
        return TReportFileKind::Rtf;
    if (suffix == QLatin1String("txt"))
        return TReportFileKind::Text;
    if (suffix == QLatin1String("csv"))
        return TReportFileKind::Csv;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return TReportFileKind::Html;
    // A name without a known suffix falls back to the filter index, which matches the enum's
    // order. Example: "trip" with filter 2 gives CSV. Any other index gives RTF.
    return answer.FilterIndex >= 0 && answer.FilterIndex <= 3
        ? static_cast<TReportFileKind>(answer.FilterIndex)
        : TReportFileKind::Rtf;
}

QMimeData *MimeOf(const QTextDocumentFragment &fragment)
{
    auto *mime = new QMimeData;
    mime->setText(fragment.toPlainText());
    // Both plain text and HTML are set, so the paste target can choose. The clipboard takes
    // ownership of the returned object.
    mime->setHtml(fragment.toHtml());
    return mime;
}

} // namespace

void FillReportDocument(QTextDocument &document, const std::vector<TReportParagraph> &paragraphs)
{
    // After clear() the document holds one empty block. The first paragraph reuses it so the
    // report does not start with a blank line.
    document.clear();
    QTextCursor cursor(&document);
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const auto [block, chars] = Formats(paragraphs[i].Kind);
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
        } else {
            cursor.insertBlock(block, chars);
        }
        // The format is passed again so the text does not take the character format that sits at
        // the cursor.
        cursor.insertText(QString::fromStdString(paragraphs[i].Text), chars);
    }
}

TTravelTimeReportView::TTravelTimeReportView(TKORVAMainMDI &main, TTravelTimeReport report)
    : m_main(main)
    , m_report(std::move(report))
    , m_text(new QTextEdit(this))
{
    setWindowTitle(QString::fromUtf8(TravelTimeReportCaption.data(),
                                     static_cast<qsizetype>(TravelTimeReportCaption.size())));
    SetHelpTopic(this, help::TravelTimeReport);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FillReportDocument(*m_text->document(), ReportParagraphs(m_report));
    // The filter catches the text box's own Ctrl+C; see eventFilter.
    m_text->installEventFilter(this);

    auto *menu = new QMenuBar(this);
    m_save = menu->addAction(QStringLiteral("&Save"), this, [this] { save(); });
    m_print = menu->addAction(QStringLiteral("&Print"), this, [this] { print(); });
    m_copy = menu->addAction(QStringLiteral("&Copy"), this, [this] { copy(); });
    m_copy->setShortcut(QKeySequence::Copy);
    // The shortcut is limited to this window and its children, so Ctrl+C in another window of the
    // workspace does not copy this report.
    m_copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_selectAll = menu->addAction(QStringLiteral("&Select All"), this, [this] { selectAll(); });
    m_help = menu->addAction(QStringLiteral("Help"), this, [this] { showHelp(); });
    // The action is added to the widget as well as to the menu bar, so its shortcut is active on
    // the widget.
    addAction(m_copy);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu);
    layout->addWidget(m_text);
}

const QTextDocument &TTravelTimeReportView::document() const
{
    return *m_text->document();
}

QByteArray TTravelTimeReportView::fileBytes(TReportFileKind kind) const
{
    switch (kind) {
    case TReportFileKind::Rtf:
        return QByteArray::fromStdString(WriteRtf(document()));
    case TReportFileKind::Text:
        // Text and CSV are built from the stored report, not from the document on screen.
        return QByteArray::fromStdString(ReportText(ReportParagraphs(m_report)));
    case TReportFileKind::Csv:
        return QByteArray::fromStdString(ReportCsv(m_report));
    case TReportFileKind::Html:
        return document().toHtml().toUtf8();
    }
    // Reached only for a value outside the enum, and gives no bytes.
    return {};
}

bool TTravelTimeReportView::save()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Save Report");
    request.Filters = {QStringLiteral("Rich Text Files (*.RTF)"),
                       QStringLiteral("Text Files (*.TXT)"), QStringLiteral("CSV Files (*.CSV)"),
                       QStringLiteral("HTML Files (*.HTM *.HTML)")};
    request.Folder = DocumentFolder(m_main);
    // The default name is the document's base name with ".RTF", matching the first filter.
    request.FileName =
        QFileInfo(m_main.documentFileName()).completeBaseName() + QStringLiteral(".RTF");
    request.DefaultSuffix = QStringLiteral("RTF");
    request.HelpTopic = help::TravelTimeReport;
    const std::optional<TFileDialogAnswer> answer = m_main.fileDialogs().runSaveDialog(request);
    if (!answer)
        return false;
    const QString error = WriteExportFile(answer->Path, fileBytes(KindOf(*answer)));
    if (error.isEmpty())
        return true;
    m_main.prompter().ask(TMessageKind::Error,
                          QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(answer->Path), error)
                              .toStdString(),
                          BtnOk);
    // Returns false both when the dialog is cancelled and when the write fails.
    return false;
}

void TTravelTimeReportView::print()
{
    // The printer is shared with the file commands, so the settings chosen in the dialog carry
    // over between prints.
    QPrinter &printer = m_main.fileCommands().printer();
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

void TTravelTimeReportView::printTo(QPrinter &printer)
{
    printer.setDocName(windowTitle());
    m_text->document()->print(&printer);
}

void TTravelTimeReportView::copy()
{
    const QTextCursor cursor = m_text->textCursor();
    // With no selection the whole document is copied.
    QApplication::clipboard()->setMimeData(MimeOf(
        cursor.hasSelection() ? cursor.selection() : QTextDocumentFragment(m_text->document())));
}

void TTravelTimeReportView::selectAll()
{
    m_text->selectAll();
}

void TTravelTimeReportView::showHelp()
{
    ShowHelpTopic(help::TravelTimeReport);
}

void TTravelTimeReportView::closeEvent(QCloseEvent *event)
{
    // Emitted before the base handler, so listeners can still read the window's placement.
    emit closing();
    QWidget::closeEvent(event);
}

bool TTravelTimeReportView::eventFilter(QObject *watched, QEvent *event)
{
    // The text's own Ctrl+C copies only a selection.
    if (watched == m_text && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copy();
        // Returning true keeps the text box from running its own copy after ours.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korva
