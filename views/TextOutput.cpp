/*
 * Places and draws one-line labels in a label font. Horizontal alignment turns the anchor x and
 * the text's measured advance into a left edge. Vertical alignment turns the anchor y and the
 * font's ascent and descent into a baseline. The box built from these serves both as the clip test
 * and as the opaque fill area. DrawLabel draws straight onto the painter. DrawRotatedLabel builds
 * the same box around the origin and draws it through a translate-and-rotate transform, saving and
 * restoring painter state around it. Every measurement reads through the font's Metrics pointer.
 */
#include "views/TextOutput.h"

#include <cmath>

namespace korva {

double TextWidth(const TLabelFont &font, const QString &text)
{
    // Advance width, the distance the pen moves, which is also the width DrawLabel reports.
    return font.Metrics->horizontalAdvance(text);
}

int TextHeight(const TLabelFont &font)
{
    // Rounded up so that a line of, say, 13.4 pixels counts as 14 and stacked lines don't overlap.
    return static_cast<int>(std::ceil(font.Metrics->ascent() + font.Metrics->descent()));
}

namespace {

// With width 40 at x 100: Left gives 100, Right gives 60 and Center gives 80.
double LeftFor(double x, double width, HAlign h)
{
    switch (h) {
    case HAlign::Left:
        return x;
    case HAlign::Right:
        return x - width;
    case HAlign::Center:
        break;
    }
    return x - width / 2.0;
}

// Returns the baseline for an anchor y, with y growing downward; Center with ascent 10 and descent
// 4 at y 50 gives baseline 53, so the box spans 43 to 57, centred on 50.
double BaselineFor(const QFontMetricsF &metrics, double y, VAlign v)
{
    switch (v) {
    case VAlign::Top:
        return y + metrics.ascent();
    case VAlign::Bottom:
        return y - metrics.descent();
    case VAlign::Baseline:
        return y;
    case VAlign::Center:
        break;
    }
    return y + (metrics.ascent() - metrics.descent()) / 2.0;
}

QRectF LabelBox(const QFontMetricsF &metrics, double left, double baseline, double width)
{
    return QRectF(left, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
}

void PaintLabel(QPainter &painter, const TLabelFont &font, const QRectF &box, double baseline,
                const QString &text, const QColor &opaqueBackground)
{
    // A default QColor is invalid, so by default nothing is filled and the label stays
    // transparent.
    if (opaqueBackground.isValid())
        painter.fillRect(box, opaqueBackground);
    painter.setFont(font.Font);
    painter.setPen(font.Color);
    // The point passed to drawText is on the baseline, not the box's top.
    painter.drawText(QPointF(box.left(), baseline), text);
}

} // namespace

TTextBox DrawLabel(TDiagramPaint &paint, const TLabelFont &font, double x, double y,
                   const QString &text, HAlign h, VAlign v, const QColor &opaqueBackground)
{
    const QFontMetricsF &metrics = *font.Metrics;
    const double width = metrics.horizontalAdvance(text);
    const double left = LeftFor(x, width, h);
    const double baseline = BaselineFor(metrics, y, v);
    const QRectF box = LabelBox(metrics, left, baseline, width);
    // Only the drawing depends on the clip; the left edge and width are returned either way.
    if (paint.shows(box))
        PaintLabel(paint.Painter, font, box, baseline, text, opaqueBackground);
    return {left, width};
}

void DrawRotatedLabel(TDiagramPaint &paint, const TLabelFont &font, double x, double y,
                      const QString &text, HAlign h, int escapement)
{
    // An unrotated label needs no transform, and it is centred the same way as a rotated one.
    if (escapement == 0) {
        DrawLabel(paint, font, x, y, text, h, VAlign::Center);
        return;
    }
    const QFontMetricsF &metrics = *font.Metrics;
    const double width = metrics.horizontalAdvance(text);
    // The box is built around the origin; the translation in the transform moves it to the anchor.
    const double baseline = BaselineFor(metrics, 0, VAlign::Center);
    const QRectF box = LabelBox(metrics, LeftFor(0, width, h), baseline, width);
    // Escapement is in tenths of a degree; with y pointing down, a positive Qt angle turns
    // clockwise on screen, so the negated angle turns counter-clockwise.
    const QTransform turn = QTransform::fromTranslate(x, y).rotate(-escapement / 10.0);
    // mapRect gives the bounding rectangle of the turned box, which is what the clip test needs.
    if (!paint.shows(turn.mapRect(box)))
        return;
    QPainter &painter = paint.Painter;
    painter.save();
    // Combined with the painter's current transform rather than replacing it.
    painter.setTransform(turn, true);
    PaintLabel(painter, font, box, baseline, text, QColor());
    painter.restore();
}

} // namespace korva
