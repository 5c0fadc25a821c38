/*
 * Keeps a layer drawn once into a premultiplied ARGB image and replays it on later paints while
 * the area and the key words stay the same. After each redraw the image is scanned into runs of
 * non-transparent pixels and into joined 32-pixel tiles. On replay, the runs are copied straight
 * into a 32-bit image target when every drawn pixel is opaque. Otherwise only the held tiles are
 * drawn through the painter.
 */
#include "views/KeptLayer.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace korva {

namespace {

// The side of the square blocks the layer is split into when it is replayed through the painter.
constexpr int TileSize = 32;

using TRun = TKeptLayer::TRun;

// The stretches of drawn pixels, row by row; opaque is cleared when any of
// them is not.
std::vector<TRun> DrawnRuns(const QImage &image, bool &opaque)
{
    std::vector<TRun> runs;
    opaque = true;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const int width = image.width();
        for (int x = 0; x < width;) {
            // In premultiplied ARGB a value of 0 is fully transparent, so it counts as undrawn;
            // any other value starts a run.
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            for (; x < width && row[x] != 0; ++x)
                opaque = opaque && qAlpha(row[x]) == 255;
            // Runs come out ordered by row and then by column, and DrawnTiles relies on that order
            // to use them up in one pass.
            runs.push_back({start, y, x - start});
        }
    }
    return runs;
}

// The tiles holding pixels, those side by side in a row joined.
std::vector<QRect> DrawnTiles(const std::vector<TRun> &runs, const QSize &size)
{
    std::vector<QRect> drawn;
    // Rounding up makes a partial tile at the right edge count, so a width of 70 gives 3 columns.
    const int columns = (size.width() + TileSize - 1) / TileSize;
    std::vector<bool> held(static_cast<std::size_t>(columns));
    const QRect whole(QPoint(0, 0), size);
    auto run = runs.begin();
    for (int y = 0; y < size.height(); y += TileSize) {
        std::fill(held.begin(), held.end(), false);
        // The iterator carries over between tile rows, so each run is visited once, in the band of
        // 32 rows that holds its row.
        for (; run != runs.end() && run->Y < y + TileSize; ++run)
            for (int c = run->X / TileSize; c <= (run->X + run->Length - 1) / TileSize; ++c)
                held[static_cast<std::size_t>(c)] = true;
        QRect joined;
        for (int c = 0; c < columns; ++c) {
            // Edge tiles are cut to the image, so joined rectangles never reach past it.
            const QRect tile = QRect(c * TileSize, y, TileSize, TileSize).intersected(whole);
            if (!held[static_cast<std::size_t>(c)]) {
                if (!joined.isNull())
                    drawn.push_back(joined);
                joined = QRect();
            } else {
                joined = joined.isNull() ? tile : joined.united(tile);
            }
        }
        if (!joined.isNull())
            drawn.push_back(joined);
    }
    return drawn;
}

} // namespace

std::uint64_t KeyWord(double value)
{
    std::uint64_t word = 0;
    // The double's bits are copied as they are, so equal key words need equal bit patterns: 0.0
    // and -0.0 differ.
    std::memcpy(&word, &value, sizeof word);
    return word;
}

bool TKeptLayer::Keepable(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster
        && painter.worldTransform().type() <= QTransform::TxTranslate
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

QRect TKeptLayer::Visible(const QPainter &painter, const QRect &area)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return QRect();
    // Maps the device's rectangle back into the painter's coordinates, so the result is the part
    // of area that falls on the surface.
    const QRect surface =
        painter.worldTransform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    return area.intersected(surface);
}

void TKeptLayer::paint(QPainter &painter, const QRect &area, std::vector<std::uint64_t> key,
                       const std::function<void(QPainter &)> &draw, TKeepFrom keepFrom)
{
    if (area.isEmpty())
        return;
    // A paint repeats the last one only when the area and every key word match.
    const bool asked = area == m_area && key == m_key;
    // With SecondPaint, a changed key or area is drawn straight through the painter and only
    // recorded. The image is built on the next paint that repeats them, so an area painted only
    // once is never kept.
    if (!asked && keepFrom == TKeepFrom::SecondPaint) {
        m_area = area;
        m_key = std::move(key);
        m_held = false;
        draw(painter);
        return;
    }
    // A matching key whose image was never built, such as after a SecondPaint first pass or after
    // clear, also redraws into the image.
    if (!asked || !m_held) {
        // The image is reallocated only when the size changes; otherwise it is reused and cleared
        // to transparent.
        if (m_image.size() != area.size())
            m_image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        {
            QPainter layer(&m_image);
            layer.setRenderHints(painter.renderHints());
            // Translating by minus the area's corner puts that corner at pixel (0, 0) of the
            // image. The target's render hints and brush origin are carried into the layer
            // painter.
            layer.translate(-area.topLeft());
            layer.setBrushOrigin(painter.brushOrigin());
            draw(layer);
        }
        bool opaque = true;
        std::vector<TRun> runs = DrawnRuns(m_image, opaque);
        m_drawn = DrawnTiles(runs, m_image.size());
        // Copying overwrites pixels rather than blending them, so runs are kept only when every
        // drawn pixel is opaque; otherwise replay uses the tiles.
        if (opaque)
            m_runs = std::move(runs);
        else
            m_runs.clear();
        m_area = area;
        m_key = std::move(key);
        m_held = true;
    }
    // A direct write is used when it applies; otherwise only the tiles that hold drawn pixels are
    // blended in, offset by the area's corner.
    if (writeInto(painter))
        return;
    for (const QRect &part : m_drawn)
        painter.drawImage(part.topLeft() + m_area.topLeft(), m_image, part);
}

bool TKeptLayer::writeInto(QPainter &painter) const
{
    // A direct write needs opaque runs, no clip, full opacity, and an unshared image device in a
    // 32-bit format with a whole-pixel translation.
    if (m_runs.empty() || painter.hasClipping() || painter.opacity() != 1.0 || !painter.device()
        || painter.device()->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(painter.device());
    const QImage::Format format = image->format();
    const QTransform &t = painter.worldTransform();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || !image->isDetached() || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return false;
    // Layer pixel (x, y) lands at (x, y) plus the translation plus the area's corner: a
    // translation of (10, 0) and an area at (5, 20) put a run starting at (0, 0) at (15, 20).
    const QPoint shift =
        QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy())) + m_area.topLeft();
    const QRect bounds = image->rect();
    uchar *bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const TRun &run : m_runs) {
        const int y = run.Y + shift.y();
        // Each run is cut to the image's columns and skipped when its row lies outside, so every
        // copy stays within the image.
        const int x0 = std::max(run.X + shift.x(), bounds.left());
        const int x1 = std::min(run.X + shift.x() + run.Length, bounds.right() + 1);
        if (y < bounds.top() || y > bounds.bottom() || x1 <= x0)
            continue;
        // The source starts at the cut start, so a run cut on the left skips its first pixels.
        const auto *from =
            reinterpret_cast<const QRgb *>(m_image.constScanLine(run.Y)) + (x0 - shift.x());
        std::memcpy(reinterpret_cast<QRgb *>(bits + y * stride) + x0, from,
                    static_cast<std::size_t>(x1 - x0) * sizeof(QRgb));
    }
    return true;
}

void TKeptLayer::clear()
{
    // The image and runs are dropped as well, so the next paint draws afresh whatever its key.
    m_key.clear();
    m_area = QRect();
    m_held = false;
    m_image = QImage();
    m_drawn.clear();
    m_runs.clear();
}

} // namespace korva
