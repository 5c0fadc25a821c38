// The Garmin receiver: framing with doubled DLE bytes, live fixes, downloads
// of tracks and waypoints, cancelling, and a real capture fed in pieces.

#include "gps/GarminReceiver.h"

#include "GPSTestSupport.h"
#include "gps/Geodesy.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

namespace korva::test {
namespace {

using E = TGPSEvent;
using Bytes = std::vector<std::uint8_t>;
// Garmin angles are signed 32-bit semicircles, 2^31 units to pi radians, so 1 << 29 is 45 degrees.
constexpr double Semicircle = std::numbers::pi / 2147483648.0;

// Builds a packet with the receiver's own Frame and returns it as text that Bench.Feed accepts.
std::string Wire(std::uint8_t id, const Bytes &data)
{
    const Bytes frame = TGarminGPSReceiver::Frame(id, data);
    return std::string(frame.begin(), frame.end());
}

// Copies the value's bytes in host order at the given offset, growing the buffer first so a write
// past its end is allowed.
template<class T> void Put(Bytes &data, std::size_t at, T value)
{
    if (data.size() < at + sizeof(T))
        data.resize(at + sizeof(T));
    std::memcpy(data.data() + at, &value, sizeof(T));
}

void PutText(Bytes &data, std::size_t at, const std::string &text)
{
    if (data.size() < at + text.size())
        data.resize(at + text.size());
    std::memcpy(data.data() + at, text.data(), text.size());
}

// A 13-byte track point: latitude, longitude and time at offsets 0, 4 and 8, and the new-track
// flag as one byte at 12.
Bytes TrackPoint(std::int32_t lat, std::int32_t lon, std::uint32_t time, bool newTrack)
{
    Bytes data;
    Put(data, 0, lat);
    Put(data, 4, lon);
    Put(data, 8, time);
    Put<std::uint8_t>(data, 12, newTrack);
    return data;
}

// A 16-bit value low byte first, the form the command and acknowledgement packets expect.
Bytes Word(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

std::string Hex(const Bytes &bytes)
{
    std::string text;
    for (std::uint8_t b : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

// The bench clock stands at 15 Dec 2019 10:00; Sent gives each block written to the memory port as
// lowercase hex so frames compare as text.
struct GarminTest : ::testing::Test
{
    TReceiverBench<TGarminGPSReceiver> Bench {At(2019, 12, 15, 10, 0, 0)};
    TGarminGPSReceiver &Receiver = *Bench.Receiver;

    std::vector<std::string> Sent() const
    {
        std::vector<std::string> sent;
        for (const Bytes &block : Bench.Port->Sent)
            sent.push_back(Hex(block));
        return sent;
    }
};

TEST_F(GarminTest, FramesDoubleEveryDLEButTheId)
{
    // A frame is DLE (0x10), id, size, data, checksum, DLE, ETX (0x03); for id 10 and data {16, 0}
    // the size is 2, the data byte 0x10 is doubled, and the checksum is -(10 + 2 + 16 + 0) & 0xFF
    // = 0xE4.
    EXPECT_EQ(Hex(TGarminGPSReceiver::Frame(10, {16, 0})), "100a02101000e41003");
    Bytes sixteen(16, 1);
    // An id of 0x10 stays single but a size of 16 is doubled, so the frame opens 10 10 10 10.
    EXPECT_EQ(Hex(TGarminGPSReceiver::Frame(16, sixteen)).substr(0, 8), "10101010");
    // The checksum 0x10 goes out doubled: id 6, size 2, data 0xE8 0x00.
    EXPECT_EQ(Hex(TGarminGPSReceiver::Frame(6, {0xE8, 0})), "100602e80010101003");
}

TEST_F(GarminTest, ProductRequestThenPositionOutput)
{
    // Connect sends the product request, id 254 with no data, and sets the status to initializing.
    Receiver.Connect();
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSInitializing);
    Receiver.Connect(); // already connected: nothing happens
    EXPECT_EQ(Sent(), std::vector<std::string> {"10fe00021003"});
    // The product reply (id 255) raises OnReceiverID and switches to polling; it is acknowledged
    // with an id 6 packet naming 255 and followed by command 49, while Disconnect sends command
    // 50.
    Bench.Feed(Wire(255, Bytes(20, 'x')));
    EXPECT_EQ(Bench.Events, std::vector<E> {E::OnReceiverID});
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSPolling);
    EXPECT_EQ(Sent()[1], Hex(TGarminGPSReceiver::Frame(6, Word(255))));
    EXPECT_EQ(Sent()[2], Hex(TGarminGPSReceiver::Frame(10, Word(49))));
    Receiver.Disconnect();
    EXPECT_EQ(Sent().back(), Hex(TGarminGPSReceiver::Frame(10, Word(50))));
}

TEST_F(GarminTest, DoubledDLEInSizeDataAndChecksum)
{
    // A track header's name starts at byte 2; the DLE inside it arrives doubled and must come back
    // single.
    Receiver.StartTrackDownload();
    // A track header of 16 bytes whose name holds a DLE; a point whose checksum is DLE.
    Bytes header(16, 0);
    PutText(header, 2, "AB\x10");
    Bench.Feed(Wire(99, header));
    EXPECT_EQ(Receiver.GetTrackName(), "AB\x10");
    Bytes point = TrackPoint(1, 2, 3, false);
    // The checksum is minus the sum of id, size and data bytes; 34 is the point id and 13 its
    // size. Adding (-sum - 16) mod 256 to byte 0 makes the total -16, so the checksum byte is 0x10
    // and the frame ends 10 10 10 03.
    unsigned sum = 34 + 13;
    for (std::uint8_t b : point)
        sum += b;
    point[0] = static_cast<std::uint8_t>(point[0] + ((-sum - 16) & 0xFF)); // checksum byte = 16
    ASSERT_NE(Wire(34, point).find("\x10\x10\x10\x03"), std::string::npos);
    Bench.Feed(Wire(34, point));
    EXPECT_EQ(Bench.Events, (std::vector<E> {E::OnTrackHeader, E::OnTrackPoint}));
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSDownloading);
}

TEST_F(GarminTest, DamagedPacketIsDroppedAndTheNextHeaderRead)
{
    Receiver.StartTrackDownload();
    // Bit 0 of the checksum, third byte from the end before DLE ETX, is flipped; the damaged frame
    // raises nothing and the next frame is still found, so its 6 bytes of 'm' give the name "mmmm"
    // from byte 2 on.
    std::string bad = Wire(99, Bytes(6, 'n'));
    bad[bad.size() - 3] ^= 1; // the checksum
    Bench.Feed(bad + Wire(99, Bytes(6, 'm')));
    EXPECT_EQ(Bench.Events, std::vector<E> {E::OnTrackHeader});
    EXPECT_EQ(Receiver.GetTrackName(), "mmmm");
}

TEST_F(GarminTest, TwoTrackDownloadEndsDisconnected)
{
    // A track download answers the product reply with command 6 instead of the position commands.
    Receiver.StartTrackDownload();
    EXPECT_EQ(Receiver.DownloadMode, TDownloadMode::Tracks);
    Bench.Feed(Wire(255, Bytes(4, 'p')));
    EXPECT_EQ(Sent().back(), Hex(TGarminGPSReceiver::Frame(10, Word(6))));
    std::vector<std::pair<std::string, bool>> points; // track name, new track
    std::vector<TVelocity> velocities;
    Receiver.SetEvent(E::OnTrackPoint, [&](TGPSReceiver &) {
        points.emplace_back(Receiver.GetTrackName(), Receiver.IsNewTrack());
        velocities.push_back(Receiver.GetVelocity());
    });
    // Half a radian in semicircles; each track's second point lies 100 semicircles further north.
    const std::int32_t north = static_cast<std::int32_t>(0.5 / Semicircle);
    // The record with id 27 and word 5 precedes the tracks; id 12 ends the transfer, so the point
    // after it reaches no handler and only four points are seen.
    Bench.Feed(Wire(27, Word(5)) + Wire(99, {1, 0, 'O', 'n', 'e', 0})
               + Wire(34, TrackPoint(north, 0, 1000, true))
               + Wire(34, TrackPoint(north + 100, 0, 1010, false))
               + Wire(99, {1, 0, 'T', 'w', 'o', 0}) + Wire(34, TrackPoint(north, 0, 0, true))
               + Wire(34, TrackPoint(north + 100, 0, 2000, false)) + Wire(12, {})
               + Wire(34, TrackPoint(0, 0, 3000, false)));
    EXPECT_EQ(points,
              (std::vector<std::pair<std::string, bool>> {
                  {"One", true}, {"One", false}, {"Two", true}, {"Two", false}}));
    // A track's first point has no predecessor and no velocity; the second moves due north, so
    // heading 0 and speed equal to the 100-semicircle arc times the point's distance from the
    // earth's centre over the 10 s between times 1000 and 1010.
    ASSERT_EQ(velocities.size(), 4u);
    EXPECT_FALSE(velocities[0].Valid);
    ASSERT_TRUE(velocities[1].Valid);
    const TECEF e = GeodeticToECEF(north * Semicircle + 100 * Semicircle, 0, 0);
    EXPECT_NEAR(velocities[1].Speed, 100 * Semicircle * std::hypot(e.X, e.Y, e.Z) / 10, 1e-9);
    EXPECT_DOUBLE_EQ(velocities[1].Heading, 0.0);
    // No velocity from or after a point without a time.
    EXPECT_FALSE(velocities[2].Valid);
    EXPECT_FALSE(velocities[3].Valid);
    // Transfer complete (id 12) is acknowledged with an id 6 packet, followed by command 50; the
    // status returns to not connected and the download mode to None.
    EXPECT_EQ(Bench.Events.back(), E::OnEndTrackDownload);
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSNotConnected);
    EXPECT_EQ(Receiver.DownloadMode, TDownloadMode::None);
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(sent[sent.size() - 2], Hex(TGarminGPSReceiver::Frame(6, Word(12))));
    EXPECT_EQ(sent.back(), Hex(TGarminGPSReceiver::Frame(10, Word(50))));
}

TEST_F(GarminTest, CancelEndsTheDownloadLikeTransferComplete)
{
    // After the product reply a waypoint download sends command 7.
    Receiver.StartWaypointDownload();
    Bench.Feed(Wire(255, Bytes(4, 'p')));
    EXPECT_EQ(Sent().back(), Hex(TGarminGPSReceiver::Frame(10, Word(7))));
    // Ending the download by hand raises the same end event as a transfer-complete packet and
    // closes the port.
    Receiver.EndDownload();
    EXPECT_EQ(Bench.Events.back(), E::OnEndWaypointDownload);
    EXPECT_FALSE(Bench.Port->isOpen());
}

// One waypoint record format: its D number, the raw record, and the name, comment and altitude the
// receiver should read from it.
struct WaypointCase
{
    int Format;
    Bytes Record;
    std::string Name;
    double Altitude;
    std::string Comment;
};

// A zeroed record of the given size with texts at their offsets, latitude 1 << 29 (45 degrees) and
// longitude -(1 << 28) (-22.5 degrees) at position, and an altitude of 321 as int16 (kind 1),
// 321.5 as float (kind 2) or none (kind 0).
Bytes Record(std::initializer_list<std::pair<std::size_t, std::string>> texts, std::size_t position,
             std::size_t altitudeAt, int altitudeKind, std::size_t size)
{
    Bytes data(size, 0);
    for (const auto &[at, text] : texts)
        PutText(data, at, text);
    Put<std::int32_t>(data, position, 1 << 29); // 45 degrees
    Put<std::int32_t>(data, position + 4, -(1 << 28));
    if (altitudeKind == 1)
        Put<std::int16_t>(data, altitudeAt, 321);
    else if (altitudeKind == 2)
        Put<float>(data, altitudeAt, 321.5f);
    return data;
}

TEST_F(GarminTest, WaypointInEveryFormat)
{
    // Trailing spaces of fixed-width names are dropped, "MAIN  " becoming "MAIN"; format 110 gives
    // an empty name and comment with altitude 0, so its position goes unchecked.
    const WaypointCase cases[] = {
        {100, Record({{0, "MAIN  "}, {18, "First street"}}, 6, 0, 0, 58), "MAIN", 0,
         "First street"},
        {103, Record({{0, "MAIN01"}, {18, "c"}}, 6, 0, 0, 60), "MAIN01", 0, "c"},
        {105, Record({{10, "Long name"}}, 0, 0, 0, 20), "Long name", 0, ""},
        {106, Record({{24, "Six"}}, 14, 0, 0, 30), "Six", 0, ""},
        {108, Record({{48, "Eight"}, {54, "note"}}, 24, 32, 2, 60), "Eight", 321.5, "note"},
        {109, Record({{52, "Nine"}, {57, "x"}}, 24, 32, 2, 60), "Nine", 321.5, "x"},
        {150, Record({{0, "ID"}, {45, "Fifty"}, {75, "cmt"}}, 9, 17, 1, 115), "Fifty", 321, "cmt"},
        {152, Record({{0, "ID152 "}, {18, "c152"}}, 6, 118, 1, 124), "ID152", 321, "c152"},
        {110, Record({{0, "ID"}}, 6, 0, 0, 58), "", 0, ""},
    };
    Receiver.StartWaypointDownload();
    for (const WaypointCase &c : cases) {
        // A protocol array (id 253) of 'A' 100 and 'D' with the format number, low byte first,
        // chooses how the next waypoint record (id 35) is read.
        Bytes protocols {'A',
                         100,
                         0,
                         'D',
                         static_cast<std::uint8_t>(c.Format),
                         static_cast<std::uint8_t>(c.Format >> 8)};
        Bench.Feed(Wire(253, protocols) + Wire(35, c.Record));
        const TGPSWaypoint point = Receiver.GetWaypoint();
        EXPECT_EQ(point.Name, c.Name) << c.Format;
        EXPECT_EQ(point.Comment, c.Comment) << c.Format;
        EXPECT_DOUBLE_EQ(point.Altitude, c.Altitude) << c.Format;
        if (!c.Name.empty()) {
            EXPECT_DOUBLE_EQ(point.Latitude, std::numbers::pi / 4) << c.Format;
            EXPECT_DOUBLE_EQ(point.Longitude, -std::numbers::pi / 8) << c.Format;
        }
    }
}

// The whole capture's trace has 29 fix lines and 58 raw-data lines; traces from 1-, 2-, 3- and
// 7-byte pieces must match it, so a frame split across Receive calls is read as if it came in one
// piece.
TEST(GarminCaptureTest, PiecesDoNotMatter)
{
    KORVA_REQUIRE_CORPUS();
    const std::string bytes = Capture("gpsd/garmin18x-bin.log");
    const std::string whole = PieceTrace<TGarminGPSReceiver>(bytes, bytes.size());
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 29 + 58); // fixes and raw lines
    EXPECT_NE(whole.find("2000-04-30T20:46:57.000Z"), std::string::npos);
    for (std::size_t piece : {1u, 2u, 3u, 7u})
        EXPECT_EQ(PieceTrace<TGarminGPSReceiver>(bytes, piece), whole) << piece;
}

} // namespace
} // namespace korva::test
