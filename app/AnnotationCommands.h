#pragma once

// The annotation commands of the Edit menu: creating a note at the last
// click and, while a note is being edited in place, its font, background,
// clipboard, undo and deletion. They act on the active diagram window and
// report the editor's state to the main window's enabling rules.

#include "CommandState.h"

#include <QObject>
#include <QPointer>

namespace korva {

class TAnnotationEditor;
class TDiagramForm;
class TKORVAMainMDI;

class TAnnotationCommands : public QObject
{
    Q_OBJECT
public:
    explicit TAnnotationCommands(TKORVAMainMDI &main);

    // What the enabling rules need to know of the active window's editor.
    static TAnnotationEditorState StateOf(TDiagramForm *form);

private:
    // The active window's editor while it is shown, else null.
    TAnnotationEditor *shownEditor() const;
    void watch(TDiagramForm *form);
    void report();

    TKORVAMainMDI &m_main;
    QPointer<TAnnotationEditor> m_watched;
};

} // namespace korva
