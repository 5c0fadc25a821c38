#pragma once

// Where a bulk edit of lane groups or movements lands: the intersections and
// approaches it reaches, and what the caller still has to do afterwards.

#include "model/Network.h"

#include <vector>

namespace korva {

struct TBulkEditScope
{
    bool AllApproaches = false;
    bool AllIntersections = false;
    bool AllArteries = false; // only together with AllIntersections
    bool OnlyWhereEqual = false; // copy only over values equal to the initial one
};

struct TEditTarget
{
    TDiagramArterial *artery = nullptr;
    IntersectionLink *intersection = nullptr;
    std::vector<int> approaches;
};

// The approach of another artery that matches an approach of this one: the
// same compass direction when both arteries have one, else the same index.
int MatchingApproach(const TDiagramArterial &from, const TDiagramArterial &to, int approach);

// Arteries, intersections and approaches in the order the edit visits them.
std::vector<TEditTarget> EditTargets(const TNetwork &network, TDiagramArterial &artery,
                                     IntersectionLink &intersection, int approach,
                                     const TBulkEditScope &scope);

// An edit that reaches all intersections is undone in one step, recorded
// before it is applied.
inline bool NeedsUndoStep(const TBulkEditScope &scope)
{
    return scope.AllIntersections;
}

struct TBulkEditResult
{
    bool Applied = false; // some item was copied: the document is modified
    // Intersections the edit visited, in order; their changes go on to their
    // linked copies.
    std::vector<IntersectionLink *> Visited;
    std::vector<TDiagramArterial *> Redraw; // arteries to redraw completely
};

} // namespace korva
