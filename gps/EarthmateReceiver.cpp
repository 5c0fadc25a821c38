/*
 * Decodes the receiver's binary stream. Bytes are paired into packets, and each packet is added to
 * the raw text and then fed to whichever of header, handshake reply or body is currently expected.
 * A header that checks names a message: a known id sets the body length, and an unknown one has
 * its data skipped. A checked body is stored by id and dispatched to the base class's handlers,
 * while the getters decode the last kept position, channel and visible-satellite bodies through
 * Word and Long. Failed checks, or a prompt seen after the handshake, restart the text handshake
 * through DoReceiverID.
 */
#include "gps/EarthmateReceiver.h"

#include <algorithm>
#include <string_view>

namespace korva {

namespace {

// The device's reply is matched against this text, and the same text is written back when it
// matches.
constexpr std::string_view Prompt = "EARTHA\r\n";
constexpr std::size_t HeaderBytes = 10;
// This caps only the kept raw text; the prompt search still sees every byte past it.
constexpr std::size_t RawLimit = 4096;
// Entries of the visible-satellite message that fit its body.
constexpr int VisibleLimit = 12;
constexpr int ChannelCount = 12;

struct TMessageKind
{
    std::uint16_t Id;
    std::size_t BodyBytes;
};
// Body lengths in bytes for each handled message id. A header naming any other id has its data
// skipped.
constexpr TMessageKind Messages[] = {{1000, 100}, {1001, 100}, {1002, 92}, {1003, 92},
                                     {1011, 108}, {1108, 30},  {1135, 10}};

// The words of a checksummed run sum to zero.
bool ChecksumOk(const std::vector<std::uint8_t> &bytes)
{
    // Bytes are read as little-endian words, and an odd trailing byte is ignored. For example,
    // bytes 01 00 FF FF sum to 0x10000, whose low 16 bits are zero.
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum += bytes[i] | (bytes[i + 1] << 8);
    return (sum & 0xFFFF) == 0;
}

} // namespace

TEarthmateGPSReceiver::TEarthmateGPSReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock,
                                             TPrompter &prompter)
    : TGPSReceiver(std::move(port), clock, prompter)
{
    TSerialSettings serial;
    serial.Baud = 9600;
    serial.EnableDTROnOpen = true;
    SetSerialSettings(serial);
}

void TEarthmateGPSReceiver::Connect()
{
    if (Connected())
        return;
    TGPSReceiver::Connect();
    // Per-connection parsing state is reset, so a new connection starts pairing bytes and
    // searching for a header from scratch.
    m_pairSize = 0;
    m_skip = 0;
    m_nonSyncPackets = 0;
    m_handshakeDone = false;
    m_messageSeen = false;
    Expect(TTarget::Header, HeaderBytes);
    ClearRaw();
}

bool TEarthmateGPSReceiver::WakeIfOnlyPrompting()
{
    if (!Connected() || m_handshakeDone || m_messageSeen)
        return false;
    // A new handshake is started only while a header is awaited. During a handshake, this still
    // reports true because a wake may yet be due.
    if (m_promptSeen && m_target == TTarget::Header)
        DoReceiverID();
    return true;
}

void TEarthmateGPSReceiver::Disconnect()
{
    TGPSReceiver::Disconnect();
    m_satelliteCount = 0;
    // With no target, ReceivePacket logs incoming bytes but parses none.
    m_target = TTarget::None;
    m_messageId = 0;
}

void TEarthmateGPSReceiver::ReceiveByte(std::uint8_t byte)
{
    m_pair[m_pairSize++] = byte;
    if (m_pairSize == m_pair.size()) {
        m_pairSize = 0;
        ReceivePacket(m_pair.data(), m_pair.size());
    }
}

