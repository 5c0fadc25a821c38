/*
 * Edits an annotation's rich text in place at the window's zoom. load reads the stored RTF, then
 * scales fonts by the zoom and indents from twips to pixels. save scales a clone back and writes
 * RTF. Paste applies the same pair of factors and copy reverses them, so the clipboard carries RTF
 * at stored size while the screen shows it zoomed. The popup's actions drive QTextEdit's own
 * clipboard and undo, and they are enabled from the editor's state each time the popup is fetched.
 */
#include "AnnotationEditor.h"

#include "views/DiagramPointer.h"
#include "views/RtfReader.h"
#include "views/RtfWriter.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <memory>
#include <vector>

namespace korva {

namespace {

// The formats rich-edit controls put on the clipboard.
const QString RtfMime = QStringLiteral("text/rtf");
// Both names are accepted when pasting; only text/rtf is written when copying.
const QString RtfMimeAlias = QStringLiteral("application/rtf");

// Multiplies every font size by fontFactor and every block margin and
// indent by marginFactor.
void ScaleDocument(QTextDocument &doc, double fontFactor, double marginFactor)
{
    // Character ranges are gathered in a first pass and reformatted in a second, so the fragment
    // iterators are not walked while formats change under them.
    struct TRange
    {
        int Start, End;
        QTextCharFormat Format;
    };
    std::vector<TRange> ranges;
    QTextCursor cursor(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat block = b.blockFormat();
        block.setLeftMargin(block.leftMargin() * marginFactor);
        block.setRightMargin(block.rightMargin() * marginFactor);
        block.setTopMargin(block.topMargin() * marginFactor);
        block.setBottomMargin(block.bottomMargin() * marginFactor);
        block.setTextIndent(block.textIndent() * marginFactor);
        // Placing the cursor at the block's start is enough, because setBlockFormat applies to the
        // block holding the cursor.
        cursor.setPosition(b.position());
        cursor.setBlockFormat(block);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            ranges.push_back({it.fragment().position(),
                              it.fragment().position() + it.fragment().length(),
                              it.fragment().charFormat()});
    }
    for (TRange &r : ranges) {
        // A fragment with no explicit point size counts as 12 pt. At a zoom of 1.5 it becomes an
        // explicit 18 pt, and scaling back by 1/1.5 stores an explicit 12 pt.
        const double points = r.Format.fontPointSize() > 0 ? r.Format.fontPointSize() : 12.0;
        r.Format.setFontPointSize(points * fontFactor);
        cursor.setPosition(r.Start);
        cursor.setPosition(r.End, QTextCursor::KeepAnchor);
        cursor.setCharFormat(r.Format);
    }
}

} // namespace

TAnnotationEditor::TAnnotationEditor(QWidget *parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("AnnotationEditor"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // The viewport is inset by the fixed frame width on every side and the document margin is
    // zeroed, so the text begins exactly inside that frame.
    const int f = frameWidth();
    setViewportMargins(f, f, f, f);
    document()->setDocumentMargin(0);

    m_popup = new QMenu(this);
    const auto add = [this](const char *name, const QString &text) {
        QAction *action = m_popup->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    connect(add("EditFont", tr("&Font...")), &QAction::triggered, this,
            &TAnnotationEditor::fontRequested);
    m_transparentAction = add("EditTransparentAction", tr("&Transparent"));
    m_opaqueAction = add("EditOpaqueAction", tr("&Opaque"));
    m_transparentAction->setCheckable(true);
    m_opaqueAction->setCheckable(true);
    // Both choices are checkable, and setTransparentBackground sets both checks, so exactly one of
    // the two is checked at a time.
    connect(m_transparentAction, &QAction::triggered, this,
            [this] { setTransparentBackground(true); });
    connect(m_opaqueAction, &QAction::triggered, this, [this] { setTransparentBackground(false); });
    m_popup->addSeparator();
    m_cut = add("EditCutText", tr("Cu&t"));
    m_copy = add("EditCopyText", tr("&Copy"));
    m_paste = add("EditPasteText", tr("&Paste"));
    m_cut->setShortcut(QKeySequence::Cut);
    m_copy->setShortcut(QKeySequence::Copy);
    m_paste->setShortcut(QKeySequence::Paste);
    connect(m_cut, &QAction::triggered, this, &QTextEdit::cut);
    connect(m_copy, &QAction::triggered, this, &QTextEdit::copy);
    connect(m_paste, &QAction::triggered, this, &QTextEdit::paste);
    m_popup->addSeparator();
    m_undo = add("EditUndoText", tr("&Undo"));
    m_redo = add("EditRedoText", tr("&Redo"));
    // Only Undo gets a standard key sequence; Redo is shown without one.
    m_undo->setShortcut(QKeySequence::Undo);
    connect(m_undo, &QAction::triggered, this, &QTextEdit::undo);
    connect(m_redo, &QAction::triggered, this, &QTextEdit::redo);
    // Shown in the menu; the editor takes the keys itself while it has the
    // focus, before any window shortcut sees them.
    for (QAction *action : {m_cut, m_copy, m_paste, m_undo})
        action->setShortcutContext(Qt::WidgetShortcut);
    m_popup->addSeparator();
    connect(add("EditDeleteText", tr("&Delete Annotation")), &QAction::triggered, this,
            &TAnnotationEditor::deleteRequested);
    m_popup->addSeparator();
    connect(add("HelpAnnotationAction", tr("&Help")), &QAction::triggered, this,
            &TAnnotationEditor::helpRequested);
    // Starts opaque, with the Opaque choice checked.
    setTransparentBackground(false);
}

int TAnnotationEditor::frameWidth()
{
    return WindowFrameWidth;
}

void TAnnotationEditor::load(const std::string &rtf, double fontFactor, double pixelsPerTwip)
{
    ReadRtf(rtf, *document());
    // Non-positive factors fall back to 1, which also keeps the divisions in save and copy away
    // from zero.
    m_fontFactor = fontFactor > 0 ? fontFactor : 1.0;
    m_marginFactor = pixelsPerTwip > 0 ? pixelsPerTwip : 1.0;
    ScaleDocument(*document(), m_fontFactor, m_marginFactor);
    // The margin is zeroed again after the read, so the text stays flush with the viewport frame.
    document()->setDocumentMargin(0);
    // Clearing the history keeps Undo from reversing the load and scaling, and unmodified means
    // only the user's later edits count.
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    moveCursor(QTextCursor::Start);
}

std::string TAnnotationEditor::save() const
{
    // An editor without plain text saves as an empty string, even if formatting remains.
    if (!hasText())
        return {};
    // Scaling back works on a clone, so the shown document keeps its zoomed sizes and its undo
    // history.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    ScaleDocument(*copy, 1.0 / m_fontFactor, 1.0 / m_marginFactor);
    return WriteRtf(*copy);
}

bool TAnnotationEditor::hasText() const
{
    return !document()->toPlainText().isEmpty();
}

void TAnnotationEditor::setTransparentBackground(bool transparent)
{
    m_transparent = transparent;
    m_transparentAction->setChecked(transparent);
    m_opaqueAction->setChecked(!transparent);
    QPalette colors = palette();
    // A transparent Base lets the diagram behind show through, and opaque is white. Auto-fill is
    // switched on both the viewport and the editor, so neither paints over the diagram when
    // transparent.
    colors.setColor(QPalette::Base, transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    setPalette(colors);
    viewport()->setAutoFillBackground(!transparent);
    setAutoFillBackground(!transparent);
}

QMenu *TAnnotationEditor::popup()
{
    updateActions();
    return m_popup;
}

void TAnnotationEditor::updateActions()
{
    // Cut and Copy need a selection. Paste follows canPaste, which consults canInsertFromMimeData,
    // so RTF on the clipboard enables it.
    const bool selection = textCursor().hasSelection();
    m_cut->setEnabled(selection);
    m_copy->setEnabled(selection);
    m_paste->setEnabled(canPaste());
    m_undo->setEnabled(document()->isUndoAvailable());
    m_redo->setEnabled(document()->isRedoAvailable());
}

bool TAnnotationEditor::canInsertFromMimeData(const QMimeData *source) const
{
    // Accepting either RTF name here lets RTF-only clipboard data be pasted or dropped.
    return source->hasFormat(RtfMime) || source->hasFormat(RtfMimeAlias)
        || QTextEdit::canInsertFromMimeData(source);
}

// Rich text pasted from a word processor comes as RTF: read by our reader,
// at the editor's zoom.
void TAnnotationEditor::insertFromMimeData(const QMimeData *source)
{
    // text/rtf is preferred over application/rtf; with neither, the base class handles the data.
    const QString format = source->hasFormat(RtfMime) ? RtfMime
        : source->hasFormat(RtfMimeAlias)             ? RtfMimeAlias
                                                      : QString();
    if (format.isEmpty()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const QByteArray bytes = source->data(format);
    QTextDocument pasted;
    // The RTF is read into a separate document and scaled up by the same factors as load, so
    // pasted text matches the zoom of the rest.
    ReadRtf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), pasted);
    ScaleDocument(pasted, m_fontFactor, m_marginFactor);
    textCursor().insertFragment(QTextDocumentFragment(&pasted));
    ensureCursorVisible();
}

// Copied text carries RTF too, at true size.
QMimeData *TAnnotationEditor::createMimeDataFromSelection() const
{
    // The base class's formats are kept and RTF is added alongside them. The selection goes into a
    // fresh document, so scaling it down leaves the editor untouched.
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    QTextDocument selected;
    QTextCursor(&selected).insertFragment(textCursor().selection());
    ScaleDocument(selected, 1.0 / m_fontFactor, 1.0 / m_marginFactor);
    data->setData(RtfMime, QByteArray::fromStdString(WriteRtf(selected)));
    return data;
}

void TAnnotationEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // The context menu is the same popup, its actions refreshed by popup before it is shown.
    popup()->exec(event->globalPos());
}

void TAnnotationEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    // The base class handles the double click first; only a left-button double click then asks for
    // the sizer.
    if (event->button() == Qt::LeftButton)
        emit sizerRequested();
}

} // namespace korva
