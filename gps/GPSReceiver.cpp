/*
 * Implements the protocol-independent base of a receiver: byte intake, connect and disconnect
 * state, fix acceptance, detection of gaps between fixes, a bounded raw-line history and the clock
 * offer. Descendants feed bytes to ReceiveByte and call the Do handlers, which update status
 * before raising the matching event handler. A clock difference found while a position message is
 * handled is only recorded. Receive asks the question after that byte's handling has returned, so
 * the prompt never runs in the middle of a message. The clock check runs at most once per receiver
 * object, because m_clockChecked is only ever set.
 */
#include "gps/GPSReceiver.h"

#include "gps/Geodesy.h"
#include "model/Prompter.h"

#include <cmath>
#include <cstdio>

namespace korva {

namespace {

// A raw line keeps at most this many bytes.
constexpr std::size_t RawLineLimit = 4096;
// Past this difference the receiver's date, not the computer's clock, is wrong.
constexpr double ClockOfferLimitDays = 1.0;

// Converts the difference in days to seconds with one decimal; for example, 0.0001 days reads
// "8.6". The actual time shown is the local time moved by the same difference.
std::string ClockQuestion(double localNow, double difference)
{
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.1f", difference * 86400.0);
    return "Your computer system's clock is off.\n\r\tSystem time: " + FormatDateTimeText(localNow)
        + "\n\r\tActual time: " + FormatDateTimeText(localNow + difference)
        + "\n\rThe difference is " + seconds
        + " seconds.\n\rWould you like to adjust your system's clock by this amount?";
}

std::string WrongDateMessage(double difference)
{
    char days[64];
    std::snprintf(days, sizeof days, "%.1f", std::fabs(difference));
    return std::string("The time from the GPS receiver differs from your computer system's clock "
                       "by ")
        + days + " days.\n\rThe receiver's date looks wrong, so the clock is left as it is.";
}

} // namespace

const char *StatusText(TGPSStatus status)
{
    // The order must match TGPSStatus. A value past the table gives empty text instead of reading
    // beyond it.
    static constexpr const char *Texts[] = {
        "Not Connected",
        "Polling Device",
        "Initializing",
        "Not an Earthmate GPS",
        "GPS data not Garmin proprietary",
        "Searching for Fix",
        "Tracking",
        "Downloading Logs",
    };
    const auto index = static_cast<std::size_t>(status);
    return index < std::size(Texts) ? Texts[index] : "";
}

const char *EventName(TGPSEvent event)
{
    // Indexed directly by the event's value, so every TGPSEvent needs an entry here, in
    // declaration order.
    static constexpr const char *Names[GPSEventCount] = {
        "OnReceiverID",        "OnGeodeticPosition",    "OnECEFPosition",      "OnChannelSummary",
        "OnVisibleSatellites", "OnUTCTimeMarkPulse",    "OnEEPROMUpdate",      "OnMessageOverrun",
        "OnForcedDisconnect",  "OnTrackHeader",         "OnTrackPoint",        "OnWayPoint",
        "OnEndTrackDownload",  "OnEndWaypointDownload", "OnSignalInterrupted", "OnRawDataUpdate",
    };
    return Names[static_cast<std::size_t>(event)];
}

TGPSReceiver::TGPSReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock, TPrompter &prompter)
    : m_port(std::move(port))
    , m_clock(clock)
    , m_prompter(prompter)
{
    // The base leaves DTR off when the port opens; a descendant that needs DTR turns it on through
    // SetSerialSettings.
    m_serial.EnableDTROnOpen = false;
}

TGPSReceiver::~TGPSReceiver() = default;

void TGPSReceiver::Receive(const std::uint8_t *data, std::size_t size)
{
    // The port is checked again before each byte. If handling a byte disconnects, as the end of a
    // download does, the rest of the chunk is not read.
    for (std::size_t i = 0; i < size && m_port->isOpen(); ++i) {
        ReceiveByte(data[i]);
        // The clock question waits until the message that raised it is handled.
        if (m_pendingClockDifference)
            AskClockQuestion();
    }
}

