#pragma once

// Paints the diagram of one artery on any surface: the diagram window, a
// printer page, a PDF, a picture. The artery's band sets are computed first.

#include "views/DiagramGeometry.h"

class QPainter;

namespace korva {

TDiagramGeometry DrawDiagram(QPainter &painter, const TPaintTarget &target,
                             TDiagramArterial &artery, const TNetwork &network,
                             const TPreferences &prefs);

} // namespace korva
