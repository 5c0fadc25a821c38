#pragma once

// The travel time and delay report as comma-separated values: a row per
// node line, naming its section, log, run, direction and start node, then
// the shown columns (RFC 4180: CR LF, quoted where needed).

#include "gps/TravelTimeReport.h"

#include <string>

namespace korva {

std::string ReportCsv(const TTravelTimeReport &report, bool withHeader = true);

// A field quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string &text);

} // namespace korva
