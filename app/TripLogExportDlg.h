#pragma once

// "&Export Trip Log...": a save dialog per log, then the log written as a
// table of tab-separated values or as a GPX track.

#include <QStringList>
#include <vector>

namespace korva {

class TKORVAMainMDI;

// The save dialog's kinds of file, the table first.
QStringList TripLogExportFilters();
inline constexpr int ExportGpxFilter = 1;

// Asks for a file for each log in turn (by document index) and writes it; a
// cancelled dialog ends the run. False when a file could not be written.
bool ExportTripLogs(TKORVAMainMDI &main, const std::vector<int> &indices);

} // namespace korva
