#include "DiagramSurface.h"

#include "views/DiagramPainter.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace korva {

namespace {

// A colour of the preferences, 0x00BBGGRR.
QColor ColorOf(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

constexpr int kBackgroundColor = 0;

} // namespace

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

TPaintTarget TDiagramSurface::paintTarget(int zoomPercent) const
{
    TPaintTarget target;
    target.PpiX = logicalDpiX();
    target.PpiY = logicalDpiY();
    target.ApplyZoom = true;
    target.ZoomPercent = zoomPercent;
    return target;
}

QSize TDiagramSurface::diagramSize(int zoomPercent) const
{
    const DiagramParmRecord &d = m_artery.DiagramParms;
    const auto pixels = [zoomPercent](int ppi, float inches) {
        return static_cast<int>(
            std::floor(ppi * static_cast<double>(inches) * zoomPercent / 100.0));
    };
    return QSize(pixels(logicalDpiX(), d.Width), pixels(logicalDpiY(), d.Height));
}

void TDiagramSurface::paintEvent(QPaintEvent *event)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter(this);
    painter.fillRect(event->rect(), ColorOf(m_prefs.Colors.Colors[kBackgroundColor]));
    m_geometry =
        DrawDiagram(painter, paintTarget(m_artery.ScalingFactor), m_artery, m_network, m_prefs);
    if (m_overlay)
        m_overlay(painter);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace korva
