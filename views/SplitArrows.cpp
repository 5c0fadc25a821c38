/*
 * Builds arrow glyphs as polygons in an s by s box and paints them, either directly or through a
 * per-thread cache of images. Each glyph is first built for approach 0, then given quarter turns
 * clockwise to face its approach; left-turn shapes are mirrored top to bottom for left-hand
 * traffic. BuildSplitArrow picks and orients the shape, and DrawSplitArrow strokes the shaft and
 * fills the heads. CachedSplitArrow keys its images on every input that changes the pixels, so
 * each distinct glyph is painted once per thread.
 */
#include "views/SplitArrows.h"

#include "model/DriveRule.h"
#include "model/Enums.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <map>
#include <tuple>

namespace korva {

namespace {

// A quarter turn clockwise inside the box: right becomes down.
QPoint TurnClockwise(const QPoint &p, int size)
{
    // A point (x, y) moves to (s−1−y, x). In a 10-pixel box the right-hand point (9, 5) goes to
    // (4, 9) on the bottom edge, so a right-pointing arrow then points down.
    return QPoint(size - 1 - p.y(), p.x());
}

QPolygon Turned(const QPolygon &polygon, int size)
{
    QPolygon turned;
    turned.reserve(polygon.size());
    for (const QPoint &p : polygon)
        turned.append(TurnClockwise(p, size));
    return turned;
}

TSplitArrow TurnedArrow(const TSplitArrow &arrow)
{
    TSplitArrow turned = arrow;
    turned.Shaft = Turned(arrow.Shaft, arrow.Size);
    turned.Head = Turned(arrow.Head, arrow.Size);
    turned.SecondHead = Turned(arrow.SecondHead, arrow.Size);
    return turned;
}

QPolygon Mirrored(const QPolygon &polygon, int size)
{
    QPolygon mirrored;
    for (const QPoint &p : polygon)
        mirrored.append(QPoint(p.x(), size - 1 - p.y()));
    return mirrored;
}

// Pointing right, as approach 0 travels.
TSplitArrow ThroughArrow(int s, int w)
{
    // head is the x of the head's base: for s = 12 it is 8, with the tip at x 11 and the base
    // running from y 3 to 9.
    const int head = s * 3 / 4 - 1;
    TSplitArrow arrow;
    // The shaft ends w + 1 pixels short of the tip, past the head's base, so its end lies inside
    // the filled head.
    arrow.Shaft << QPoint(s - w - 1, s / 2) << QPoint(0, s / 2);
    arrow.Head << QPoint(s - 1, s / 2) << QPoint(head, s / 2 + s / 4)
               << QPoint(head, s / 2 - s / 4);
    return arrow;
}

// Both ways along approach 0.
TSplitArrow PedestrianArrow(int s, int w)
{
    TSplitArrow arrow = ThroughArrow(s, w);
    // This is the first head's base mirrored across the box: for s = 12 it is 11 − 8 = 3, so the
    // second head runs from tip x 0 to base x 3.
    const int head = s - 1 - (s * 3 / 4 - 1);
    // The shaft's left end moves in from 0 to w, so it stops inside the second head just as its
    // right end stops inside the first.
    arrow.Shaft.setPoint(1, w, s / 2);
    arrow.SecondHead << QPoint(0, s / 2) << QPoint(head, s / 2 + s / 4)
                     << QPoint(head, s / 2 - s / 4);
    return arrow;
}

// Entering from the left edge, turning up (approach 0's left) along a
// quarter circle, with the head pointing up.
TSplitArrow LeftTurnArrow(int s, int w, bool leftHand)
{
    const int radius = s / 2;
    // The circle's centre sits half a pen above the bottom row. The shaft runs from angle 0 at (0,
    // centreY + radius) to a quarter turn at (radius, centreY), where the head starts.
    const int centreY = s - 1 - radius - w / 2;
    const int headLength = std::max(2, s / 3);
    constexpr double quarter = 3.14159265358979323846 / 2.0;
    TSplitArrow arrow;
    for (int i = 0; i <= 4; ++i) {
        const double angle = quarter * i / 4.0;
        arrow.Shaft << QPoint(static_cast<int>(std::lround(radius * std::sin(angle))),
                              static_cast<int>(std::lround(centreY + radius * std::cos(angle))));
    }
    // The tip is clamped to the top row. With s = 4 and w = 1, the centre is at 4 − 1 − 2 − 0 = 1
    // and the head length 2 would otherwise put the tip at −1.
    const int tipY = std::max(0, centreY - headLength);
    arrow.Head << QPoint(radius, tipY) << QPoint(radius - s / 4, centreY)
               << QPoint(radius + s / 4, centreY);
    if (leftHand) {
        arrow.Shaft = Mirrored(arrow.Shaft, s);
        arrow.Head = Mirrored(arrow.Head, s);
    }
    return arrow;
}

// Approach 0's glyph turned to the approach: 3, 1, 2 each a quarter turn on.
TSplitArrow ForApproach(TSplitArrow arrow, int approach)
{
    // Quarter turns per approach: 0 gets none, 1 gets two, 2 gets three and 3 gets one, so
    // approach 3 faces down, 1 faces left and 2 faces up. approach & 3 keeps the index inside the
    // table.
    static constexpr int kTurns[4] = {0, 2, 3, 1};
    for (int i = 0; i < kTurns[approach & 3]; ++i)
        arrow = TurnedArrow(arrow);
    return arrow;
}

} // namespace

TSplitArrow BuildSplitArrow(int size, int approach, int movement, int driveRule, double ppiX)
{
    // Sizes under 4 are built at 4, so callers draw in the returned Size rather than the size they
    // passed.
    const int s = std::max(size, 4);
    // The pen is one pixel per 100 pixels per inch of horizontal resolution, at least 1: 96 ppi
    // gives 1 and 300 gives 3.
    const int w = std::max(1, static_cast<int>(ppiX) / 100);
    TSplitArrow arrow;
    switch (movement) {
    case MvLeft:
    case MvLagLeft:
        arrow = LeftTurnArrow(s, w, driveRule == LeftHandTraffic);
        break;
    case MvPedestrian:
        arrow = PedestrianArrow(s, w);
        // Pedestrian glyphs have two orientations only. Approaches 0 and 1 use approach 0's glyph
        // with no turn; 2 and 3 use approach 2's glyph with three quarter turns.
        approach = approach < 2 ? 0 : 2;
        break;
    default:
        arrow = ThroughArrow(s, w);
        break;
    }
    arrow.Size = s;
    arrow.PenWidth = w;
    return ForApproach(arrow, approach);
}

void DrawSplitArrow(QPainter &painter, const TSplitArrow &arrow, int left, int top,
                    const QColor &color, bool backdrop)
{
    painter.save();
    painter.translate(left, top);
    if (backdrop) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const double r = arrow.Size / 4.0;
        // The backdrop's corner radius is a quarter of the box.
        painter.drawRoundedRect(QRectF(0, 0, arrow.Size, arrow.Size), r, r);
    }
    // The shaft is stroked at the glyph's pen width. The heads are then filled and outlined in the
    // same colour with a one-pixel pen.
    QPen pen(color, arrow.PenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(arrow.Shaft);
    painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(color);
    painter.drawPolygon(arrow.Head);
    if (!arrow.SecondHead.isEmpty())
        painter.drawPolygon(arrow.SecondHead);
    painter.restore();
}

const QImage &CachedSplitArrow(int size, int approach, int movement, int driveRule, double ppiX,
                               const QColor &color)
{
    // Lagging lefts share the left glyph; pedestrians have two glyphs.
    const int glyphMovement = movement == MvLagLeft ? int {MvLeft} : movement;
    // The approach is folded as BuildSplitArrow folds it, so each pedestrian orientation makes one
    // cache entry rather than two.
    const int glyphApproach = glyphMovement == MvPedestrian ? (approach < 2 ? 0 : 2) : approach;
    // The key holds the pen width instead of ppiX, so resolutions that give the same pen share
    // images; ppiX affects the glyph only through the pen width.
    const int penWidth = std::max(1, static_cast<int>(ppiX) / 100);
    using TKey = std::tuple<int, int, int, int, int, QRgb>;
    // Each thread has its own map, and entries stay until the thread ends. The returned reference
    // stays valid across later inserts because std::map does not move its elements.
    thread_local std::map<TKey, QImage> cache;
    const TKey key {size, glyphApproach, glyphMovement, driveRule, penWidth, color.rgba()};
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;

    const TSplitArrow arrow = BuildSplitArrow(size, glyphApproach, glyphMovement, driveRule, ppiX);
    // The image takes the built Size, so a size under 4 gives a 4 by 4 image.
    QImage image(arrow.Size, arrow.Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter is scoped so it ends before the image is moved into the cache.
        QPainter painter(&image);
        DrawSplitArrow(painter, arrow, 0, 0, color, false);
    }
    return cache.emplace(key, std::move(image)).first->second;
}

} // namespace korva