void TGPSReceiver::Connect()
{
    if (m_port->isOpen())
        return;
    // Clears the last fix time and the raw lines, so a gap or history from an earlier session does
    // not carry over. If opening fails, the status is left unchanged and ConnectError holds the
    // reason.
    m_lastFixTime = 0.0;
    m_rawLines.clear();
    m_connectError = m_port->open(m_serial);
    if (!m_connectError.empty())
        return;
    m_status = TGPSStatus::GSPolling;
}

void TGPSReceiver::Disconnect()
{
    // Resets the download mode, validity and status even when the port is already closed, so
    // calling it again does no harm.
    DownloadMode = TDownloadMode::None;
    m_positionIsValid = false;
    m_status = TGPSStatus::GSNotConnected;
    if (m_port->isOpen())
        m_port->close();
}

void TGPSReceiver::ConnectFailed(const std::string &reason)
{
    // Disconnect runs first, so the status becomes Not Connected; the reason then replaces any
    // earlier connect error.
    Disconnect();
    m_connectError = reason;
}

void TGPSReceiver::SetEvent(TGPSEvent event, TEventHandler handler)
{
    // An empty handler switches the event off, and Raise then does nothing for it.
    m_events[static_cast<std::size_t>(event)] = std::move(handler);
}

void TGPSReceiver::Raise(TGPSEvent event)
{
    if (const TEventHandler &handler = m_events[static_cast<std::size_t>(event)])
        handler(*this);
}

void TGPSReceiver::SetToleratedInterruption(std::int32_t seconds)
{
    // Zero or a negative value falls back to the 7-second default.
    m_toleratedInterruption = seconds <= 0 ? 7 : seconds;
}

void TGPSReceiver::SetSavedRawDataLines(std::int32_t lines)
{
    // At least one line is kept. Lowering the limit drops the oldest lines straight away.
    m_savedRawDataLines = lines < 1 ? 1 : lines;
    while (m_rawLines.size() > static_cast<std::size_t>(m_savedRawDataLines))
        m_rawLines.pop_front();
}

void TGPSReceiver::SetSerialSettings(const TSerialSettings &settings)
{
    Disconnect();
    m_serial = settings;
}

void TGPSReceiver::SignalInterrupted()
{
    m_positionIsValid = false;
    Raise(TGPSEvent::OnSignalInterrupted);
}

void TGPSReceiver::AddRawDataLine(std::string_view text)
{
    // Room is made before appending, so the list never grows past the limit. Trailing CR and LF
    // are stripped, and the text is cut to 4096 bytes.
    while (m_rawLines.size() >= static_cast<std::size_t>(m_savedRawDataLines))
        m_rawLines.pop_front();
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    m_rawLines.emplace_back(text.substr(0, RawLineLimit));
    Raise(TGPSEvent::OnRawDataUpdate);
}

void TGPSReceiver::DoReceiverID()
{
    // A new receiver identification clears the last fix time, so the first fix after it starts the
    // timing instead of counting as an interruption.
    m_lastFixTime = 0.0;
    Raise(TGPSEvent::OnReceiverID);
}

void TGPSReceiver::DoGeodeticPosition()
{
    const TSystemTime time = GetUTCSystemTime();
    // This step can only lower validity; descendants raise it before they call here. A fix whose
    // calendar time equals the previous message's time is treated as invalid, so a receiver
    // repeating a stale time does not count as tracking.
    m_positionIsValid = m_positionIsValid && !(time == m_lastGPSTime);
    m_lastGPSTime = time;
    // A valid fix checks the clock and means Tracking. An invalid one moves Tracking back to
    // Searching and leaves other statuses, such as Downloading, alone.
    if (m_positionIsValid) {
        CheckSystemClock();
        m_status = TGPSStatus::GSTracking;
    } else if (m_status == TGPSStatus::GSTracking) {
        m_status = TGPSStatus::GSSearchingForFix;
    }
    if (const std::optional<double> t = GetUTCTime()) {
        // Gaps compare in whole milliseconds, so a gap of exactly the tolerance is tolerated.
        const long long gapMs = std::llround(std::fabs(*t - m_lastFixTime) * 86400000.0);
        // A last fix time at or before FirstFixDay means no earlier fix, so this fix only starts
        // the timing.
        if (m_lastFixTime > FirstFixDay && gapMs > 1000LL * m_toleratedInterruption) {
            m_lastFixTime = 0.0;
            SignalInterrupted();
        } else {
            m_lastFixTime = *t;
        }
    }
    Raise(TGPSEvent::OnGeodeticPosition);
}

