#pragma once

// The painting surface of a diagram window: as large as the diagram at the
// artery's zoom, so that the scroll box around it scrolls it.

#include "model/Network.h"
#include "model/Preferences.h"
#include "views/DiagramGeometry.h"
#include "views/PaintTarget.h"

#include <QWidget>
#include <functional>

namespace korva {

class TDiagramSurface : public QWidget
{
    Q_OBJECT
public:
    TDiagramSurface(TDiagramArterial &artery, const TNetwork &network, const TPreferences &prefs,
                    QWidget *parent = nullptr);

    // The screen at the given zoom, in percent of true size.
    TPaintTarget paintTarget(int zoomPercent) const;
    // The size of the diagram at that zoom: the page's inches at the
    // screen's pixels per inch, rounded down.
    QSize diagramSize(int zoomPercent) const;

    // Drawn over the diagram at each paint (the window's feedback).
    void setOverlay(std::function<void(QPainter &)> overlay) { m_overlay = std::move(overlay); }

    // The geometry of the last paint.
    const TDiagramGeometry &geometry() const { return m_geometry; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TDiagramArterial &m_artery;
    const TNetwork &m_network;
    const TPreferences &m_prefs;
    TDiagramGeometry m_geometry {};
    std::function<void(QPainter &)> m_overlay;
};

} // namespace korva
