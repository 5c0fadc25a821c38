/*
 * Defers the flow layer's fills into a scratch image when the painter is a plain raster one with a
 * whole-pixel shift and the brushes are opaque solids plus RGB32 textures of one cell size. Each
 * deferred fill writes a key: an opaque colour as it is, or for a textured brush, alpha 1 + its
 * index. finish runs before any direct fill and in the destructor. It resolves the keys against
 * repeated texel rows and either writes straight into the target image or draws the resolved
 * scratch. When setUp fails, every fill goes straight to the painter.
 */
#include "views/FlowFills.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace korva {

namespace {

// Larger surfaces (posters at print resolution) are filled straight away
// rather than through a scratch image of that size.
constexpr qint64 MaxScratchPixels = 4096LL * 4096LL;
// Pixels resolved from one start in the tiles.
constexpr int WideRow = 256;

// The whole-pixel offset of a transform that only moves, if it is one.
std::optional<QPoint> WholeShift(const QTransform &t)
{
    // A rotation, a scaling or a fractional offset would keep scratch pixels from matching device
    // pixels one to one, so setUp gives up.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx())
        || t.dy() != std::round(t.dy()))
        return std::nullopt;
    return QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
}

int Wrap(int v, int n)
{
    // The % operator keeps the sign of the dividend, so the correction makes Wrap(-1, 6) give 5
    // rather than -1.
    const int r = v % n;
    return r < 0 ? r + n : r;
}

} // namespace

TFlowFills::TFlowFills(QPainter &painter, std::span<const QBrush> brushes, const QRect &area)
    : m_p(painter)
    , m_brushes(brushes.begin(), brushes.end())
{
    // Clearing the scratch makes deferred() false, so every fill then goes straight to the
    // painter.
    if (!setUp(brushes, area)) {
        m_scratch = QImage();
        m_textures.clear();
    }
}

bool TFlowFills::setUp(std::span<const QBrush> brushes, const QRect &area)
{
    const QPaintEngine *engine = m_p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster
        || m_p.testRenderHint(QPainter::Antialiasing)
        || m_p.compositionMode() != QPainter::CompositionMode_SourceOver || m_p.opacity() != 1.0)
        return false;
    const std::optional<QPoint> deviceShift = WholeShift(m_p.deviceTransform());
    if (!deviceShift)
        return false;
    bool textured = false;
    for (const QBrush &brush : brushes) {
        // Opaque solid brushes get a null texture entry, which keeps the indexes in line with
        // m_brushes.
        if (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255) {
            m_textures.emplace_back();
            continue;
        }
        const QImage texture = brush.textureImage();
        if (brush.style() != Qt::TexturePattern || texture.format() != QImage::Format_RGB32
            || !brush.transform().isIdentity() || (textured && texture.size() != m_cell))
            return false;
        m_cell = texture.size();
        textured = true;
        m_textures.push_back(texture);
    }
    // Key alpha is 1 + index and 255 means a solid colour, so at most 254 brushes fit: index 253
    // gives alpha 254. Without any texture, deferring gains nothing.
    if (!textured || m_textures.size() > 254)
        return false;
    // The tiles' rows by brush and row, each repeated along WideRow pixels
    // and one tile more, so that a run of pixels reads them without wrapping.
    m_rowLength = WideRow + m_cell.width();
    // Laid out by brush, then by row, then m_rowLength texels. Solid brushes keep zeros, which
    // resolve never reads, since their keys have alpha 255.
    m_texels.assign(m_textures.size() * static_cast<std::size_t>(m_cell.height() * m_rowLength), 0);
    QRgb *texel = m_texels.data();
    for (const QImage &texture : m_textures)
        for (int y = 0; y < m_cell.height(); ++y)
            for (int x = 0; x < m_rowLength; ++x, ++texel)
                if (!texture.isNull())
                    *texel = texture.pixel(x % m_cell.width(), y);
    const QPaintDevice *device = m_p.device();
    const QRect onDevice = QRect(0, 0, device->width(), device->height()).translated(-*deviceShift);
    // For example, an 800-wide device with a shift of (10, 0) spans x from -10 to 789 in painter
    // coordinates; the grown area is cut to that span.
    const QRect rect = area.adjusted(-1, -1, 1, 1).intersected(onDevice);
    if (rect.isEmpty() || qint64(rect.width()) * rect.height() > MaxScratchPixels)
        return false;
    m_origin = rect.topLeft();
    m_deviceShift = *deviceShift;
    // Where the raster engine starts its tiles: the brush origin on the device.
    const QPointF start = m_p.brushOrigin() + QPointF(*deviceShift);
    m_phase = QPoint(qRound(start.x()), qRound(start.y()));
    m_scratch = QImage(rect.size(), QImage::Format_ARGB32_Premultiplied);
    if (m_scratch.isNull())
        return false;
    m_scratch.fill(0);
    m_scratchPainter.begin(&m_scratch);
    m_scratchPainter.setPen(Qt::NoPen);
    // Keys go in as they are, and opaque colours are written without
    // blending.
    m_scratchPainter.setCompositionMode(QPainter::CompositionMode_Source);
    m_scratchPainter.translate(-m_origin);
    return true;
}

