#pragma once

// Labels beside the timing bars: the split of each movement with its arrow,
// letters or phase number, and the offset next to the reference point.

#include "timing/Phasing.h"
#include "views/DiagramPaint.h"

namespace korva {

// Where one direction's bar and its labels go beside an intersection line.
struct TBarPlace
{
    int Direction = 0; // 0 forward, left of the line; 1 reverse, right of it
    int BarLeft = 0; // first pixel column of the bar
    int GlyphX = 0; // left edge of the arrow glyph
    int TextX = 0; // forward: right end of the text; reverse: its left end
    LabelSide Side = LeftOfLine;
};

TBarPlace PlaceBar(const TDiagramPaint &paint, int x, int direction);

// The label of one element of a bar, its baseline at y.
void DrawSplitLabel(TDiagramPaint &paint, std::size_t intersection, const TBarPlace &place,
                    const TSequenceElement &element, int y, double ownCycle);

// The offset beside its reference point, with a short tick.
void DrawOffsetLabel(TDiagramPaint &paint, std::size_t intersection, double ownCycle,
                     double pixelsPerOwnPercent);

} // namespace korva
