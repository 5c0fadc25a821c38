#pragma once

// The travel time and delay report of chosen trip logs along one artery, built
// once and shown in its own window.

#include <vector>

namespace korva {

class TKORVAMainMDI;
class TDiagramArterial;
struct TTripLog;
struct TTripLogOptions;

void ShowTravelTimeReport(TKORVAMainMDI &main, const TDiagramArterial &artery,
                          const std::vector<const TTripLog *> &logs,
                          const TTripLogOptions &options);

} // namespace korva
