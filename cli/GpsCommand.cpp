// korva gps replay: feeds a capture of a receiver's bytes to a new, connected
// receiver and prints every event it raises, its final status and every block
// it sent.

#include "cli/Commands.h"
#include "cli/GpsPtyFeed.h"
#include "gps/GarminReceiver.h"
#include "gps/NMEAReceiver.h"
#include "gps/ReceiverTypes.h"

#include <QCoreApplication>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <numbers>

namespace korva {

namespace {

using Json = nlohmann::ordered_json;
// Latitudes, longitudes and headings from the receiver are multiplied by this, so the JSON shows
// degrees.
constexpr double RadiansToDegrees = 180.0 / std::numbers::pi;

struct TReplayOptions
{
    std::string File;
    TReceiverType Receiver = TReceiverType::NMEA;
    // An empty Download means a plain connection; Pace only matters together with Pty.
    std::string Download;
    std::string Clock;
    bool Raw = false;
    bool AnyTalker = false;
    bool Pty = false;
    std::string Pace = "none";
};

// The computer's clock, read but never set by a replay.
class TReplayClock : public TSystemClock
{
public:
    // Returns a message instead of touching the system clock. The receiver is allowed to offer a
    // time update (OfferToUpdateSystemTime is set below), and this keeps that offer from changing
    // the host.
    std::string SetUTC(double) override { return "A replay never sets the clock."; }
};

Json TimeOrNull(const TSystemTime &time)
{
    const std::string text = FormatIsoTime(time);
    // A time that formats to empty text is written as null.
    return text.empty() ? Json(nullptr) : Json(text);
}

Json GeodeticEvent(TGPSReceiver &receiver)
{
    const TGeodeticFix fix = receiver.GetGeodeticPosition();
    const TVelocity velocity = receiver.GetVelocity();
    return Json {{"Time", TimeOrNull(receiver.GetUTCSystemTime())},
                 {"Latitude", fix.Latitude * RadiansToDegrees},
                 {"Longitude", fix.Longitude * RadiansToDegrees},
                 {"Altitude", fix.Altitude},
                 {"Speed", velocity.Speed},
                 {"Heading", velocity.Heading * RadiansToDegrees},
                 {"Valid", fix.Valid}};
}

Json WayPointEvent(TGPSReceiver &receiver)
{
    const TGPSWaypoint point = receiver.GetWaypoint();
    return Json {{"Name", point.Name},
                 {"Latitude", point.Latitude * RadiansToDegrees},
                 {"Longitude", point.Longitude * RadiansToDegrees},
                 {"Altitude", point.Altitude},
                 {"Comment", point.Comment}};
}

// Outside a track download only the position is known.
Json TrackPointEvent(TGPSReceiver &receiver)
{
    auto *garmin = dynamic_cast<TGarminGPSReceiver *>(&receiver);
    // Time, validity, velocity and the new-track flag are filled in only for a Garmin receiver in
    // track download mode. Otherwise they stay null and only the position is reported.
    const bool download = garmin && receiver.DownloadMode == TDownloadMode::Tracks;
    const TGeodeticFix fix = receiver.GetGeodeticPosition();
    Json json {{"Time", nullptr},
               {"Latitude", fix.Latitude * RadiansToDegrees},
               {"Longitude", fix.Longitude * RadiansToDegrees},
               {"Altitude", fix.Altitude},
               {"Valid", nullptr},
               {"Speed", nullptr},
               {"Heading", nullptr},
               {"NewTrack", nullptr}};
    if (!download)
        return json;
    // Time is filled in only when the receiver has one, decoded from its numeric form.
    if (const std::optional<double> time = receiver.GetUTCTime())
        json["Time"] = FormatIsoTime(DecodeDateTime(*time));
    json["Valid"] = fix.Valid;
    // Speed and heading appear only when the velocity is valid, and stay null otherwise.
    if (const TVelocity velocity = receiver.GetVelocity(); velocity.Valid) {
        json["Speed"] = velocity.Speed;
        json["Heading"] = velocity.Heading * RadiansToDegrees;
    }
    json["NewTrack"] = garmin->IsNewTrack();
    return json;
}

// Events without a case below get only their name.
Json EventJson(TGPSEvent event, TGPSReceiver &receiver)
{
    Json fields;
    switch (event) {
    case TGPSEvent::OnGeodeticPosition:
        fields = GeodeticEvent(receiver);
        break;
    case TGPSEvent::OnVisibleSatellites:
        fields = Json {{"Satellites", receiver.GetSatelliteCount()}};
        break;
    case TGPSEvent::OnTrackHeader:
        fields = Json {{"Name", receiver.GetTrackName()}};
        break;
    case TGPSEvent::OnTrackPoint:
        fields = TrackPointEvent(receiver);
        break;
    case TGPSEvent::OnWayPoint:
        fields = WayPointEvent(receiver);
        break;
    default:
        break;
    }
    Json json {{"Event", EventName(event)}};
    // Fields are copied in one by one after Event, so the ordered object always lists the event
    // name first.
    for (auto &[key, value] : fields.items())
        json[key] = value;
    return json;
}

std::string Hex(const std::vector<std::uint8_t> &block)
{
    // Each byte becomes two lowercase hex digits, high nibble first. For example, byte 31 gives
    // "1f" and byte 10 gives "0a".
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : block) {
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

int Replay(const TReplayOptions &options, TCliContext &context)
{
    // The serial port delivers its bytes through an event loop.
    static int argc = 1;
    // QCoreApplication keeps references to argc and argv, so they are static in order to outlive
    // it.
    static char name[] = "korva";
    static char *argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    // An application object is made only for the pty feed and only when none exists yet; the
    // optional destroys it when Replay returns.
    if (options.Pty && !QCoreApplication::instance())
        application.emplace(argc, argv);
    std::ifstream in(options.File, std::ios::binary);
    if (!in) {
        std::cerr << "korva: cannot read " << options.File << '\n';
        return 1;
    }
    const std::vector<std::uint8_t> bytes {std::istreambuf_iterator<char>(in), {}};
    // Downloads are started through the Garmin receiver type further down, so any other type is
    // rejected before a receiver exists.
    if (!options.Download.empty() && options.Receiver != TReceiverType::Garmin) {
        std::cerr << "korva: --download needs --receiver garmin\n";
        return 1;
    }
    // By default the clock reads the real time; --clock replaces it with one fixed at the parsed
    // time.
    std::unique_ptr<TGPSClock> clock = std::make_unique<TReplayClock>();
    if (!options.Clock.empty()) {
        const std::optional<double> at = ParseIsoTime(options.Clock);
        if (!at) {
            std::cerr << "korva: --clock wants a time like 2019-12-15T20:46:57Z\n";
            return 1;
        }
        clock = std::make_unique<TFixedClock>(*at);
    }
    // Every yes/no question the receiver asks is answered No, so a replay never waits on input.
    context.Prompter.setYesNoAnswer(TAnswer::No);
    // The pseudo-terminal runs at the type's rate: 4800 for NMEA, else 9600.
    std::optional<TPtyFeed> pty;
    std::unique_ptr<TGPSPort> port;
    TMemoryPort *memory = nullptr;
    // Ownership of the port moves into the receiver. The raw memory pointer is kept so its Sent
    // blocks can still be read after the replay.
    if (options.Pty) {
        pty.emplace(options.Receiver == TReceiverType::NMEA ? 4800 : 9600, options.Pace == "real");
        if (!pty->error().empty()) {
            std::cerr << "korva: " << pty->error() << '\n';
            return 1;
        }
        port = pty->port();
    } else {
        auto memoryPort = std::make_unique<TMemoryPort>();
        memory = memoryPort.get();
        port = std::move(memoryPort);
    }
    std::unique_ptr<TGPSReceiver> receiver =
        CreateReceiver(options.Receiver, std::move(port), *clock, context.Prompter);
    // AnyTalker only applies to a standard NMEA receiver; for other types the cast is null and the
    // option is ignored.
    if (auto *nmea = dynamic_cast<TNMEAStandardGPSReceiver *>(receiver.get()))
        nmea->AnyTalker = options.AnyTalker;
    receiver->OfferToUpdateSystemTime = true;
    receiver->SecondsTolerance = 5;
    receiver->SetToleratedInterruption(7);

    Json events = Json::array();
    // A handler is installed for every event, except OnRawDataUpdate unless --raw is given. Each
    // handler appends to events in the order the receiver raises them.
    for (int e = 0; e < GPSEventCount; ++e) {
        const auto event = static_cast<TGPSEvent>(e);
        if (event == TGPSEvent::OnRawDataUpdate && !options.Raw)
            continue;
        receiver->SetEvent(
            event, [&events, event](TGPSReceiver &r) { events.push_back(EventJson(event, r)); });
    }
    // garmin is non-null whenever Download is set, because of the type check above. Starting a
    // download is done instead of calling Connect.
    auto *garmin = dynamic_cast<TGarminGPSReceiver *>(receiver.get());
    if (options.Download == "tracks")
        garmin->StartTrackDownload();
    else if (options.Download == "waypoints")
        garmin->StartWaypointDownload();
    else
        receiver->Connect();
    if (!receiver->ConnectError().empty()) {
        std::cerr << "korva: " << receiver->ConnectError() << '\n';
        return 1;
    }
    // The pty path writes the bytes in chunks through the event loop, while the memory port hands
    // the whole capture to Receive in one call.
    if (pty)
        pty->run(*receiver, bytes);
    else
        receiver->Receive(bytes.data(), bytes.size());

    Json blocks = Json::array();
    // Sent is read from whichever port was used; memory is non-null exactly when there is no pty.
    for (const auto &block : pty ? pty->Sent : memory->Sent)
        blocks.push_back(Hex(block));
    std::cout << Json {{"Events", std::move(events)},
                       {"FinalStatus", receiver->StatusString()},
                       {"Sent", std::move(blocks)}}
                     .dump(2)
              << '\n';
    return 0;
}

} // namespace

void AddGpsCommand(CLI::App &app, TCliContext &context)
{
    CLI::App *gps = app.add_subcommand("gps", "Work with GPS receivers without a window.");
    // gps itself does nothing, so exactly one subcommand must follow it.
    gps->require_subcommand(1);
    auto options = std::make_shared<TReplayOptions>();
    CLI::App *replay = gps->add_subcommand(
        "replay",
        "Feed the bytes of FILE to a new, connected receiver and print its events, "
        "final status and the blocks it sent as JSON.");
    // Receiver names are matched case-insensitively and mapped to their types.
    const std::map<std::string, TReceiverType> types {{"nmea", TReceiverType::NMEA},
                                                      {"earthmate", TReceiverType::Earthmate},
                                                      {"garmin", TReceiverType::Garmin},
                                                      {"gpsd", TReceiverType::Gpsd}};
    replay->add_option("--receiver", options->Receiver, "The receiver's protocol")
        ->required()
        ->transform(CLI::CheckedTransformer(types, CLI::ignore_case));
    replay
        ->add_option("--download", options->Download,
                     "Start a download of the receiver's tracks or waypoints (garmin)")
        ->check(CLI::IsMember({"tracks", "waypoints"}));
    replay->add_flag("--raw", options->Raw, "Also print every OnRawDataUpdate");
    replay->add_flag("--any-talker", options->AnyTalker,
                     "Also read sentences of talkers other than GP (GN, GL, GA, GB, BD, IN)");
    replay->add_option("--clock", options->Clock,
                       "The computer's UTC clock stands still at this time (ISO 8601)");
    replay->add_flag("--pty", options->Pty,
                     "Feed the bytes through a pseudo-terminal that the receiver opens as its "
                     "serial port");
    replay->add_option("--pace", options->Pace, "With --pty: none, or real (the line's rate)")
        ->check(CLI::IsMember({"none", "real"}));
    replay->add_option("FILE", options->File, "The bytes the receiver sent")->required();
    // Unlike flow, the replay's result always replaces ExitCode, including zero.
    replay->callback([options, &context] { context.ExitCode = Replay(*options, context); });
}

} // namespace korva
