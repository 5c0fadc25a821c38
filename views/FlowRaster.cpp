#include "views/FlowRaster.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korva {

namespace {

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
                                           const std::array<QBrush, FlowClassCount> &brushes)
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

bool TFlowRaster::setFill(std::size_t flowClass, const QBrush &brush)
{
    TFill &fill = m_fills[flowClass];
    if (brush.style() == Qt::SolidPattern) {
        if (brush.color().alpha() != 255)
            return false;
        fill.Color = brush.color().rgba();
        return true;
    }
    if (brush.style() != Qt::TexturePattern || !brush.transform().isIdentity())
        return false;
    const QImage tile = brush.textureImage();
    if (tile.format() != QImage::Format_RGB32 || tile.width() != tile.height() || tile.width() < 1)
        return false;
    const int size = tile.width();
    const auto wrap = [size](int v) { return ((v % size) + size) % size; };
    fill.Size = size;
    fill.Rows.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(m_width));
    for (int ty = 0; ty < size; ++ty) {
        const auto *from = reinterpret_cast<const QRgb *>(tile.constScanLine(ty));
        QRgb *row = fill.Rows.data() + static_cast<std::size_t>(ty) * m_width;
        for (int x = 0; x < m_width; ++x)
            row[x] = from[wrap(x - m_tileOrigin.x())];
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
    const int rowTop = top + m_shift.y();
    const int rowBottom = bottom + m_shift.y();
    for (int c = x0; c < x1;) {
        // The edges at a column's centre lie that many rows below the
        // slice's middle: whole rows of runs (as they are) all move alike.
        const auto shiftAt = [&](int column) {
            return firstRow(leftDrop * (x0 + x1 - 2 * column - 1) / width);
        };
        const int shift = shiftAt(c);
        int end = c + 1;
        while (end < x1 && shiftAt(end) == shift)
            ++end;
        const int move = shift + offset + m_shift.y();
        for (const TRowRun &run : runs)
            fillRect(m_fills[static_cast<std::size_t>(run.Class)], c + m_shift.x(),
                     end + m_shift.x(), std::max(Row(run.High) + move, rowTop),
                     std::min(Row(run.Low) + move, rowBottom));
        c = end;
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
    const auto count = static_cast<std::size_t>(x1 - x0);
    for (int y = y0; y < y1; ++y) {
        QRgb *to = reinterpret_cast<QRgb *>(m_bits + y * m_stride) + x0;
        if (fill.Size == 0) {
            std::fill_n(to, count, fill.Color);
        } else {
            const int ty = ((y - m_tileOrigin.y()) % fill.Size + fill.Size) % fill.Size;
            std::copy_n(fill.Rows.data() + static_cast<std::size_t>(ty) * m_width + x0, count, to);
        }
    }
}

} // namespace korva
