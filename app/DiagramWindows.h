#pragma once

// The diagram windows of the open document, one per artery, in the main
// window's multiple-document area. Their placement and zoom are document
// state: applied from the artery records when the windows open, and
// refreshed into the records before the document is written.

#include "edit/UndoList.h"
#include "model/Network.h"
#include "model/Preferences.h"

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <vector>

class QMdiArea;

namespace korva {

class TDiagramForm;

// The frame of a diagram window; it remembers where it was last shown in
// its normal state, which is what a placement stores.
class TDiagramSubWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit TDiagramSubWindow(TDiagramForm *form);

    TDiagramForm *form() const { return m_form; }
    QRect normalPlacement() const { return m_normal; }
    void rememberNormalPlacement();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TDiagramForm *m_form;
    QRect m_normal;
};

class TDiagramWindows : public QObject
{
    Q_OBJECT
public:
    TDiagramWindows(QMdiArea *area, TNetwork &network, const TPreferences &prefs,
                    TUndoList *recorder = nullptr);

    // One window per artery of the network, placed and zoomed as stored;
    // the artery numbered ActiveDiagram comes to the front.
    void openAll();
    // Closes every window (before the arteries leave the document).
    void closeAll();
    // After arteries came or went: the windows of arteries that left close,
    // new arteries get a window.
    void syncWithNetwork();

    // In the order of the arteries.
    std::vector<TDiagramForm *> forms() const;
    TDiagramForm *formOf(const TDiagramArterial *artery) const;
    static TDiagramForm *formOf(QMdiSubWindow *window);

    // Placement and zoom of every window into its artery, and the number of
    // the given window's artery into the network's ActiveDiagram.
    void refreshRecords(const TDiagramForm *active);

signals:
    // A window changed its own zoom (the mouse wheel).
    void zoomChanged(TDiagramForm *form);
    // The status text of the window under the pointer.
    void statusTextChanged(const QString &text);
    // The requests of each window, passed on with the window they came from.
    void popupRequested(TDiagramForm *form, QPoint globalPos);
    void editDiagramRequested(TDiagramForm *form);
    void editIntersectionRequested(TDiagramForm *form);
    void tripLogPointRequested(TDiagramForm *form, QPoint surfacePos,
                               Qt::KeyboardModifiers modifiers);
    void intersectionSelected(TDiagramForm *form, bool selected);
    void annotationEditingChanged(TDiagramForm *form);
    void modified();

private:
    TDiagramForm *open(TDiagramArterial &artery);
    void remove(TDiagramSubWindow *window);
    void place(TDiagramSubWindow *window, const WindowPlacementRecord &placement);
    WindowPlacementRecord placementOf(const TDiagramSubWindow *window) const;
    std::vector<TDiagramSubWindow *> subWindows() const;

    QMdiArea *m_area;
    TNetwork &m_network;
    const TPreferences &m_prefs;
    TUndoList *m_recorder;
    QPointer<TDiagramForm> m_active;
};

} // namespace korva
