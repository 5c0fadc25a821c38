#pragma once

// A Garmin receiver in its proprietary binary mode: DLE-framed packets with
// doubled DLE bytes, live position-velocity-time output, and downloads of the
// track log and the waypoints. Bytes are taken three at a time while a packet
// header is awaited, then one at a time.

#include "gps/GPSReceiver.h"

#include <array>
#include <vector>

namespace korva {

class TGarminGPSReceiver : public TGPSReceiver
{
public:
    TGarminGPSReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock, TPrompter &prompter);

    void Connect() override;
    void Disconnect() override;

    void StartTrackDownload();
    void StartWaypointDownload();
    // Transfer complete, or the user cancelled: acknowledge, disconnect, and end the download.
    void EndDownload();
    bool IsNewTrack();
    int ExpectedRecords() const { return m_expectedRecords; }
    int ReceivedRecords() const { return m_receivedRecords; }

    TGeodeticFix GetGeodeticPosition() const override;
    TPositionError GetPositionError() const override;
    TVelocity GetVelocity() const override;
    std::optional<double> GetUTCTime() override;
    TSystemTime GetUTCSystemTime() const override;
    std::string GetTrackName() const override;
    TGPSWaypoint GetWaypoint() const override;

    // One packet as it goes over the wire, DLE bytes doubled.
    static std::vector<std::uint8_t> Frame(std::uint8_t id, const std::vector<std::uint8_t> &data);

protected:
    void ReceiveByte(std::uint8_t byte) override;
    void DoReceiverID() override;

private:
    using TData = std::vector<std::uint8_t>;
    struct TTrackPoint
    {
        double Latitude = 0.0;
        double Longitude = 0.0;
        std::uint32_t Time = 0;
        TData Bytes;
    };

    void ReceiveChunk(const std::uint8_t *bytes, std::size_t size);
    void HeaderComplete();
    void BodyComplete();
    void Dispatch();
    void Send(std::uint8_t id, std::uint16_t value);
    void ResetReceive();
    void ClearDownload();
    int ProtocolAfter(char tag, int number) const;
    bool InTrackDownload() const { return DownloadMode == TDownloadMode::Tracks; }

    // Receiving.
    std::array<std::uint8_t, 3> m_chunk {};
    std::size_t m_chunkSize = 0;
    bool m_awaitingHeader = true;
    bool m_dropDoubledDLE = false;
    std::uint8_t m_id = 0;
    std::uint8_t m_size = 0;
    TData m_body;
    std::string m_raw;

    // What the packets said.
    std::vector<std::pair<char, int>> m_protocols;
    TData m_pvt;
    double m_fixTime = 0.0;
    std::string m_trackName;
    TTrackPoint m_point, m_previous;
    enum class TPointFormat : std::uint8_t {
        Unknown,
        D300,
        D301
    } m_pointFormat = TPointFormat::Unknown;
    TData m_waypoint;
    int m_expectedRecords = 0;
    int m_receivedRecords = 0;
};

} // namespace korva
