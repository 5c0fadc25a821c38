#pragma once

// A DeLorme Earthmate: binary messages of 16-bit little-endian words behind a
// five-word header, woken by the text handshake "EARTHA\r\n". Bytes are taken
// in pairs from the first byte after Connect.

#include "gps/GPSReceiver.h"

#include <array>
#include <vector>

namespace korva {

class TEarthmateGPSReceiver : public TGPSReceiver
{
public:
    TEarthmateGPSReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock, TPrompter &prompter);

    void Connect() override;
    void Disconnect() override;
    // A device already prompting when the port opened is not answered by the
    // header search; after a while of nothing but prompts it is woken again.
    // False once no wake can be due (disconnected, handshake done, or messages
    // arriving), so the caller stops asking.
    bool WakeIfOnlyPrompting();

    int GetSatelliteCount() const override;
    bool GetSatellite(int index, TSatelliteInfo &info) const override;
    bool GetSatelliteStatus(int prn, TSatelliteStatus &status) const override;
    TGeodeticFix GetGeodeticPosition() const override;
    TPositionError GetPositionError() const override;
    TVelocity GetVelocity() const override;
    std::optional<double> GetUTCTime() override;
    TSystemTime GetUTCSystemTime() const override;

protected:
    void ReceiveByte(std::uint8_t byte) override;
    void DoReceiverID() override;
    void DoGeodeticPosition() override;
    void DoECEFPosition() override;

private:
    enum class TTarget : std::uint8_t { None, Header, Handshake, Body };
    using TBody = std::vector<std::uint8_t>;

    void ReceivePacket(const std::uint8_t *bytes, std::size_t size);
    void AppendRaw(std::uint8_t byte);
    void ClearRaw();
    void Expect(TTarget target, std::size_t length);
    void HeaderComplete();
    void HandshakeComplete();
    void BodyComplete();
    void Dispatch(std::uint16_t id);
    void HandshakeCheck();
    TBody *BodyFor(std::uint16_t id);
    int Word(const TBody &body, int index) const;
    std::int32_t Long(const TBody &body, int index) const;
    int ChannelOf(int prn) const;

    std::array<std::uint8_t, 2> m_pair {};
    std::size_t m_pairSize = 0;
    std::string m_raw;
    std::size_t m_promptMatched = 0; // bytes of "EARTHA\r\n" matched at the raw text's end
    bool m_promptSeen = false;
    TTarget m_target = TTarget::None;
    std::size_t m_expected = 0;
    std::vector<std::uint8_t> m_received;
    std::size_t m_skip = 0;
    int m_nonSyncPackets = 0;
    bool m_handshakeDone = false;
    bool m_messageSeen = false; // a header that checks since Connect
    std::uint16_t m_messageId = 0;
    std::uint16_t m_dataWords = 0;
    TBody m_position, m_ecef, m_channels, m_visible, m_scratch;
    int m_satelliteCount = 0;
};

} // namespace korva