void TEarthmateGPSReceiver::AppendRaw(std::uint8_t byte)
{
    // NUL bytes become spaces in the raw text.
    if (m_raw.size() < RawLimit)
        m_raw.push_back(byte == 0 ? ' ' : static_cast<char>(byte));
    // The prompt has no prefix that is also its suffix, so a mismatch restarts the match.
    if (static_cast<char>(byte) == Prompt[m_promptMatched])
        ++m_promptMatched;
    else
        m_promptMatched = static_cast<char>(byte) == Prompt[0] ? 1 : 0;
    if (m_promptMatched == Prompt.size()) {
        m_promptSeen = true;
        m_promptMatched = 0;
    }
}

void TEarthmateGPSReceiver::ClearRaw()
{
    m_raw.clear();
    m_promptMatched = 0;
    m_promptSeen = false;
}

void TEarthmateGPSReceiver::Expect(TTarget target, std::size_t length)
{
    m_target = target;
    m_expected = length;
    m_received.clear();
}

void TEarthmateGPSReceiver::ReceivePacket(const std::uint8_t *bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        AppendRaw(bytes[i]);
    // m_skip counts bytes of an unknown or overlong message still to be dropped; these can span
    // several packets.
    while (m_skip > 0 && size > 0) {
        --m_skip;
        ++bytes;
        --size;
    }
    if (size == 0 || m_target == TTarget::None)
        return;
    if (m_target == TTarget::Header && m_received.empty()) {
        // A header must start 0xFF 0x81, and a one-byte packet needs only its first byte to match.
        // More than eight packets in a row without these bytes trigger a handshake check.
        const bool sync = bytes[0] == 0xFF && (size < 2 || bytes[1] == 0x81);
        if (!sync) {
            if (++m_nonSyncPackets > 8)
                HandshakeCheck();
            return;
        }
        m_nonSyncPackets = 0;
    }
    // While awaiting the handshake reply, packets are ignored until one starts with "EA".
    if (m_target == TTarget::Handshake && m_received.empty()
        && !(bytes[0] == 'E' && (size < 2 || bytes[1] == 'A')))
        return;
    // Only the bytes the target still needs are taken. For example, when expecting 10 bytes with 8
    // held, a 2-byte packet completes it.
    const std::size_t take = std::min(size, m_expected - m_received.size());
    m_received.insert(m_received.end(), bytes, bytes + take);
    // Bytes of the packet past the target are dropped.
    if (m_received.size() < m_expected)
        return;
    switch (m_target) {
    case TTarget::Header:
        HeaderComplete();
        break;
    case TTarget::Handshake:
        HandshakeComplete();
        break;
    case TTarget::Body:
        BodyComplete();
        break;
    case TTarget::None:
        break;
    }
}

void TEarthmateGPSReceiver::HeaderComplete()
{
    // The header is moved out and the next header expected before any check, so a failed header
    // simply resumes the search.
    const std::vector<std::uint8_t> header = std::move(m_received);
    Expect(TTarget::Header, HeaderBytes);
    if (!ChecksumOk(header)) {
        HandshakeCheck();
        return;
    }
    m_messageSeen = true;
    m_messageId = static_cast<std::uint16_t>(header[2] | (header[3] << 8));
    m_dataWords = static_cast<std::uint16_t>(header[4] | (header[5] << 8));
    const auto kind = std::find_if(std::begin(Messages), std::end(Messages),
                                   [&](const TMessageKind &m) { return m.Id == m_messageId; });
    if (kind == std::end(Messages)) {
        // The data words plus one more word are skipped, so 5 data words skip 12 bytes, and 0
        // skips nothing.
        m_skip += m_dataWords == 0 ? 0 : (m_dataWords + 1u) * 2u;
        HandshakeCheck();
        return;
    }
    Expect(TTarget::Body, kind->BodyBytes);
}

void TEarthmateGPSReceiver::HandshakeComplete()
{
    const std::string_view reply(reinterpret_cast<const char *>(m_received.data()),
                                 m_received.size());
    // Any reply other than the exact prompt ends the connection and sets the GSNotAnEarthmate
    // status.
    if (reply != Prompt) {
        Raise(TGPSEvent::OnForcedDisconnect);
        Disconnect();
        SetStatus(TGPSStatus::GSNotAnEarthmate);
        return;
    }
    // Input is discarded both before and after the prompt is echoed, so earlier bytes are not
    // parsed as a header.
    Port().discardPendingInput();
    Port().write(std::vector<std::uint8_t>(Prompt.begin(), Prompt.end()));
    SetStatus(TGPSStatus::GSInitializing);
    Port().discardPendingInput();
    m_handshakeDone = true;
    Expect(TTarget::Header, HeaderBytes);
    SetStatus(TGPSStatus::GSSearchingForFix);
}

