// The annotations of a diagram window: creating one at the last click,
// editing it in place over its box and keeping what the editing changed.

#include "AnnotationEditor.h"
#include "AnnotationSizer.h"
#include "Diagram.h"
#include "DiagramSurface.h"
#include "model/AnnotationEdits.h"
#include "model/HelpTopics.h"
#include "views/AnnotationPlace.h"
#include "views/HelpPages.h"

#include <QFontDialog>
#include <QTextDocument>
#include <cmath>

namespace korva {

namespace {

// Annotation widths and heights are kept in twips, 1440 to the inch, and the screen's pixels per
// inch convert them: at 96 ppi a 1440-twip width is 96 pixels.
constexpr double TwipsPerInch = 1440.0;

} // namespace

// Answers the index of the first shown annotation whose screen box holds the point, or -1. Where
// boxes overlap, the lower index wins. A time-location diagram never answers an annotation.
int TDiagramForm::annotationAt(QPoint at) const
{
    if (m_artery.DiagramParms.DiagramType == DtTimeLocation)
        return -1;
    const TDiagramGeometry &g = m_surface->geometry();
    const double shift = AnnotationShift(m_artery, m_prefs, g);
    const auto &notes = m_artery.Annotations;
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (notes[i].Shown && ScreenRect(notes[i], g, shift).contains(at))
            return static_cast<int>(i);
    return -1;
}

// CreateAnnotationAtClick checks this same condition: the artery needs at least one intersection
// and a diagram type other than time-location.
bool TDiagramForm::canCreateAnnotation() const
{
    return !m_artery.intersections().empty() && m_artery.DiagramParms.DiagramType != DtTimeLocation;
}

// The note is placed at m_clickPoint, the point of the last mouse press, and added through the
// recorder. m_annotation names the new note before SSAnnotation is chosen, so the new selection is
// that note.
void TDiagramForm::CreateAnnotationAtClick()
{
    if (!canCreateAnnotation())
        return;
    SetSelectionState(SSNothing);
    const TDiagramGeometry &g = m_surface->geometry();
    const TDiagramAnnotation note =
        CreateAnnotation(g, AnnotationShift(m_artery, m_prefs, g), m_clickPoint);
    m_annotation = static_cast<int>(AddAnnotation(m_network, m_artery, note, m_recorder));
    emit modified();
    SetSelectionState(SSAnnotation);
}

// Built once on first use and kept; later calls answer the same editor. It is a child of the
// surface and stays hidden until BeginEdit shows it. Its font, delete and help requests come back
// to this form.
TAnnotationEditor *TDiagramForm::annotationEditor()
{
    if (m_editor)
        return m_editor;
    m_editor = new TAnnotationEditor(m_surface);
    m_editor->hide();
    m_sizer = new TAnnotationSizer(m_editor, m_surface);
    connect(m_editor, &TAnnotationEditor::sizerRequested, m_sizer, &TAnnotationSizer::follow);
    connect(m_editor, &TAnnotationEditor::fontRequested, this, &TDiagramForm::EditFont);
    connect(m_editor, &TAnnotationEditor::deleteRequested, this,
            &TDiagramForm::DeleteSelectedAnnotation);
    connect(m_editor, &TAnnotationEditor::helpRequested, this, [this] {
        ShowHelpPage(help::page::Annotations);
        emit annotationHelpRequested();
    });
    return m_editor;
}

// The editor over the annotation's box, widened by its frame.
bool TDiagramForm::BeginEdit()
{
    // Only one annotation is edited at a time, so a running edit is ended, and its changes kept,
    // before another starts.
    if (m_editing >= 0)
        EndEdit();
    // m_annotation may be -1, or past the end after the list shrank; then no edit starts.
    if (m_annotation < 0 || static_cast<std::size_t>(m_annotation) >= m_artery.Annotations.size())
        return false;
    const TDiagramAnnotation &note = m_artery.Annotations[static_cast<std::size_t>(m_annotation)];
    const TDiagramGeometry &g = m_surface->geometry();
    QRect box = ScreenRect(note, g, AnnotationShift(m_artery, m_prefs, g));
    if (box.isEmpty()) // a damaged size: a small box where the note is
        box.setSize(QSize(16, 16));
    TAnnotationEditor *editor = annotationEditor();
    // The editor reaches f pixels past the box on every side, so its text area covers the box.
    // With f 4, a 100 x 40 box gives a 108 x 48 editor; EndEdit takes the same frame off again.
    const int f = TAnnotationEditor::frameWidth();
    editor->setGeometry(box.adjusted(-f, -f, f, f));
    // ScalingFactor is a percent, so 150 gives a scale of 1.5. The second factor is pixels per
    // twip: at 96 ppi it is 96 / 1440, about 0.067.
    editor->load(note.RichText, m_artery.ScalingFactor / 100.0, g.PpiX / TwipsPerInch);
    editor->setTransparentBackground(note.Transparent != 0);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    // EndEdit compares the stored note with m_editOriginal to detect an undo, and builds its
    // changes from that copy. m_editStart tells it whether the frame moved or resized the editor.
    m_editing = m_annotation;
    m_editOriginal = note;
    m_editStart = editor->geometry();
    m_surface->setEditedAnnotation(m_editing);
    emit annotationEditingChanged();
    return true;
}

// Hides the editor and its frame; the annotation is drawn again. Answers
// the annotation it edited.
std::size_t TDiagramForm::closeEditor()
{
    // The index is read before m_editing becomes -1, which marks that no edit is running.
    const auto index = static_cast<std::size_t>(m_editing);
    m_editing = -1;
    m_sizer->hide();
    m_editor->hide();
    m_surface->setEditedAnnotation(-1);
    emit annotationEditingChanged();
    return index;
}

// The annotation takes what the editor holds: its text, and its place and
// size when the frame moved them. An unchanged note keeps its bytes and
// records nothing; one left without text is deleted.
void TDiagramForm::EndEdit()
{
    if (m_editing < 0 || !m_editor)
        return;
    const std::size_t index = closeEditor();
    // An undo under the editor changed the note: what the editor holds is
    // of another time.
    if (index >= m_artery.Annotations.size() || !(m_artery.Annotations[index] == m_editOriginal))
        return;
    // If the delete fails, nothing else happens and the editor's text is not written to the note.
    if (!m_editor->hasText()) {
        if (!korva::DeleteAnnotation(m_network, m_artery, index, m_recorder))
            return;
        if (m_annotation > static_cast<int>(index)) // the one selected next moved up
            --m_annotation;
        emit modified();
        m_surface->invalidate();
        return;
    }
    // Only what changed is overwritten. A note that was not moved or resized keeps its stored
    // Distance, Time, Width and Height, instead of values rounded back from pixels.
    TDiagramAnnotation changed = m_editOriginal;
    const TDiagramGeometry &g = m_surface->geometry();
    const QRect now = m_editor->geometry();
    const int f = TAnnotationEditor::frameWidth();
    // Time counts up from the plot's bottom. Example: page left 0, f 4, editor left 196, 2 pixels
    // per distance unit and shift 10 give Distance (196 + 4) / 2 - 10 = 90. A plot bottom of 500,
    // editor top 296 and 2 pixels per second give Time (500 - 296 - 4) / 2 = 100.
    if (now.topLeft() != m_editStart.topLeft() && g.PixelsPerDistance > 0
        && g.PixelsPerSecond > 0) {
        const double plotBottom = g.Plot.top() + g.Plot.height();
        changed.Distance = static_cast<float>((now.left() + f - g.Page.left()) / g.PixelsPerDistance
                                              - AnnotationShift(m_artery, m_prefs, g));
        changed.Time = static_cast<float>((plotBottom - now.top() - f) / g.PixelsPerSecond);
    }
    // The frame is removed on both sides before the size becomes twips. A 108-pixel-wide editor
    // with f 4 at 96 ppi gives (108 - 8) x 1440 / 96 = 1500 twips.
    if (now.size() != m_editStart.size() && g.PpiX > 0 && g.PpiY > 0) {
        changed.Width = static_cast<std::int32_t>(
            std::lround((now.width() * TwipsPerInch - 2 * TwipsPerInch * f) / g.PpiX));
        changed.Height = static_cast<std::int32_t>(
            std::lround((now.height() * TwipsPerInch - 2 * TwipsPerInch * f) / g.PpiY));
    }
    // The rich text is saved again only when the document was modified, so an untouched text keeps
    // its stored bytes.
    if (m_editor->document()->isModified())
        changed.RichText = m_editor->save();
    changed.Transparent = m_editor->transparentBackground() ? 1 : 0;
    // modified is emitted only when EditAnnotation reports a change.
    if (EditAnnotation(m_network, m_artery, index, std::move(changed), m_recorder))
        emit modified();
}

void TDiagramForm::EditFont()
{
    if (m_editing < 0)
        return;
    bool ok = false;
    // The dialog starts from the editor's current font. Cancelling leaves ok false and changes
    // nothing.
    const QFont font = QFontDialog::getFont(&ok, m_editor->currentFont(), this);
    if (ok)
        applyAnnotationFont(font);
}

// The chosen size is shown at the diagram's zoom: 10 pt at ScalingFactor 150 shows as 15 pt. A
// pixel-sized font has pointSizeF -1 and is applied unscaled.
void TDiagramForm::applyAnnotationFont(const QFont &font)
{
    if (m_editing < 0)
        return;
    QFont shown = font;
    if (font.pointSizeF() > 0)
        shown.setPointSizeF(font.pointSizeF() * m_artery.ScalingFactor / 100.0);
    m_editor->setCurrentFont(shown);
    // Focus goes back to the editor, which the dialog had taken it from.
    m_editor->setFocus(Qt::OtherFocusReason);
}

// EndEdit reads transparentBackground, so the choice is kept when the edit ends.
void TDiagramForm::SetAnnotationTransparent(bool transparent)
{
    if (m_editing >= 0)
        m_editor->setTransparentBackground(transparent);
}

// Deletes the note under edit without going through EndEdit, so the editor's text is dropped. The
// selection is cleared whether or not the delete succeeded.
void TDiagramForm::DeleteSelectedAnnotation()
{
    if (m_editing < 0)
        return;
    const std::size_t index = closeEditor();
    if (korva::DeleteAnnotation(m_network, m_artery, index, m_recorder))
        emit modified();
    m_annotation = -1;
    SetSelectionState(SSNothing);
}

} // namespace korva
