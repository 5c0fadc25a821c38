/*
 * Computes, for one consecutive pair of intersections, the x positions just outside both timing
 * bars, the rise over that offset and the band set's travel time. BandShapeAt then turns a start
 * time and width into the band's four corners, mapping seconds to y through the paint. A caller
 * computes the pair first and then asks for the shape of each repetition it draws.
 */
#include "views/BandShapes.h"

#include "views/DiagramPaint.h"

#include <cstdlib>

namespace korva {

TBandPair BandPair(const TDiagramPaint &paint, int kind, int direction, std::size_t from,
                   double shift)
{
    const TDiagramGeometry &g = paint.Geometry;
    const auto d = static_cast<std::size_t>(direction);
    TBandPair pair;
    pair.From = from;
    pair.To = direction == 0 ? from + 1 : from - 1;
    pair.Shift = shift;
    const int xFrom = g.IntersectionX[from];
    const int xTo = g.IntersectionX[pair.To];
    int lateral = g.BarWidth + g.BarGap;
    // When the intersections stand closer than twice the offset, the departure and arrival would
    // cross over, so the band runs from the intersection lines themselves. For example, a bar
    // width of 6 and a gap of 2 give an offset of 8, and x from 100 to 110 (10 < 16) uses 0.
    if (std::abs(xTo - xFrom) < 2 * lateral)
        lateral = 0;
    const int sign = direction == 0 ? 1 : -1;
    pair.DepartX = xFrom + sign * lateral;
    pair.ArriveX = xTo - sign * lateral;
    const IntersectionLink &x = paint.intersection(from);
    const float speed = x.Approaches[d].Speed;
    // Only time-space diagrams get a slope. In time-location diagrams Rise and TravelTime stay 0,
    // so the bands are level.
    if (!paint.timeLocation()) {
        pair.Rise = speed > 0 ? RoundToInt(lateral * g.SlopeFactor / speed) : 0;
        pair.TravelTime = x.BandSets[static_cast<std::size_t>(kind)][d].TravelTime;
    }
    return pair;
}

TBandShape BandShapeAt(const TDiagramPaint &paint, const TBandPair &pair, double start,
                       double width)
{
    const double arrive = start + pair.TravelTime;
    // Departure corners move up by Rise and arrival corners move down by it (y grows downward), so
    // each edge keeps the band's slope across the lateral offset.
    return {QPoint(pair.DepartX, paint.yOfSeconds(start) - pair.Rise),
            QPoint(pair.DepartX, paint.yOfSeconds(start + width) - pair.Rise),
            QPoint(pair.ArriveX, paint.yOfSeconds(arrive) + pair.Rise),
            QPoint(pair.ArriveX, paint.yOfSeconds(arrive + width) + pair.Rise)};
}

} // namespace korva
