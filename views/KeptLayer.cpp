#include "views/KeptLayer.h"

#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace korva {

namespace {

constexpr int TileSize = 32;

bool TileEmpty(const QImage &image, const QRect &tile)
{
    for (int y = tile.top(); y <= tile.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = tile.left(); x <= tile.right(); ++x)
            if (row[x] != 0)
                return false;
    }
    return true;
}

// The tiles holding pixels, those side by side in a row joined.
std::vector<QRect> DrawnTiles(const QImage &image)
{
    std::vector<QRect> drawn;
    const QRect whole = image.rect();
    for (int y = 0; y < image.height(); y += TileSize) {
        QRect run;
        for (int x = 0; x < image.width(); x += TileSize) {
            const QRect tile = QRect(x, y, TileSize, TileSize).intersected(whole);
            if (TileEmpty(image, tile)) {
                if (!run.isNull())
                    drawn.push_back(run);
                run = QRect();
            } else {
                run = run.isNull() ? tile : run.united(tile);
            }
        }
        if (!run.isNull())
            drawn.push_back(run);
    }
    return drawn;
}

// The drawn pixels, when every one is opaque.
template<class TPixel> std::vector<TPixel> OpaquePixels(const QImage &image, QPoint origin)
{
    std::vector<TPixel> pixels;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == 0)
                continue;
            if (qAlpha(row[x]) != 255)
                return {};
            pixels.push_back({QPoint(x, y) + origin, row[x]});
        }
    }
    return pixels;
}

} // namespace

std::uint64_t KeyWord(double value)
{
    std::uint64_t word = 0;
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
    const QRect surface =
        painter.worldTransform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    return area.intersected(surface);
}

void TKeptLayer::paint(QPainter &painter, const QRect &area, std::vector<std::uint64_t> key,
                       const std::function<void(QPainter &)> &draw)
{
    if (area.isEmpty())
        return;
    if (area != m_area || key != m_key || m_image.isNull()) {
        m_image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        {
            QPainter layer(&m_image);
            layer.translate(-area.topLeft());
            draw(layer);
        }
        m_drawn = DrawnTiles(m_image);
        m_pixels = OpaquePixels<TPixel>(m_image, area.topLeft());
        m_area = area;
        m_key = std::move(key);
    }
    if (writeInto(painter))
        return;
    for (const QRect &part : m_drawn)
        painter.drawImage(part.topLeft() + m_area.topLeft(), m_image, part);
}

bool TKeptLayer::writeInto(QPainter &painter) const
{
    if (m_pixels.empty() || painter.hasClipping() || painter.opacity() != 1.0 || !painter.device()
        || painter.device()->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(painter.device());
    const QImage::Format format = image->format();
    const QTransform &t = painter.worldTransform();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || !image->isDetached() || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return false;
    const QPoint shift(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    const QRect bounds = image->rect();
    uchar *bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const TPixel &p : m_pixels) {
        const QPoint at = p.At + shift;
        if (bounds.contains(at))
            reinterpret_cast<QRgb *>(bits + at.y() * stride)[at.x()] = p.Color;
    }
    return true;
}

void TKeptLayer::clear()
{
    m_key.clear();
    m_area = QRect();
    m_image = QImage();
    m_drawn.clear();
    m_pixels.clear();
}

} // namespace korva
