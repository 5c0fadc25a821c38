#pragma once

// The window of one artery: its diagram on a painting surface inside a
// scroll box, at the artery's zoom. The network owns the artery; the window
// shows it and keeps its run-time zoom (ScalingFactor, ScaleToFit) in it.

#include "DiagramDrag.h"
#include "edit/DiagramPages.h"
#include "edit/UndoList.h"
#include "model/Network.h"
#include "model/Preferences.h"
#include "views/DiagramPointer.h"

#include <QWidget>
#include <vector>

class QKeyEvent;
class QPainter;
class QMouseEvent;
class QScrollArea;

namespace korva {

class TDiagramSurface;

// The zoom box item for a zoom: 0 ("To Fit") when fitting, else the item of
// the percentage, or -1 when no item has it.
int ZoomIndexFor(int percent, bool toFit);

// One step along the zoom list from a percentage: up (direction > 0) the
// next larger item, down the next smaller one; the percentage itself where
// the list holds none beyond it.
int SteppedZoomPercent(int percent, int direction);

class TDiagramForm : public QWidget
{
    Q_OBJECT
public:
    TDiagramForm(TDiagramArterial &artery, TNetwork &network, const TPreferences &prefs,
                 TUndoList *recorder = nullptr, QWidget *parent = nullptr);

    TDiagramArterial &artery() const { return m_artery; }
    TDiagramSurface *surface() const { return m_surface; }

    // Zoom in percent of true size; 0 or less is ignored.
    void SetScalingFactor(int percent);
    // Fits the whole diagram into the window while set.
    void SetScaleToFit(bool on);
    // An item of the zoom list: 0 fits, any other sets its percentage.
    void ApplyZoomIndex(int index);
    // The zoom list item of the current zoom (see ZoomIndexFor).
    int zoomIndex() const;
    // One step along the zoom list (Ctrl+Plus, Ctrl+Minus, Ctrl+wheel),
    // leaving "To Fit"; nothing happens at the list's ends.
    void StepZoom(int direction);

    void SetSelectionState(SelectionStateIndex state);
    // Deselects, then repaints.
    void Repaint();

    // The intersection hit last, kept while one is selected.
    IntersectionLink *selectedIntersection() const { return m_selected; }
    // Leaving the window ends an offset drag where it got to.
    void Deactivate();

    // Pages of an artery wider than the diagram, from 0.
    int PageCount();
    int CurrentPage();
    void GotoPage(int page, bool undoable);
    // Lays the pages out again when the artery's layout changed.
    void RecomputePageStarts();

    // Where the annotations lie, for clicks; none until they are drawn.
    void setAnnotationHitTest(TAnnotationHitTest test) { m_annotationAt = std::move(test); }

    // The window closes only when its artery leaves the document.
    void allowClose() { m_closeAllowed = true; }

signals:
    void intersectionSelected(bool selected);
    // Distance and time under the pointer; empty off the plot.
    void statusTextChanged(const QString &text);
    // These arteries changed (offsets, scales): their windows repaint.
    void diagramsChanged(const std::vector<TDiagramArterial *> &arteries);
    // The document changed from within the window.
    void modified();
    // The zoom changed from within the window (the mouse wheel).
    void zoomChanged();
    // The right button went down at this point (global coordinates): the
    // main window shows the diagram popup there.
    void popupRequested(QPoint globalPos);
    // A double click asks for an editor: the artery's, or the selected
    // intersection's.
    void editDiagramRequested();
    void editIntersectionRequested();
    // Alt or Ctrl with the right button, over the plot: the trip-log layer
    // finds the reading nearest to this surface point.
    void tripLogPointRequested(QPoint surfacePos, Qt::KeyboardModifiers modifiers);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int fitPercent() const;

    // Mouse and keys on the surface (DiagramInput.cpp).
    bool surfaceEvent(QEvent *event);
    void surfacePress(QMouseEvent *event);
    void surfaceMove(QMouseEvent *event);
    void surfaceRelease(QMouseEvent *event);
    bool offsetKeyEvent(QKeyEvent *event);
    void endOffsetDrag();
    void showOffsetHint(QPoint at);
    void repaintAffected(const std::vector<TAffectedDiagram> &affected);
    // The rubber band over intersections (DiagramRubberBand.cpp).
    void beginBand(QPoint at);
    void moveBand(QPoint at);
    void endBand();
    void drawBand(QPainter &painter) const;

    TDiagramArterial &m_artery;
    TNetwork &m_network;
    const TPreferences &m_prefs;
    TUndoList *m_recorder;
    TOffsetDrag m_drag;
    IntersectionLink *m_selected = nullptr;
    std::vector<TDiagramArterial *> m_dragArteries; // every diagram the drag touched
    TAnnotationHitTest m_annotationAt;
    TPageStarts m_pages;
    bool m_pagesKnown = false;
    QPoint m_clickPoint;
    bool m_banding = false;
    bool m_bandMoved = false;
    QPoint m_bandStart;
    QPoint m_bandEnd;
    QScrollArea *m_scrollBox = nullptr;
    TDiagramSurface *m_surface = nullptr;
    bool m_closeAllowed = false;
    int m_wheelAngle = 0; // eighths of a degree turned with Ctrl, not yet a step
};

} // namespace korva
