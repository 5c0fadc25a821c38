/*
 * Implements the document observer for the main window by turning document events into window
 * actions. It finds an artery's form through diagramWindows and repaints or rescales it, updates
 * captions, the outline dialog and the Undo command, and emits the main window's trip-log signals.
 */
#include "WindowObserver.h"

#include "Diagram.h"
#include "DiagramWindows.h"
#include "EditCommands.h"
#include "MainMDI.h"
#include "OutLnDlg.h"
#include "OutLnDlgCommands.h"
#include "DiagramSurface.h"
#include "gps/TripLogRecorder.h"
#include "model/Text1252.h"
#include "views/TripLogLayer.h"

namespace korva {

void TWindowObserver::ArteryChanged(TDiagramArterial &artery, bool relayout)
{
    TDiagramForm *form = m_main.diagramWindows().formOf(&artery);
    if (!form)
        return;
    // With relayout, the form takes the artery's scaling again: fit to the window when ScaleToFit
    // is set, otherwise its ScalingFactor. A repaint follows in either case.
    if (relayout) {
        if (artery.ScaleToFit)
            form->SetScaleToFit(true);
        else
            form->SetScalingFactor(artery.ScalingFactor);
    }
    form->Repaint();
}

void TWindowObserver::ArteryRenamed(TDiagramArterial &artery)
{
    if (TDiagramForm *form = m_main.diagramWindows().formOf(&artery))
        form->setWindowTitle(
            QString::fromStdString(Cp1252ToUtf8(artery.ArterialParms.DiagramName)));
}

void TWindowObserver::NotifyStructureChanged()
{
    m_main.NotifyStructureChanged();
}

void TWindowObserver::OutlineEntryChanged(TDiagramArterial &artery, IntersectionLink *intersection)
{
    if (TDiagramOutlineDlg *outline = FindOutline(m_main))
        outline->RefreshNode(artery, intersection);
}

bool TWindowObserver::OutlineActive() const
{
    return FindOutline(m_main) != nullptr;
}

void TWindowObserver::ActivateOutline()
{
    ShowOutline(m_main);
}

void TWindowObserver::UndoCommandChanged(const std::string &caption, bool enabled)
{
    m_main.editCommands().showUndo(QString::fromStdString(caption), enabled);
}

// The trip lists follow the document's logs; the diagrams draw them again,
// and with forget work out afresh whether the log runs along their arteries.
void TWindowObserver::NotifyTripLogChanged(int index, bool forget)
{
    // The log's cached runs are dropped before the repaint so the diagrams work them out again.
    if (forget)
        TripLogLayerState().Runs.Forget(m_main.document().TripLogs.item(index));
    for (TDiagramForm *form : m_main.diagramWindows().forms())
        form->Repaint();
    emit m_main.tripLogsChanged();
}

void TWindowObserver::TripLogListChanged()
{
    emit m_main.tripLogsChanged();
}

void TWindowObserver::TripLogListed(int index, bool show)
{
    emit m_main.tripLogsChanged();
    emit m_main.tripLogListed(index, show);
}

// A reading just recorded: the diagrams that show trip logs draw the log
// being recorded again (the selection and its highlight stay).
void TWindowObserver::TripLogLineChanged(int index)
{
    emit m_main.tripLogsChanged();
    const TTripLogRecorder &recorder = m_main.tripLogRecorder();
    // Only the log being recorded needs a redraw. For any other log, the signal above only
    // refreshes the lists.
    if (!recorder.Recording() || recorder.CurrentLog() != m_main.document().TripLogs.item(index))
        return;
    for (TDiagramForm *form : m_main.diagramWindows().forms())
        if (form->artery().DiagramParms.DiagramType != DtTimeLocation)
            form->surface()->invalidate();
}

} // namespace korva
