// The NMEA receiver: sentences, fields, units, date order, satellites, and
// real captures fed whole and in pieces.

#include "gps/NMEAReceiver.h"

#include "GPSTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>

namespace korva::test {
namespace {

using E = TGPSEvent;
// Degree-to-radian factor; the receiver reports angles in radians.
constexpr double Deg = std::numbers::pi / 180.0;
// A known-good fix at 12:35:19 on 230394, 48°07.038' N, 11°31.000' E, 22.4 knots on 84.4 degrees;
// NMEA adds the XOR checksum and CRLF.
const std::string PartRMC =
    NMEA("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");

// Each test starts connected with the clock at 13 Dec 2026 07:00; Count tallies one kind of
// recorded event.
struct NMEATest : ::testing::Test
{
    TReceiverBench<TNMEAStandardGPSReceiver> Bench {At(2026, 12, 13, 7, 0, 0)};
    TNMEAStandardGPSReceiver &Receiver = *Bench.Receiver;

    void SetUp() override { Receiver.Connect(); }
    int Count(E event) const
    {
        return static_cast<int>(std::count(Bench.Events.begin(), Bench.Events.end(), event));
    }
};

TEST_F(NMEATest, RecommendedMinimumSentence)
{
    Bench.Feed(PartRMC);
    // The first valid sentence after an invalid one only updates the fields.
    EXPECT_EQ(Count(E::OnGeodeticPosition), 0);
    const TGeodeticFix fix = Receiver.GetGeodeticPosition();
    EXPECT_TRUE(fix.Valid);
    EXPECT_DOUBLE_EQ(fix.Latitude, (48.0 + 7.038 / 60.0) * Deg);
    EXPECT_DOUBLE_EQ(fix.Longitude, (11.0 + 31.0 / 60.0) * Deg);
    const TVelocity velocity = Receiver.GetVelocity();
    // 22.4 knots at 1852 m per nautical mile over 3600 s is 11.5236 m/s.
    EXPECT_NEAR(velocity.Speed, 11.5236, 1e-4);
    EXPECT_DOUBLE_EQ(velocity.Heading, 84.4 * Deg);
    // With this clock the two-digit year 94 is read as 2094.
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "2094-03-23T12:35:19.000Z");
    EXPECT_EQ(Receiver.GetUTCTime(), At(2094, 3, 23, 12, 35, 19));

    // A second valid sentence raises the event and sets tracking; S and W make latitude and
    // longitude negative.
    Bench.Feed(NMEA("GPRMC,123520,A,4807.038,S,01131.000,W,022.4,084.4,230394"));
    EXPECT_EQ(Count(E::OnGeodeticPosition), 1);
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
    EXPECT_DOUBLE_EQ(Receiver.GetGeodeticPosition().Latitude, -(48.0 + 7.038 / 60.0) * Deg);
    EXPECT_DOUBLE_EQ(Receiver.GetGeodeticPosition().Longitude, -(11.0 + 31.0 / 60.0) * Deg);
}

TEST_F(NMEATest, BadChecksumDropsTheSentenceButKeepsTheRawLine)
{
    std::string altered = PartRMC;
    // Index 10 is a digit of the time, so the stated checksum no longer matches.
    altered[10] = '9';
    // Two valid sentences reach tracking; the damaged one then turns the fix invalid and the
    // status searching without a position event, yet its raw line is kept without the CRLF.
    Bench.Feed(PartRMC + NMEA("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394"));
    ASSERT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
    Bench.Feed(altered);
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSSearchingForFix);
    EXPECT_FALSE(Receiver.PositionIsValid());
    EXPECT_EQ(Count(E::OnGeodeticPosition), 1);
    EXPECT_EQ(Receiver.RawDataLines().back(), altered.substr(0, altered.size() - 2));
    // No "*", a one-digit or an empty checksum fail too.
    for (const char *bad : {"$GPRMC,1\r\n", "$GPBOD,,T,,M,,*\r\n", "$GPGSV,1*7\r\n"}) {
        Receiver.Connect();
        Bench.Feed(PartRMC);
        Bench.Feed(bad);
        EXPECT_FALSE(Receiver.PositionIsValid()) << bad;
    }
}

