/*
 * Implements the artery window: a scroll area holding a painting surface, with the zoom stored in
 * the artery's ScalingFactor and ScaleToFit. Every zoom change ends in SetScalingFactor, which
 * deselects, resizes the surface to the diagram at that percentage and invalidates it. Selection
 * changes go through SetSelectionState, which ends or starts annotation editing and refreshes only
 * the old and new highlight areas. Event filters hand surface and scroll-area events to
 * surfaceEvent and turn Ctrl with the wheel into zoom steps.
 */
#include "Diagram.h"

#include "DiagramSurface.h"
#include "model/Enums.h"
#include "model/Text1252.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korva {

namespace {

// Rounds halves to the even neighbour.
long long RoundEven(double value)
{
    // llrint follows the current rounding mode, by default nearest with ties to even: 2.5 gives 2,
    // 3.5 gives 4.
    return std::llrint(value);
}

} // namespace

int ZoomIndexFor(int percent, bool toFit)
{
    // Index 0 means To Fit whatever the percentage; the search starts at 1 since item 0 holds no
    // percentage, and a percentage no item holds, such as a fitted 103, gives -1.
    if (toFit)
        return 0;
    for (int index = 1; index < ZoomCount; ++index) {
        if (ZoomPercent(index) == percent)
            return index;
    }
    return -1;
}

int SteppedZoomPercent(int percent, int direction)
{
    // While stepped equals percent no item beyond it has been found; later items replace it only
    // when nearer. With items 50, 75 and 100, percent 80 steps up to 100 and down to 75, and 100
    // stepping up stays 100, which StepZoom reads as no change.
    int stepped = percent;
    for (int index = 1; index < ZoomCount; ++index) {
        const int item = ZoomPercent(index);
        if (direction > 0 && item > percent && (stepped == percent || item < stepped))
            stepped = item;
        if (direction < 0 && item < percent && (stepped == percent || item > stepped))
            stepped = item;
    }
    return stepped;
}

TDiagramForm::TDiagramForm(TDiagramArterial &artery, TNetwork &network, const TPreferences &prefs,
                           TUndoList *recorder, QWidget *parent)
    : QWidget(parent)
    , m_artery(artery)
    , m_network(network)
    , m_prefs(prefs)
    , m_recorder(recorder)
    , m_drag(network, recorder)
{
    setObjectName(QStringLiteral("TDiagramForm"));
    setWindowTitle(QString::fromStdString(Cp1252ToUtf8(artery.ArterialParms.DiagramName)));

    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox"));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    // The surface keeps the size set from diagramSize, and the scroll area scrolls it rather than
    // stretching it.
    m_scrollBox->setWidgetResizable(false);
    m_surface = new TDiagramSurface(artery, network, prefs);
    // Sized at the stored percentage; fitting happens in resizeEvent once the window has a size.
    m_surface->resize(m_surface->diagramSize(artery.ScalingFactor));
    m_scrollBox->setWidget(m_surface);
    // Ctrl with the wheel zooms instead of scrolling.
    m_scrollBox->viewport()->installEventFilter(this);
    // The surface's mouse and the arrow keys (which must not scroll).
    m_surface->setMouseTracking(true);
    m_surface->setFocusPolicy(Qt::StrongFocus);
    m_surface->installEventFilter(this);
    m_surface->setOverlay([this](QPainter &painter) { drawFeedback(painter); });
    m_annotationAt = [this](QPoint at) {
        return annotationAt(at);
    };
    m_scrollBox->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollBox);
}

void TDiagramForm::SetScalingFactor(int percent)
{
    if (percent <= 0)
        return;
    // Deselecting first refreshes the old highlight before the resize changes the surface.
    SetSelectionState(SSNothing);
    m_artery.ScalingFactor = percent;
    m_surface->resize(m_surface->diagramSize(percent));
    m_surface->invalidate();
}

void TDiagramForm::SetScaleToFit(bool on)
{
    m_artery.ScaleToFit = on;
    const DiagramParmRecord &d = m_artery.DiagramParms;
    // The guard keeps fitPercent from dividing by zero: a zero Width gives a = RoundEven(0.5) = 0.
    if (on && d.Width > 0 && d.Height > 0)
        SetScalingFactor(fitPercent());
}

int TDiagramForm::fitPercent() const
{
    const DiagramParmRecord &d = m_artery.DiagramParms;
    // Width and Height times the logical DPI give the diagram's pixel size at 100 percent: Width 8
    // at 96 DPI gives RoundEven(768.5) = 768.
    const long long a = RoundEven(m_surface->logicalDpiX() * static_cast<double>(d.Width) + 0.5);
    const long long c = RoundEven(m_surface->logicalDpiY() * static_cast<double>(d.Height) + 0.5);
    const QSize client = m_scrollBox->maximumViewportSize();
    // This is one less than (room*100 + 1) / a: room 800 and a = 768 give 79233 / 768 = 103,
    // leaving the diagram a little inside the room. The smaller of across and down fits both ways;
    // a tiny window's 0 or less is clamped up to 2.
    const long long across = (client.width() * 100LL - a + 1) / a;
    const long long down = (client.height() * 100LL - c + 1) / c;
    return static_cast<int>(std::clamp(std::min(across, down), 2LL, 65535LL));
}

void TDiagramForm::ApplyZoomIndex(int index)
{
    const int percent = ZoomPercent(index);
    if (percent <= 0) {
        SetScaleToFit(true);
        return;
    }
    // Fitting is turned off first, or the next resizeEvent would fit again over the chosen zoom.
    m_artery.ScaleToFit = false;
    SetScalingFactor(percent);
}

