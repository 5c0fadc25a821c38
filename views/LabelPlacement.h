#pragma once

// Finding room for a band label beside an intersection line among the split,
// offset and band labels already there.

#include "views/DiagramPaint.h"

namespace korva {

// The y nearest to the wanted one at which a label of the given height
// overlaps none of the recorded labels. Band labels repeat every cycle, so
// they are compared modulo cyclePixels; split and offset labels directly.
int FreeLabelY(const TSplitTextRecordArray &labels, int wanted, int height, double cyclePixels);

} // namespace korva
