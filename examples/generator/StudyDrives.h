#pragma once

// A travel-time study of an artery: GPS positions of its intersections and
// test-car drives recorded once a second, there and back, that keep to the
// design speeds and stop at red lights.

#include "model/Network.h"

namespace korva::examples {

// Places the artery's intersections on a straight street running east from
// a base position (one measurement each) and adds two logs, "Before" and
// "After" the retiming, each driven to the far end and back. The signals
// are synchronised with the logs' clock.
void AddStudyDrives(TNetwork &network, TDiagramArterial &artery);

} // namespace korva::examples
