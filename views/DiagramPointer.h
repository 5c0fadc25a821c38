#pragma once

// What lies under the pointer on a diagram window's surface: the part of the
// diagram a click hits, and the distance and time the status bar shows.

#include "views/DiagramGeometry.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <utility>

namespace korva {

class TDiagramArterial;
struct TPreferences;

enum class TDiagramHitKind {
    OutsidePage,
    Intersection, // Index: the intersection, from 0
    Annotation, // Index: the annotation, from 0
    Diagram, // on the page above or below the plot
    EmptyPlot, // within the plot's rows, nothing there
};

struct TDiagramHit
{
    TDiagramHitKind Kind = TDiagramHitKind::OutsidePage;
    int Index = -1;
};

// The annotation at a point (from 0, in drawing order), or -1.
using TAnnotationHitTest = std::function<int(QPoint)>;

// The window frame's width in pixels, the platform's click tolerance.
inline constexpr int WindowFrameWidth = 4;

// Pixels either side of an intersection's x that still hit it: the frame
// width or the bar's hit half-width, whichever is larger, so that either bar
// of it selects at any zoom.
int HitTolerance(const TDiagramGeometry &g, int frameWidth = WindowFrameWidth);

// The intersection nearest to x (walking from the first while the next one
// is nearer) when it lies within the tolerance and y is within the plot's
// rows; else -1.
int IntersectionAt(const TDiagramGeometry &g, QPoint point, int frameWidth = WindowFrameWidth);

// Intersections first, then annotations, then the page around the plot.
TDiagramHit DiagramHitAt(const TDiagramGeometry &g, QPoint point,
                         const TAnnotationHitTest &annotationAt = {},
                         int frameWidth = WindowFrameWidth);

// The first and last intersections (from 0) whose x lies strictly between
// left and right; -1 and -1 when none does.
std::pair<int, int> IntersectionsBetween(const TDiagramGeometry &g, int left, int right);

// "1250 feet,   37.5 seconds" under the pointer: the distance from the
// first intersection and the time above the plot bottom; "(arbitrary)"
// stands for the distance of a time-location diagram. Empty outside the plot
// and on an artery without intersections.
QString DiagramStatusText(const TDiagramGeometry &g, const TDiagramArterial &artery,
                          const TPreferences &prefs, QPoint point);

} // namespace korva
