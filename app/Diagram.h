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

class QFont;
class QKeyEvent;
class QPainter;
class QMouseEvent;
class QScrollArea;

namespace korva {

class TAnnotationEditor;
class TAnnotationSizer;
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
    // The diagram changed (an offset, a scale): painted afresh, the
    // selection kept.
    void refreshDiagram();
    // One step of an offset drag in any window touched this diagram: only
    // what changed is drawn again (platoon-progression diagrams wait for the
    // drag's end).
    void showOffsetStep(const TAffectedDiagram &step);

    // The intersection hit last, kept while one is selected.
    IntersectionLink *selectedIntersection() const { return m_selected; }
    // Selects an intersection of this window's artery, as a click on it does.
    void SelectIntersection(IntersectionLink *x);
    // Leaving the window ends an offset drag where it got to.
    void Deactivate();

    // Pages of an artery wider than the diagram, from 0.
    int PageCount();
    int CurrentPage();
    void GotoPage(int page, bool undoable);
    // The page commands: each turn is undoable; none past either end.
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    // Lays the pages out again when the artery's layout changed.
    void RecomputePageStarts();

    // Where the annotations lie, for clicks (by default their boxes on the
    // last paint, in list order).
    void setAnnotationHitTest(TAnnotationHitTest test) { m_annotationAt = std::move(test); }

    // Annotations (DiagramAnnotations.cpp). A new one at the last click,
    // selected and edited; not on an artery without intersections nor on a
    // time-location diagram.
    bool canCreateAnnotation() const;
    void CreateAnnotationAtClick();
    // The in-place editor (made on first use) and the note it edits, -1:
    // none. The commands act only while it is shown.
    TAnnotationEditor *annotationEditor();
    int editedAnnotation() const { return m_editing; }
    void EditFont();
    void applyAnnotationFont(const QFont &font);
    void SetAnnotationTransparent(bool transparent);
    void DeleteSelectedAnnotation();

    // The window closes only when its artery leaves the document.
    void allowClose() { m_closeAllowed = true; }

    // Set while the network view is being left: clicks and double clicks
    // arriving meanwhile are not taken.
    static void setClicksIgnored(bool ignored);

    // The intersection whose editor a double click asked for (deselected by
    // then).
    IntersectionLink *intersectionToEdit() const { return m_toEdit; }

signals:
    void intersectionSelected(bool selected);
    // Distance and time under the pointer; empty off the plot.
    void statusTextChanged(const QString &text);
    // These arteries changed (offsets, scales): their windows repaint.
    void diagramsChanged(const std::vector<TDiagramArterial *> &arteries);
    // The document changed from within the window.
    void modified();
    // An offset drag step changed these diagrams; their windows redraw the
    // parts that changed.
    void offsetStepped(const std::vector<TAffectedDiagram> &diagrams);
    // The zoom changed from within the window (the mouse wheel).
    void zoomChanged();
    // The right button went down at this point (global coordinates): the
    // main window shows the diagram popup there.
    void popupRequested(QPoint globalPos);
    // A double click asks for an editor: the artery's, or the selected
    // intersection's (intersectionToEdit()).
    void editDiagramRequested();
    void editIntersectionRequested();
    // Alt or Ctrl with the right button, over the plot: the trip-log layer
    // finds the reading nearest to this surface point.
    void tripLogPointRequested(QPoint surfacePos, Qt::KeyboardModifiers modifiers);
    // "Help" on the annotation popup.
    void annotationHelpRequested();
    // The in-place editor opened or closed.
    void annotationEditingChanged();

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
    void surfaceDoubleClick(QMouseEvent *event);
    void surfaceRightPress(QMouseEvent *event);
    bool offsetKeyEvent(QKeyEvent *event);
    void endOffsetDrag();
    void showOffsetHint(QPoint at);
    void repaintAffected(const std::vector<TAffectedDiagram> &affected);
    // The rubber band over intersections (DiagramRubberBand.cpp).
    void beginBand(QPoint at);
    void moveBand(QPoint at);
    void endBand();
    void drawBand(QPainter &painter) const;
    // The inverted feedback over the diagram: the selected intersection's
    // highlight, the rubber band.
    void drawFeedback(QPainter &painter) const;
    QRect highlightRect() const;
    int annotationAt(QPoint at) const;
    bool BeginEdit();
    void EndEdit();
    std::size_t closeEditor();

    TDiagramArterial &m_artery;
    TNetwork &m_network;
    const TPreferences &m_prefs;
    TUndoList *m_recorder;
    TOffsetDrag m_drag;
    IntersectionLink *m_selected = nullptr;
    IntersectionLink *m_toEdit = nullptr;
    int m_annotation = -1; // the annotation hit last
    int m_editing = -1; // the annotation in the editor
    TDiagramAnnotation m_editOriginal; // as it was when its editing began
    QRect m_editStart; // the editor's place then
    TAnnotationEditor *m_editor = nullptr;
    TAnnotationSizer *m_sizer = nullptr;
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
