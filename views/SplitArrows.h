#pragma once

// The arrow glyphs that stand in front of split labels: one per approach
// and movement, in an s x s box (s the width of "m" in the splits font).

#include <QColor>
#include <QImage>
#include <QPolygon>

class QPainter;

namespace korva {

struct TSplitArrow
{
    QPolygon Shaft; // a polyline: two points, or five along a quarter circle
    QPolygon Head; // a triangle
    QPolygon SecondHead; // empty unless the arrow points both ways
    int Size = 0;
    int PenWidth = 1;
};

// Approach 0 points right, 3 down, 1 left, 2 up. The left-turn glyphs (also
// used for lagging lefts) turn towards the approach's left, mirrored for
// left-hand traffic; pedestrian glyphs point both ways.
TSplitArrow BuildSplitArrow(int size, int approach, int movement, int driveRule, double ppiX);

// Vectors, for printers and pictures; a turning arrow on a printer gets a
// white rounded rectangle behind it.
void DrawSplitArrow(QPainter &painter, const TSplitArrow &arrow, int left, int top,
                    const QColor &color, bool backdrop);

// The glyph drawn once into a transparent image and kept for later paints;
// rebuilt when its size, drive rule or colour changes.
const QImage &CachedSplitArrow(int size, int approach, int movement, int driveRule, double ppiX,
                               const QColor &color);

} // namespace korva