void TFlowFills::drawn(const QPainterPath &path)
{
    const QRect bounds = path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRect rect = bounds.translated(-m_origin).intersected(m_scratch.rect());
    m_dirty |= rect;
    // Shapes apart (the copies of the display window) stay apart.
    const auto part = std::find_if(m_parts.begin(), m_parts.end(),
                                   [&rect](const QRect &p) { return p.intersects(rect); });
    // A rect that touches one part merges into it without being checked against the others, so
    // parts may overlap. A pixel already resolved straight onto the device was set back to 0 and
    // is skipped.
    if (part == m_parts.end())
        m_parts.push_back(rect);
    else
        *part |= rect;
}

void TFlowFills::fill(const QPainterPath &path, int brush)
{
    const auto i = static_cast<std::size_t>(brush);
    // A path reaching outside the scratch is drawn directly, after finish, so the earlier deferred
    // fills still end up beneath it.
    if (!deferred() || !QRectF(m_origin, m_scratch.size()).contains(path.controlPointRect())) {
        finish();
        m_p.fillPath(path, m_brushes[i]);
        return;
    }
    const QColor key =
        m_textures[i].isNull() ? m_brushes[i].color() : QColor::fromRgba(qRgba(0, 0, 0, brush + 1));
    m_scratchPainter.fillPath(path, key);
    drawn(path);
}

void TFlowFills::fill(const QPainterPath &path, const QColor &color)
{
    // A colour with alpha below 255 would read back as a texture key, so it goes straight to the
    // painter.
    if (!deferred() || color.alpha() != 255
        || !QRectF(m_origin, m_scratch.size()).contains(path.controlPointRect())) {
        finish();
        m_p.fillPath(path, color);
        return;
    }
    m_scratchPainter.fillPath(path, color);
    drawn(path);
}

uchar *TFlowFills::deviceBits(qsizetype &stride) const
{
    // Writing into the image's bits happens only with no clip of any kind and 32-bit pixels,
    // because resolve writes whole QRgb words without clipping.
    if (m_p.device()->devType() != QInternal::Image || m_p.hasClipping()
        || !m_p.paintEngine()->systemClip().isEmpty())
        return nullptr;
    const auto *image = static_cast<const QImage *>(m_p.device());
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    stride = image->bytesPerLine();
    const QPoint at = m_origin + m_deviceShift;
    // The painter's own buffer, which it keeps however the image is shared.
    return const_cast<uchar *>(image->constBits()) + at.y() * stride + at.x() * 4;
}

void TFlowFills::resolve(const QRect &rect, uchar *out, qsizetype outStride)
{
    const int w = m_cell.width();
    const int h = m_cell.height();
    const auto keyStride = static_cast<std::size_t>(h * m_rowLength);
    // The scratch's pixel (0, 0) in the tiles.
    const QPoint tile = m_origin + m_deviceShift - m_phase;
    uchar *bits = m_scratch.bits();
    const qsizetype stride = m_scratch.bytesPerLine();
    // When out is the device, keys are cleared as they are read, so the scratch is empty again.
    // When out is the scratch, keys are overwritten in place and finish clears them.
    const bool moved = out != bits;
    std::vector<const QRgb *> rows(m_textures.size());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        auto *target = reinterpret_cast<QRgb *>(out + y * outStride);
        const std::size_t ty = static_cast<std::size_t>(Wrap(tile.y() + y, h) * m_rowLength);
        for (int left = rect.left(); left <= rect.right(); left += WideRow) {
            const int right = std::min(rect.right(), left + WideRow - 1);
            // rows[k][x - left]: brush k's pixel at x.
            const auto tx = static_cast<std::size_t>(Wrap(tile.x() + left, w));
            for (std::size_t k = 0; k < rows.size(); ++k)
                rows[k] = m_texels.data() + k * keyStride + ty + tx;
            for (int x = left; x <= right; ++x) {
                const QRgb v = line[x];
                if (v == 0)
                    continue;
                const unsigned a = v >> 24;
                // Alpha 255 is a solid colour, copied as it is; any other non-zero alpha a picks
                // brush a - 1.
                target[x] = a == 255 ? v : rows[a - 1][x - left];
                if (moved)
                    line[x] = 0;
            }
        }
    }
}

void TFlowFills::finish()
{
    if (!deferred() || m_dirty.isEmpty())
        return;
    qsizetype stride = 0;
    if (uchar *device = deviceBits(stride)) {
        // Straight onto the image, part by part, leaving the scratch empty.
        for (const QRect &part : m_parts)
            resolve(part, device, stride);
    } else {
        uchar *bits = m_scratch.bits();
        resolve(m_dirty, bits, m_scratch.bytesPerLine());
        // Unfilled pixels stay 0, fully transparent, so drawing them in the painter's source-over
        // mode leaves the surface unchanged.
        m_p.drawImage(m_origin + m_dirty.topLeft(), m_scratch, m_dirty);
        for (int y = m_dirty.top(); y <= m_dirty.bottom(); ++y)
            std::memset(bits + y * m_scratch.bytesPerLine() + m_dirty.left() * 4, 0,
                        static_cast<std::size_t>(m_dirty.width()) * 4);
    }
    m_dirty = QRect();
    m_parts.clear();
}

} // namespace korva
