#pragma once

// Trip logs from a file of NMEA sentences (a receiver's or gpsd's log): the
// sentences go to an NMEA receiver of any talker, and its fixes are recorded
// as a live drive would be. An interruption of the data (a gap longer than
// the tolerance) ends one log and begins the next.

#include "gps/TripLogImport.h"

#include <QIODevice>

namespace korva {

struct TNmeaImportOptions
{
    int ToleratedSeconds = 7;
    double SyncTime = 0.0; // goes into every header
};

// Lines beginning with "#" (gpsd's comments) are skipped. The logs are named
// "Trip #n" until the caller names them.
TTripLogImport ImportNmea(QIODevice &in, const TNmeaImportOptions &options);

} // namespace korva
