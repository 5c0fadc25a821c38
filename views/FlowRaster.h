#pragma once

// Fills a link's flow slices and the queue steps behind its stop line
// straight into the pixels of the image a painter paints on, without the
// painter's scan conversion of every fill. A slice's runs are
// parallelograms with upright sides whose slanted edges all rise alike, so
// in each pixel column every edge lies the same whole number of rows away
// from the slice's middle: a slice is a few stretches of columns, each a
// stack of rectangles. Pixels are those whose centres lie inside, as in the
// painter's aliased fills; a centre exactly on a slanted edge goes to the
// shape on the edge's left along its row, which the painter does too where
// its fixed-point slopes are exact and either way elsewhere.

#include "views/FlowBrushes.h"
#include "views/FlowStrips.h"

#include <QImage>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace korva {

class TFlowRaster
{
public:
    // The raster of the image painter paints on, when the fills may bypass
    // it: an image of 32-bit pixels, only moved (by whole pixels), without
    // clipping or blending, and every brush opaque, solid or a tile of
    // 32-bit pixels. None leaves the fills to the painter.
    static std::optional<TFlowRaster> Of(QPainter &painter,
                                         const std::array<QBrush, FlowClassCount> &brushes,
                                         const std::array<QColor, 3> &queueColors);

    // The fill of the queue of lane group g (after the flow classes').
    static constexpr int QueueFill(int g) { return FlowClassCount + g; }

    // Fills the runs of the slice from column x0 to x1 (the painter's
    // coordinates), each slanted so that its left edge lies leftDrop rows
    // lower than its middle, moved down by offset rows and cut to the rows
    // top..bottom.
    void fillSlice(int x0, int x1, double leftDrop, const std::vector<TRowRun> &runs, int offset,
                   int top, int bottom);

    // Fills one step of a queue with fill (a flow class or QueueFill): the
    // rows from low up to high between two edges, each from its x at the
    // low row (outer0, inner0) to its x at the high one; moved down by
    // offset rows and cut to the rows top..bottom. A centre on an edge goes
    // to the shape on the edge's left along the row.
    void fillStep(int fill, int low, int high, double outer0, double outer1, double inner0,
                  double inner1, int offset, int top, int bottom);

private:
    // Pixels of one brush: a colour, or for a tile, one row of the image's
    // width per row of the tile, laid out where the tile repeats.
    struct TFill
    {
        QRgb Color = 0;
        int Size = 0; // of the tile; 0 for a colour
        std::vector<QRgb> Rows;
    };

    TFlowRaster(QImage &image, QPoint shift, QPoint tileOrigin);
    bool setFill(std::size_t fill, const QBrush &brush);
    // Rows y0..y1 and columns x0..x1 (the image's, end excluded), cut to it.
    void fillRect(const TFill &fill, int x0, int x1, int y0, int y1);

    // Columns X0..X1 (end excluded) whose edges lie Shift rows below the
    // slice's middle.
    struct TStretch
    {
        int X0 = 0;
        int X1 = 0;
        int Shift = 0;
    };

    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    QPoint m_shift; // from the painter's coordinates to the image's
    QPoint m_tileOrigin; // in the image
    std::array<TFill, FlowClassCount + 3> m_fills;
    std::vector<TStretch> m_stretches; // of the slice being filled
};

} // namespace korva
