// The GPS receivers on damaged input, a target per protocol: this file is
// built once for each, KORVA_FUZZ_RECEIVER naming its TReceiverType. The
// first byte of an input chooses how the rest is cut: pieces alternating
// between two sizes of 1 to 8 bytes (bits 1-3 and 4-6), and for NMEA whether
// any talker is accepted (bit 0). The rest goes once whole and once in those
// pieces to two receivers: a packet collector that depends on how its input
// was cut shows as a difference in what they report, which stops the run.
// Only an input's first 8 KiB count (the whole captures among the seeds are
// longer): no collector holds more than a 4 KiB line, and a short input keeps
// the runs quick.

#include "FuzzPrompter.h"
#include "gps/GPSClock.h"
#include "gps/GPSPort.h"
#include "gps/GPSReceiver.h"
#include "gps/GPSTime.h"
#include "gps/NMEAReceiver.h"
#include "gps/ReceiverTypes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace korva;

// 2026-12-13 07:00 UTC as a day number: any fixed moment will do.
constexpr double GpsFuzzNow = 46369.0 + 7.0 / 24.0;
constexpr std::size_t GpsFuzzInputLimit = 8192;

std::string GpsTrace(TReceiverType type, bool anyTalker, const std::uint8_t *data, std::size_t size,
                     std::size_t piece, std::size_t nextPiece)
{
    TFixedClock clock(GpsFuzzNow);
    fuzz::TFuzzPrompter prompter;
    std::unique_ptr<TGPSReceiver> receiver =
        CreateReceiver(type, std::make_unique<TMemoryPort>(), clock, prompter);
    if (type == TReceiverType::NMEA)
        static_cast<TNMEAStandardGPSReceiver &>(*receiver).AnyTalker = anyTalker;

    std::ostringstream trace;
    for (int e = 0; e < GPSEventCount; ++e)
        receiver->SetEvent(static_cast<TGPSEvent>(e), [&trace, e](TGPSReceiver &r) {
            const TGeodeticFix fix = r.GetGeodeticPosition();
            trace << EventName(static_cast<TGPSEvent>(e)) << ' ' << r.StatusString() << ' '
                  << fix.Valid << ' ' << fix.Latitude << ' ' << fix.Longitude << ' ' << fix.Altitude
                  << ' ' << FormatIsoTime(r.GetUTCSystemTime()) << ' ' << r.GetSatelliteCount()
                  << ' ' << r.GetTrackName() << '\n';
        });
    receiver->Connect();
    for (std::size_t at = 0; at < size; std::swap(piece, nextPiece)) {
        const std::size_t n = std::min(piece, size - at);
        receiver->Receive(data + at, n);
        at += n;
    }
    const TGPSWaypoint waypoint = receiver->GetWaypoint();
    trace << waypoint.Name << ' ' << waypoint.Latitude << ' ' << waypoint.Longitude << ' '
          << waypoint.Comment << ' ' << receiver->RawDataLines().size() << '\n';
    return trace.str();
}

} // namespace

// Traps when whole and pieces report differently.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr TReceiverType type = TReceiverType::KORVA_FUZZ_RECEIVER;
    if (size == 0)
        return 0;
    size = std::min(size, GpsFuzzInputLimit + 1);
    const bool anyTalker = data[0] & 1;
    const std::size_t piece = 1 + (data[0] >> 1 & 7);
    const std::size_t nextPiece = 1 + (data[0] >> 4 & 7);
    if (GpsTrace(type, anyTalker, data + 1, size - 1, size, size)
        != GpsTrace(type, anyTalker, data + 1, size - 1, piece, nextPiece))
        std::abort();
    return 0;
}
