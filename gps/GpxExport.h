#pragma once

// A trip log as a GPX 1.1 track: one segment, speeds and courses in Garmin's
// TrackPointExtension v2.

#include "model/TripLog.h"

#include <QByteArray>

namespace korva {

QByteArray TripLogGpx(const TTripLog &log);

} // namespace korva
