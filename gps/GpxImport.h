#pragma once

// Trip logs from a GPX 1.0 or 1.1 file, read as a stream: a log per track
// segment.

#include "gps/TripLogImport.h"

#include <QIODevice>
#include <QStringView>
#include <optional>

namespace korva {

// Each segment becomes a log named after its track (else baseName), " #2" and
// on for the track's later segments; the track's type sets the log's type.
// Points without a time or a position are skipped; missing speeds and
// headings come from the step to the neighbouring point. Logs are marked
// downloaded. syncTime goes into every header.
// "YYYY-MM-DDTHH:MM:SS[.fff][Z|+hh:mm|-hh:mm]" as UTC days; without a zone the time is UTC.
std::optional<double> ParseGpxTime(QStringView text);

TTripLogImport ImportGpx(QIODevice &in, const QString &baseName, double syncTime);

} // namespace korva
