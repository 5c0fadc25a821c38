// korva gps replay on captures of real receivers, checked against what gpsd
// and GPSBabel made of the same bytes.

#include "CliFixture.h"
#include "gps/GarminReceiver.h"

#include <cmath>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Replays captures of real receivers through "korva gps replay" and checks the JSON it prints
// against reference fixes read from gpsd check files or GPSBabel GPX tracks. Each capture loses
// its leading "#" lines, is written to a scratch file and is replayed with a fixed clock. Valid
// position events are keyed by time and looked up in the reference under a key adjusted for each
// receiver. Every matched fix must agree within the case's tolerance, and at least the case's
// count of fixes must match. Further tests check the event shape, a Garmin track download, the
// pseudo-terminal path and the refusal of bad arguments.
const fs::path Corpus = KORVA_CORPUS_DIR;

// The replays read real captures; without a copy of the corpus they are skipped.
class TCorpusCliFixture : public TKorvaCliFixture
{
protected:
    // The skip comes before the base fixture's setup, so a test that will not run creates no
    // scratch state. Both an empty corpus path and a corpus without a gpsd folder skip.
    void SetUp() override
    {
        if (Corpus.empty() || !fs::exists(Corpus / "gpsd"))
            GTEST_SKIP() << "no copy of the shared corpus beside the sources";
        TKorvaCliFixture::SetUp();
    }
};

// One reference fix in degrees, as gpsd or GPSBabel reported it.
struct TReference
{
    double Latitude;
    double Longitude;
};

// The valid fixes of a replay by time.
std::map<std::string, json> ValidFixes(const json &replay)
{
    // Keyed by the event's Time string. Invalid fixes and other event kinds are dropped, and
    // emplace keeps the first event when two share a time.
    std::map<std::string, json> fixes;
    for (const json &event : replay["Events"])
        if (event["Event"] == "OnGeodeticPosition" && event["Valid"] == true)
            fixes.emplace(event["Time"].get<std::string>(), event);
    return fixes;
}

// gpsd's reports of a 2D or 3D fix, by time.
std::map<std::string, TReference> GpsdFixes(const fs::path &chk)
{
    // Only lines that begin with a TPV object are parsed, since rfind at position 0 tests the
    // prefix. A report counts when its mode is at least 2 and it has both a time and a latitude;
    // on a repeated time the first report wins.
    std::map<std::string, TReference> fixes;
    std::ifstream in(chk);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"class\":\"TPV\"", 0) != 0)
            continue;
        const json tpv = json::parse(line);
        if (tpv.value("mode", 0) >= 2 && tpv.contains("time") && tpv.contains("lat"))
            fixes.emplace(tpv["time"], TReference {tpv["lat"], tpv["lon"]});
    }
    return fixes;
}

// Reads GPSBabel track points out of the GPX text by pattern and keys them by time, in the same
// form the replay prints.
std::map<std::string, TReference> GpxFixes(const fs::path &gpx)
{
    std::map<std::string, TReference> fixes;
    std::ifstream in(gpx);
    const std::string text {std::istreambuf_iterator<char>(in), {}};
    // Expects lat before lon inside the trkpt tag; the lazy match stops at the first time element
    // after each point's opening tag.
    const std::regex point(
        R"re(<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)">[\s\S]*?<time>([^<]+)</time>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), point);
         it != std::sregex_iterator(); ++it) {
        std::string time = (*it)[3];
        // A 20-character time has no fraction, so ".000" goes in before the final Z to match the
        // replay's millisecond form: "...T12:00:08Z" becomes "...T12:00:08.000Z".
        if (time.size() == 20) // whole seconds: "...:08Z"
            time.insert(19, ".000");
        fixes.emplace(time, TReference {std::stod((*it)[1]), std::stod((*it)[2])});
    }
    return fixes;
}

