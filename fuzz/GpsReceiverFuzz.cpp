// The GPS receivers on damaged input. The first byte picks the receiver
// (NMEA, NMEA taking any talker, Earthmate, Garmin, gpsd) and the size of
// the pieces; the rest is what the port delivered. The bytes go once whole
// and once in pieces to two receivers: a packet collector that depends on
// how its input was cut shows as a difference in what they report, which
// stops the run.

#include "gps/GPSClock.h"
#include "gps/GPSPort.h"
#include "gps/GPSReceiver.h"
#include "gps/GPSTime.h"
#include "gps/NMEAReceiver.h"
#include "gps/ReceiverTypes.h"

#include "FuzzPrompter.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

using namespace korva;

namespace {

// 2026-12-13 07:00 UTC as a day number: any fixed moment will do.
constexpr double kNow = 46369.0 + 7.0 / 24.0;

std::string Trace(int choice, const std::uint8_t *data, std::size_t size, std::size_t piece)
{
    TFixedClock clock(kNow);
    fuzz::TFuzzPrompter prompter;
    const TReceiverType types[] = {TReceiverType::NMEA, TReceiverType::NMEA,
                                   TReceiverType::Earthmate, TReceiverType::Garmin,
                                   TReceiverType::Gpsd};
    std::unique_ptr<TGPSReceiver> receiver =
        CreateReceiver(types[choice], std::make_unique<TMemoryPort>(), clock, prompter);
    if (choice == 1)
        static_cast<TNMEAStandardGPSReceiver &>(*receiver).AnyTalker = true;

    std::ostringstream trace;
    for (int e = 0; e < GPSEventCount; ++e)
        receiver->SetEvent(static_cast<TGPSEvent>(e), [&trace, e](TGPSReceiver &r) {
            const TGeodeticFix fix = r.GetGeodeticPosition();
            trace << EventName(static_cast<TGPSEvent>(e)) << ' ' << r.StatusString() << ' '
                  << fix.Valid << ' ' << fix.Latitude << ' ' << fix.Longitude << ' '
                  << fix.Altitude << ' ' << FormatIsoTime(r.GetUTCSystemTime()) << ' '
                  << r.GetSatelliteCount() << ' ' << r.GetTrackName() << '\n';
        });
    receiver->Connect();
    for (std::size_t at = 0; at < size; at += piece)
        receiver->Receive(data + at, std::min(piece, size - at));
    const TGPSWaypoint waypoint = receiver->GetWaypoint();
    trace << waypoint.Name << ' ' << waypoint.Latitude << ' ' << waypoint.Longitude << ' '
          << waypoint.Comment << ' ' << receiver->RawDataLines().size() << '\n';
    return trace.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int choice = data[0] % 5;
    const std::size_t piece = 1 + data[0] / 5 % 7;
    if (Trace(choice, data + 1, size - 1, size) != Trace(choice, data + 1, size - 1, piece))
        std::abort();
    return 0;
}
