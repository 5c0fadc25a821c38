#include "views/TextOutput.h"

#include <cmath>

namespace korva {

double TextWidth(const TLabelFont &font, const QString &text)
{
    return font.Metrics->horizontalAdvance(text);
}

int TextHeight(const TLabelFont &font)
{
    return static_cast<int>(std::ceil(font.Metrics->ascent() + font.Metrics->descent()));
}

namespace {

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

} // namespace

TTextBox DrawLabel(QPainter &painter, const TLabelFont &font, double x, double y,
                   const QString &text, HAlign h, VAlign v, const QColor &opaqueBackground)
{
    const QFontMetricsF &metrics = *font.Metrics;
    const double width = metrics.horizontalAdvance(text);
    const double left = LeftFor(x, width, h);
    const double baseline = BaselineFor(metrics, y, v);
    if (opaqueBackground.isValid())
        painter.fillRect(
            QRectF(left, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
            opaqueBackground);
    painter.setFont(font.Font);
    painter.setPen(font.Color);
    painter.drawText(QPointF(left, baseline), text);
    return {left, width};
}

void DrawRotatedLabel(QPainter &painter, const TLabelFont &font, double x, double y,
                      const QString &text, HAlign h, int escapement)
{
    if (escapement == 0) {
        DrawLabel(painter, font, x, y, text, h, VAlign::Center);
        return;
    }
    painter.save();
    painter.translate(x, y);
    painter.rotate(-escapement / 10.0);
    DrawLabel(painter, font, 0, 0, text, h, VAlign::Center);
    painter.restore();
}

} // namespace korva
