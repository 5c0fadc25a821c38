// The Earthmate receiver: handshake, messages, checksums and overruns, and
// real captures fed in pieces.

#include "gps/EarthmateReceiver.h"

#include "GPSTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

using E = TGPSEvent;
using Words = std::vector<std::uint16_t>;

// The checksum makes all the words plus the checksum add to zero mod 65536: for words {1, 2} the
// sum 3 gives 0xFFFD, and 3 + 0xFFFD = 0x10000.
std::uint16_t Checksum(const Words &words)
{
    unsigned sum = 0;
    for (std::uint16_t w : words)
        sum += w;
    return static_cast<std::uint16_t>(-sum & 0xFFFF);
}

// Each word goes out low byte first, so 0x81FF becomes the bytes FF 81.
std::string Bytes(const Words &words)
{
    std::string bytes;
    for (std::uint16_t w : words) {
        bytes += static_cast<char>(w & 0xFF);
        bytes += static_cast<char>(w >> 8);
    }
    return bytes;
}

// A message as the receiver sends it; announced > data.size() fakes a longer one.
std::string Message(std::uint16_t id, Words data, int announced = -1)
{
    // The header is the 0x81FF sync word, the id, the count of data words (not counting their
    // checksum) and a zero word. Its own checksum comes next, then the data followed by the data
    // checksum.
    Words header {0x81FF, id, static_cast<std::uint16_t>(announced < 0 ? data.size() : announced),
                  0};
    header.push_back(Checksum(header));
    data.push_back(Checksum(data));
    return Bytes(header) + Bytes(data);
}

// A valid fix at 10:00:ss on 15 December 2019, 0.5 rad north, -1.3 rad east, 123.45 m up.
Words Position(int second, bool valid = true)
{
    // Words 13 to 18 hold day, month, year, hour, minute and second. Word 4 is 0 for a valid fix
    // and 4 for an invalid one.
    Words data(49, 0);
    data[4] = valid ? 0 : 4;
    data[13] = 15;
    data[14] = 12;
    data[15] = 2019;
    data[16] = 10;
    data[18] = static_cast<std::uint16_t>(second);
    data[19] = 0xC9FF; // 999,999,999 ns truncate to 999 ms
    data[20] = 0x3B9A;
    // 32-bit values are stored low word first, as in words 19 and 20.
    const auto put = [&](int word, std::int32_t value) {
        data[word] = static_cast<std::uint16_t>(value & 0xFFFF);
        data[word + 1] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16);
    };
    // The expectations read these as 0.5 rad, -1.3 rad and 123.45 m.
    put(21, 50000000);
    put(23, -130000000);
    put(25, 12345);
    // 2000 reads back as a speed of 20.0, and 1571 as a heading of 1.571.
    put(28, 2000);
    data[30] = 1571;
    return data;
}

struct EarthmateTest : ::testing::Test
{
    // The bench clock starts at the fixes' own instant.
    TReceiverBench<TEarthmateGPSReceiver> Bench {At(2019, 12, 15, 10, 0, 0)};
    TEarthmateGPSReceiver &Receiver = *Bench.Receiver;

    void SetUp() override { Receiver.Connect(); }
    void Handshake()
    {
        // Identification, then a prompt that is answered. Clearing the events leaves each test
        // only its own.
        Bench.Feed(Message(1011, Words(53, 0)) + "EARTHA\r\n");
        Bench.Events.clear();
    }
};

TEST_F(EarthmateTest, SerialDefaults)
{
    EXPECT_EQ(Bench.Port->Settings.Baud, 9600);
    EXPECT_TRUE(Bench.Port->Settings.EnableDTROnOpen);
    EXPECT_EQ(Bench.Port->Settings.HWFlowOptions, 0);
}

