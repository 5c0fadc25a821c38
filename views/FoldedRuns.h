#pragma once

// Runs folded on the cycle: each crossing of a log becomes a short tick on
// the intersection's line at the crossing's time within that intersection's
// cycle, repeated in every cycle the plot shows, so that the arrivals of
// many runs gather where the signal let them through.

#include "gps/ArteryRuns.h"

#include <QPoint>
#include <QRect>
#include <vector>

class QPainter;

namespace korva {

class TDiagramPaint;

// The ticks' centres for a log whose readings start origin seconds after
// the signals' time zero.
std::vector<QPoint> FoldedTicks(const TDiagramPaint &paint, TArteryRuns &runs, const TTripLog &log,
                                double origin);

// Each tick reaches this far either side of the intersection's line,
// beyond its timing bars.
int FoldTickHalfWidth(const TDiagramPaint &paint);

// The ticks with the painter's pen, cut to the clip.
void DrawFoldedTicks(QPainter &painter, const QRect &clip, const std::vector<QPoint> &ticks,
                     int halfWidth);

} // namespace korva
