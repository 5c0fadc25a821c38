#include "TravelTimeReportWindow.h"

namespace korva {

// Replaced by the report window when it lands.
void ShowTravelTimeReport(TKORVAMainMDI &, const TDiagramArterial &,
                          const std::vector<const TTripLog *> &, const TTripLogOptions &)
{ }

} // namespace korva
