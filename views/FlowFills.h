#pragma once

// Fills the flow layer's paths in the order given. On an image (or widget)
// painted without scaling, the fills are first drawn in solid keys into a
// scratch image and the dot patterns put in afterwards, pixel by pixel: the
// raster engine hands every textured fill of some size to worker threads
// and waits for them, which costs more than the fill itself. The pixels are
// those the textured fills would give; other surfaces get the brushes as
// they are.

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>
#include <span>
#include <vector>

class QPainterPath;

namespace korva {

class TFlowFills
{
public:
    // brushes: those the fills name by index; area: where every fill lies,
    // in the painter's coordinates.
    TFlowFills(QPainter &painter, std::span<const QBrush> brushes, const QRect &area);
    ~TFlowFills() { finish(); }
    TFlowFills(const TFlowFills &) = delete;
    TFlowFills &operator=(const TFlowFills &) = delete;

    void fill(const QPainterPath &path, int brush);
    void fill(const QPainterPath &path, const QColor &color);
    // Puts what was filled onto the painter's surface.
    void finish();

    // Whether the fills go through the scratch image.
    bool deferred() const { return !m_scratch.isNull(); }

private:
    bool setUp(std::span<const QBrush> brushes, const QRect &area);
    void drawn(const QPainterPath &path);
    // The scratch's pixel (0, 0) on the painter's image, when it can be
    // written straight; else null.
    uchar *deviceBits(qsizetype &stride) const;
    // The rect's pixels into out (laid out as the scratch), tiles put in.
    void resolve(const QRect &rect, uchar *out, qsizetype outStride);

    QPainter &m_p;
    std::vector<QBrush> m_brushes;
    // The scratch: alpha 0 where nothing was filled, 255 a solid colour,
    // otherwise 1 + the index of the textured brush.
    QImage m_scratch;
    QPainter m_scratchPainter;
    QPoint m_origin; // of the scratch, in the painter's coordinates
    QPoint m_deviceShift; // from the painter's coordinates to the device's
    QPoint m_phase; // the device position where the textures start
    QSize m_cell; // of every texture
    std::vector<QImage> m_textures; // by brush; null when solid
    std::vector<QRgb> m_texels; // of the textures' repeated rows, by brush and row
    int m_rowLength = 0; // of each of them
    QRect m_dirty; // in the scratch
    std::vector<QRect> m_parts; // of it, where filled
};

} // namespace korva