// One parameterised replay: capture and reference paths under the corpus, the --any-talker switch,
// the least number of matched fixes, the tolerance in degrees and the --receiver value.
struct CaptureCase
{
    const char *Log;
    const char *Reference;
    // When true, the replay gets --any-talker. OtherTalkersGiveNoFixUnlessAsked shows that one of
    // the captures marked this way gives no fix without it.
    bool AnyTalker;
    int Agreeing; // fixes of the same instant in both (at least)
    // Degrees; GPSBabel takes the position of the fix-data sentence of the same
    // instant, which may differ from the recommended minimum one in its last digit.
    double Tolerance = 1e-6;
    // Also chooses how times are keyed in the comparison: nmea and gpsd as printed, earthmate
    // rounded to the second, garmin by time of day.
    const char *Receiver = "nmea";
};

// The capture without its leading "#" lines.
std::string Stripped(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes {std::istreambuf_iterator<char>(in), {}};
    std::size_t start = 0;
    // Each pass skips one line that starts with "#" and lands just past its newline. The first
    // line without "#" ends the loop, so "#" lines further down are kept.
    while (start < bytes.size() && bytes[start] == '#')
        start = std::min(bytes.size(), bytes.find('\n', start) + 1);
    return bytes.substr(start);
}

// Rounds an ISO time with a fraction to the nearest whole second and prints it with ".000". The
// fraction is read as an integer and compared with 500, so it counts as milliseconds only when
// written with three digits: "...T12:00:08.600Z" gives 600, rounds up and prints
// "...T12:00:09.000Z".
std::string NearestSecond(const std::string &time)
{
    std::tm t {};
    int ms = 0;
    std::sscanf(time.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &t.tm_year, &t.tm_mon, &t.tm_mday,
                &t.tm_hour, &t.tm_min, &t.tm_sec, &ms);
    // std::tm counts years from 1900 and months from 0. timegm reads the fields as UTC, and gmtime
    // converts the rounded count back, carrying into minutes, hours or days when the seconds reach
    // 60.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const std::time_t rounded = ::timegm(&t) + (ms >= 500 ? 1 : 0);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", std::gmtime(&rounded));
    return text;
}

class GpsReplayCorpusTest : public TCorpusCliFixture,
                            public ::testing::WithParamInterface<CaptureCase>
{
};

