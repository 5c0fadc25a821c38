// The gpsd client: the watch request, fixes from TPV reports, satellites from
// SKY reports, and whatever else comes down the line.

#include "gps/GpsdReceiver.h"

#include "GPSTestSupport.h"

#include <gtest/gtest.h>
#include <numbers>

namespace korva::test {
namespace {

using E = TGPSEvent;
// Degree-to-radian factor; the receiver reports angles in radians.
constexpr double Deg = std::numbers::pi / 180.0;

// Each test starts connected, so the watch request has already gone out.
struct GpsdTest : ::testing::Test
{
    TReceiverBench<TGpsdReceiver> Bench {At(2019, 12, 15, 10, 0, 0)};
    TGpsdReceiver &Receiver = *Bench.Receiver;

    void SetUp() override { Receiver.Connect(); }
};

TEST_F(GpsdTest, WatchesThenTakesFixes)
{
    // Connect writes exactly one block, the WATCH command asking for JSON reports, ending in a
    // line feed.
    ASSERT_EQ(Bench.Port->Sent.size(), 1u);
    EXPECT_EQ(std::string(Bench.Port->Sent[0].begin(), Bench.Port->Sent[0].end()),
              "?WATCH={\"enable\":true,\"json\":true}\n");
    // Lines may end in "\n" or "\r\n". The second report repeats the instant, raising no second
    // event, yet its latitude replaces the first; the other fields keep the first report's values,
    // with altMSL (210.5) taken over alt (200), track turned to radians and eph as horizontal
    // error.
    Bench.Feed(
        R"({"class":"TPV","mode":3,"time":"2019-12-15T10:00:00.500Z","lat":29.5,"lon":-98.25,"alt":200,"altMSL":210.5,"speed":3.5,"track":90,"eph":4,"epv":6})"
        "\n"
        R"({"class":"TPV","mode":3,"time":"2019-12-15T10:00:00.500Z","lat":29.6})"
        "\r\n");
    EXPECT_EQ(Bench.Events, std::vector<E> {E::OnGeodeticPosition});
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
    const TGeodeticFix fix = Receiver.GetGeodeticPosition();
    EXPECT_TRUE(fix.Valid);
    // The same instant again only updates the fields.
    EXPECT_DOUBLE_EQ(fix.Latitude, 29.6 * Deg);
    EXPECT_DOUBLE_EQ(fix.Longitude, -98.25 * Deg);
    EXPECT_DOUBLE_EQ(fix.Altitude, 210.5);
    EXPECT_DOUBLE_EQ(Receiver.GetVelocity().Speed, 3.5);
    EXPECT_DOUBLE_EQ(Receiver.GetVelocity().Heading, 90 * Deg);
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "2019-12-15T10:00:00.500Z");
    EXPECT_DOUBLE_EQ(Receiver.GetPositionError().Horizontal, 4.0);

    // A mode-1 report carries no position: the fix turns invalid and the status searching.
    Bench.Feed(R"({"class":"TPV","mode":1,"time":"2019-12-15T10:00:01.500Z"})"
               "\n");
    EXPECT_FALSE(Receiver.PositionIsValid());
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSSearchingForFix);
}

TEST_F(GpsdTest, SkyReportsTheSatellites)
{
    // One SKY report raises OnVisibleSatellites then OnChannelSummary; GetSatellite indexes the
    // list from 0 in report order, GetSatelliteStatus looks up by PRN, and an index past the end
    // fails.
    Bench.Feed(
        R"({"class":"SKY","satellites":[{"PRN":3,"az":50.0,"el":41.0,"ss":46.0,"used":true},{"PRN":7,"az":317,"el":60,"ss":0,"used":false}]})"
        "\n");
    EXPECT_EQ(Bench.Events, (std::vector<E> {E::OnVisibleSatellites, E::OnChannelSummary}));
    ASSERT_EQ(Receiver.GetSatelliteCount(), 2);
    TSatelliteInfo info;
    ASSERT_TRUE(Receiver.GetSatellite(1, info));
    EXPECT_EQ(info.PRN, 7);
    EXPECT_DOUBLE_EQ(info.Azimuth, 317 * Deg);
    TSatelliteStatus status;
    ASSERT_TRUE(Receiver.GetSatelliteStatus(3, status));
    EXPECT_TRUE(status.Used);
    EXPECT_TRUE(status.Tracked);
    ASSERT_TRUE(Receiver.GetSatelliteStatus(7, status));
    EXPECT_FALSE(status.Used);
    EXPECT_FALSE(Receiver.GetSatellite(2, info));
}

