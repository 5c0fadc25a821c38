#pragma once

// Where in the signals' cycles a log's crossings of an artery fall: the
// diagram time of a reading, its place within an intersection's cycle, and
// whether it lay within a green band of its direction there.

#include "gps/ArteryRuns.h"

#include <optional>
#include <vector>

namespace korva {

// Seconds from the signals' time zero to the log's start, as its header
// (start, synchronisation, time shift) puts it.
double LogDiagramOrigin(const TTripLogHeader &header);

// A diagram time within a cycle, in [0, cycle); none without a cycle.
std::optional<double> CycleTime(double diagramTime, double cycle);

// Whether a crossing of the intersection at list index node, travelling in
// direction d at a diagram time, lies within an ordinary band of that
// direction there: one leaving it, or one arriving from the intersection
// before it. The artery's ordinary band sets must be computed.
bool InBandAt(const TDiagramArterial &artery, int node, int d, double diagramTime);

// The direction of travel through each crossing: of the run link it ends,
// else of the one it starts; -1 on no link.
std::vector<int> CrossingDirections(const std::vector<TArteryRun> &runs, std::size_t count);

} // namespace korva
