#pragma once

// Label text at an anchor point, aligned the ways the diagram needs.

#include "views/DiagramPaint.h"

namespace korva {

enum class HAlign { Left, Right, Center };
enum class VAlign { Top, Bottom, Baseline, Center };

struct TTextBox
{
    double Left = 0;
    double Width = 0;
};

// Draws text in a label font (its colour, transparent unless an opaque
// background is given) and answers where it goes. Text that does not fit
// in the paint's clip is left out (its box is still answered).
TTextBox DrawLabel(TDiagramPaint &paint, const TLabelFont &font, double x, double y,
                   const QString &text, HAlign h, VAlign v,
                   const QColor &opaqueBackground = QColor());

// The same text rotated counter-clockwise by tenths of a degree about the
// anchor, vertically centred on it; left out unless it fits in the clip.
void DrawRotatedLabel(TDiagramPaint &paint, const TLabelFont &font, double x, double y,
                      const QString &text, HAlign h, int escapement);

double TextWidth(const TLabelFont &font, const QString &text);
// Height of a line of the font (ascent plus descent).
int TextHeight(const TLabelFont &font);

} // namespace korva
