#pragma once

// Where the annotations of an artery lie on a surface. An annotation's
// distance is stored for the artery's first page; the shift moves it with
// the intersections when a later page is shown.

#include "model/Annotation.h"
#include "views/DiagramGeometry.h"

#include <QPoint>
#include <QRect>

namespace korva {

class TDiagramArterial;
struct TPreferences;

// Size of a new annotation: one inch by half an inch at true size.
inline constexpr std::int32_t NewAnnotationWidth = 1440; // twips
inline constexpr std::int32_t NewAnnotationHeight = 720;

// Feet the page shown has moved the artery: the first intersection's
// distance less the side margin at the horizontal scale of the geometry.
// 0 without intersections.
double AnnotationShift(const TDiagramArterial &artery, const TPreferences &prefs,
                       const TDiagramGeometry &g);

// Feet from the page's left edge to the box's left edge on the page shown.
double EffectiveDistance(const TDiagramAnnotation &a, double shift);

// The box in device pixels (zoom applied); empty for a damaged size.
QRect ScreenRect(const TDiagramAnnotation &a, const TDiagramGeometry &g, double shift);

// A new, shown, opaque and empty annotation with its top-left corner at the
// point.
TDiagramAnnotation CreateAnnotation(const TDiagramGeometry &g, double shift, QPoint at);

} // namespace korva