TEST_F(GpsdTest, OtherLinesAreHarmless)
{
    // Only the TPV line with wrongly typed fields and the final SKY raise events; that TPV leaves
    // the fix invalid and the SKY with three bad entries leaves a count of 1. All seven lines are
    // kept as raw data, the 70000-byte one cut to 4096 bytes at index 5.
    Bench.Feed("$GPRMC,1*00\n{\"class\":\n[1,2]\n{\"class\":3}\n"
               R"({"class":"TPV","lat":"north","time":5})"
               "\n"
               + std::string(70000, '{')
               + "\n"
                 R"({"class":"SKY","satellites":[1,"x",{"PRN":"y"}]})"
                 "\n");
    EXPECT_EQ(
        Bench.Events,
        (std::vector<E> {E::OnGeodeticPosition, E::OnVisibleSatellites, E::OnChannelSummary}));
    EXPECT_FALSE(Receiver.PositionIsValid());
    EXPECT_EQ(Receiver.GetSatelliteCount(), 1);
    ASSERT_EQ(Receiver.RawDataLines().size(), 7u);
    EXPECT_EQ(Receiver.RawDataLines()[5].size(), 4096u);
}

// gpsd's reports of every capture of the corpus.
const char *const ReportFiles[] = {
    "gpsd/GPSmap-76S.log.chk",     "gpsd/april6_2019.log.chk",
    "gpsd/eXplorist210.log.chk",   "gpsd/foretrex-201.log.chk",
    "gpsd/garmin-geko201.log.chk", "gpsd/garmin15x.log.chk",
    "gpsd/garmin17n.log.chk",      "gpsd/garmin18x-bin.log.chk",
    "gpsd/garmin48.log.chk",       "gpsd/gp-320fw-2019-04-07-coldboot.log.chk",
    "gpsd/haicom-305N.log.chk",    "gpsd/humminbird-M37.log.chk",
    "gpsd/iTrek.log.chk",          "gpsd/isync.log.chk",
    "gpsd/magellan-ec10.log.chk",  "gpsd/nl2008u.log.chk",
    "gpsd/triton400.log.chk",      "gpsd/zodiac.log.chk",
};

// Runs once for each gpsd report file listed above.
class GpsdCaptureTest : public ::testing::TestWithParam<const char *>
{
};

// Every report must give at least one position event; haicom-305N must reach one with status
// Tracking and a valid fix, the 1 after the status in the trace. Pieces of 1, 2, 3 and 7 bytes
// must trace the same as the whole.
TEST_P(GpsdCaptureTest, PiecesDoNotMatter)
{
    KORVA_REQUIRE_CORPUS();
    const std::string name = GetParam();
    const std::string bytes = Capture(name);
    const std::string whole = PieceTrace<TGpsdReceiver>(bytes, bytes.size());
    EXPECT_NE(whole.find("OnGeodeticPosition"), std::string::npos);
    if (name == "gpsd/haicom-305N.log.chk")
        EXPECT_NE(whole.find("OnGeodeticPosition Tracking 1"), std::string::npos);
    for (std::size_t piece : {1u, 2u, 3u, 7u})
        EXPECT_EQ(PieceTrace<TGpsdReceiver>(bytes, piece), whole) << piece;
}

// One test case per file in ReportFiles.
INSTANTIATE_TEST_SUITE_P(Reports, GpsdCaptureTest, ::testing::ValuesIn(ReportFiles));

} // namespace
} // namespace korva::test