void TEarthmateGPSReceiver::BodyComplete()
{
    TBody body = std::move(m_received);
    // The raw text gathered since the last body is passed on as one line with each completed body,
    // whether its checksum holds or not.
    AddRawDataLine(m_raw);
    ClearRaw();
    Expect(TTarget::Header, HeaderBytes);
    if (!ChecksumOk(body)) {
        HandshakeCheck();
        return;
    }
    // The header's word count must match the body's length; for example, 45 data words need 92
    // bytes. When the count says the body is longer than taken, the remaining bytes are skipped.
    const std::size_t ownLength = m_dataWords * 2u + 2u;
    if (ownLength != body.size()) {
        m_skip += ownLength > body.size() ? ownLength - body.size() : 0;
        DoMessageOverrun();
        return;
    }
    // Ids without a field of their own are kept in m_scratch.
    if (TBody *kept = BodyFor(m_messageId))
        *kept = std::move(body);
    Dispatch(m_messageId);
}

TEarthmateGPSReceiver::TBody *TEarthmateGPSReceiver::BodyFor(std::uint16_t id)
{
    switch (id) {
    case 1000:
        return &m_position;
    case 1001:
        return &m_ecef;
    case 1002:
        return &m_channels;
    case 1003:
        return &m_visible;
    default:
        return &m_scratch;
    }
}

void TEarthmateGPSReceiver::Dispatch(std::uint16_t id)
{
    switch (id) {
    case 1000:
        DoGeodeticPosition();
        break;
    case 1001:
        DoECEFPosition();
        break;
    case 1002:
        DoChannelSummary();
        break;
    case 1003:
        // The count is clamped to 0–12, so GetSatellite's index stays within the entries the body
        // holds.
        m_satelliteCount = std::clamp(Word(m_visible, 8), 0, VisibleLimit);
        DoVisibleSatellites();
        break;
    case 1011:
        DoReceiverID();
        break;
    case 1108:
        DoUTCTimeMarkPulse();
        break;
    case 1135:
        DoEEPROMUpdate();
        break;
    default:
        break;
    }
}

void TEarthmateGPSReceiver::HandshakeCheck()
{
    // A new handshake starts only after a first one is done and a prompt has been seen in the raw
    // text since it was last cleared.
    if (m_handshakeDone && m_promptSeen)
        DoReceiverID();
}

void TEarthmateGPSReceiver::DoReceiverID()
{
    // The status is read before the base call and the switch to GSPolling, so a lost track can
    // still be signalled afterwards.
    const bool wasTracking = Status() == TGPSStatus::GSTracking;
    TGPSReceiver::DoReceiverID();
    SetStatus(TGPSStatus::GSPolling);
    // Expecting the handshake empties the received bytes, and pending input is discarded, so only
    // a fresh reply is matched.
    Expect(TTarget::Handshake, Prompt.size());
    Port().discardPendingInput();
    if (wasTracking)
        SignalInterrupted();
}

void TEarthmateGPSReceiver::DoGeodeticPosition()
{
    MarkSentenceSystemTime();
    // The fix is marked valid only when word 4 of the body is zero.
    SetPositionIsValid(Word(m_position, 4) == 0);
    TGPSReceiver::DoGeodeticPosition();
}

void TEarthmateGPSReceiver::DoECEFPosition()
{
    SetPositionIsValid(Word(m_ecef, 4) == 0);
    TGPSReceiver::DoECEFPosition();
}

