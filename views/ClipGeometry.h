#pragma once

// Shapes cut to a rectangle before they are drawn. Some surfaces ignore a
// painter's clip (an SVG recorder writes no clip paths), so every layer cuts
// its own lines, polygons and rectangles, and leaves out the text that does
// not fit, and the screen, an image, a printer, a PDF and an SVG all show the
// same picture.
//
// Rectangles are pixel rectangles: QRect(left, top, w, h) covers the pixels
// left .. left + w - 1 and top .. top + h - 1.

#include <QLine>
#include <QLineF>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <optional>

class QBrush;
class QPainter;

namespace korva {

// The part of a line (drawn from pixel to pixel) that lies on the
// rectangle's pixels; none when it misses them.
std::optional<QLineF> ClipLine(const QLineF &line, const QRect &clip);

// A convex polygon (a filled area) cut to the area the rectangle covers;
// empty when they do not meet.
QPolygonF ClipPolygon(const QPolygonF &polygon, const QRect &clip);

// Whether a box (of a text or glyph) lies wholly on the rectangle.
bool ClipHolds(const QRect &clip, const QRectF &box);

// Drawing through a rectangle: each call draws only what lies on it. Shapes
// wholly inside are drawn as given (integer shapes take the painter's
// faster integer paths).
void DrawClippedLine(QPainter &painter, const QRect &clip, const QLine &line);
void DrawClippedLine(QPainter &painter, const QRect &clip, const QLineF &line);
void DrawClippedPolygon(QPainter &painter, const QRect &clip, const QPolygon &polygon);
void DrawClippedPolygon(QPainter &painter, const QRect &clip, const QPolygonF &polygon);
void FillClippedRect(QPainter &painter, const QRect &clip, const QRect &rect, const QBrush &brush);

} // namespace korva
