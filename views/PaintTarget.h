#pragma once

// What a diagram is painted for: the surface's pixels per inch and the
// kind of surface, which decide margins, zoom and the drawing of glyphs.

#include <QDateTime>
#include <QSizeF>
#include <array>

namespace korva {

struct TPaintTarget
{
    double PpiX = 96;
    double PpiY = 96;
    // The diagram window: margins 0 and ZoomPercent applies.
    bool ApplyZoom = false;
    int ZoomPercent = 100;
    // A picture (SVG) recorder: never zoomed.
    bool Picture = false;
    // The diagram alone, without the artery's margins around it.
    bool NoMargins = false;
    bool Printer = false;
    // A plotter draws bars as lines instead of filled rectangles.
    bool FillsShapes = true;
    // The printer page, for CenterDiagramOnPage; empty: the artery's margins.
    QSizeF PageInches;
    // Shown in the title; invalid: the current time.
    QDateTime Now;
    // Pages of a diagram wider than one page (name clamping at the edges).
    bool FirstPage = true;
    bool LastPage = true;
    // The annotation whose editor stands over it (index in the artery's
    // list), not drawn; -1: none.
    int EditedAnnotation = -1;
    // Directions whose bands are drawn inverted, over everything else, so
    // that drawing them again erases them: a window shows these while an
    // offset drag redraws them step by step.
    std::array<bool, 2> InvertedBands {};
};

} // namespace korva
