#pragma once

// "&Import Trip Logs..." of the GPS menu: the trip logs of another
// program's GPX track or NMEA log join the document's.

#include <QObject>
#include <QStringList>

namespace korva {

class TKORVAMainMDI;

// Tracks the dialog offers, the GPX files first.
QStringList TripLogImportFilters();

class TTripLogImportCommand : public QObject
{
    Q_OBJECT
public:
    explicit TTripLogImportCommand(TKORVAMainMDI &main);

    bool ImportTripLogsExecute();
    // A ".gpx" file is read as GPX, any other as NMEA sentences; how many
    // logs were added.
    int ImportFile(const QString &path);

private:
    TKORVAMainMDI &m_main;
};

} // namespace korva
