#include "views/FlowRaster.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Tiles are a few pixels wide; a larger one is left to the painter rather
// than laid out across the image row by row.
constexpr int MaxTileSize = 64;

bool Whole(double v)
{
    return std::isfinite(v) && v == std::round(v) && std::abs(v) < 1e7;
}

// Rows from the painter's coordinates, held in the range of int.
int Row(double y)
{
    return static_cast<int>(std::clamp(y, -1e8, 1e8));
}

} // namespace

std::optional<TFlowRaster> TFlowRaster::Of(QPainter &painter,
                                           const std::array<QBrush, FlowClassCount> &brushes,
                                           const std::array<QColor, 3> &queueColors)
{
    const QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device
        || device->devType() != QInternal::Image || painter.hasClipping()
        || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || !image->isDetached())
        return std::nullopt;
    const QTransform &t = painter.worldTransform();
    if (t.type() > QTransform::TxTranslate || !Whole(t.dx()) || !Whole(t.dy()))
        return std::nullopt;
    // The painter tells its brush origin in whole pixels.
    const QPointF origin = t.map(QPointF(painter.brushOrigin()));
    TFlowRaster raster(*image, QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy())),
                       origin.toPoint());
    for (std::size_t k = 0; k < FlowClassCount; ++k)
        if (!raster.setFill(k, brushes[k]))
            return std::nullopt;
    for (std::size_t g = 0; g < queueColors.size(); ++g)
        if (!raster.setFill(QueueFill(static_cast<int>(g)), QBrush(queueColors[g])))
            return std::nullopt;
    return raster;
}

TFlowRaster::TFlowRaster(QImage &image, QPoint shift, QPoint tileOrigin)
    : m_bits(image.bits())
    , m_stride(image.bytesPerLine())
    , m_width(image.width())
    , m_height(image.height())
    , m_shift(shift)
    , m_tileOrigin(tileOrigin)
{ }

bool TFlowRaster::setFill(std::size_t index, const QBrush &brush)
{
    TFill &fill = m_fills[index];
    if (brush.style() == Qt::SolidPattern) {
        if (brush.color().alpha() != 255)
            return false;
        fill.Color = brush.color().rgba();
        return true;
    }
    if (brush.style() != Qt::TexturePattern || !brush.transform().isIdentity())
        return false;
    const QImage tile = brush.textureImage();
    const int size = tile.width();
    if (tile.format() != QImage::Format_RGB32 || tile.height() != size || size < 1
        || size > MaxTileSize)
        return false;
    fill.Size = size;
    fill.Rows.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(m_width));
    // Column x of the image shows the tile's column (x - origin) mod size.
    const int first = ((-m_tileOrigin.x()) % size + size) % size;
    for (int ty = 0; ty < size; ++ty) {
        const auto *from = reinterpret_cast<const QRgb *>(tile.constScanLine(ty));
        QRgb *row = fill.Rows.data() + static_cast<std::size_t>(ty) * m_width;
        for (int x = 0; x < std::min(size, m_width); ++x)
            row[x] = from[(first + x) % size];
        for (int x = size; x < m_width; ++x)
            row[x] = row[x - size];
    }
    return true;
}

