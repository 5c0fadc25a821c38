/*
 * Opens the arterial outline as a sub-window of the main window, or brings an already open one to
 * the front, and wires its signals to the main window. ShowOutline builds the dialog from the main
 * window's document, preferences, prompter and undo list, restores its placement, saves it again
 * when the outline signals closing, and then hands it to Connect. Connect sends each outline
 * request either to the artery's diagram form, found through diagramWindows and activated by
 * FrontWindow, or to a command or clipboard action of the main window. ShowOutline reuses the
 * first outline FindOutline finds rather than opening a second.
 */
#include "OutLnDlgCommands.h"

#include "ClipboardCommands.h"
#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramWindows.h"
#include "MainMDI.h"
#include "OutLnDlg.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"
#include "model/HelpTopics.h"
#include "views/HelpPages.h"
#include "views/WindowPlacement.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace korva {

namespace {

// The nearest QMdiSubWindow among the widget itself and its ancestors, or null when there is none.
QMdiSubWindow *SubWindowOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

// The artery's window, brought to the front, with the intersection (if
// any) selected in it.
TDiagramForm *FrontWindow(TKORVAMainMDI &main, TDiagramArterial *artery,
                          IntersectionLink *intersection)
{
    // Null when the artery has no open window; edit and copy then do nothing.
    TDiagramForm *form = main.diagramWindows().formOf(artery);
    if (!form)
        return nullptr;
    // A form that sits outside any sub-window is still returned and has its intersection selected,
    // but it is not activated.
    if (QMdiSubWindow *sub = SubWindowOf(form))
        main.mdiArea()->setActiveSubWindow(sub);
    if (intersection)
        form->SelectIntersection(intersection);
    return form;
}

void Connect(TKORVAMainMDI &main, TDiagramOutlineDlg *outline)
{
    using D = TDiagramOutlineDlg;
    // Each lambda captures main by reference, and main is also the connection context, so the
    // connections end when main is destroyed.
    QObject::connect(outline, &D::structureChanged, &main,
                     [&main] { main.NotifyStructureChanged(); });
    // A change reported by the outline reaches the observer twice: once as a rename and once as a
    // change of the artery.
    QObject::connect(outline, &D::arteryChanged, &main, [&main](TDiagramArterial *artery) {
        main.windowObserver().ArteryRenamed(*artery);
        main.windowObserver().ArteryChanged(*artery, false);
    });
    QObject::connect(outline, &D::viewDiagramRequested, &main,
                     [&main](TDiagramArterial *artery) { FrontWindow(main, artery, nullptr); });
    QObject::connect(outline, &D::intersectionSelected, &main,
                     [&main](TDiagramArterial *artery, IntersectionLink *intersection) {
                         if (TDiagramForm *form = main.diagramWindows().formOf(artery))
                             form->SelectIntersection(intersection);
                     });
    // Fronts the artery's window and selects the intersection before triggering. It triggers the
    // intersection parameters command when an intersection was given, and the diagram parameters
    // command otherwise.
    QObject::connect(outline, &D::editRequested, &main,
                     [&main](TDiagramArterial *artery, IntersectionLink *intersection) {
                         if (!FrontWindow(main, artery, intersection))
                             return;
                         main.commands()
                             .action(intersection ? TCommand::ViewIntersectionParameters
                                                  : TCommand::ViewDiagramParameters)
                             ->trigger();
                     });
    QObject::connect(outline, &D::copyRequested, &main,
                     [&main](TDiagramArterial *artery, IntersectionLink *intersection) {
                         if (!FrontWindow(main, artery, intersection))
                             return;
                         if (intersection)
                             main.clipboardCommands().EditCopyIntersectionExecute();
                         else
                             main.clipboardCommands().EditCopyDiagramExecute();
                     });
    // Unlike edit and copy, the paste command is triggered even when FrontWindow finds no window
    // for the artery.
    QObject::connect(outline, &D::pasteRequested, &main,
                     [&main](TDiagramArterial *artery, IntersectionLink *intersection) {
                         FrontWindow(main, artery, intersection);
                         main.clipboardCommands().EditPasteExecute();
                     });
    QObject::connect(outline, &D::helpRequested, &main, [] { ShowHelpPage(help::page::Outline); });
    // Deleting the only artery closes the document through the File Close command instead.
    QObject::connect(outline, &D::closeDocumentRequested, &main,
                     [&main] { main.commands().action(TCommand::FileClose)->trigger(); });
}

} // namespace

TDiagramOutlineDlg *FindOutline(const TKORVAMainMDI &main)
{
    for (QMdiSubWindow *window : main.mdiArea()->subWindowList())
        if (auto *outline = qobject_cast<TDiagramOutlineDlg *>(window->widget()))
            return outline;
    return nullptr;
}

TDiagramOutlineDlg *ShowOutline(TKORVAMainMDI &main)
{
    if (TDiagramOutlineDlg *open = FindOutline(main)) {
        main.mdiArea()->setActiveSubWindow(SubWindowOf(open));
        return open;
    }
    // The prompter is passed as a function, so every use asks main for the prompter it has at that
    // moment.
    auto *outline = new TDiagramOutlineDlg(
        TOutlineContext {main.document(), main.preferences(),
                         [&main]() -> TPrompter & { return main.prompter(); }, &main.undoList()});
    QMdiSubWindow *window = main.mdiArea()->addSubWindow(outline);
    // Closing the sub-window deletes it along with the outline it holds, after which FindOutline
    // returns null and the next ShowOutline builds a new outline.
    window->setAttribute(Qt::WA_DeleteOnClose);
    RestoreWindowPlacement(window, main.settings(), OutlinePlacementName);
    // The placement is saved when the outline emits closing, which happens while the sub-window
    // still exists.
    QObject::connect(outline, &TDiagramOutlineDlg::closing, &main, [&main, window] {
        SaveWindowPlacement(window, main.settings(), OutlinePlacementName);
    });
    Connect(main, outline);
    window->show();
    main.mdiArea()->setActiveSubWindow(window);
    return outline;
}

} // namespace korva
