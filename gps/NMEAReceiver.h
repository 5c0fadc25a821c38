#pragma once

// A receiver that speaks NMEA 0183: sentences assembled byte by byte, checked,
// and read for position (RMC), altitude (GGA), satellites (GSV, GSA) and
// Garmin's error estimates (PGRME). It sends nothing.

#include "gps/GPSReceiver.h"

#include <string_view>
#include <vector>

namespace korva {

class TNMEAStandardGPSReceiver : public TGPSReceiver
{
public:
    TNMEAStandardGPSReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock, TPrompter &prompter);

    // Also read the sentences of other talkers (GN, GL, GA, GB, BD, IN).
    bool AnyTalker = false;

    void Connect() override;

    int GetSatelliteCount() const override;
    bool GetSatellite(int index, TSatelliteInfo &info) const override;
    bool GetSatelliteStatus(int prn, TSatelliteStatus &status) const override;
    TGeodeticFix GetGeodeticPosition() const override;
    TPositionError GetPositionError() const override;
    TVelocity GetVelocity() const override;
    std::optional<double> GetUTCTime() override;
    TSystemTime GetUTCSystemTime() const override { return m_fixTime; }

protected:
    void ReceiveByte(std::uint8_t byte) override;

private:
    enum class TDateOrder : std::uint8_t { Unknown, DayFirst, MonthFirst };
    struct TTalkerSatellites
    {
        std::string Talker;
        std::vector<std::pair<TSatelliteInfo, bool>> Satellites; // with "tracked"
        std::vector<int> UsedPRNs;
    };
    class TFieldReader;

    void SentenceComplete();
    void ReadSentence(std::string_view talker, std::string_view type, TFieldReader &fields);
    void ReadRMC(TFieldReader &fields);
    void ReadRMCDate(std::string_view date);
    void ReadGGA(TFieldReader &fields);
    void ReadGSV(TFieldReader &fields, TTalkerSatellites &talker);
    void ReadGSA(TFieldReader &fields, TTalkerSatellites &talker);
    void ReadPGRME(TFieldReader &fields);
    void ReadPosition(TFieldReader &fields);
    TTalkerSatellites &SatellitesOf(std::string_view talker);
    // A second talker's report of an instant already read is skipped.
    bool RepeatsInstant(std::string_view talker, std::string_view time, std::string &lastTalker,
                        std::string &lastTime);

    std::string m_sentence;
    bool m_skipToBreak = false;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_altitude = 0.0;
    double m_speed = 0.0;
    double m_heading = 0.0;
    double m_horizontalError = 0.0;
    double m_verticalError = 0.0;
    double m_sphericalError = 0.0;
    TSystemTime m_fixTime;
    TDateOrder m_dateOrder = TDateOrder::Unknown;
    std::vector<TTalkerSatellites> m_talkers;
    std::string m_rmcTalker, m_rmcTime, m_ggaTalker, m_ggaTime;
};

} // namespace korva
