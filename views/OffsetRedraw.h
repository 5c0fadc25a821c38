#pragma once

// The feedback of an offset drag: instead of painting the whole diagram at
// each step, only what the step changes is drawn again on the diagram
// already painted - the moved signal's timing bars in their strip, the band
// sets that depend on it (inverted, so that drawing the previous bands again
// erases them) and the name rows when they show offsets.

#include "views/DiagramGeometry.h"

#include <QRect>
#include <array>
#include <cstddef>
#include <cstdint>

class QPainter;

namespace korva {

class TDiagramPaint;

// Where the timing bars of an intersection lie: the strip from the bar
// gap and bar width left of its line to as far right, over the plot rows,
// leaving out the columns where its bands leave and arrive.
QRect TimingBarStrip(const TDiagramGeometry &g, std::size_t intersection);

// The bands of a direction (fill when the layout fills them, edges, the
// all-clipped band when shown) of at most pairs pairs from the one leaving
// the intersection first on, XORed onto the surface without labels: drawn
// twice they vanish.
void DrawInvertedBands(TDiagramPaint &paint, int direction, std::size_t first,
                       std::size_t pairs = SIZE_MAX);

// One step of the feedback on a diagram painted with TPaintTarget::
// InvertedBands set for the directions whose RedrawFrom is not negative:
// the bars of the intersection copy (list index) without labels, and per
// such direction its bands from RedrawFrom on erased, computed again for the
// offsets now set, and drawn (the pairs up to the last one whose bands
// changed); the name rows when offsets are shown below
// the names. Returns what was drawn on; nothing on a platoon-progression
// diagram.
QRect RedrawOffsetStep(QPainter &painter, const TPaintTarget &target, TDiagramArterial &artery,
                       const TNetwork &network, const TPreferences &prefs, std::size_t copy,
                       std::array<int, 2> redrawFrom);

} // namespace korva
