#pragma once

// The texts of trip logs: start times in the user's local time, and the
// text that travels with logs on the clipboard.

#include "model/TripLog.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <vector>

namespace korva {

// A date-time (days since 30 December 1899) as a calendar value of the same
// clock; the zone is left to the caller.
QDateTime DateTimeOf(double dateTime);

// The start time in local time (in UTC when the zone is unknown): the long
// form "Saturday 7 August 2004 03:29:08", the short one the locale's short
// date and time in lower case.
QString StartTimeText(const TTripLog &log, bool longForm, const QLocale &locale);

// One line per log, "Trip Log "name" started ... collecting n points for
// h:nn:ss", joined by CR LF.
QString TripLogClipboardText(const std::vector<const TTripLog *> &logs, const QLocale &locale);

} // namespace korva
