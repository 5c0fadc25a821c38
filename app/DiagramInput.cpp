// The mouse and the arrow keys on a diagram window's surface: selecting,
// the status text under the pointer, and changing an offset by dragging the
// selected intersection or releasing Up and Down.

#include "Diagram.h"
#include "DiagramSurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

namespace korva {

namespace {

bool ClicksIgnored = false;

} // namespace

void TDiagramForm::setClicksIgnored(bool ignored)
{
    ClicksIgnored = ignored;
}

bool TDiagramForm::surfaceEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        surfacePress(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        surfaceMove(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        surfaceRelease(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        surfaceDoubleClick(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::Leave:
        emit statusTextChanged(QString());
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return offsetKeyEvent(static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

void TDiagramForm::surfacePress(QMouseEvent *event)
{
    if (ClicksIgnored)
        return;
    const QPoint at = event->position().toPoint();
    m_clickPoint = at;
    if (m_banding) {
        m_banding = false; // any rubber band is discarded
        m_surface->refreshOverlay(m_surface->rect());
    }
    if (event->button() == Qt::RightButton) {
        surfaceRightPress(event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_surface->setFocus(Qt::MouseFocusReason);
    const TDiagramHit hit = DiagramHitAt(m_surface->geometry(), at, m_annotationAt);
    const auto &list = m_artery.intersections();
    switch (hit.Kind) {
    case TDiagramHitKind::Intersection: {
        if (static_cast<std::size_t>(hit.Index) >= list.size())
            break; // painted before the last change of the list
        IntersectionLink *x = list[static_cast<std::size_t>(hit.Index)].get();
        if (x == m_selected && m_artery.SelectionState == SSIntersection) {
            m_dragArteries.clear();
            m_drag.begin(*x, at.y());
            showOffsetHint(at);
            SetSelectionState(SSNothing);
            return;
        }
        m_selected = x;
        SetSelectionState(SSIntersection);
        return;
    }
    case TDiagramHitKind::Annotation:
        m_annotation = hit.Index;
        SetSelectionState(SSAnnotation);
        return;
    case TDiagramHitKind::Diagram:
        SetSelectionState(SSDiagram);
        return;
    case TDiagramHitKind::EmptyPlot:
        SetSelectionState(SSNothing);
        beginBand(at);
        return;
    default:
        break;
    }
    SetSelectionState(SSNothing);
}

// Alt or Ctrl: the trip log reading nearest the point; otherwise the
// diagram popup at the point.
void TDiagramForm::surfaceRightPress(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const Qt::KeyboardModifiers keys = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if (keys)
        emit tripLogPointRequested(at, event->modifiers());
    else
        emit popupRequested(m_surface->mapToGlobal(at));
}

// The diagram's editor, or the selected intersection's.
void TDiagramForm::surfaceDoubleClick(QMouseEvent *event)
{
    if (ClicksIgnored || event->button() != Qt::LeftButton)
        return;
    if (m_artery.SelectionState == SSDiagram) {
        emit editDiagramRequested();
    } else if (m_artery.SelectionState == SSIntersection && m_selected) {
        m_toEdit = m_selected;
        SetSelectionState(SSNothing);
        emit editIntersectionRequested();
        m_toEdit = nullptr;
    }
}

void TDiagramForm::surfaceMove(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const TDiagramGeometry &g = m_surface->geometry();
    emit statusTextChanged(DiagramStatusText(g, m_artery, m_prefs, at));
    if (m_drag.active()) {
        repaintAffected(m_drag.moveTo(at.y(), g.SecondsPerPixel));
        showOffsetHint(at);
    } else if (m_banding)
        moveBand(at);
}

void TDiagramForm::surfaceRelease(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_drag.active()) {
        surfaceMove(event);
        endOffsetDrag();
    } else if (m_banding) {
        moveBand(event->position().toPoint());
        endBand();
    }
}

// The offset beside the pointer, 2 x the tolerance to its right.
void TDiagramForm::showOffsetHint(QPoint at)
{
    const IntersectionLink *x = m_drag.intersection();
    if (!x)
        return;
    const std::string text = OffsetHintText(x->Offset, EffectiveCycle(m_network, *x),
                                            m_network.Parameters.CycleLength, m_prefs.Units);
    const QPoint beside = at + QPoint(2 * HitTolerance(m_surface->geometry()), 0);
    QToolTip::showText(m_surface->mapToGlobal(beside), QString::fromStdString(text), m_surface);
}

void TDiagramForm::endOffsetDrag()
{
    QToolTip::hideText();
    if (m_drag.end())
        emit diagramsChanged(m_dragArteries);
    m_dragArteries.clear();
    SetSelectionState(SSIntersection);
}

void TDiagramForm::Deactivate()
{
    if (m_banding) {
        m_banding = false;
        m_surface->refreshOverlay(m_surface->rect());
    }
    if (m_drag.active())
        endOffsetDrag();
    SetSelectionState(SSNothing);
}

// Up and Down belong to the offset while an intersection is selected: the
// scroll box never sees them, and each real release (not an auto-repeat) is
// one step.
bool TDiagramForm::offsetKeyEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || m_artery.SelectionState != SSIntersection
        || !m_selected)
        return false;
    if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat()) {
        const int pixels = OffsetKeyPixels(event->modifiers()) * (key == Qt::Key_Up ? 1 : -1);
        repaintAffected(m_drag.step(*m_selected, pixels, m_surface->geometry().SecondsPerPixel));
    }
    return true;
}

// A drag step redraws what it changed in every affected window, and the
// drag's end paints them afresh; a key step paints them afresh at once.
void TDiagramForm::repaintAffected(const std::vector<TAffectedDiagram> &affected)
{
    if (affected.empty())
        return;
    std::vector<TDiagramArterial *> arteries;
    for (const TAffectedDiagram &diagram : affected) {
        arteries.push_back(diagram.Artery);
        if (std::find(m_dragArteries.begin(), m_dragArteries.end(), diagram.Artery)
            == m_dragArteries.end())
            m_dragArteries.push_back(diagram.Artery);
    }
    if (m_drag.active())
        emit offsetStepped(affected);
    else
        emit diagramsChanged(arteries);
    emit modified();
}

} // namespace korva
