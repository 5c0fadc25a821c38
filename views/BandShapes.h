#pragma once

// Where a green band runs between two consecutive intersections: it leaves
// and arrives outside both timing bars (unless the intersections stand too
// close for that), raised and lowered by the rise over that offset.

#include <QPoint>
#include <cstddef>

namespace korva {

class TDiagramPaint;

// One consecutive pair of intersections in the walk's direction.
struct TBandPair
{
    std::size_t From = 0;
    std::size_t To = 0;
    int DepartX = 0;
    int ArriveX = 0;
    int Rise = 0; // J: the rise over the lateral offset
    double TravelTime = 0; // 0 in time-location diagrams: bands are level
    double Shift = 0; // time-location: travel time accumulated along the walk
};

// One band's four corners for a start time: departure beside From, arrival
// beside To.
struct TBandShape
{
    QPoint DepartStart, DepartEnd, ArriveStart, ArriveEnd;
};

// The pair from intersection from to the next one in direction d, for the
// band set of the kind given.
TBandPair BandPair(const TDiagramPaint &paint, int kind, int direction, std::size_t from,
                   double shift);

TBandShape BandShapeAt(const TDiagramPaint &paint, const TBandPair &pair, double start,
                       double width);

} // namespace korva
