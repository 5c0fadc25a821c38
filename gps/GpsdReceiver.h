/*
 * Declares the gpsd-backed receiver. Port bytes are gathered into m_line, and each complete line
 * updates either the fix fields or the satellite list. The overridden getters report from those
 * fields.
 */
#pragma once

// A receiver behind gpsd: its JSON reports, one a line, after the watch
// request. TPV reports are fixes, SKY reports the satellites.

#include "gps/GPSReceiver.h"

#include <vector>

namespace korva {

class TGpsdReceiver : public TGPSReceiver
{
public:
    TGpsdReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock, TPrompter &prompter);

    void Connect() override;

    int GetSatelliteCount() const override { return static_cast<int>(m_satellites.size()); }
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
    // Info holds the reported values; Used is the report's used flag.
    struct TSatellite
    {
        TSatelliteInfo Info;
        bool Used = false;
    };

    void LineComplete();

    // The line being built, handed over at a break or at the length limit.
    std::string m_line;
    // True while the rest of an overlong line is being discarded.
    bool m_skipToBreak = false;
    // Latitude, longitude and heading are in radians; altitude, speed and the errors are kept as
    // the reports give them.
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_altitude = 0.0;
    double m_speed = 0.0;
    double m_heading = 0.0;
    double m_horizontalError = 0.0;
    double m_verticalError = 0.0;
    double m_sphericalError = 0.0;
    TSystemTime m_fixTime;
    // Time text of the last TPV report that notified, used to skip further reports of the same
    // instant.
    std::string m_lastTime;
    std::vector<TSatellite> m_satellites;
};

} // namespace korva
