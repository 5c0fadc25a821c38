#pragma once

// A layer of a raster paint drawn once into a transparent image and then
// copied onto each paint for as long as what it was drawn from holds: the
// drawer lists that as words, and any change of them draws it again.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace korva {

class TKeptLayer
{
public:
    // Whether a layer could be kept for this painter: a raster surface
    // painted without scaling.
    static bool Keepable(const QPainter &painter);
    // The part of the area the painter's surface holds.
    static QRect Visible(const QPainter &painter, const QRect &area);

    // When a layer with a new key is drawn into the image: at once, or only
    // when a second paint asks for the same key (the first one is drawn
    // straight onto the painter, at no cost over not keeping it: for layers
    // that often change from paint to paint).
    enum class TKeepFrom { FirstPaint, SecondPaint };

    // A row's stretch of drawn pixels, in the image.
    struct TRun
    {
        int X = 0;
        int Y = 0;
        int Length = 0;
    };

    // Paints the layer over area: from the image when key is the one it was
    // drawn for, else drawn afresh by draw (in the painter's coordinates).
    void paint(QPainter &painter, const QRect &area, std::vector<std::uint64_t> key,
               const std::function<void(QPainter &)> &draw,
               TKeepFrom keepFrom = TKeepFrom::FirstPaint);
    // Forgets the image.
    void clear();

private:
    // Writes the kept pixels straight into an image the painter paints
    // on, when it can; false leaves them to be copied through the painter.
    bool writeInto(QPainter &painter) const;

    std::vector<std::uint64_t> m_key;
    QRect m_area;
    // Whether the image holds the layer of m_key and m_area.
    bool m_held = false;
    QImage m_image;
    // The parts of the image holding any drawn pixel, as rows of tiles.
    std::vector<QRect> m_drawn;
    // The stretches of drawn pixels, all opaque (else none).
    std::vector<TRun> m_runs;
};

// The bits of a double, as a word of a kept layer's key.
std::uint64_t KeyWord(double value);

} // namespace korva
