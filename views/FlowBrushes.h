#pragma once

// The fills of the flow classes and queues of a platoon-progression
// diagram: solid colours, or dot patterns of growing density on the
// background.

#include "views/DiagramPaint.h"

#include <QBrush>
#include <array>

namespace korva {

inline constexpr int FlowClassCount = 6; // class 0 (not drawn) to 5
inline constexpr int ColorFlowClass0 = 10; // class k takes colour 10 + k
inline constexpr int ColorThroughQueue = 16; // then left-turn and right-turn queues

// The stored choice: dot patterns first, as the preferences list them.
enum SolidFlowFillsIndex : std::uint8_t { FlowFillsPatterns = 0, FlowFillsSolid = 1 };

// The dots of class k (1..5) in a cell of size x size pixels.
QImage FlowPatternImage(int flowClass, int size, QColor dots, QColor background);

// One brush per class: class 0 is the background colour (drawn only over a
// previous picture). Pictures get solid colours, as their recorders drop
// textured brushes.
std::array<QBrush, FlowClassCount> FlowClassBrushes(const TDiagramPaint &paint);

} // namespace korva
