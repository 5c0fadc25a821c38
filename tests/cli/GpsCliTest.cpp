// korva gps replay on captures of real receivers, checked against what gpsd
// and GPSBabel made of the same bytes.

#include "CliFixture.h"

#include <cmath>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path Corpus = KORVA_CORPUS_DIR;

struct TReference
{
    double Latitude;
    double Longitude;
};

// The valid fixes of a replay by time.
std::map<std::string, json> ValidFixes(const json &replay)
{
    std::map<std::string, json> fixes;
    for (const json &event : replay["Events"])
        if (event["Event"] == "OnGeodeticPosition" && event["Valid"] == true)
            fixes.emplace(event["Time"].get<std::string>(), event);
    return fixes;
}

// gpsd's reports of a 2D or 3D fix, by time.
std::map<std::string, TReference> GpsdFixes(const fs::path &chk)
{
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

std::map<std::string, TReference> GpxFixes(const fs::path &gpx)
{
    std::map<std::string, TReference> fixes;
    std::ifstream in(gpx);
    const std::string text {std::istreambuf_iterator<char>(in), {}};
    const std::regex point(
        R"re(<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)">[\s\S]*?<time>([^<]+)</time>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), point);
         it != std::sregex_iterator(); ++it) {
        std::string time = (*it)[3];
        if (time.size() == 20) // whole seconds: "...:08Z"
            time.insert(19, ".000");
        fixes.emplace(time, TReference {std::stod((*it)[1]), std::stod((*it)[2])});
    }
    return fixes;
}

struct CaptureCase
{
    const char *Log;
    const char *Reference;
    bool AnyTalker;
    int Agreeing; // fixes of the same instant in both (at least)
    // Degrees; GPSBabel takes the position of the fix-data sentence of the same
    // instant, which may differ from the recommended minimum one in its last digit.
    double Tolerance = 1e-6;
    // The Earthmate truncates its nanoseconds where gpsd rounds: compare at the nearest second.
    const char *Receiver = "nmea";
};

std::string NearestSecond(const std::string &time)
{
    std::tm t {};
    int ms = 0;
    std::sscanf(time.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &t.tm_year, &t.tm_mon, &t.tm_mday,
                &t.tm_hour, &t.tm_min, &t.tm_sec, &ms);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const std::time_t rounded = ::timegm(&t) + (ms >= 500 ? 1 : 0);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", std::gmtime(&rounded));
    return text;
}

class GpsReplayCorpusTest : public TKorvaCliFixture, public ::testing::WithParamInterface<CaptureCase>
{ };

TEST_P(GpsReplayCorpusTest, FixesAgreeWithTheReference)
{
    const CaptureCase &c = GetParam();
    std::vector<std::string> args {"gps", "replay", "--receiver", c.Receiver, "--clock",
                                   "2026-12-13T07:00:00Z", (Corpus / c.Log).string()};
    if (c.AnyTalker)
        args.push_back("--any-talker");
    const TRun run = korva(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json replay = json::parse(run.out);
    EXPECT_EQ(replay["Sent"], json::array());
    const std::string reference = c.Reference;
    const auto expected = reference.ends_with(".gpx") ? GpxFixes(Corpus / reference)
                                                      : GpsdFixes(Corpus / reference);
    int agreeing = 0;
    for (const auto &[time, fix] : ValidFixes(replay)) {
        const auto found = expected.find(c.Receiver == std::string("nmea") ? time : NearestSecond(time));
        if (found == expected.end())
            continue;
        ++agreeing;
        EXPECT_NEAR(fix["Latitude"].get<double>(), found->second.Latitude, c.Tolerance) << time;
        EXPECT_NEAR(fix["Longitude"].get<double>(), found->second.Longitude, c.Tolerance) << time;
    }
    EXPECT_GE(agreeing, c.Agreeing);
}

INSTANTIATE_TEST_SUITE_P(
    Captures, GpsReplayCorpusTest,
    ::testing::Values(CaptureCase {"gpsd/garmin15x.log", "gpsd/garmin15x.log.chk", false, 6},
                      CaptureCase {"gpsd/haicom-305N.log", "gpsd/haicom-305N.log.chk", false, 60},
                      CaptureCase {"gpsd/iTrek.log", "gpsd/iTrek.log.chk", false, 30},
                      CaptureCase {"gpsd/isync.log", "gpsd/isync.log.chk", false, 9},
                      CaptureCase {"gpsd/humminbird-M37.log", "gpsd/humminbird-M37.log.chk", true, 10},
                      CaptureCase {"gpsd/nl2008u.log", "gpsd/nl2008u.log.chk", true, 4},
                      CaptureCase {"gpsbabel/nmea", "gpsbabel/nmea.gpx", false, 100},
                      CaptureCase {"gpsbabel/nmea+ms.txt", "gpsbabel/nmea+ms.gpx", false, 5, 4e-6},
                      CaptureCase {"gpsd/zodiac.log", "gpsd/zodiac.log.chk", false, 20, 1e-6, "earthmate"}));

using GpsReplayCliTest = TKorvaCliFixture;

TEST_F(GpsReplayCliTest, OtherTalkersGiveNoFixUnlessAsked)
{
    const TRun run = korva({"gps", "replay", "--receiver", "nmea", "--clock", "2026-12-13T07:00:00Z",
                            (Corpus / "gpsd/nl2008u.log").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json replay = json::parse(run.out);
    EXPECT_TRUE(ValidFixes(replay).empty());
    EXPECT_EQ(replay["FinalStatus"], "Polling Device");
}

TEST_F(GpsReplayCliTest, EventShapeRawLinesAndClock)
{
    std::ofstream(path("two.nmea"), std::ios::binary)
        << "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394*11\r\n"
           "$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394*1B\r\n";
    const TRun run = korva({"gps", "replay", "--receiver", "nmea", "--raw", "--clock",
                            "2094-03-23T12:35:10Z", path("two.nmea").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json expected = json::parse(R"({"Events": [
        {"Event": "OnRawDataUpdate"},
        {"Event": "OnRawDataUpdate"},
        {"Event": "OnGeodeticPosition", "Time": "2094-03-23T12:35:20.000Z",
         "Latitude": 48.1173, "Longitude": 11.516666666666667, "Altitude": 0.0,
         "Speed": 11.523555555555555, "Heading": 84.4, "Valid": true}],
        "FinalStatus": "Tracking", "Sent": []})");
    json replay = json::parse(run.out);
    json &fix = replay["Events"][2];
    for (const char *key : {"Latitude", "Longitude", "Speed", "Heading"}) {
        EXPECT_NEAR(fix[key].get<double>(), expected["Events"][2][key].get<double>(), 1e-9) << key;
        fix[key] = expected["Events"][2][key];
    }
    EXPECT_EQ(replay, expected);
    // The clock 10 s behind is offered for correction, and the answer is No.
    EXPECT_NE(run.err.find("Your computer system's clock is off."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("The difference is 10.0 seconds."), std::string::npos) << run.err;
}

TEST_F(GpsReplayCliTest, BadInputIsRefused)
{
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
        EXPECT_EQ(run.out.find("Events"), std::string::npos);
    }
}

} // namespace
} // namespace korva::test
