/*
 * Turns a gpsd JSON stream into the receiver interface. Connect sends the watch request,
 * ReceiveByte gathers bytes into lines, and LineComplete parses each line. It then updates the
 * stored fix or the satellite list and raises the base class's notifications. Angles are stored in
 * radians. Each TPV field is read with the current value as fallback, so a field missing from a
 * report leaves the earlier value in place. The getters only read this stored state, with validity
 * set by the last TPV report of a new instant.
 */
#include "gps/GpsdReceiver.h"

#include <nlohmann/json.hpp>
#include <numbers>

namespace korva {

namespace {

// A report closes at this length; the rest up to the line break is dropped.
constexpr std::size_t LineLimit = 65536;
constexpr std::size_t SatelliteLimit = 255;
constexpr double DegreesToRadians = std::numbers::pi / 180.0;
constexpr std::string_view Watch = "?WATCH={\"enable\":true,\"json\":true}\n";

// Returns the value under key when it is present and numeric, else fallback; a JSON string such as
// "12" counts as missing.
double Number(const nlohmann::json &report, const char *key, double fallback)
{
    const auto found = report.find(key);
    return found != report.end() && found->is_number() ? found->get<double>() : fallback;
}

} // namespace

TGpsdReceiver::TGpsdReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock, TPrompter &prompter)
    : TGPSReceiver(std::move(port), clock, prompter)
{ }

void TGpsdReceiver::Connect()
{
    // A second Connect while connected does nothing, so the watch request goes out once per
    // connection.
    if (Connected())
        return;
    TGPSReceiver::Connect();
    // A partial line and skip state from an earlier connection are dropped. Forgetting the last
    // time lets the first TPV of the new session through.
    m_line.clear();
    m_skipToBreak = false;
    m_lastTime.clear();
    // The base Connect may fail to open the port, so the request is written only when connected.
    if (Connected())
        Port().write(std::vector<std::uint8_t>(Watch.begin(), Watch.end()));
}

void TGpsdReceiver::ReceiveByte(std::uint8_t byte)
{
    // CR and LF both end a line. A CRLF pair closes one line, and the LF then meets an empty
    // buffer and does nothing.
    const bool lineBreak = byte == '\n' || byte == '\r';
    // After an overlong line, bytes up to the next break are discarded; the break ends the
    // skipping without producing a line.
    if (m_skipToBreak) {
        m_skipToBreak = !lineBreak;
        return;
    }
    if (!lineBreak) {
        m_line.push_back(static_cast<char>(byte));
        // At LineLimit characters the line is handed over as it stands and its tail skipped. For
        // example, a 70000-byte line yields its first 65536 bytes.
        if (m_line.size() < LineLimit)
            return;
        m_skipToBreak = true;
    }
    if (!m_line.empty())
        LineComplete();
}

void TGpsdReceiver::LineComplete()
{
    // The buffer is moved out and cleared before parsing, so the next bytes start a fresh line.
    const std::string line = std::move(m_line);
    m_line.clear();
    AddRawDataLine(line);
    // Parsing without exceptions: malformed text yields a discarded value, which is not an object
    // and so is dropped by the next check.
    const nlohmann::json report = nlohmann::json::parse(line, nullptr, false);
    if (!report.is_object() || !report.contains("class") || !report["class"].is_string())
        return;
    const std::string kind = report["class"];
    if (kind == "TPV") {
        MarkSentenceSystemTime();
        // The fallback is turned back into degrees because the result is multiplied into radians
        // again; a missing lat keeps the old latitude.
        m_latitude = Number(report, "lat", m_latitude / DegreesToRadians) * DegreesToRadians;
        m_longitude = Number(report, "lon", m_longitude / DegreesToRadians) * DegreesToRadians;
        // altMSL is preferred, then alt, then the previous altitude.
        m_altitude = Number(report, "altMSL", Number(report, "alt", m_altitude));
        m_speed = Number(report, "speed", m_speed);
        m_heading = Number(report, "track", m_heading / DegreesToRadians) * DegreesToRadians;
        m_horizontalError = Number(report, "eph", m_horizontalError);
        m_verticalError = Number(report, "epv", m_verticalError);
        m_sphericalError = Number(report, "sep", m_sphericalError);
        const std::string time = report.contains("time") && report["time"].is_string()
            ? report["time"].get<std::string>()
            : std::string();
        // The fix time is updated even for a repeated instant; a time that fails to parse keeps
        // the previous one.
        if (const std::optional<double> at = ParseIsoTime(time))
            m_fixTime = DecodeDateTime(*at);
        // A second report of the same instant only adds to its fields.
        if (!time.empty() && time == m_lastTime)
            return;
        // Only a new instant re-evaluates validity and notifies. The fix is valid when mode is at
        // least 2 and a time was given.
        m_lastTime = time;
        SetPositionIsValid(Number(report, "mode", 0) >= 2 && !time.empty());
        DoGeodeticPosition();
    } else if (kind == "SKY" && report.contains("satellites") && report["satellites"].is_array()) {
        // Each SKY report replaces the whole list. Non-object entries are skipped, and entries
        // past SatelliteLimit are ignored.
        m_satellites.clear();
        for (const nlohmann::json &entry : report["satellites"]) {
            if (!entry.is_object() || m_satellites.size() >= SatelliteLimit)
                continue;
            TSatellite satellite;
            satellite.Info.PRN = static_cast<int>(Number(entry, "PRN", 0));
            satellite.Info.SNR = static_cast<int>(Number(entry, "ss", 0));
            // A missing elevation defaults to -90 degrees, straight below the horizon.
            satellite.Info.Elevation = Number(entry, "el", -90) * DegreesToRadians;
            satellite.Info.Azimuth = Number(entry, "az", 0) * DegreesToRadians;
            satellite.Used = entry.value("used", false);
            m_satellites.push_back(satellite);
        }
        DoVisibleSatellites();
        DoChannelSummary();
    }
}

bool TGpsdReceiver::GetSatellite(int index, TSatelliteInfo &info) const
{
    // The index follows the order of the last SKY report.
    if (index < 0 || index >= GetSatelliteCount())
        return false;
    info = m_satellites[static_cast<std::size_t>(index)].Info;
    return true;
}

bool TGpsdReceiver::GetSatelliteStatus(int prn, TSatelliteStatus &status) const
{
    // When a PRN repeats, the first entry wins. The second status field is always false and the
    // fourth always true; the third is true when the signal strength is positive.
    for (const TSatellite &satellite : m_satellites)
        if (satellite.Info.PRN == prn) {
            status = {satellite.Used, false, satellite.Info.SNR > 0, true};
            return true;
        }
    return false;
}

TGeodeticFix TGpsdReceiver::GetGeodeticPosition() const
{
    return {PositionIsValid(), m_latitude, m_longitude, m_altitude};
}

TPositionError TGpsdReceiver::GetPositionError() const
{
    return {PositionIsValid(), m_horizontalError, m_verticalError, m_sphericalError};
}

TVelocity TGpsdReceiver::GetVelocity() const
{
    return {PositionIsValid(), m_speed, m_heading};
}

std::optional<double> TGpsdReceiver::GetUTCTime()
{
    // No time is given without a valid fix, even though m_fixTime may hold the last parsed time.
    if (!PositionIsValid())
        return std::nullopt;
    return EncodeDateTime(m_fixTime);
}

} // namespace korva
