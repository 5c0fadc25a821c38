/*
 * Builds one brush per flow class. Class 0 gets the background colour; each higher class gets
 * either its colour from the palette or a dot pattern of that colour on the background, scaled up
 * from a 6 x 6 cell.
 */
#include "views/FlowBrushes.h"

#include <QImage>
#include <QPainter>

namespace korva {

namespace {

// Dots in a 6 x 6 cell, by class: 1, 2, 4, 9 and 18 of the 36 pixels.
bool DotAt(int flowClass, int x, int y)
{
    switch (flowClass) {
    case 1:
        return x == 0 && y == 0;
    case 2:
        return (x == 0 && y == 0) || (x == 3 && y == 3);
    case 3:
        return x % 3 == 0 && y % 3 == 0;
    case 4:
        return x % 2 == 0 && y % 2 == 0;
    default:
        return (x + y) % 2 == 0;
    }
}

} // namespace

QImage FlowPatternImage(int flowClass, int size, QColor dots, QColor background)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(background);
    // Each cell pixel becomes a scale x scale block. For example, size 20 gives scale 3, so the
    // pattern covers 18 pixels and the last two rows and columns stay background; sizes under 6
    // still give scale 1.
    const int scale = std::max(1, size / 6);
    QPainter p(&image);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (DotAt(flowClass, x, y))
                p.fillRect(x * scale, y * scale, scale, scale, dots);
    return image;
}

std::array<QBrush, FlowClassCount> FlowClassBrushes(const TDiagramPaint &paint)
{
    std::array<QBrush, FlowClassCount> brushes;
    const QColor background = paint.color(ColorBackground);
    brushes[0] = QBrush(background);
    const bool patterns = paint.Layout.SolidFlowFills == FlowFillsPatterns && !paint.Target.Picture;
    for (int k = 1; k < FlowClassCount; ++k) {
        const QColor color = paint.color(ColorFlowClass0 + k);
        brushes[static_cast<std::size_t>(k)] = patterns
            ? QBrush(FlowPatternImage(k, paint.Geometry.PatternSize, color, background))
            : QBrush(color);
    }
    return brushes;
}

} // namespace korva
