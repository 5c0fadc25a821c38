/*
 * Opens the artery dialog modally for a diagram window, either from the ViewDiagramParameters
 * command or from a window's edit request. When the edit was applied, it tells the window observer
 * about each thing that may have changed. The command does nothing when there is no current artery
 * window.
 */
#include "EditDgmCommand.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramWindows.h"
#include "EditDgm.h"
#include "MainMDI.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"

namespace korva {

TArteryEditCommand::TArteryEditCommand(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    main.commands().setHandler(TCommand::ViewDiagramParameters, [this] {
        if (TDiagramForm *form = m_main.CurrentArteryWindow(false))
            EditDiagram(form);
    });
    connect(&main.diagramWindows(), &TDiagramWindows::editDiagramRequested, this,
            &TArteryEditCommand::EditDiagram);
}

void TArteryEditCommand::EditDiagram(TDiagramForm *form)
{
    TDiagramArterial &artery = form->artery();
    TArterialDiagramDlg dialog({m_main.document(), artery, m_main.preferences(), m_main.prompter(),
                                &m_main.undoList(), &m_main.settings()},
                               &m_main);
    // If the dialog is cancelled, or OK leaves the outcome's Applied false, no window is touched.
    if (dialog.exec() != QDialog::Accepted || !dialog.outcome().Applied)
        return;
    // The caption, the zoom again (to fit, or the page layout at its
    // factor), the drawings, the outline and the network view.
    const TArteryEditOutcome &outcome = dialog.outcome();
    TWindowObserver &observer = m_main.windowObserver();
    observer.ArteryRenamed(artery);
    observer.ArteryChanged(artery, true);
    // Redraw may also list the edited artery; it is skipped so that artery is redrawn only once.
    for (TDiagramArterial *other : outcome.Redraw)
        if (other != &artery)
            observer.ArteryChanged(*other, true);
    observer.OutlineEntryChanged(artery, nullptr);
    // The network view is refreshed only when the forward direction changed.
    if (outcome.DirectionChanged)
        observer.NetworkViewChanged();
    m_main.RefreshCommandState();
}

} // namespace korva