TEST_P(GpsReplayCorpusTest, FixesAgreeWithTheReference)
{
    // The stripped capture goes to a scratch file, and that file is what the replay reads.
    const CaptureCase &c = GetParam();
    std::ofstream(path("capture"), std::ios::binary) << Stripped(Corpus / c.Log);
    // A fixed --clock keeps the run independent of the machine's own time.
    std::vector<std::string> args {"gps",
                                   "replay",
                                   "--receiver",
                                   c.Receiver,
                                   "--clock",
                                   "2026-12-13T07:00:00Z",
                                   path("capture").string()};
    if (c.AnyTalker)
        args.push_back("--any-talker");
    const TRun run = korva(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json replay = json::parse(run.out);
    const std::string receiver = c.Receiver;
    // Only the Garmin asks for its product data, and gpsd is asked to report.
    const json sent = receiver == "garmin" ? json::array({"10fe00021003"})
        : receiver == "gpsd"
        ? json::array({"3f57415443483d7b22656e61626c65223a747275652c226a736f6e223a747275657d0a"})
        : json::array();
    // Sent lists the bytes written to the receiver as hex strings, in order; every other receiver
    // must send nothing.
    EXPECT_EQ(replay["Sent"], sent);
    const std::string reference = c.Reference;
    // A reference ending in .gpx is read as GPSBabel output; any other reference is read as gpsd
    // check output.
    const auto expected =
        reference.ends_with(".gpx") ? GpxFixes(Corpus / reference) : GpsdFixes(Corpus / reference);
    // The Earthmate truncates its nanoseconds where gpsd rounds: compare at the nearest
    // second. gpsd mends the Garmin's week-number rollover: compare the time of day.
    std::map<std::string, TReference> byKey;
    // substr(11) drops the date and its "T", which leaves the time of day with its fraction and Z.
    // On a repeated key the first fix is kept.
    for (const auto &[time, fix] : expected)
        byKey.emplace(receiver == "garmin" ? time.substr(11) : time, fix);
    int agreeing = 0;
    for (const auto &[time, fix] : ValidFixes(replay)) {
        // Replay keys are built the same way: earthmate times are rounded by NearestSecond, and
        // garmin times are cut to the time of day like the reference keys above.
        const std::string key = receiver == "nmea" || receiver == "gpsd" ? time
            : receiver == "earthmate"                                    ? NearestSecond(time)
                                                                         : time.substr(11);
        const auto found = byKey.find(key);
        // A replay fix with no reference at the same key is passed over, not failed; only the
        // count check at the end guards against too few matches.
        if (found == byKey.end())
            continue;
        ++agreeing;
        // Streaming the time with each check makes a mismatch name its fix.
        EXPECT_NEAR(fix["Latitude"].get<double>(), found->second.Latitude, c.Tolerance) << time;
        EXPECT_NEAR(fix["Longitude"].get<double>(), found->second.Longitude, c.Tolerance) << time;
    }
    // At least Agreeing fixes must have matched; more is allowed.
    EXPECT_GE(agreeing, c.Agreeing);
}

// Cases that give no receiver replay as nmea with a 1e-6 degree tolerance. The last case replays a
// gpsd check file through the gpsd receiver and compares it with itself, hence the 1e-9 tolerance.
INSTANTIATE_TEST_SUITE_P(
    Captures, GpsReplayCorpusTest,
    ::testing::Values(
        CaptureCase {"gpsd/garmin15x.log", "gpsd/garmin15x.log.chk", false, 6},
        CaptureCase {"gpsd/haicom-305N.log", "gpsd/haicom-305N.log.chk", false, 60},
        CaptureCase {"gpsd/iTrek.log", "gpsd/iTrek.log.chk", false, 30},
        CaptureCase {"gpsd/isync.log", "gpsd/isync.log.chk", false, 9},
        CaptureCase {"gpsd/humminbird-M37.log", "gpsd/humminbird-M37.log.chk", true, 10},
        CaptureCase {"gpsd/nl2008u.log", "gpsd/nl2008u.log.chk", true, 4},
        CaptureCase {"gpsd/eXplorist210.log", "gpsd/eXplorist210.log.chk", false, 3},
        CaptureCase {"gpsd/foretrex-201.log", "gpsd/foretrex-201.log.chk", false, 5},
        CaptureCase {"gpsd/garmin17n.log", "gpsd/garmin17n.log.chk", false, 1},
        CaptureCase {"gpsd/magellan-ec10.log", "gpsd/magellan-ec10.log.chk", false, 20},
        CaptureCase {"gpsd/triton400.log", "gpsd/triton400.log.chk", false, 2},
        CaptureCase {"gpsbabel/nmea", "gpsbabel/nmea.gpx", false, 100},
        CaptureCase {"gpsbabel/nmea+ms.txt", "gpsbabel/nmea+ms.gpx", false, 5, 4e-6},
        CaptureCase {"gpsd/zodiac.log", "gpsd/zodiac.log.chk", false, 20, 1e-6, "earthmate"},
        CaptureCase {"gpsd/garmin18x-bin.log", "gpsd/garmin18x-bin.log.chk", false, 29, 1e-6,
                     "garmin"},
        CaptureCase {"gpsd/nl2008u.log.chk", "gpsd/nl2008u.log.chk", false, 7, 1e-9, "gpsd"}));

using GpsReplayCliTest = TCorpusCliFixture;

TEST_F(GpsReplayCliTest, OtherTalkersGiveNoFixUnlessAsked)
{
    // This capture is replayed with --any-talker in the suite. Without the flag no valid fix
    // appears and the session ends still polling.
    const TRun run = korva({"gps", "replay", "--receiver", "nmea", "--clock",
                            "2026-12-13T07:00:00Z", (Corpus / "gpsd/nl2008u.log").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json replay = json::parse(run.out);
    EXPECT_TRUE(ValidFixes(replay).empty());
    EXPECT_EQ(replay["FinalStatus"], "Polling Device");
}

TEST_F(GpsReplayCliTest, EventShapeRawLinesAndClock)
{
    // Two recommended-minimum sentences one second apart, each ended by CR LF.
    std::ofstream(path("two.nmea"), std::ios::binary)
        << "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394*11\r\n"
           "$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394*1B\r\n";
    // --raw adds an OnRawDataUpdate event for each line read. The clock is set 10 s behind the
    // second sentence's time.
    const TRun run = korva({"gps", "replay", "--receiver", "nmea", "--raw", "--clock",
                            "2094-03-23T12:35:10Z", path("two.nmea").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only one position event is expected, at the second sentence's time. Latitude 4807.038 is 48
    // + 7.038/60 = 48.1173, longitude 01131.000 is 11 + 31/60, and 22.4 knots is 22.4 × 1852 /
    // 3600 = 11.5236 m/s.
    const json expected = json::parse(R"({"Events": [
        {"Event": "OnRawDataUpdate"},
        {"Event": "OnRawDataUpdate"},
        {"Event": "OnGeodeticPosition", "Time": "2094-03-23T12:35:20.000Z",
         "Latitude": 48.1173, "Longitude": 11.516666666666667, "Altitude": 0.0,
         "Speed": 11.523555555555555, "Heading": 84.4, "Valid": true}],
        "FinalStatus": "Tracking", "Sent": []})");
    json replay = json::parse(run.out);
    json &fix = replay["Events"][2];
    // Each double is checked within 1e-9 and then overwritten with the expected value, so the
    // whole-document comparison below does not hinge on the last printed digit.
    for (const char *key : {"Latitude", "Longitude", "Speed", "Heading"}) {
        EXPECT_NEAR(fix[key].get<double>(), expected["Events"][2][key].get<double>(), 1e-9) << key;
        fix[key] = expected["Events"][2][key];
    }
    EXPECT_EQ(replay, expected);
    // The clock 10 s behind is offered for correction, and the answer is No.
    EXPECT_NE(run.err.find("Your computer system's clock is off."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("The difference is 10.0 seconds."), std::string::npos) << run.err;
}

// Encodes one packet with the receiver class's own framing, so the capture holds the bytes that
// class expects from the wire.
std::string Wire(std::uint8_t id, const std::vector<std::uint8_t> &data)
{
    const std::vector<std::uint8_t> frame = TGarminGPSReceiver::Frame(id, data);
    return std::string(frame.begin(), frame.end());
}

TEST_F(GpsReplayCliTest, GarminTrackDownload)
{
    // Product data, a header "T", two D300 points 10 s apart (the first with no
    // time), transfer complete, and a point the closed port never reads.
    const std::vector<std::uint8_t> first {0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const std::vector<std::uint8_t> second {0, 1, 0, 32, 0, 0, 0, 0, 10, 0, 0, 0, 0};
    // Packet ids 255, 99, 34 and 12 carry the product data, the header, the points and the
    // transfer complete, in the order the comment above lists them.
    std::ofstream(path("download"), std::ios::binary) << Wire(255, {1, 2})
            + Wire(99, {1, 0, 'T', 0}) + Wire(34, first) + Wire(34, second) + Wire(12, {})
            + Wire(34, second);
    const TRun run = korva({"gps", "replay", "--receiver", "garmin", "--download", "tracks",
                            path("download").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json replay = json::parse(run.out);
    // The point without a time is reported as invalid and starts a new track; the second point
    // continues it. The port is closed after the transfer, so the status ends as Not Connected and
    // the trailing point yields no event.
    const json expected = json::parse(R"({"Events": [
        {"Event": "OnReceiverID"},
        {"Event": "OnTrackHeader", "Name": "T"},
        {"Event": "OnTrackPoint", "Time": null, "Latitude": 45.0, "Longitude": 0.0,
         "Altitude": 0.0, "Valid": false, "Speed": null, "Heading": null, "NewTrack": true},
        {"Event": "OnTrackPoint", "Time": "1989-12-31T00:00:10.000Z", "Latitude": 45.000021457672119,
         "Longitude": 0.0, "Altitude": 0.0, "Valid": true, "Speed": null, "Heading": null,
         "NewTrack": false},
        {"Event": "OnEndTrackDownload"}],
        "FinalStatus": "Not Connected",
        "Sent": ["10fe00021003", "100602ff00f91003", "100a020600ee1003", "1006026300951003",
                 "1006022200d61003", "1006022200d61003", "1006020c00ec1003", "100a023200c21003"]})");
    // Product request; acknowledgements of the product data, the header, both points and
    // the transfer complete; the commands to send the track log and to stop.
    EXPECT_EQ(replay, expected);
}

TEST_F(GpsReplayCliTest, ThroughAPseudoTerminalTheSameJson)
{
    // One capture for each receiver kind; each must yield at least one position fix.
    const std::pair<const char *, const char *> cases[] = {{"nmea", "gpsd/iTrek.log"},
                                                           {"earthmate", "gpsd/earthmate"},
                                                           {"garmin", "gpsd/garmin18x-bin.log"},
                                                           {"gpsd", "gpsd/isync.log.chk"}};
    for (const auto &[receiver, log] : cases) {
        std::ofstream(path("capture"), std::ios::binary) << Stripped(Corpus / log);
        const std::vector<std::string> args {"gps",
                                             "replay",
                                             "--receiver",
                                             receiver,
                                             "--clock",
                                             "2026-12-13T07:00:00Z",
                                             path("capture").string()};
        const TRun memory = korva(args);
        std::vector<std::string> ptyArgs = args;
        // --pty goes right after "gps replay", so the second run differs from the first only by
        // that flag.
        ptyArgs.insert(ptyArgs.begin() + 2, "--pty");
        const TRun pty = korva(ptyArgs);
        ASSERT_EQ(pty.exitCode, 0) << pty.err;
        EXPECT_NE(memory.out.find("OnGeodeticPosition"), std::string::npos) << log;
        // The two stdouts must be equal byte for byte; the log path is streamed to name the
        // failing capture.
        EXPECT_EQ(pty.out, memory.out) << log;
    }
}

TEST_F(GpsReplayCliTest, BadInputIsRefused)
{
    // A missing file, an unreadable clock, a download without the garmin receiver and an unknown
    // receiver. Each pair holds the arguments and a piece of text that stderr must contain.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"gps", "replay", "--receiver", "nmea", path("missing").string()}, "cannot read"},
        {{"gps", "replay", "--receiver", "nmea", "--clock", "yesterday",
          (Corpus / "gpsd/iTrek.log").string()},
         "--clock"},
        {{"gps", "replay", "--receiver", "nmea", "--download", "tracks",
          (Corpus / "gpsd/iTrek.log").string()},
         "--download needs --receiver garmin"},
        {{"gps", "replay", "--receiver", "sirf", (Corpus / "gpsd/iTrek.log").string()},
         "--receiver"},
    };
    for (const auto &[args, message] : cases) {
        const TRun run = korva(args);
        EXPECT_NE(run.exitCode, 0) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // A refused run prints no events at all, not even a partial replay.
        EXPECT_EQ(run.out.find("Events"), std::string::npos);
    }
}

} // namespace
} // namespace korva::test