int TEarthmateGPSReceiver::Word(const TBody &body, int index) const
{
    const auto at = static_cast<std::size_t>(index) * 2;
    // A word past the body's end reads as 0, so getters used before any message return zeros.
    return at + 1 < body.size() ? body[at] | (body[at + 1] << 8) : 0;
}

std::int32_t TEarthmateGPSReceiver::Long(const TBody &body, int index) const
{
    // The low word comes first, so words 0x5678 then 0x1234 give 0x12345678.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Word(body, index))
                                     | (static_cast<std::uint32_t>(Word(body, index + 1)) << 16));
}

TSystemTime TEarthmateGPSReceiver::GetUTCSystemTime() const
{
    TSystemTime time;
    time.Day = static_cast<std::uint16_t>(Word(m_position, 13));
    time.Month = static_cast<std::uint16_t>(Word(m_position, 14));
    time.Year = static_cast<std::uint16_t>(Word(m_position, 15));
    time.Hour = static_cast<std::uint16_t>(Word(m_position, 16));
    time.Minute = static_cast<std::uint16_t>(Word(m_position, 17));
    time.Second = static_cast<std::uint16_t>(Word(m_position, 18));
    // For example, a value of 250000000 gives 250 ms.
    time.Millisecond =
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(Long(m_position, 19)) / 1000000u);
    return time;
}

std::optional<double> TEarthmateGPSReceiver::GetUTCTime()
{
    if (!PositionIsValid())
        return std::nullopt;
    const std::optional<double> time = EncodeDateTime(GetUTCSystemTime());
    // A date that cannot be encoded triggers a handshake check, while the empty result is still
    // returned.
    if (!time)
        HandshakeCheck();
    return time;
}

TGeodeticFix TEarthmateGPSReceiver::GetGeodeticPosition() const
{
    // Latitude and longitude are scaled by 1e-8 and altitude by 0.01.
    return {PositionIsValid(), Long(m_position, 21) * 1e-8, Long(m_position, 23) * 1e-8,
            Long(m_position, 25) * 0.01};
}

TPositionError TEarthmateGPSReceiver::GetPositionError() const
{
    const auto error = [&](int word) {
        // Errors are read as unsigned before being scaled by 0.01.
        return static_cast<std::uint32_t>(Long(m_position, word)) * 0.01;
    };
    return {PositionIsValid(), error(34), error(36), error(38)};
}

TVelocity TEarthmateGPSReceiver::GetVelocity() const
{
    return {PositionIsValid(), static_cast<std::uint32_t>(Long(m_position, 28)) * 0.01,
            Word(m_position, 30) * 0.001};
}

int TEarthmateGPSReceiver::GetSatelliteCount() const
{
    return m_satelliteCount;
}

int TEarthmateGPSReceiver::ChannelOf(int prn) const
{
    for (int c = 0; c < ChannelCount; ++c)
        if (!m_channels.empty() && Word(m_channels, 9 + c * 3 + 1) == prn)
            return c;
    return -1;
}

bool TEarthmateGPSReceiver::GetSatellite(int index, TSatelliteInfo &info) const
{
    if (index < 0 || index >= m_satelliteCount)
        return false;
    info.PRN = Word(m_visible, 9 + index * 3);
    info.Azimuth = static_cast<std::int16_t>(Word(m_visible, 10 + index * 3)) * 1e-4;
    info.Elevation = static_cast<std::int16_t>(Word(m_visible, 11 + index * 3)) * 1e-4;
    const int channel = ChannelOf(info.PRN);
    info.SNR = channel < 0 ? 0 : Word(m_channels, 9 + channel * 3 + 2);
    return true;
}

bool TEarthmateGPSReceiver::GetSatelliteStatus(int prn, TSatelliteStatus &status) const
{
    const int channel = ChannelOf(prn);
    if (channel < 0)
        return false;
    const int flags = Word(m_channels, 9 + channel * 3);
    // Flag bits 0, 3, 2 and 1 fill the status fields in that order.
    status = {(flags & 1) != 0, (flags & 8) != 0, (flags & 4) != 0, (flags & 2) != 0};
    return true;
}

} // namespace korva