int TDiagramForm::zoomIndex() const
{
    return ZoomIndexFor(m_artery.ScalingFactor, m_artery.ScaleToFit);
}

void TDiagramForm::StepZoom(int direction)
{
    const int percent = SteppedZoomPercent(m_artery.ScalingFactor, direction);
    // At the list's end nothing changes, and a fitting window stays fitting.
    if (percent == m_artery.ScalingFactor)
        return;
    m_artery.ScaleToFit = false;
    SetScalingFactor(percent);
}

void TDiagramForm::SetSelectionState(SelectionStateIndex state)
{
    if (state == SSIntersection && !m_selected)
        state = SSNothing;
    // Leaving the annotation (or turning to another) ends its editing.
    if (m_editing >= 0 && (state != SSAnnotation || m_annotation != m_editing))
        EndEdit();
    if (state == SSAnnotation && m_editing < 0 && !BeginEdit())
        state = SSNothing;
    if (state != SSAnnotation)
        m_annotation = -1;
    // A drag keeps its intersection while the highlight is off.
    if (state == SSNothing && !m_drag.active())
        m_selected = nullptr;
    const bool wasIntersection = m_artery.SelectionState == SSIntersection;
    // Taken before the state changes, since highlightRect reads SelectionState; the union
    // refreshes both old and new highlights.
    const QRect before = highlightRect();
    m_artery.SelectionState = state;
    // Fires only when intersection selection is gained or lost; SelectIntersection passes through
    // SSNothing, so picking another intersection sends false, then true.
    if (wasIntersection != (state == SSIntersection))
        emit intersectionSelected(state == SSIntersection);
    m_surface->refreshOverlay(before | highlightRect());
}

void TDiagramForm::SelectIntersection(IntersectionLink *x)
{
    if (!x || x->artery() != &m_artery)
        return;
    // Deselecting first refreshes the old highlight and ends any annotation editing before
    // m_selected changes.
    SetSelectionState(SSNothing);
    m_selected = x;
    SetSelectionState(SSIntersection);
}

void TDiagramForm::Repaint()
{
    SetSelectionState(SSNothing);
    m_surface->invalidate();
}

void TDiagramForm::refreshDiagram()
{
    m_surface->setInvertedBands({});
    m_surface->invalidate();
}

void TDiagramForm::showOffsetStep(const TAffectedDiagram &step)
{
    // Platoon-progression diagrams are skipped, as are steps for other arteries.
    if (step.Artery != &m_artery || m_artery.DiagramParms.DiagramType == DtPlatoonProgression)
        return;
    const auto &list = m_artery.intersections();
    const auto indexOf = [&list](const IntersectionLink *x) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == x)
                return static_cast<int>(i);
        return -1;
    };
    const int copy = indexOf(step.Copy);
    if (copy < 0)
        return;
    m_surface->redrawOffsetStep(static_cast<std::size_t>(copy),
                                {indexOf(step.RedrawFrom[0]), indexOf(step.RedrawFrom[1])});
}

// The rectangle around the selected intersection over the plot rows.
QRect TDiagramForm::highlightRect() const
{
    if (m_artery.SelectionState != SSIntersection || !m_selected)
        return {};
    const TDiagramGeometry &g = m_surface->geometry();
    const auto &list = m_artery.intersections();
    for (std::size_t i = 0; i < list.size() && i < g.IntersectionX.size(); ++i)
        if (list[i].get() == m_selected) {
            const int x = g.IntersectionX[i];
            // The rectangle is 2*HitHalfWidth+1 wide, centred on the intersection: x 100 with
            // half-width 4 covers columns 96 to 104.
            return QRect(x - g.HitHalfWidth, g.Plot.top(), 2 * g.HitHalfWidth + 1, g.Plot.height());
        }
    return {};
}

void TDiagramForm::drawFeedback(QPainter &painter) const
{
    if (const QRect highlight = highlightRect(); !highlight.isEmpty()) {
        painter.setPen(QPen(QColor(192, 192, 192), 1));
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one, since a one-pixel pen draws the outline one pixel wider and taller than
        // the rectangle.
        painter.drawRect(highlight.adjusted(0, 0, -1, -1));
    }
    drawBand(painter);
}

void TDiagramForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_artery.ScaleToFit)
        SetScaleToFit(true);
}

bool TDiagramForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface || watched == m_scrollBox)
        return surfaceEvent(event) || QWidget::eventFilter(watched, event);
    if (watched != m_scrollBox->viewport() || event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) {
        // Without Ctrl the leftover part-notch is dropped and the scroll area scrolls as usual.
        m_wheelAngle = 0;
        return false;
    }
    // A notch is 120 eighths of a degree; fine-stepping wheels and touch
    // pads send less at a time.
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    // Partial turns add up: four events of 30 make one step of 120, and one event of 240 makes
    // two.
    m_wheelAngle += wheel->angleDelta().y();
    while (std::abs(m_wheelAngle) >= notch) {
        const int direction = m_wheelAngle > 0 ? 1 : -1;
        m_wheelAngle -= direction * notch;
        StepZoom(direction);
    }
    // Emitted after every Ctrl+wheel event, even one that made no step; returning true keeps the
    // scroll area from scrolling.
    emit zoomChanged();
    return true;
}

void TDiagramForm::closeEvent(QCloseEvent *event)
{
    if (m_closeAllowed)
        event->accept();
    else
        event->ignore();
}

} // namespace korva