TEST_F(NMEATest, EveryLineBreakEndsASentence)
{
    // Line feeds alone, a carriage return in one piece and its line feed with
    // the next "$" in the following one: every sentence is read.
    const std::string one = NMEA("GPRMC,120000,A,4807.038,N,01131.000,E,0,0,230394");
    const std::string two = NMEA("GPRMC,120001,A,4807.038,N,01131.000,E,0,0,230394");
    const std::string three = NMEA("GPRMC,120002,A,4807.038,N,01131.000,E,0,0,230394");
    const std::string lfOnly =
        one.substr(0, one.size() - 2) + "\n" + two.substr(0, two.size() - 2) + "\n" + three;
    // Three sentences give two events because the first after connecting only updates the fields;
    // all three raw lines are recorded.
    Bench.Feed(lfOnly.substr(0, one.size() - 1));
    Bench.Feed(lfOnly.substr(one.size() - 1));
    EXPECT_EQ(Count(E::OnGeodeticPosition), 2);
    EXPECT_EQ(Receiver.RawDataLines().size(), 3u);
}

TEST_F(NMEATest, MillisecondsCarryIntoTheNextDay)
{
    // The first date, 311219, leaves no time; then 23:59:59.9996 on 301219 rounds up to the next
    // millisecond and carries into 31 Dec.
    Bench.Feed(NMEA("GPRMC,235959.9996,A,4807.038,N,01131.000,E,0,0,311219"));
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "");
    Bench.Feed(NMEA("GPRMC,235959.9996,A,4807.038,N,01131.000,E,0,0,301219"));
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "2019-12-31T00:00:00.000Z");
}

TEST_F(NMEATest, DateOrderSettledByTheFirstDate)
{
    // 0305 read as 3 May would be two months away; exchanged it is 5 March, today.
    Bench.Clock.Now = At(2027, 3, 5, 9, 0, 0);
    Bench.Feed(NMEA("GPRMC,090000,A,4807.038,N,01131.000,E,0,0,030527"));
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "2027-03-05T09:00:00.000Z");
    Bench.Feed(NMEA("GPRMC,090001,A,4807.038,N,01131.000,E,0,0,120327"));
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "2027-12-03T09:00:01.000Z");
    // A new connection reads day first again while the clock says otherwise.
    Bench.Clock.Now = At(2027, 8, 1, 0, 0, 0);
    Receiver.Connect();
    Receiver.Disconnect();
    Receiver.Connect();
    Bench.Feed(NMEA("GPRMC,090000,A,4807.038,N,01131.000,E,0,0,030527"));
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "2027-05-03T09:00:00.000Z");
    Receiver.Disconnect();
    Receiver.Connect();
    // Read day first, 033127 has month 31, which cannot be, so the first date is read month first
    // as 31 March.
    Bench.Feed(NMEA("GPRMC,090000,A,4807.038,N,01131.000,E,0,0,033127"));
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "2027-03-31T09:00:00.000Z");
}

TEST_F(NMEATest, VoidOrEmptyStatusIsNoFix)
{
    // Each status is tried on a fresh connection with the event list cleared, so the one event
    // left comes from the invalid sentence.
    for (const char *status : {"V", ""}) {
        Receiver.Disconnect();
        Receiver.Connect();
        Bench.Events.clear();
        Bench.Feed(PartRMC);
        Bench.Feed(NMEA(std::string("GPRMC,123520,") + status
                        + ",4807.038,N,01131.000,E,022.4,084.4,230394"));
        EXPECT_FALSE(Receiver.PositionIsValid()) << status;
        EXPECT_EQ(Receiver.Status(), TGPSStatus::GSSearchingForFix);
        // The invalid fix is still reported, marked not valid.
        EXPECT_EQ(Bench.Events, std::vector<E> {E::OnGeodeticPosition});
    }
}

TEST_F(NMEATest, AltitudeAndErrorsTakeTheirUnitsWhenPresent)
{
    // 1234.5 ft × 0.3048 is 376.2756 m; an empty altitude keeps the previous value, and 10 with
    // unit Y becomes 9.144 m, 10 × 0.9144.
    Bench.Feed(NMEA("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,1234.5,F,46.9,M,,"));
    EXPECT_DOUBLE_EQ(Receiver.GetGeodeticPosition().Altitude, 376.2756);
    Bench.Feed(NMEA("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,,M,46.9,M,,"));
    EXPECT_DOUBLE_EQ(Receiver.GetGeodeticPosition().Altitude, 376.2756);
    Bench.Feed(NMEA("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,10,Y,46.9,M,,"));
    EXPECT_DOUBLE_EQ(Receiver.GetGeodeticPosition().Altitude, 9.144);
    // In PGRME the horizontal error is 15 m, the empty vertical error counts as 0, and the
    // spherical 10 ft becomes 3.048 m; the errors are read back after the fix that follows.
    Bench.Feed(NMEA("PGRME,15.0,M,,F,10,F"));
    Bench.Feed(PartRMC);
    const TPositionError error = Receiver.GetPositionError();
    EXPECT_TRUE(error.Valid);
    EXPECT_DOUBLE_EQ(error.Horizontal, 15.0);
    EXPECT_DOUBLE_EQ(error.Vertical, 0.0);
    EXPECT_DOUBLE_EQ(error.Spherical, 3.048);
}

