#pragma once

// The painting surface of a diagram window: as large as the diagram at the
// artery's zoom, so that the scroll box around it scrolls it.

#include "model/Network.h"
#include "model/Preferences.h"
#include "views/DiagramGeometry.h"
#include "views/PaintTarget.h"

#include <QImage>
#include <QWidget>
#include <array>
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

    // Drawn over the diagram at each paint, inverting (the window's
    // feedback): taking it away needs no more than a paint from the image.
    void setOverlay(std::function<void(QPainter &)> overlay) { m_overlay = std::move(overlay); }

    // The geometry of the last paint.
    const TDiagramGeometry &geometry() const { return m_geometry; }

    // The diagram changed: the next paint draws it afresh (as does any paint
    // not asked for through refreshOverlay or a drag step).
    void invalidate();
    // The feedback changed, not the diagram: shown from the kept image.
    void refreshOverlay(const QRect &rect);

    // An offset drag redraws these directions' bands step by step: they are
    // painted inverted until the drag ends (both false).
    void setInvertedBands(std::array<bool, 2> directions);
    // One step of the drag on the kept image: the bars of the intersection
    // copy (list index), and the bands from RedrawFrom (-1: none) on.
    void redrawOffsetStep(std::size_t copy, std::array<int, 2> redrawFrom);
    // The annotation whose editor stands over it is left out (-1: none).
    void setEditedAnnotation(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void renderImage(const QRect &visible);
    void drawOverlay(QPainter &painter);

    TDiagramArterial &m_artery;
    const TNetwork &m_network;
    const TPreferences &m_prefs;
    TDiagramGeometry m_geometry {};
    std::function<void(QPainter &)> m_overlay;
    // The diagram under the part of the surface in view, and where it lies:
    // no more memory than the window shows, however large the zoom.
    QImage m_image;
    QPoint m_imageOrigin;
    bool m_imageValid = false;
    // Set by the paints that only feedback or a drag step asked for: the
    // kept image is current for them.
    bool m_imageCurrent = false;
    std::array<bool, 2> m_invertedBands {};
    int m_editedAnnotation = -1;
};

} // namespace korva
