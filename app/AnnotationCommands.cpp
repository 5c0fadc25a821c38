/*
 * Binds the annotation commands of the shared command set to handlers that act on the active
 * diagram window. Form commands run only while a diagram window is active; clipboard and undo
 * commands run only while that window is editing an annotation. watch moves the signal connections
 * to whichever editor the diagram windows last reported, and each change to its selection, undo or
 * redo makes the main window refresh command enabling. StateOf summarises that editor for the
 * enabling rules.
 */
#include "AnnotationCommands.h"

#include "AnnotationEditor.h"
#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramWindows.h"
#include "MainMDI.h"

#include <QTextDocument>

namespace korva {

TAnnotationCommands::TAnnotationCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    TCommandActions &commands = main.commands();
    // onForm wraps an action on a form into a handler that does nothing when no diagram window is
    // active. Each handler captures its own copy of act.
    const auto onForm = [this](auto act) {
        return [this, act] {
            if (TDiagramForm *form = m_main.activeDiagram())
                act(*form);
        };
    };
    // onEditor works the same way for the shown editor, so cut, copy, paste, undo and redo do
    // nothing while no annotation is being edited.
    const auto onEditor = [this](auto act) {
        return [this, act] {
            if (TAnnotationEditor *editor = shownEditor())
                act(*editor);
        };
    };
    commands.setHandler(TCommand::CreateAnnotationAction,
                        onForm([](TDiagramForm &form) { form.CreateAnnotationAtClick(); }));
    commands.setHandler(TCommand::EditFont, onForm([](TDiagramForm &form) { form.EditFont(); }));
    commands.setHandler(TCommand::EditTransparentAction, onForm([](TDiagramForm &form) {
                            form.SetAnnotationTransparent(true);
                        }));
    commands.setHandler(TCommand::EditOpaqueAction, onForm([](TDiagramForm &form) {
                            form.SetAnnotationTransparent(false);
                        }));
    commands.setHandler(TCommand::EditDeleteText,
                        onForm([](TDiagramForm &form) { form.DeleteSelectedAnnotation(); }));
    commands.setHandler(TCommand::EditCutText, onEditor([](TAnnotationEditor &e) { e.cut(); }));
    commands.setHandler(TCommand::EditCopyText, onEditor([](TAnnotationEditor &e) { e.copy(); }));
    commands.setHandler(TCommand::EditPasteText,
                        onEditor([](TAnnotationEditor &e) { e.paste(); }));
    commands.setHandler(TCommand::EditUndoText, onEditor([](TAnnotationEditor &e) { e.undo(); }));
    commands.setHandler(TCommand::EditRedoText, onEditor([](TAnnotationEditor &e) { e.redo(); }));

    // Each time the windows report a change in annotation editing, watch rewires the editor's
    // signals and refreshes the command state.
    connect(&main.diagramWindows(), &TDiagramWindows::annotationEditingChanged, this,
            &TAnnotationCommands::watch);
}

TAnnotationEditorState TAnnotationCommands::StateOf(TDiagramForm *form)
{
    TAnnotationEditorState state;
    // A null form or a negative edited-annotation index means no note is being edited, and the
    // default-constructed state is returned.
    if (!form || form->editedAnnotation() < 0)
        return state;
    const TAnnotationEditor *editor = form->annotationEditor();
    state.Visible = editor->isVisible();
    state.Focused = editor->hasFocus();
    state.HasSelection = editor->textCursor().hasSelection();
    state.CanPaste = editor->canPaste();
    state.CanUndo = editor->document()->isUndoAvailable();
    state.CanRedo = editor->document()->isRedoAvailable();
    return state;
}

TAnnotationEditor *TAnnotationCommands::shownEditor() const
{
    TDiagramForm *form = m_main.activeDiagram();
    // An edited-annotation index of zero or more is what marks the editor as in use.
    return form && form->editedAnnotation() >= 0 ? form->annotationEditor() : nullptr;
}

// Follows the editor that opened: its selection, undo and redo change what
// the commands may do.
void TAnnotationCommands::watch(TDiagramForm *form)
{
    TAnnotationEditor *editor = form->annotationEditor();
    // Connecting only when the editor differs keeps the signals from being connected twice to one
    // editor. m_watched is a QPointer, so it reads null once the old editor is destroyed, and the
    // disconnect is then skipped.
    if (editor != m_watched) {
        if (m_watched)
            disconnect(m_watched, nullptr, this, nullptr);
        m_watched = editor;
        connect(editor, &QTextEdit::copyAvailable, this, &TAnnotationCommands::report);
        connect(editor, &QTextEdit::undoAvailable, this, &TAnnotationCommands::report);
        connect(editor, &QTextEdit::redoAvailable, this, &TAnnotationCommands::report);
    }
    // The report runs even when the editor is unchanged, because the editing state itself has
    // changed.
    report();
}

void TAnnotationCommands::report()
{
    m_main.RefreshCommandState();
}

} // namespace korva