TEST_F(NMEATest, NineSatellitesInThreeMessages)
{
    // The first message of three raises both satellite events; satellite 16 with no elevation gets
    // -pi/2; GSA marks PRNs 1, 2 and 19 as used.
    Bench.Feed(NMEA("GPGSV,3,1,09,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45"));
    EXPECT_EQ(Bench.Events, (std::vector<E> {E::OnVisibleSatellites, E::OnChannelSummary}));
    Bench.Feed(NMEA("GPGSV,3,2,09,15,10,100,30,16,,,,17,05,200,20,18,80,300,50"));
    Bench.Feed(NMEA("GPGSV,3,3,09,19,45,045,"));
    Bench.Feed(NMEA("GPGSA,A,3,01,02,,,,,,,,,,19,2.5,1.3,2.1"));
    ASSERT_EQ(Receiver.GetSatelliteCount(), 9);
    TSatelliteInfo info;
    ASSERT_TRUE(Receiver.GetSatellite(0, info));
    EXPECT_EQ(info.PRN, 1);
    EXPECT_EQ(info.SNR, 46);
    EXPECT_DOUBLE_EQ(info.Elevation, 40 * Deg);
    EXPECT_DOUBLE_EQ(info.Azimuth, 83 * Deg);
    ASSERT_TRUE(Receiver.GetSatellite(5, info));
    EXPECT_EQ(info.PRN, 16);
    EXPECT_DOUBLE_EQ(info.Elevation, -std::numbers::pi / 2);
    ASSERT_TRUE(Receiver.GetSatellite(8, info));
    EXPECT_EQ(info.PRN, 19);
    EXPECT_FALSE(Receiver.GetSatellite(9, info));
    EXPECT_FALSE(Receiver.GetSatellite(-1, info));
    TSatelliteStatus status;
    // PRN 19 came with no SNR, so it is used but not tracked, while 14, with SNR 45 and absent
    // from GSA, is tracked but unused; PRN 3 never appeared.
    ASSERT_TRUE(Receiver.GetSatelliteStatus(19, status));
    EXPECT_TRUE(status.Used);
    EXPECT_FALSE(status.Tracked);
    EXPECT_TRUE(status.Ephemeris);
    ASSERT_TRUE(Receiver.GetSatelliteStatus(14, status));
    EXPECT_FALSE(status.Used);
    EXPECT_TRUE(status.Tracked);
    EXPECT_FALSE(Receiver.GetSatelliteStatus(3, status));
}

TEST_F(NMEATest, SatelliteNumbersOutsideTheListAreHarmless)
{
    // Message numbers 0 and 7 lie outside the 3 announced; neither breaks anything and the count
    // stays at the 2 given.
    Bench.Feed(NMEA("GPGSV,3,0,02,01,40,083,46"));
    EXPECT_EQ(Receiver.GetSatelliteCount(), 2);
    Bench.Feed(NMEA("GPGSV,3,7,02,01,40,083,46"));
    EXPECT_EQ(Receiver.GetSatelliteCount(), 2);
    Bench.Events.clear();
    // Counts above 255 and signs are not numbers the receiver believes.
    Bench.Feed(NMEA("GPGSV,3,1,300,01,40,083,46") + NMEA("GPGSV,3,1,-1,01,40,083,46"));
    EXPECT_EQ(Bench.Events, (std::vector<E> {E::OnSignalInterrupted, E::OnSignalInterrupted}));
    EXPECT_EQ(Receiver.GetSatelliteCount(), 2);
}

TEST_F(NMEATest, UnreadableNumbersInterrupt)
{
    Bench.Feed(PartRMC);
    // An unreadable latitude raises OnSignalInterrupted and turns the fix invalid rather than
    // keeping the old one.
    Bench.Feed(NMEA("GPRMC,123520,A,48x7.038,N,01131.000,E,022.4,084.4,230394"));
    EXPECT_EQ(Bench.Events, std::vector<E> {E::OnSignalInterrupted});
    EXPECT_FALSE(Receiver.PositionIsValid());
    // A date of "2208-1" is no date.
    Bench.Feed(NMEA("GPRMC,123521,A,4807.038,N,01131.000,E,022.4,084.4,2208-1"));
    EXPECT_EQ(Count(E::OnSignalInterrupted), 2);
}

