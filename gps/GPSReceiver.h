#pragma once

// The receiver-independent half of a GPS connection: the port, the connection
// state, fix acceptance, interruptions, the raw-line list for diagnostics, the
// one offer to correct the computer clock, and the events. The protocols are
// descendants; each takes received bytes through Receive in any chunks.

#include "gps/GPSClock.h"
#include "gps/GPSPort.h"
#include "gps/GPSTime.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace korva {

class TPrompter;

enum class TGPSStatus : std::uint8_t {
    GSNotConnected,
    GSPolling,
    GSInitializing,
    GSNotAnEarthmate,
    GSNotAGarmin,
    GSSearchingForFix,
    GSTracking,
    GSDownloading,
};

const char *StatusText(TGPSStatus status);

// The events in the order the receiver declares them.
enum class TGPSEvent : std::uint8_t {
    OnReceiverID,
    OnGeodeticPosition,
    OnECEFPosition,
    OnChannelSummary,
    OnVisibleSatellites,
    OnUTCTimeMarkPulse,
    OnEEPROMUpdate,
    OnMessageOverrun,
    OnForcedDisconnect,
    OnTrackHeader,
    OnTrackPoint,
    OnWayPoint,
    OnEndTrackDownload,
    OnEndWaypointDownload,
    OnSignalInterrupted,
    OnRawDataUpdate,
};
constexpr int GPSEventCount = 16;
const char *EventName(TGPSEvent event);

// 0 live tracking, 1 downloading the track log, 2 downloading waypoints.
enum class TDownloadMode : std::uint8_t { None, Tracks, Waypoints };

struct TSatelliteInfo
{
    int PRN = 0;
    int SNR = 0;
    double Elevation = 0.0; // radians
    double Azimuth = 0.0; // radians clockwise from north
};

struct TSatelliteStatus
{
    bool Used = false;
    bool Differential = false;
    bool Tracked = false;
    bool Ephemeris = false;
};

// The answers carry their values also when Valid is false.
struct TGeodeticFix
{
    bool Valid = false;
    double Latitude = 0.0; // radians
    double Longitude = 0.0;
    double Altitude = 0.0; // metres
};

struct TPositionError
{
    bool Valid = false;
    double Horizontal = 0.0;
    double Vertical = 0.0;
    double Spherical = 0.0;
};

struct TVelocity
{
    bool Valid = false;
    double Speed = 0.0; // m/s
    double Heading = 0.0; // radians clockwise from north
};

struct TGPSWaypoint
{
    std::string Name;
    double Latitude = 0.0;
    double Longitude = 0.0;
    double Altitude = 0.0;
    std::string Comment;
};

constexpr const char *UpdateSystemTimeCaption = "Update System Time";

class TGPSReceiver
{
public:
    using TEventHandler = std::function<void(TGPSReceiver &)>;

    TGPSReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock, TPrompter &prompter);
    virtual ~TGPSReceiver();
    TGPSReceiver(const TGPSReceiver &) = delete;
    TGPSReceiver &operator=(const TGPSReceiver &) = delete;

    // Feeds bytes as the port delivered them; bytes arriving while the port
    // is closed are not read.
    void Receive(const std::uint8_t *data, std::size_t size);

    virtual void Connect();
    virtual void Disconnect();
    // Why the last Connect could not open the port (empty when it could).
    const std::string &ConnectError() const { return m_connectError; }
    // A port that connects in the background could not: Not Connected, and
    // ConnectError says why.
    void ConnectFailed(const std::string &reason);

    void SetEvent(TGPSEvent event, TEventHandler handler);

    // Queries; the base knows nothing.
    virtual int GetSatelliteCount() const { return 0; }
    virtual bool GetSatellite(int, TSatelliteInfo &) const { return false; }
    virtual bool GetSatelliteStatus(int, TSatelliteStatus &) const { return false; }
    virtual TGeodeticFix GetGeodeticPosition() const { return {}; }
    virtual TPositionError GetPositionError() const { return {}; }
    virtual TVelocity GetVelocity() const { return {}; }
    // The fix time; may call SignalInterrupted when the receiver's record is no date.
    virtual std::optional<double> GetUTCTime() { return std::nullopt; }
    virtual TSystemTime GetUTCSystemTime() const { return {}; }
    virtual std::string GetTrackName() const { return {}; }
    virtual TGPSWaypoint GetWaypoint() const { return {}; }

    // Dead reckoning from the last fix to the present.
    TGeodeticFix GetExtrapolatedPosition() const;

    void SignalInterrupted();
    // The port went away under the receiver (a receiver unplugged).
    void PortLost() { Raise(TGPSEvent::OnForcedDisconnect); }
    void AddRawDataLine(std::string_view text);
    const std::deque<std::string> &RawDataLines() const { return m_rawLines; }

    TGPSStatus Status() const { return m_status; }
    const char *StatusString() const { return StatusText(m_status); }
    bool PositionIsValid() const { return m_positionIsValid; }
    bool Connected() const { return m_port->isOpen(); }

    bool OfferToUpdateSystemTime = false;
    std::uint32_t SecondsTolerance = 5;
    std::int32_t ToleratedInterruption() const { return m_toleratedInterruption; }
    void SetToleratedInterruption(std::int32_t seconds);
    std::int32_t SavedRawDataLines() const { return m_savedRawDataLines; }
    void SetSavedRawDataLines(std::int32_t lines);

    // Serial settings; changing one disconnects first.
    const TSerialSettings &SerialSettings() const { return m_serial; }
    void SetSerialSettings(const TSerialSettings &settings);

    TDownloadMode DownloadMode = TDownloadMode::None;

protected:
    virtual void DoReceiverID();
    virtual void DoGeodeticPosition();
    virtual void DoECEFPosition();
    virtual void DoChannelSummary() { Raise(TGPSEvent::OnChannelSummary); }
    virtual void DoVisibleSatellites() { Raise(TGPSEvent::OnVisibleSatellites); }
    virtual void DoUTCTimeMarkPulse() { Raise(TGPSEvent::OnUTCTimeMarkPulse); }
    virtual void DoEEPROMUpdate() { Raise(TGPSEvent::OnEEPROMUpdate); }
    virtual void DoTrackHeader();
    virtual void DoTrackPoint() { Raise(TGPSEvent::OnTrackPoint); }
    virtual void DoWayPoint() { Raise(TGPSEvent::OnWayPoint); }
    virtual void DoEndTrackDownload() { Raise(TGPSEvent::OnEndTrackDownload); }
    virtual void DoEndWaypointDownload() { Raise(TGPSEvent::OnEndWaypointDownload); }
    virtual void DoMessageOverrun() { Raise(TGPSEvent::OnMessageOverrun); }

    // One received byte, for the descendant's packet collector.
    virtual void ReceiveByte(std::uint8_t byte) = 0;

    void Raise(TGPSEvent event);
    void SetStatus(TGPSStatus status) { m_status = status; }
    void SetPositionIsValid(bool valid) { m_positionIsValid = valid; }
    // Reads the computer's clock as the moment the current message began.
    void MarkSentenceSystemTime() { m_sentenceSystemTime = m_clock.UTCNow(); }
    TGPSPort &Port() { return *m_port; }
    TGPSClock &Clock() const { return m_clock; }

private:
    void CheckSystemClock();
    void AskClockQuestion();

    std::unique_ptr<TGPSPort> m_port;
    TGPSClock &m_clock;
    TPrompter &m_prompter;
    TSerialSettings m_serial;
    double m_sentenceSystemTime = 0.0;
    TSystemTime m_lastGPSTime;
    bool m_clockChecked = false;
    double m_lastFixTime = 0.0;
    std::deque<std::string> m_rawLines;
    TGPSStatus m_status = TGPSStatus::GSNotConnected;
    bool m_positionIsValid = false;
    std::int32_t m_toleratedInterruption = 7;
    std::int32_t m_savedRawDataLines = 24;
    std::array<TEventHandler, GPSEventCount> m_events;
    std::optional<double> m_pendingClockDifference;
    std::string m_connectError;
};

} // namespace korva
