// The rubber band drawn from an empty point of the plot: rightwards over
// intersections it rescales the artery to them, leftwards it fits the whole
// artery again.

#include "Diagram.h"
#include "DiagramSurface.h"
#include "edit/DiagramRescale.h"
#include "model/Scales.h"
#include "views/DiagramStyle.h"

#include <QPainter>
#include <cstdlib>

namespace korva {

void TDiagramForm::beginBand(QPoint at)
{
    m_banding = true;
    m_bandMoved = false;
    m_bandStart = m_bandEnd = at;
}

void TDiagramForm::moveBand(QPoint at)
{
    m_bandEnd = at;
    m_bandMoved = true;
    m_surface->refreshOverlay(m_surface->rect());
}

void TDiagramForm::endBand()
{
    m_banding = false;
    m_surface->refreshOverlay(m_surface->rect());
    const TDiagramGeometry &g = m_surface->geometry();
    if (!m_bandMoved || std::abs(m_bandEnd.x() - m_bandStart.x()) <= HitTolerance(g))
        return;
    std::pair<int, int> listed {-1, -1};
    if (m_bandEnd.x() > m_bandStart.x())
        listed = IntersectionsBetween(g, m_bandStart.x(), m_bandEnd.x());
    TPrompter *prompter = m_recorder ? m_recorder->context().Prompter : nullptr;
    if (!prompter)
        return;
    if (!RescaleToSelection(m_network, m_artery, m_prefs, *prompter, listed.first, listed.second,
                            m_recorder, TextWidthInches))
        return;
    std::vector<TDiagramArterial *> arteries;
    for (const auto &artery : m_network.arteries())
        arteries.push_back(artery.get());
    Repaint();
    emit diagramsChanged(arteries);
    emit modified();
}

// Dotted frames around the band and, rightwards, the intersections inside.
void TDiagramForm::drawBand(QPainter &painter) const
{
    if (!m_banding || !m_bandMoved)
        return;
    const TDiagramGeometry &g = m_surface->geometry();
    painter.save();
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine)); // XORed: inverts what it crosses
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(m_bandStart, m_bandEnd).normalized());
    if (m_bandEnd.x() > m_bandStart.x()) {
        const auto [first, last] = IntersectionsBetween(g, m_bandStart.x(), m_bandEnd.x());
        for (int i = first; i >= 0 && i <= last; ++i) {
            const int x = g.IntersectionX[static_cast<std::size_t>(i)];
            painter.drawRect(
                QRect(x - g.HitHalfWidth, g.Plot.top(), 2 * g.HitHalfWidth, g.Plot.height() - 1));
        }
    }
    painter.restore();
}

} // namespace korva