TEST_F(NMEATest, OtherTalkersOnlyWhenAsked)
{
    // GN sentences are ignored until AnyTalker is set; then the first of the two only updates the
    // fields and the second raises the event.
    const std::string gn1 = NMEA("GNRMC,120000,A,4807.038,N,01131.000,E,0,0,230394");
    const std::string gn2 = NMEA("GNRMC,120001,A,4807.038,N,01131.000,E,0,0,230394");
    Bench.Feed(gn1 + gn2);
    EXPECT_EQ(Count(E::OnGeodeticPosition), 0);
    Receiver.AnyTalker = true;
    Bench.Feed(gn1 + gn2);
    EXPECT_EQ(Count(E::OnGeodeticPosition), 1);
    // A second talker's report of the same instant is skipped.
    Bench.Feed(NMEA("GPRMC,120001,A,0000.000,N,00000.000,E,0,0,230394"));
    EXPECT_EQ(Count(E::OnGeodeticPosition), 1);
    // The latitude stays near 48 degrees (about 0.84 rad), not the zero of the skipped GP report.
    EXPECT_GT(Receiver.GetGeodeticPosition().Latitude, 0.8);
    // Satellites are kept per talker.
    Bench.Feed(NMEA("GPGSV,1,1,02,01,40,083,46,02,17,308,41") + NMEA("GLGSV,1,1,01,70,40,083,46"));
    Bench.Feed(NMEA("GPGSV,1,1,02,01,40,083,46,02,17,308,41"));
    // One GP list of 2 and one GL list of 1 make 3; repeating the GP list replaces its own entries
    // instead of adding to them.
    EXPECT_EQ(Receiver.GetSatelliteCount(), 3);
}

TEST_F(NMEATest, EndlessSentenceIsClosedAndTheRestDropped)
{
    // The overlong sentence is closed as one raw line of 4096 bytes; the rest is dropped up to the
    // next line break, after which PartRMC is read normally.
    Bench.Feed("$GPRMC," + std::string(10000, '1'));
    ASSERT_EQ(Receiver.RawDataLines().size(), 1u);
    EXPECT_EQ(Receiver.RawDataLines().back().size(), 4096u);
    Bench.Feed(std::string(100, '2') + "\r\n" + PartRMC);
    EXPECT_EQ(Receiver.RawDataLines().size(), 2u);
    EXPECT_TRUE(Receiver.PositionIsValid());
}

// Captures of real receivers.

const char *const NMEALogs[] = {
    "gpsd/GPSmap-76S.log",   "gpsd/april6_2019.log",    "gpsd/eXplorist210.log",
    "gpsd/foretrex-201.log", "gpsd/garmin-geko201.log", "gpsd/garmin15x.log",
    "gpsd/garmin17n.log",    "gpsd/garmin48.log",       "gpsd/gp-320fw-2019-04-07-coldboot.log",
    "gpsd/haicom-305N.log",  "gpsd/humminbird-M37.log", "gpsd/iTrek.log",
    "gpsd/isync.log",        "gpsd/magellan-ec10.log",  "gpsd/nl2008u.log",
    "gpsd/triton400.log",    "gpsbabel/nmea",
};

// Runs once for each NMEA capture listed above.
class NMEACaptureTest : public ::testing::TestWithParam<const char *>
{
};

// For each AnyTalker setting the whole trace must record raw-data events, which RecordTrace keeps
// unlike the bench, and pieces of 1, 2, 3 and 7 bytes must trace the same as the whole.
TEST_P(NMEACaptureTest, PiecesDoNotMatter)
{
    KORVA_REQUIRE_CORPUS();
    const std::string bytes = Capture(GetParam());
    ASSERT_FALSE(bytes.empty());
    for (bool anyTalker : {false, true}) {
        const std::string whole =
            PieceTrace<TNMEAStandardGPSReceiver>(bytes, bytes.size(), anyTalker);
        EXPECT_NE(whole.find("OnRawDataUpdate"), std::string::npos);
        for (std::size_t piece : {1u, 2u, 3u, 7u})
            EXPECT_EQ(PieceTrace<TNMEAStandardGPSReceiver>(bytes, piece, anyTalker), whole)
                << piece << " " << anyTalker;
    }
}

// One test case per capture in NMEALogs.
INSTANTIATE_TEST_SUITE_P(Captures, NMEACaptureTest, ::testing::ValuesIn(NMEALogs));

} // namespace
} // namespace korva::test
