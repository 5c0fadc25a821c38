#pragma once

// A trip log written out as a table of tab-separated values.

#include "model/TripLog.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace korva {

inline constexpr const char *ExportTripLogCaption = "Export Trip Log";
inline constexpr const char *ExportTripLogFilter =
    "Tab Separated Variables (*.TSV)|*.TSV|All Files (*.*)|*.*";
inline constexpr int ExportTripLogHelpTopic = 229;

// "Trip Log <name>.TSV", made a valid file name.
QString TripLogExportName(const TTripLog &log);

// The title line, the column captions, and a line per reading: seconds since
// the start, absolute longitude and latitude (radians), altitude (m), speed
// (m/s) and heading (radians); UTF-8, lines ending CR LF.
QByteArray TripLogTable(const TTripLog &log, const QLocale &locale);

// Writes the whole file or nothing; the system's reason when it could not.
QString WriteExportFile(const QString &path, const QByteArray &bytes);

} // namespace korva
