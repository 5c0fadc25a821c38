#pragma once

// The document: a network of arteries, each a sequence of intersections,
// with the trip logs of its GPS studies. The network owns everything in it;
// windows only observe.

#include "Annotation.h"
#include "ArteryRecords.h"
#include "BandSet.h"
#include "IntersectionRecords.h"
#include "NetworkRecords.h"
#include "PositionMeasurement.h"
#include "TripLog.h"

#include <memory>
#include <optional>
#include <vector>

namespace korva {

class TDiagramArterial;

class IntersectionLink : public IntersectionRecord
{
public:
    // GPS measurements of the intersection's position, stored after the record.
    std::vector<TGPSPositionMeasurement> Measurements;
    // Computed green bands, [band kind][direction].
    std::array<std::array<BandSetParmRecord, 2>, 2> BandSets;

    // The artery whose list holds this intersection; null while unplaced.
    TDiagramArterial *artery() const { return m_artery; }

private:
    friend class TDiagramArterial;
    TDiagramArterial *m_artery = nullptr;
};

enum SelectionStateIndex : std::uint8_t { SSNothing, SSDiagram, SSIntersection, SSAnnotation };

class TDiagramArterial
{
public:
    WindowPlacementRecord WindowPlacement;
    DiagramParmRecord DiagramParms;
    std::vector<TDiagramAnnotation> Annotations; // in drawing order
    ArterialParmRecord ArterialParms;

    // Run-time only.
    std::uint16_t MaxDownStreamCapacity[2] = {0, 0}; // forward, reverse
    SelectionStateIndex SelectionState = SSNothing;
    int ScalingFactor = 80; // percent
    bool ScaleToFit = false;
    bool LayoutChanged = false; // distances, scales, sizes or the count changed

    // Intersections in forward order (first = leftmost on the diagram).
    const std::vector<std::unique_ptr<IntersectionLink>> &intersections() const
    {
        return m_intersections;
    }
    IntersectionLink &appendIntersection(std::unique_ptr<IntersectionLink> intersection);
    IntersectionLink &insertIntersection(std::size_t index,
                                         std::unique_ptr<IntersectionLink> intersection);
    std::unique_ptr<IntersectionLink> takeIntersection(std::size_t index);

private:
    std::vector<std::unique_ptr<IntersectionLink>> m_intersections;
};

class TNetwork
{
public:
    NetworkParameters Parameters;
    GPSSynchronization GPSSync;
    TTripLogCollection TripLogs;

    // Run-time only.
    std::uint16_t MaxDownStreamSatFlow = 0;
    bool LinksStale = true; // resolved link targets must be rebuilt before a ring walk
    bool Modified = false;
    bool AAPExported = false; // the state was last written as an AAP transfer file

    const std::vector<std::unique_ptr<TDiagramArterial>> &arteries() const { return m_arteries; }
    TDiagramArterial &appendArtery(std::unique_ptr<TDiagramArterial> artery);
    std::unique_ptr<TDiagramArterial> takeArtery(std::size_t index);
    void clearArteries() { m_arteries.clear(); }

private:
    std::vector<std::unique_ptr<TDiagramArterial>> m_arteries;
};

// Queries of the model. Numbers are 1-based; "none" is a null pointer or 0.
int ArteryCount(const TNetwork &network);
TDiagramArterial *ArteryByNumber(const TNetwork &network, int n);
int ArteryNumber(const TNetwork &network, const TDiagramArterial *artery);
int IntersectionCount(const TDiagramArterial &artery);
IntersectionLink *IntersectionByNumber(const TDiagramArterial &artery, int n);
int IntersectionNumber(const TDiagramArterial &artery, const IntersectionLink *intersection);

struct FoundIntersection
{
    TDiagramArterial *artery = nullptr;
    IntersectionLink *intersection = nullptr;
};
std::optional<FoundIntersection> FindIntersectionByID(const TNetwork &network, std::int32_t id);

std::uint8_t EffectiveDirection(const TDiagramArterial &artery,
                                const IntersectionLink &intersection);
float EffectiveCycle(const TNetwork &network, const IntersectionRecord &intersection);
bool MovementExists(const TDiagramArterial &artery, const IntersectionRecord &intersection,
                    int approach, int movement);
// Next intersection downstream: direction 0 the following one, 1 the preceding.
IntersectionLink *NextIntersection(const IntersectionLink &intersection, int direction);
// Length of the link from an intersection to the next one in a direction, feet;
// 0 when there is no next intersection.
float DistanceToNext(const IntersectionLink &intersection, int direction);

} // namespace korva