void TGPSReceiver::DoECEFPosition()
{
    if (m_positionIsValid)
        m_status = TGPSStatus::GSTracking;
    Raise(TGPSEvent::OnECEFPosition);
}

void TGPSReceiver::DoTrackHeader()
{
    m_status = TGPSStatus::GSDownloading;
    Raise(TGPSEvent::OnTrackHeader);
}

void TGPSReceiver::CheckSystemClock()
{
    // Returns when offering is off, when the check has already run, or when there is no valid fix.
    // The check is also skipped without being marked done when the fix has no time.
    if (!OfferToUpdateSystemTime || m_clockChecked || !m_positionIsValid)
        return;
    const std::optional<double> gps = GetUTCTime();
    if (!gps)
        return;
    m_clockChecked = true;
    // Compares against the computer's clock as read when the message began, so the time spent
    // handling the message does not count toward the difference.
    const double difference = *gps - m_sentenceSystemTime;
    // Compared in whole seconds: with a tolerance of 5, a difference of 5.4 s is accepted and 5.6
    // s raises the question.
    if (std::llround(std::fabs(difference) * 86400.0) > static_cast<long long>(SecondsTolerance))
        m_pendingClockDifference = difference;
}

void TGPSReceiver::AskClockQuestion()
{
    const double difference = *m_pendingClockDifference;
    // Cleared first, so the question is asked once for each difference that was detected.
    m_pendingClockDifference.reset();
    // A difference of more than a day gives only a warning, and the clock is not touched.
    if (std::fabs(difference) > ClockOfferLimitDays) {
        m_prompter.ask(TMessageKind::Warning, WrongDateMessage(difference), BtnOk);
        return;
    }
    if (m_prompter.askTitled(UpdateSystemTimeCaption, TMessageKind::Confirmation,
                             ClockQuestion(m_clock.LocalNow(), difference), BtnYes | BtnNo)
        != TAnswer::Yes)
        return;
    // The difference is added to the clock's present UTC rather than to the fix time, so the time
    // spent answering the question is not lost.
    const std::string refusal = m_clock.SetUTC(m_clock.UTCNow() + difference);
    if (!refusal.empty())
        m_prompter.ask(TMessageKind::Error, "The system clock could not be set.\n\r" + refusal,
                       BtnOk);
}

TGeodeticFix TGPSReceiver::GetExtrapolatedPosition() const
{
    const double now = m_clock.UTCNow();
    TGeodeticFix fix = GetGeodeticPosition();
    const TVelocity velocity = GetVelocity();
    fix.Valid = fix.Valid && velocity.Valid;
    // Extrapolation needs both a valid fix and a valid velocity, and a speed above 1 m/s.
    // Otherwise the fix is returned as it is, and Valid may be false.
    if (!fix.Valid || velocity.Speed <= 1.0)
        return fix;
    const TECEF e = GeodeticToECEF(fix.Latitude, fix.Longitude, fix.Altitude);
    const double radius = std::sqrt(e.X * e.X + e.Y * e.Y + e.Z * e.Z);
    // Distance travelled since the message began, divided by the ECEF radius of the fix, gives the
    // angle moved in radians. For example, 10 m/s for 2 s over 6,371,000 m is about 3.1e-6. An arc
    // of 0.000157 or more, about 1 km at that radius, is not applied, and neither is one that is
    // zero or negative.
    const double arc = (now - m_sentenceSystemTime) * 86400.0 * velocity.Speed / radius;
    if (arc > 0.0 && arc < 0.000157) {
        // Heading is clockwise from north, so sin gives the east part. Dividing by cos of the
        // latitude widens the longitude step as east-west circles shrink toward the poles.
        fix.Longitude += std::sin(velocity.Heading) * arc / std::cos(fix.Latitude);
        fix.Latitude += std::cos(velocity.Heading) * arc;
    }
    return fix;
}

} // namespace korva
