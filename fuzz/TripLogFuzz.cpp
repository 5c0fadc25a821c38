// The trip-log readers on damaged bytes: every input goes to the GPX reader,
// the NMEA log reader and the clipboard block reader. Whatever they keep must
// have strictly increasing reading times and names that fit; a clipboard
// block that reads writes the same logs back.

#include "files/TripLogClipboard.h"
#include "gps/GpxImport.h"
#include "gps/NmeaImport.h"

#include <QBuffer>
#include <cmath>
#include <cstdlib>

using namespace korva;

namespace {

void Check(const TTripLog &log)
{
    if (log.Header.Name.size() > TTripLogHeader::NameLength || log.Header.Type >= TripLogTypeCount)
        std::abort();
    for (std::size_t i = 0; i < log.Points.size(); ++i)
        if (std::isnan(log.Points[i].Time)
            || (i > 0 && !(log.Points[i].Time > log.Points[i - 1].Time)))
            std::abort();
}

void Import(const std::uint8_t *data, std::size_t size, bool gpx)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    const TTripLogImport imported =
        gpx ? ImportGpx(buffer, "fuzz", 0.0) : ImportNmea(buffer, {3, 0.0});
    for (const auto &log : imported.Logs) {
        Check(*log);
        if (log->Points.empty())
            std::abort(); // an empty log is never kept
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Import(data, size, true);
    Import(data, size, false);

    std::vector<std::unique_ptr<TTripLog>> logs;
    if (DecodeTripLogClipboard(data, size, logs)) {
        std::vector<const TTripLog *> held;
        for (const auto &log : logs) {
            Check(*log);
            held.push_back(log.get());
        }
        const std::vector<std::uint8_t> again = EncodeTripLogClipboard(held);
        std::vector<std::unique_ptr<TTripLog>> back;
        if (!DecodeTripLogClipboard(again.data(), again.size(), back) || back.size() != logs.size())
            std::abort();
        for (std::size_t i = 0; i < logs.size(); ++i)
            if (!back[i]->SameStored(*logs[i]))
                std::abort();
    }
    return 0;
}