void TFlowRaster::fillSlice(int x0, int x1, double leftDrop, const std::vector<TRowRun> &runs,
                            int offset, int top, int bottom)
{
    const int width = x1 - x0;
    if (width <= 0 || runs.empty())
        return;
    // A centre on a slanted edge goes to the run on the edge's left along
    // its row, as in the painter's own fills: the run above where the edges
    // rise to the right, else the one below.
    const bool tiesUp = leftDrop > 0;
    // The first row whose centre lies below the edge at height y, or on it
    // unless centres on edges go up.
    const auto firstRow = [tiesUp](double y) {
        return Row(tiesUp ? std::floor(y - 0.5) + 1 : std::ceil(y - 0.5));
    };
    // The edges at a column's centre lie that many rows below the slice's
    // middle: whole rows of runs (as they are) all move alike.
    const auto shiftAt = [&](int column) {
        return firstRow(leftDrop * (x0 + x1 - 2 * column - 1) / width);
    };
    // Stretches of columns of one shift, and the least and greatest shift.
    m_stretches.clear();
    for (int c = x0; c < x1;) {
        const int shift = shiftAt(c);
        int end = c + 1;
        while (end < x1 && shiftAt(end) == shift)
            ++end;
        m_stretches.push_back({c, end, shift});
        c = end;
    }
    const auto [least, greatest] = std::minmax_element(
        m_stretches.begin(), m_stretches.end(),
        [](const TStretch &a, const TStretch &b) { return a.Shift < b.Shift; });
    const int lowShift = least->Shift;
    const int highShift = greatest->Shift;
    const int rowTop = top + m_shift.y();
    const int rowBottom = bottom + m_shift.y();
    const auto fill = [&](const TFill &f, int c0, int c1, int y0, int y1) {
        fillRect(f, c0 + m_shift.x(), c1 + m_shift.x(), std::max(y0, rowTop),
                 std::min(y1, rowBottom));
    };
    const int move = offset + m_shift.y();
    for (const TRowRun &run : runs) {
        const TFill &f = m_fills[static_cast<std::size_t>(run.Class)];
        const int high = Row(run.High) + move;
        const int low = Row(run.Low) + move;
        // The rows every column holds go across the slice at once; above
        // and below them each stretch has its own.
        const int across0 = high + highShift;
        const int across1 = low + lowShift;
        if (across0 >= across1) {
            for (const TStretch &s : m_stretches)
                fill(f, s.X0, s.X1, high + s.Shift, low + s.Shift);
            continue;
        }
        fill(f, x0, x1, across0, across1);
        for (const TStretch &s : m_stretches) {
            fill(f, s.X0, s.X1, high + s.Shift, across0);
            fill(f, s.X0, s.X1, across1, low + s.Shift);
        }
    }
}

void TFlowRaster::fillStep(int fill, int low, int high, double outer0, double outer1,
                            double inner0, double inner1, int offset, int top, int bottom)
{
    if (fill < 0 || static_cast<std::size_t>(fill) >= m_fills.size() || low <= high)
        return;
    const TFill &f = m_fills[static_cast<std::size_t>(fill)];
    // Only the rows of the plot and the image.
    const int y0 = std::max({high, top - offset, -offset - m_shift.y()});
    const int y1 = std::min({low, bottom - offset, m_height - offset - m_shift.y()});
    // At row y's centre an edge from a (at the low row) to b lies at
    // a + (b - a) (2 (low - y) - 1) / (2 (low - high)), worked out in one
    // division so that a centre on it is found exactly.
    const double twice = 2.0 * (static_cast<double>(low) - high);
    const auto at = [&](double a, double b, int y) {
        return (a * twice + (b - a) * (2.0 * (static_cast<double>(low) - y) - 1.0)) / twice;
    };
    // The columns whose centres lie right of the left edge and up to the
    // right one.
    const auto column = [](double x) {
        return static_cast<int>(std::clamp(std::floor(x + 0.5), -1e8, 1e8));
    };
    for (int y = y0; y < y1; ++y) {
        const double outer = at(outer0, outer1, y);
        const double inner = at(inner0, inner1, y);
        const int row = y + offset + m_shift.y();
        fillRect(f, column(std::min(outer, inner)) + m_shift.x(),
                 column(std::max(outer, inner)) + m_shift.x(), row, row + 1);
    }
}

void TFlowRaster::fillRect(const TFill &fill, int x0, int x1, int y0, int y1)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, m_height);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int count = x1 - x0;
    uchar *line = m_bits + y0 * m_stride;
    if (fill.Size == 0) {
        for (int y = y0; y < y1; ++y, line += m_stride) {
            QRgb *to = reinterpret_cast<QRgb *>(line) + x0;
            for (int i = 0; i < count; ++i)
                to[i] = fill.Color;
        }
        return;
    }
    // The tile's row of the first row, then on row by row.
    int ty = (y0 - m_tileOrigin.y()) % fill.Size;
    if (ty < 0)
        ty += fill.Size;
    for (int y = y0; y < y1; ++y, line += m_stride) {
        QRgb *to = reinterpret_cast<QRgb *>(line) + x0;
        const QRgb *from = fill.Rows.data() + static_cast<std::size_t>(ty) * m_width + x0;
        for (int i = 0; i < count; ++i)
            to[i] = from[i];
        if (++ty == fill.Size)
            ty = 0;
    }
}

} // namespace korva
