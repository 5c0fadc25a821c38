/*
 * Paints a diagram window's surface from a kept image of only the part in view, so the diagram is
 * drawn once and then blitted on later paints. Two flags steer this. m_imageValid says the image
 * matches the diagram. m_imageCurrent is set by refreshOverlay and redrawOffsetStep, and it lets
 * the next paint reuse the image. Any other paint clears m_imageValid and redraws.
 * redrawOffsetStep paints drag steps straight into the image. After every paint the XOR overlay is
 * drawn on top.
 */
#include "DiagramSurface.h"

#include "views/DiagramPainter.h"
#include "views/DiagramStyle.h"
#include "views/OffsetRedraw.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace korva {

TDiagramSurface::TDiagramSurface(TDiagramArterial &artery, const TNetwork &network,
                                 const TPreferences &prefs, QWidget *parent)
    : QWidget(parent)
    , m_artery(artery)
    , m_network(network)
    , m_prefs(prefs)
{
    setObjectName(QStringLiteral("DiagramSurface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The zoom comes from the caller, while the inverted bands and the edited annotation come from the
// surface. Full draws and drag steps therefore see the same state.
TPaintTarget TDiagramSurface::paintTarget(int zoomPercent) const
{
    TPaintTarget target;
    target.PpiX = logicalDpiX();
    target.PpiY = logicalDpiY();
    target.ApplyZoom = true;
    target.ZoomPercent = zoomPercent;
    target.InvertedBands = m_invertedBands;
    target.EditedAnnotation = m_editedAnnotation;
    return target;
}

QSize TDiagramSurface::diagramSize(int zoomPercent) const
{
    const DiagramParmRecord &d = m_artery.DiagramParms;
    // For example, 96 ppi, 8.5 inches and zoom 150 give floor(96 × 8.5 × 150 / 100) = 1224 pixels.
    const auto pixels = [zoomPercent](int ppi, float inches) {
        return static_cast<int>(
            std::floor(ppi * static_cast<double>(inches) * zoomPercent / 100.0));
    };
    return QSize(pixels(logicalDpiX(), d.Width), pixels(logicalDpiY(), d.Height));
}

void TDiagramSurface::invalidate()
{
    m_imageValid = false;
    update();
}

void TDiagramSurface::refreshOverlay(const QRect &rect)
{
    // The flag tells paintEvent that this paint only needs the kept image. The flag is consumed by
    // the first paint that follows.
    m_imageCurrent = true;
    update(rect);
}

void TDiagramSurface::setInvertedBands(std::array<bool, 2> directions)
{
    // Unchanged directions leave the kept image alone.
    if (directions == m_invertedBands)
        return;
    m_invertedBands = directions;
    invalidate();
}

void TDiagramSurface::setEditedAnnotation(int index)
{
    if (index == m_editedAnnotation)
        return;
    m_editedAnnotation = index;
    invalidate();
}

void TDiagramSurface::redrawOffsetStep(std::size_t copy, std::array<int, 2> redrawFrom)
{
    // A direction is inverted exactly when its redraw index is non-negative, so {-1, -1} gives
    // {false, false}.
    const std::array<bool, 2> inverted {redrawFrom[0] >= 0, redrawFrom[1] >= 0};
    // A window out of sight or painted otherwise gets its next paint in full.
    if (!m_imageValid || inverted != m_invertedBands || !isVisible()) {
        // This call invalidates only when the directions differ. The explicit invalidate also
        // covers a stale image or a hidden window.
        setInvertedBands(inverted);
        invalidate();
        return;
    }
    QPainter painter(&m_image);
    // Diagram coordinates map to image pixels: with origin (200, 0), diagram x 250 lands at image
    // x 50.
    painter.translate(-m_imageOrigin);
    const QRect drawn = RedrawOffsetStep(painter, paintTarget(m_artery.ScalingFactor), m_artery,
                                         m_network, m_prefs, copy, redrawFrom);
    // Only the rectangle the step drew is repainted, from the image, not redrawn.
    m_imageCurrent = true;
    update(drawn);
}

// The part in view, drawn into the kept image; what lies outside it is
// left to the surface's clipping.
void TDiagramSurface::renderImage(const QRect &visible)
{
    // A new buffer is made only when the view's size changes. Scrolling reuses it.
    if (m_image.size() != visible.size())
        m_image = QImage(visible.size(), QImage::Format_RGB32);
    m_imageOrigin = visible.topLeft();
    // The buffer is cleared first because it still holds the previous drawing.
    m_image.fill(DiagramColor(m_prefs.Colors, ColorBackground));
    QPainter painter(&m_image);
    painter.translate(-m_imageOrigin);
    // The window's hit tests, such as the rubber band's, use this geometry.
    m_geometry =
        DrawDiagram(painter, paintTarget(m_artery.ScalingFactor), m_artery, m_network, m_prefs);
    m_imageValid = true;
}

void TDiagramSurface::drawOverlay(QPainter &painter)
{
    if (!m_overlay)
        return;
    painter.save();
    // XOR lets the overlay invert whatever it crosses.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_overlay(painter);
    painter.restore();
}

void TDiagramSurface::paintEvent(QPaintEvent *event)
{
    const QRect visible = visibleRegion().boundingRect();
    // Paints asked for by anyone else draw the diagram afresh.
    if (!m_imageCurrent)
        m_imageValid = false;
    m_imageCurrent = false;
    QPainter painter(this);
    // The event reaches outside the part in view, or nothing is in view. The diagram is then drawn
    // straight onto the surface, the image is left untouched, and the geometry is still updated.
    if (visible.isEmpty() || !visible.contains(event->rect())) {
        // A picture of the whole surface (grab): painted straight onto it.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        painter.fillRect(event->rect(), DiagramColor(m_prefs.Colors, ColorBackground));
        m_geometry =
            DrawDiagram(painter, paintTarget(m_artery.ScalingFactor), m_artery, m_network, m_prefs);
        QGuiApplication::restoreOverrideCursor();
    } else {
        // The image is rebuilt when it is stale, or when scrolling or resizing moved the part in
        // view.
        if (!m_imageValid || QRect(m_imageOrigin, m_image.size()) != visible) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            renderImage(visible);
            QGuiApplication::restoreOverrideCursor();
        }
        // The event's rectangle is shifted into image pixels: (210, 10) with origin (200, 0) reads
        // from (10, 10).
        painter.drawImage(event->rect(), m_image, event->rect().translated(-m_imageOrigin));
    }
    drawOverlay(painter);
}

} // namespace korva
