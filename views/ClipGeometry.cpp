/*
 * Cuts lines with Liang-Barsky and convex polygons with Sutherland-Hodgman to a pixel rectangle,
 * then draws what remains with a QPainter. Integer shapes that lie wholly inside are drawn as
 * given, and the rest are converted to floating point and cut. A dashed line that loses its start
 * has its pen's dash offset advanced over the skipped length, so its dots stay where the uncut
 * line would have them.
 */
#include "views/ClipGeometry.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <array>

namespace korva {

namespace {

// Liang-Barsky: narrows [t0, t1] to where p * t <= q holds.
bool Narrow(double p, double q, double &t0, double &t1)
{
    // A line parallel to this side is kept whole when it is inside (q >= 0) and dropped otherwise.
    if (p == 0)
        return q >= 0;
    const double t = q / p;
    // When p < 0 the line enters across this side at t, so t0 rises. When p > 0 it leaves there,
    // so t1 falls. A window that becomes empty rejects the line.
    if (p < 0) {
        if (t > t1)
            return false;
        t0 = std::max(t0, t);
    } else {
        if (t < t0)
            return false;
        t1 = std::min(t1, t);
    }
    return true;
}

// One side of the clip area for Sutherland-Hodgman: inside when
// Sign * (coordinate - Edge) >= 0.
struct TClipEdge
{
    bool Vertical; // an edge at x = Edge
    double Edge;
    double Sign;

    double distance(const QPointF &p) const { return Sign * ((Vertical ? p.x() : p.y()) - Edge); }
};

QPolygonF ClipByEdge(const QPolygonF &polygon, const TClipEdge &edge)
{
    QPolygonF out;
    out.reserve(polygon.size() + 1);
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF &a = polygon[i];
        // The modulo adds the closing edge from the last point back to the first.
        const QPointF &b = polygon[(i + 1) % polygon.size()];
        const double da = edge.distance(a);
        const double db = edge.distance(b);
        // Keeps a when it is inside, and adds the crossing point wherever a and b lie on different
        // sides.
        if (da >= 0)
            out.append(a);
        if ((da < 0) != (db < 0))
            out.append(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// How far the pen's dash pattern has run over a length, so that a cut line
// keeps its dots where the whole line has them.
QPen ContinuedPen(QPen pen, double length)
{
    if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen || length <= 0)
        return pen;
    const double width = pen.widthF() > 0 ? pen.widthF() : 1.0;
    // Qt measures the dash offset in pen widths, so a length of 12 at width 2 moves the pattern on
    // by 6. A zero (cosmetic) width counts as 1.
    pen.setDashOffset(pen.dashOffset() + length / width);
    return pen;
}

} // namespace

std::optional<QLineF> ClipLine(const QLineF &line, const QRect &clip)
{
    if (clip.isEmpty())
        return std::nullopt;
    const double dx = line.dx();
    const double dy = line.dy();
    double t0 = 0;
    double t1 = 1;
    const QPointF p = line.p1();
    // The sides are tested left, right, top and bottom. clip.right() and clip.bottom() are the
    // last pixel's coordinates, so a line ending on them is kept.
    if (!Narrow(-dx, p.x() - clip.left(), t0, t1) || !Narrow(dx, clip.right() - p.x(), t0, t1)
        || !Narrow(-dy, p.y() - clip.top(), t0, t1) || !Narrow(dy, clip.bottom() - p.y(), t0, t1))
        return std::nullopt;
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

QPolygonF ClipPolygon(const QPolygonF &polygon, const QRect &clip)
{
    if (clip.isEmpty() || polygon.isEmpty())
        return {};
    const QRectF area(clip);
    const QRectF bounds = polygon.boundingRect();
    if (area.contains(bounds))
        return polygon;
    // Only a box with both width and height is rejected early. A flat box goes through the edge
    // passes below.
    if (!area.intersects(bounds) && bounds.width() > 0 && bounds.height() > 0)
        return {};
    // QRectF(clip) reaches left + width, the far edge of the last pixel, so fills cover that pixel
    // too.
    const std::array<TClipEdge, 4> edges = {
        TClipEdge {true, area.left(), 1.0}, TClipEdge {true, area.right(), -1.0},
        TClipEdge {false, area.top(), 1.0}, TClipEdge {false, area.bottom(), -1.0}};
    QPolygonF out = polygon;
    for (const TClipEdge &edge : edges) {
        out = ClipByEdge(out, edge);
        if (out.isEmpty())
            break;
    }
    // Fewer than three points leave no area to fill.
    return out.size() >= 3 ? out : QPolygonF();
}

bool ClipHolds(const QRect &clip, const QRectF &box)
{
    // Half a pixel of slack for the rounding of font metrics.
    return !clip.isEmpty() && QRectF(clip).adjusted(-0.5, -0.5, 0.5, 0.5).contains(box);
}

void DrawClippedLine(QPainter &painter, const QRect &clip, const QLineF &line)
{
    const std::optional<QLineF> cut = ClipLine(line, clip);
    if (!cut)
        return;
    const QPen pen = painter.pen();
    // The length cut off the line's start is what the dash pattern must skip.
    const double skipped = QLineF(line.p1(), cut->p1()).length();
    if (skipped > 0 && pen.style() != Qt::SolidLine) {
        painter.setPen(ContinuedPen(pen, skipped));
        painter.drawLine(*cut);
        painter.setPen(pen);
        return;
    }
    painter.drawLine(*cut);
}

void DrawClippedLine(QPainter &painter, const QRect &clip, const QLine &line)
{
    // A line with both ends on the rectangle's pixels needs no cut and keeps the integer path.
    if (clip.contains(line.p1()) && clip.contains(line.p2()))
        painter.drawLine(line);
    else
        DrawClippedLine(painter, clip, QLineF(line));
}

void DrawClippedPolygon(QPainter &painter, const QRect &clip, const QPolygon &polygon)
{
    // A QPolygon's bounding rect counts pixels, so left + width - 1 is its rightmost coordinate,
    // and it may reach one pixel past clip.right().
    const QRect bounds = polygon.boundingRect();
    // A filled polygon covers the pixels up to its right and bottom edges.
    if (bounds.left() >= clip.left() && bounds.top() >= clip.top()
        && bounds.left() + bounds.width() - 1 <= clip.left() + clip.width()
        && bounds.top() + bounds.height() - 1 <= clip.top() + clip.height())
        painter.drawPolygon(polygon);
    else
        DrawClippedPolygon(painter, clip, QPolygonF(polygon));
}

void DrawClippedPolygon(QPainter &painter, const QRect &clip, const QPolygonF &polygon)
{
    const QPolygonF cut = ClipPolygon(polygon, clip);
    if (!cut.isEmpty())
        painter.drawPolygon(cut);
}

void FillClippedRect(QPainter &painter, const QRect &clip, const QRect &rect, const QBrush &brush)
{
    // Rectangles that do not meet give an empty intersection, and nothing is filled.
    const QRect cut = rect.intersected(clip);
    if (!cut.isEmpty())
        painter.fillRect(cut, brush);
}

} // namespace korva