TEST_F(EarthmateTest, IdentificationThenHandshake)
{
    Bench.Feed(Message(1011, Words(53, 0)));
    EXPECT_EQ(Bench.Events, std::vector<E> {E::OnReceiverID});
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSPolling);
    // The bytes before the prompt are skipped, and the prompt is echoed back once.
    Bench.Feed("xyEARTHA\r\n");
    ASSERT_EQ(Bench.Port->Sent.size(), 1u);
    EXPECT_EQ(std::string(Bench.Port->Sent[0].begin(), Bench.Port->Sent[0].end()), "EARTHA\r\n");
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSSearchingForFix);
    // It takes two fixes to go from searching to tracking.
    Bench.Feed(Message(1000, Position(0)) + Message(1000, Position(1)));
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
    EXPECT_EQ(FormatIsoTime(Receiver.GetUTCSystemTime()), "2019-12-15T10:00:01.999Z");
    const TGeodeticFix fix = Receiver.GetGeodeticPosition();
    EXPECT_TRUE(fix.Valid);
    EXPECT_DOUBLE_EQ(fix.Latitude, 0.5);
    EXPECT_DOUBLE_EQ(fix.Longitude, -1.3);
    EXPECT_DOUBLE_EQ(fix.Altitude, 123.45);
    EXPECT_DOUBLE_EQ(Receiver.GetVelocity().Speed, 20.0);
    EXPECT_DOUBLE_EQ(Receiver.GetVelocity().Heading, 1.571);
}

TEST_F(EarthmateTest, WrongHandshakeDisconnects)
{
    // A prompt ending in "\r\r" rejects the device before anything is sent, and the fix after it
    // is never read.
    Bench.Feed(Message(1011, Words(53, 0)) + "EARTHA\r\r" + Message(1000, Position(0)));
    EXPECT_EQ(Bench.Events, (std::vector<E> {E::OnReceiverID, E::OnForcedDisconnect}));
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSNotAnEarthmate);
    EXPECT_STREQ(Receiver.StatusString(), "Not an Earthmate GPS");
    EXPECT_FALSE(Bench.Port->isOpen());
    EXPECT_TRUE(Bench.Port->Sent.empty());
}

// Without an identification message first, prompts get no answer and the status stays at polling.
TEST_F(EarthmateTest, PromptsAtConnectAreNeverAnswered)
{
    std::string prompts;
    for (int i = 0; i < 20; ++i)
        prompts += "EARTHA\r\n";
    Bench.Feed(prompts);
    EXPECT_TRUE(Bench.Port->Sent.empty());
    EXPECT_TRUE(Bench.Events.empty());
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSPolling);
}

// WakeIfOnlyPrompting stays true while nothing but prompts has come. Once a prompt has been
// answered it turns false.
TEST_F(EarthmateTest, AWakeIsDueOnlyAfterPromptsAlone)
{
    // Nothing yet: the wake stays due, and nothing happens.
    EXPECT_TRUE(Receiver.WakeIfOnlyPrompting());
    EXPECT_TRUE(Bench.Events.empty());
    // Prompts alone: the receiver identifies itself again and answers the next prompt.
    Bench.Feed("EARTHA\r\nEARTHA\r\n");
    EXPECT_TRUE(Receiver.WakeIfOnlyPrompting());
    EXPECT_EQ(Bench.Events, std::vector<E> {E::OnReceiverID});
    Bench.Feed("EARTHA\r\n");
    ASSERT_EQ(Bench.Port->Sent.size(), 1u);
    EXPECT_FALSE(Receiver.WakeIfOnlyPrompting());
}

// A real message, or a disconnect, takes away the need to wake. The second connection's prompt is
// not answered either.
TEST_F(EarthmateTest, NoWakeOnceMessagesArriveOrDisconnected)
{
    Bench.Feed("EARTHA\r\n" + Message(1000, Position(0)));
    EXPECT_FALSE(Receiver.WakeIfOnlyPrompting());
    Receiver.Disconnect();
    Receiver.Connect();
    Bench.Feed("EARTHA\r\n");
    Receiver.Disconnect();
    EXPECT_FALSE(Receiver.WakeIfOnlyPrompting());
    EXPECT_TRUE(Bench.Port->Sent.empty());
    EXPECT_EQ(std::count(Bench.Events.begin(), Bench.Events.end(), E::OnReceiverID), 0);
}

