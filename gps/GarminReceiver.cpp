/*
 * Speaks a binary serial packet protocol in which each packet is DLE, id, size, data, checksum,
 * DLE, ETX, with every DLE byte in the size, data or checksum doubled. Received bytes are
 * collected first as a three-byte header and then one byte at a time, unstuffed, checked and
 * dispatched by id. Dispatch keeps the latest position record, track point or waypoint and raises
 * the base's events. Connect asks for product data, and the handling of that answer starts either
 * live position reporting or a track or waypoint transfer. Transfer records are acknowledged one
 * by one until transfer-complete ends the download and disconnects.
 */
#include "gps/GarminReceiver.h"

#include "gps/Geodesy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace korva {

namespace {

constexpr std::uint8_t DLE = 16;
constexpr std::uint8_t ETX = 3;
constexpr std::size_t RawLimit = 4096;
// At most 86 entries are kept from a protocol array.
constexpr std::size_t ProtocolLimit = 86;
// 31 December 1989 00:00 UTC, where Garmin's times begin.
constexpr double GarminEpoch = 32873.0;
// 2^31 units make pi radians, so the full int32 range spans plus or minus 180 degrees; for
// example, 1073741824 gives pi/2.
constexpr double Semicircle = std::numbers::pi / 2147483648.0;
// This value, like zero, means a track point has no time.
constexpr std::uint32_t UnknownTime = 0xFFFFFFFF;

enum TPacketId : std::uint8_t {
    PidAck = 6,
    PidCommand = 10,
    PidTransferComplete = 12,
    PidRecords = 27,
    PidTrackPoint = 34,
    PidWaypoint = 35,
    PidPVT = 51,
    PidTrackHeader = 99,
    PidProtocolArray = 253,
    PidProductRequest = 254,
    PidProductData = 255,
};

enum TCommand : std::uint16_t {
    CmdTransferTracks = 6,
    CmdTransferWaypoints = 7,
    CmdStartPVT = 49,
    CmdStopPVT = 50,
};

// Little-endian fields of a record; bytes past its end read as zero.
template<class T> T Field(const std::vector<std::uint8_t> &data, std::size_t offset)
{
    // The buffer starts zeroed, so a field that runs past the end of a short record reads its
    // missing bytes as zero.
    std::uint8_t bytes[sizeof(T)] {};
    for (std::size_t i = 0; i < sizeof(T) && offset + i < data.size(); ++i)
        bytes[i] = data[offset + i];
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// A zero-terminated text of at most limit bytes; where it ends, through end.
std::string Text(const std::vector<std::uint8_t> &data, std::size_t offset, std::size_t limit,
                 std::size_t *end = nullptr)
{
    std::string text;
    std::size_t i = offset;
    // Reading stops at a zero byte, at the limit or at the end of the data. *end is set one past
    // where reading stopped, which skips the terminator when there is one.
    for (; i < data.size() && i - offset < limit && data[i] != 0; ++i)
        text.push_back(static_cast<char>(data[i]));
    if (end)
        *end = i + 1;
    return text;
}

// A fixed-width, blank-padded text.
std::string Fixed(const std::vector<std::uint8_t> &data, std::size_t offset, std::size_t width)
{
    std::string text = Text(data, offset, width);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

TGarminGPSReceiver::TGarminGPSReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock,
                                       TPrompter &prompter)
    : TGPSReceiver(std::move(port), clock, prompter)
{
    TSerialSettings serial;
    serial.Baud = 9600;
    serial.EnableDTROnOpen = true;
    serial.HWFlowOptions = HwUseRTS;
    serial.SwFlow = TSwFlow::Receive;
    SetSerialSettings(serial);
}

std::vector<std::uint8_t> TGarminGPSReceiver::Frame(std::uint8_t id,
                                                    const std::vector<std::uint8_t> &data)
{
    // Only the size, data and checksum go through put and get their DLE doubled; the leading DLE
    // and the trailer are written once each.
    std::vector<std::uint8_t> bytes {DLE, id};
    const auto put = [&bytes](std::uint8_t byte) {
        bytes.push_back(byte);
        if (byte == DLE)
            bytes.push_back(DLE);
    };
    const auto size = static_cast<std::uint8_t>(data.size());
    // The checksum is the negated sum of id, size and data, modulo 256. For example, id 10, size 2
    // and data 49, 0 sum to 61, giving 195, and 61 + 195 = 256.
    unsigned sum = id + size;
    put(size);
    for (std::uint8_t byte : data) {
        put(byte);
        sum += byte;
    }
    put(static_cast<std::uint8_t>(-sum & 0xFF));
    bytes.push_back(DLE);
    bytes.push_back(ETX);
    return bytes;
}

void TGarminGPSReceiver::Send(std::uint8_t id, std::uint16_t value)
{
    // Nothing is sent while the port is closed. The value goes low byte first.
    if (Port().isOpen())
        Port().write(Frame(
            id, {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)}));
}

void TGarminGPSReceiver::ResetReceive()
{
    // Drops any half-received packet, so the next byte read is taken as the start of a header.
    m_chunkSize = 0;
    m_awaitingHeader = true;
    m_dropDoubledDLE = false;
    m_body.clear();
    m_raw.clear();
}

void TGarminGPSReceiver::Connect()
{
    if (Connected())
        return;
    TGPSReceiver::Connect();
    // If the base could not open the port, ConnectError holds the reason and nothing is sent.
    if (!Connected())
        return;
    ResetReceive();
    // Stale input is dropped before the product request, so the first packet read belongs to this
    // exchange.
    Port().discardPendingInput();
    if (Port().isOpen())
        Port().write(Frame(PidProductRequest, {}));
    SetStatus(TGPSStatus::GSInitializing);
}

void TGarminGPSReceiver::Disconnect()
{
    // Stops position reporting before the port is closed.
    if (Port().isOpen())
        Send(PidCommand, CmdStopPVT);
    TGPSReceiver::Disconnect();
    ResetReceive();
}

void TGarminGPSReceiver::ClearDownload()
{
    m_trackName.clear();
    m_point = {};
    m_previous = {};
    m_waypoint.clear();
    m_pointFormat = TPointFormat::Unknown;
    m_expectedRecords = 0;
    m_receivedRecords = 0;
}

void TGarminGPSReceiver::StartTrackDownload()
{
    // The mode is set before reconnecting, so DoReceiverID asks for the transfer instead of live
    // data.
    Disconnect();
    ClearDownload();
    DownloadMode = TDownloadMode::Tracks;
    Connect();
}

void TGarminGPSReceiver::StartWaypointDownload()
{
    Disconnect();
    ClearDownload();
    DownloadMode = TDownloadMode::Waypoints;
    Connect();
}

void TGarminGPSReceiver::EndDownload()
{
    // The mode is read before Disconnect resets it to None, because it decides which end event to
    // raise.
    const bool tracks = InTrackDownload();
    Send(PidAck, PidTransferComplete);
    Disconnect();
    ClearDownload();
    Raise(tracks ? TGPSEvent::OnEndTrackDownload : TGPSEvent::OnEndWaypointDownload);
}

void TGarminGPSReceiver::ReceiveByte(std::uint8_t byte)
{
    m_chunk[m_chunkSize++] = byte;
    // A header is taken three bytes at a time and the body one byte at a time, so DLE doubling can
    // be handled byte by byte.
    if (m_chunkSize == (m_awaitingHeader ? 3u : 1u)) {
        const std::size_t size = m_chunkSize;
        m_chunkSize = 0;
        ReceiveChunk(m_chunk.data(), size);
    }
}

void TGarminGPSReceiver::ReceiveChunk(const std::uint8_t *bytes, std::size_t size)
{
    // The raw text shows zeros as spaces, keeps the doubled DLEs and is capped at 4096 bytes.
    for (std::size_t i = 0; i < size && m_raw.size() < RawLimit; ++i)
        m_raw.push_back(bytes[i] == 0 ? ' ' : static_cast<char>(bytes[i]));
    if (m_awaitingHeader) {
        // A header that does not start with DLE is discarded as a whole, so the collector regains
        // step three bytes at a time.
        if (bytes[0] != DLE)
            return;
        m_id = bytes[1];
        m_size = bytes[2];
        // A size of DLE comes doubled.
        m_dropDoubledDLE = m_size == DLE;
        HeaderComplete();
        return;
    }
    const std::uint8_t byte = bytes[0];
    // Body layout: data at 0 to size-1, checksum at size, then the trailer's DLE at size+1 and ETX
    // at size+2. A size of 2 therefore completes at 5 bytes.
    const std::size_t trailerAt = m_size + 1u;
    if (m_dropDoubledDLE && byte == DLE) {
        m_dropDoubledDLE = false;
        return;
    }
    // After a DLE in the data or checksum, the next DLE is its double and is skipped. The
    // trailer's DLE is not doubled, so it does not set the skip.
    m_dropDoubledDLE = byte == DLE && m_body.size() != trailerAt;
    m_body.push_back(byte);
    if (m_body.size() == m_size + 3u)
        BodyComplete();
}

void TGarminGPSReceiver::HeaderComplete()
{
    // Keeps the current point before the new one replaces it; GetVelocity needs the two points.
    if (m_id == PidTrackPoint)
        m_previous = m_point;
    m_awaitingHeader = false;
    m_body.clear();
}

void TGarminGPSReceiver::BodyComplete()
{
    unsigned sum = m_id + m_size;
    for (std::size_t i = 0; i <= m_size; ++i)
        sum += m_body[i];
    // A good packet has a sum of id, size, data and checksum equal to 0 modulo 256, and a DLE ETX
    // trailer.
    const bool good = m_body[m_size + 1u] == DLE && m_body[m_size + 2u] == ETX && (sum & 0xFF) == 0;
    m_awaitingHeader = true;
    m_dropDoubledDLE = false;
    if (!good) {
        // A damaged packet is dropped, and the next header awaited.
        m_body.clear();
        return;
    }
    // The raw bytes of a dropped packet stay in m_raw and appear in front of the next good
    // packet's line.
    AddRawDataLine(m_raw);
    m_raw.clear();
    // Trims the checksum and trailer, so m_body holds only the data.
    m_body.resize(m_size);
    Dispatch();
}

void TGarminGPSReceiver::Dispatch()
{
    switch (m_id) {
    case PidProductData:
        DoReceiverID();
        break;
    case PidProtocolArray:
        m_protocols.clear();
        // Each entry is a tag byte and a 16-bit number, three bytes in all. A partial entry at the
        // end is ignored.
        for (std::size_t at = 0; at + 3 <= m_body.size() && m_protocols.size() < ProtocolLimit;
             at += 3)
            m_protocols.emplace_back(static_cast<char>(m_body[at]),
                                     Field<std::uint16_t>(m_body, at + 1));
        SetStatus(TGPSStatus::GSPolling);
        break;
    case PidPVT: {
        m_pvt = m_body;
        MarkSentenceSystemTime();
        const std::uint16_t fix = Field<std::uint16_t>(m_pvt, 16);
        // A fix value of 0 or 1 counts as no fix.
        SetPositionIsValid(fix != 0 && fix != 1);
        // The time is the epoch plus the whole days at 60, plus the seconds at 18 less the 16-bit
        // value at 58, divided by 86400. A time that is not finite, lies beyond 3e6 days or falls
        // outside years 1 to 9999 becomes 0, which GetUTCSystemTime reads as no time.
        const double time = GarminEpoch + Field<std::uint32_t>(m_pvt, 60)
            + (Field<double>(m_pvt, 18) - Field<std::int16_t>(m_pvt, 58)) / 86400.0;
        // The fix time keeps whole milliseconds.
        m_fixTime = std::isfinite(time) && std::fabs(time) < 3e6
            ? EncodeDateTime(DecodeDateTime(time)).value_or(0.0)
            : 0.0;
        // Validity and the fix time are set first, because DoGeodeticPosition reads them through
        // GetUTCTime and GetUTCSystemTime.
        DoGeodeticPosition();
        break;
    }
    case PidRecords:
        // The announced record count. It is acknowledged only while a download is running.
        m_expectedRecords = Field<std::uint16_t>(m_body, 0);
        m_receivedRecords = 0;
        if (DownloadMode != TDownloadMode::None)
            Send(PidAck, PidRecords);
        break;
    case PidTrackHeader:
        ++m_receivedRecords;
        // The track name is read from offset 2, at most 255 bytes.
        m_trackName = Text(m_body, 2, 255);
        DoTrackHeader();
        // Acknowledged only after the event handlers have run.
        if (InTrackDownload())
            Send(PidAck, PidTrackHeader);
        break;
    case PidTrackPoint:
        ++m_receivedRecords;
        // Latitude and longitude come from semicircles and the time is raw seconds. The whole
        // record is kept for IsNewTrack.
        m_point = {Field<std::int32_t>(m_body, 0) * Semicircle,
                   Field<std::int32_t>(m_body, 4) * Semicircle, Field<std::uint32_t>(m_body, 8),
                   m_body};
        DoTrackPoint();
        if (InTrackDownload())
            Send(PidAck, PidTrackPoint);
        break;
    case PidWaypoint:
        ++m_receivedRecords;
        m_waypoint = m_body;
        DoWayPoint();
        if (DownloadMode == TDownloadMode::Waypoints)
            Send(PidAck, PidWaypoint);
        break;
    case PidTransferComplete:
        EndDownload();
        break;
    default:
        break;
    }
}

void TGarminGPSReceiver::DoReceiverID()
{
    TGPSReceiver::DoReceiverID();
    SetStatus(TGPSStatus::GSPolling);
    // Acknowledges the product data, then sends the command that matches the download mode.
    Send(PidAck, PidProductData);
    Send(PidCommand,
         DownloadMode == TDownloadMode::Tracks          ? CmdTransferTracks
             : DownloadMode == TDownloadMode::Waypoints ? CmdTransferWaypoints
                                                        : CmdStartPVT);
}

TGeodeticFix TGarminGPSReceiver::GetGeodeticPosition() const
{
    if (InTrackDownload())
        return {m_point.Time != 0, m_point.Latitude, m_point.Longitude, 0.0};
    return {PositionIsValid(), Field<double>(m_pvt, 26), Field<double>(m_pvt, 34),
            static_cast<double>(Field<float>(m_pvt, 0)) + Field<float>(m_pvt, 54)};
}

TPositionError TGarminGPSReceiver::GetPositionError() const
{
    // Each of the three stored values is halved.
    return {PositionIsValid(), Field<float>(m_pvt, 8) / 2.0, Field<float>(m_pvt, 12) / 2.0,
            Field<float>(m_pvt, 4) / 2.0};
}

TVelocity TGarminGPSReceiver::GetVelocity() const
{
    if (!InTrackDownload()) {
        const double east = Field<float>(m_pvt, 42);
        const double north = Field<float>(m_pvt, 46);
        const double up = Field<float>(m_pvt, 50);
        // Speed includes the vertical part. Heading is clockwise from north: east 1 and north 1
        // give pi/4.
        return {PositionIsValid(), std::sqrt(east * east + north * north + up * up),
                std::atan2(east, north)};
    }
    const auto known = [](std::uint32_t t) {
        return t != 0 && t != UnknownTime;
    };
    // Needs two points with known times that increase; otherwise the velocity is invalid.
    if (!known(m_point.Time) || !known(m_previous.Time) || m_point.Time <= m_previous.Time)
        return {};
    const double dLat = m_point.Latitude - m_previous.Latitude;
    const double dLon = (m_point.Longitude - m_previous.Longitude) * std::cos(m_point.Latitude);
    const TECEF e = GeodeticToECEF(m_point.Latitude, m_point.Longitude, 0.0);
    const double radius = std::sqrt(e.X * e.X + e.Y * e.Y + e.Z * e.Z);
    // The angle between the points times the radius, divided by the seconds between them. For
    // example, 1e-5 rad at 6.37e6 m over 10 s gives 6.37 m/s.
    return {true, std::hypot(dLat, dLon) * radius / (m_point.Time - m_previous.Time),
            std::atan2(dLon, dLat)};
}

std::optional<double> TGarminGPSReceiver::GetUTCTime()
{
    if (InTrackDownload()) {
        if (m_point.Time == 0 || m_point.Time == UnknownTime)
            return std::nullopt;
        // Converts the point's seconds since the epoch to days.
        return GarminEpoch + m_point.Time / 86400.0;
    }
    if (!PositionIsValid())
        return std::nullopt;
    return m_fixTime;
}

TSystemTime TGarminGPSReceiver::GetUTCSystemTime() const
{
    if (InTrackDownload())
        return m_point.Time == 0 || m_point.Time == UnknownTime
            ? TSystemTime {}
            : DecodeDateTime(GarminEpoch + m_point.Time / 86400.0);
    // A fix time of zero means no time.
    return m_fixTime == 0.0 ? TSystemTime {} : DecodeDateTime(m_fixTime);
}

std::string TGarminGPSReceiver::GetTrackName() const
{
    return m_trackName;
}

int TGarminGPSReceiver::ProtocolAfter(char tag, int number) const
{
    // Finds the entry equal to tag and number and returns the number of the entry after it, if
    // that entry is tagged 'D'; otherwise -1. For example, an A100 entry followed by D108 gives
    // 108.
    for (std::size_t i = 0; i + 1 < m_protocols.size(); ++i)
        if (m_protocols[i] == std::pair<char, int>(tag, number))
            return m_protocols[i + 1].first == 'D' ? m_protocols[i + 1].second : -1;
    return -1;
}

bool TGarminGPSReceiver::IsNewTrack()
{
    if (!InTrackDownload())
        return false;
    if (m_pointFormat == TPointFormat::Unknown) {
        const auto &bytes = m_point.Bytes;
        // The format is settled once per download. Nonzero bytes past offset 13 suggest the longer
        // format, but a D300 or D301 entry in the protocol list overrides that guess. The flag
        // then sits at offset 12 or 20.
        const bool more = std::any_of(bytes.begin() + std::min<std::size_t>(13, bytes.size()),
                                      bytes.end(), [](std::uint8_t b) { return b != 0; });
        m_pointFormat = more ? TPointFormat::D301 : TPointFormat::D300;
        for (const auto &[tag, number] : m_protocols)
            if (tag == 'D' && (number == 300 || number == 301))
                m_pointFormat = number == 300 ? TPointFormat::D300 : TPointFormat::D301;
    }
    const std::size_t flag = m_pointFormat == TPointFormat::D300 ? 12 : 20;
    return Field<std::uint8_t>(m_point.Bytes, flag) != 0;
}

TGPSWaypoint TGarminGPSReceiver::GetWaypoint() const
{
    TGPSWaypoint point;
    const TData &w = m_waypoint;
    const auto position = [&](std::size_t at) {
        point.Latitude = Field<std::int32_t>(w, at) * Semicircle;
        point.Longitude = Field<std::int32_t>(w, at + 4) * Semicircle;
    };
    // The layout is chosen by the data type that follows A100. Any unknown type gives an empty
    // waypoint.
    const int format = ProtocolAfter('A', 100);
    switch (format) {
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 107:
    case 151:
    case 152:
    case 154:
    case 155:
        point.Name = Fixed(w, 0, 6);
        position(6);
        point.Comment = Fixed(w, 18, 40);
        // Only types 151, 152, 154 and 155 in this group carry an altitude, at offset 118.
        if (format >= 151)
            point.Altitude = Field<std::int16_t>(w, 118);
        break;
    case 105:
        position(0);
        point.Name = Text(w, 10, 51);
        break;
    case 106:
        position(14);
        point.Name = Text(w, 24, 51);
        break;
    case 108:
    case 109: {
        position(24);
        point.Altitude = Field<float>(w, 32);
        std::size_t end = 0;
        // The name starts at 48 or 52, and the comment begins right after the name's terminator.
        point.Name = Text(w, format == 108 ? 48 : 52, 256, &end);
        point.Comment = Text(w, end, 256);
        break;
    }
    case 150:
        point.Name = Fixed(w, 45, 30);
        position(9);
        point.Altitude = Field<std::int16_t>(w, 17);
        point.Comment = Fixed(w, 75, 40);
        break;
    default:
        break;
    }
    return point;
}

} // namespace korva