// A new identification while tracking is treated as a restart: the signal counts as interrupted
// and polling begins again.
TEST_F(EarthmateTest, IdentificationWhileTrackingInterrupts)
{
    Handshake();
    Bench.Feed(Message(1000, Position(0)) + Message(1000, Position(1)));
    ASSERT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
    Bench.Events.clear();
    Bench.Feed(Message(1011, Words(53, 0)));
    EXPECT_EQ(Bench.Events, (std::vector<E> {E::OnReceiverID, E::OnSignalInterrupted}));
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSPolling);
    // A receiver prompting again after the handshake is identified again.
    Bench.Feed("EARTHA\r\n");
    // Two answers: one from Handshake and one now.
    EXPECT_EQ(Bench.Port->Sent.size(), 2u);
}

// The message announces 50 words but carries 49 plus a word that checks. The overrun is reported
// and the fixes after it are still read. When word 49 does not check, no overrun is reported and
// that message gives no position.
TEST_F(EarthmateTest, OverrunOnlyWhenTheChecksumPlaceWordChecks)
{
    Handshake();
    Words longer = Position(0);
    longer.push_back(Checksum(longer)); // word 49 looks like the checksum
    Bench.Feed(Message(1000, longer, 50) + Message(1000, Position(1)) + Message(1000, Position(2)));
    EXPECT_EQ(Bench.Events,
              (std::vector<E> {E::OnMessageOverrun, E::OnGeodeticPosition, E::OnGeodeticPosition}));
    Bench.Events.clear();
    Words garbage = Position(3);
    garbage.push_back(7);
    Bench.Feed(Message(1000, garbage, 50) + Message(1000, Position(4)));
    EXPECT_EQ(Bench.Events, std::vector<E> {E::OnGeodeticPosition});
}

// The 45-word message holds (45 − 9) / 3 = 12 entries, so the announced 40 is cut to 12. Azimuth
// 10000 reads as 1.0 rad and elevation 5000 as 0.5 rad.
TEST_F(EarthmateTest, SatellitesWithinTheMessage)
{
    Words visible(45, 0);
    visible[8] = 40; // more than the message holds
    visible[9] = 5;
    visible[10] = 10000;
    visible[11] = 5000;
    Words channels(45, 0);
    // Flag bits 1 and 4 read back as used and tracked but without ephemeris, for PRN 5 with SNR
    // 42.
    channels[9 + 3] = 1 | 4;
    channels[10 + 3] = 5;
    channels[11 + 3] = 42;
    Bench.Feed(Message(1002, channels) + Message(1003, visible));
    EXPECT_EQ(Bench.Events, (std::vector<E> {E::OnChannelSummary, E::OnVisibleSatellites}));
    EXPECT_EQ(Receiver.GetSatelliteCount(), 12);
    TSatelliteInfo info;
    ASSERT_TRUE(Receiver.GetSatellite(0, info));
    EXPECT_EQ(info.PRN, 5);
    EXPECT_EQ(info.SNR, 42);
    EXPECT_DOUBLE_EQ(info.Azimuth, 1.0);
    EXPECT_DOUBLE_EQ(info.Elevation, 0.5);
    EXPECT_TRUE(Receiver.GetSatellite(11, info));
    EXPECT_FALSE(Receiver.GetSatellite(12, info));
    TSatelliteStatus status;
    ASSERT_TRUE(Receiver.GetSatelliteStatus(5, status));
    EXPECT_TRUE(status.Used);
    EXPECT_TRUE(status.Tracked);
    EXPECT_FALSE(status.Ephemeris);
    EXPECT_FALSE(Receiver.GetSatelliteStatus(6, status));
}

TEST(EarthmateCaptureTest, PiecesDoNotMatter)
{
    // Runs only when the capture corpus is present.
    KORVA_REQUIRE_CORPUS();
    for (const char *name : {"gpsd/earthmate", "gpsd/zodiac.log"}) {
        const std::string bytes = Capture(name);
        // The trace of the whole capture must contain a position and must match the traces from
        // 1-, 2-, 3- and 7-byte pieces, so parsing must not depend on where reads split.
        const std::string whole = PieceTrace<TEarthmateGPSReceiver>(bytes, bytes.size());
        EXPECT_NE(whole.find("OnGeodeticPosition"), std::string::npos) << name;
        for (std::size_t piece : {1u, 2u, 3u, 7u})
            EXPECT_EQ(PieceTrace<TEarthmateGPSReceiver>(bytes, piece), whole)
                << name << ' ' << piece;
    }
}

} // namespace
} // namespace korva::test
