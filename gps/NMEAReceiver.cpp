/*
 * Turns the byte stream from a serial GPS port into position, velocity, time and satellite data.
 * ReceiveByte gathers bytes from a "$" up to a line break, or up to the length cap, in m_sentence.
 * SentenceComplete then logs the raw line, checks the checksum and passes the fields, through a
 * TFieldReader, to the reader for the sentence type. The RMC and GGA readers fill the shared
 * position, speed, heading, altitude and fix-time members, GSV and GSA fill per-talker satellite
 * lists, and the Get methods read those members back. A malformed number throws TBadNumber, which
 * SentenceComplete turns into a signal interruption.
 */
#include "gps/NMEAReceiver.h"

#include "gps/NMEASentence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace korva {

namespace {

// A sentence is closed at this length; the rest up to the line break is dropped.
constexpr std::size_t SentenceLimit = 4096;
// Satellite counts and message numbers above this are not believed.
constexpr int CountLimit = 255;
constexpr double DegreesToRadians = std::numbers::pi / 180.0;
constexpr double FeetToMetres = 12 * 0.0254;
constexpr double YardsToMetres = 36 * 0.0254;

struct TBadNumber
{
};

// Digits and Number turn a failed parse into TBadNumber, so a reader can abandon the whole
// sentence from any depth; SentenceComplete catches it.
int Digits(std::string_view text)
{
    if (const std::optional<int> value = ReadDigits(text))
        return *value;
    throw TBadNumber {};
}

double Number(std::string_view text)
{
    if (const std::optional<double> value = ReadNumber(text))
        return *value;
    throw TBadNumber {};
}

// Any unit other than feet or yards, an empty one included, leaves the value unchanged as metres.
double InUnit(double value, std::string_view unit)
{
    if (!unit.empty() && unit.front() == 'F')
        return value * FeetToMetres;
    if (!unit.empty() && unit.front() == 'Y')
        return value * YardsToMetres;
    return value;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // OR-ing with 0x20 folds ASCII upper-case letters onto lower case, so "gp" matches
               // "GP".
               return (x | 0x20) == (y | 0x20);
           });
}

bool IsKnownTalker(std::string_view talker)
{
    static constexpr std::array<std::string_view, 7> Talkers = {"GP", "GN", "GL", "GA",
                                                                "GB", "BD", "IN"};
    return std::any_of(Talkers.begin(), Talkers.end(),
                       [&](std::string_view t) { return EqualNoCase(t, talker); });
}

} // namespace

// The fields of one sentence, taken in turn; past the last one every field is empty.
class TNMEAStandardGPSReceiver::TFieldReader
{
public:
    explicit TFieldReader(std::string_view sentence)
        : m_fields(NMEAFields(sentence))
    { }
    std::string_view next()
    {
        return m_next < m_fields.size() ? m_fields[m_next++] : std::string_view();
    }
    void skip(int count)
    {
        // Never moves past the end, so later next() calls keep returning empty fields.
        m_next = std::min(m_fields.size(), m_next + static_cast<std::size_t>(count));
    }

private:
    std::vector<std::string_view> m_fields;
    // Starts at 1 because field 0 is the sentence identifier, so the first next() gives the first
    // data field.
    std::size_t m_next = 1;
};

TNMEAStandardGPSReceiver::TNMEAStandardGPSReceiver(std::unique_ptr<TGPSPort> port, TGPSClock &clock,
                                                   TPrompter &prompter)
    : TGPSReceiver(std::move(port), clock, prompter)
{
    // 4800 baud with RTS/CTS handshaking, and DTR is not raised when the port opens.
    TSerialSettings serial;
    serial.Baud = 4800;
    serial.EnableDTROnOpen = false;
    serial.HWFlowOptions = HwUseRTS | HwRequireCTS;
    SetSerialSettings(serial);
}

void TNMEAStandardGPSReceiver::Connect()
{
    if (Connected())
        return;
    TGPSReceiver::Connect();
    // A new connection may be to a different receiver, so the day/month order is learnt again and
    // any half-built sentence is dropped.
    m_dateOrder = TDateOrder::Unknown;
    m_sentence.clear();
    m_skipToBreak = false;
}

void TNMEAStandardGPSReceiver::ReceiveByte(std::uint8_t byte)
{
    const bool lineBreak = byte == '\r' || byte == '\n';
    // After an overlong sentence, everything up to and including the next line break is discarded,
    // so its tail is not read as a new sentence.
    if (m_skipToBreak) {
        m_skipToBreak = !lineBreak;
        return;
    }
    // Bytes before a "$" are ignored, so noise or half a line at start-up never begins a sentence.
    if (m_sentence.empty() && byte != '$')
        return;
    m_sentence.push_back(static_cast<char>(byte));
    // The line break is kept in the sentence, and NMEAFields stops at it. A CR LF pair closes on
    // the CR; the LF is then dropped because no "$" precedes it.
    if (lineBreak) {
        SentenceComplete();
    } else if (m_sentence.size() >= SentenceLimit) {
        SentenceComplete();
        m_skipToBreak = true;
    }
}

void TNMEAStandardGPSReceiver::SentenceComplete()
{
    // Moved out and then cleared, because a moved-from string is not guaranteed to be empty and
    // the next byte must start afresh.
    const std::string sentence = std::move(m_sentence);
    m_sentence.clear();
    AddRawDataLine(sentence);
    // A sentence that fails its checksum also drops the current fix instead of being skipped
    // silently.
    if (!NMEAChecksumOk(sentence)) {
        SetPositionIsValid(false);
        SetStatus(TGPSStatus::GSSearchingForFix);
        return;
    }
    // Needs at least "$", a two-letter talker and a three-letter type for the substrings below.
    if (sentence.size() < 6)
        return;
    const std::string_view talker = std::string_view(sentence).substr(1, 2);
    const std::string_view type = std::string_view(sentence).substr(3, 3);
    TFieldReader fields(sentence);
    try {
        // PGRME has no talker, so it is matched on its whole prefix before any talker test.
        // Without AnyTalker, only GP sentences are read.
        if (EqualNoCase(sentence.substr(0, 6), "$PGRME"))
            ReadPGRME(fields);
        else if (EqualNoCase(talker, "GP") || (AnyTalker && IsKnownTalker(talker)))
            ReadSentence(talker, type, fields);
    } catch (const TBadNumber &) {
        // A bad number is handled like a gap in the data; any fields stored before the throw keep
        // their new values.
        SignalInterrupted();
    }
}

void TNMEAStandardGPSReceiver::ReadSentence(std::string_view talker, std::string_view type,
                                            TFieldReader &fields)
{
    if (EqualNoCase(type, "RMC")) {
        // A copy of the reader peeks at the time field without moving the original, which the full
        // reader then starts from.
        TFieldReader peek = fields;
        if (!RepeatsInstant(talker, peek.next(), m_rmcTalker, m_rmcTime))
            ReadRMC(fields);
    } else if (EqualNoCase(type, "GGA")) {
        TFieldReader peek = fields;
        if (!RepeatsInstant(talker, peek.next(), m_ggaTalker, m_ggaTime))
            ReadGGA(fields);
    } else if (EqualNoCase(type, "GSV")) {
        ReadGSV(fields, SatellitesOf(talker));
    } else if (EqualNoCase(type, "GSA")) {
        ReadGSA(fields, SatellitesOf(talker));
    }
}

bool TNMEAStandardGPSReceiver::RepeatsInstant(std::string_view talker, std::string_view time,
                                              std::string &lastTalker, std::string &lastTime)
{
    // A repeat is the same non-empty time from a different talker, such as GNRMC and then GPRMC
    // both at 123519. Only a non-repeat updates the remembered talker and time.
    const bool repeats = !time.empty() && time == lastTime && !EqualNoCase(talker, lastTalker);
    if (!repeats) {
        lastTalker = talker;
        lastTime = time;
    }
    return repeats;
}

TNMEAStandardGPSReceiver::TTalkerSatellites &
TNMEAStandardGPSReceiver::SatellitesOf(std::string_view talker)
{
    // A talker is added the first time it is seen and is never removed, so satellite indices stay
    // grouped by talker in order of first arrival.
    for (TTalkerSatellites &entry : m_talkers)
        if (EqualNoCase(entry.Talker, talker))
            return entry;
    m_talkers.push_back({std::string(talker), {}, {}});
    return m_talkers.back();
}

void TNMEAStandardGPSReceiver::ReadPosition(TFieldReader &fields)
{
    const std::string_view latitude = fields.next();
    const std::string_view north = fields.next();
    // An empty field keeps the previous latitude; the same holds for longitude below.
    if (!latitude.empty()) {
        // NMEA packs degrees and minutes as ddmm.mmmm, and dddmm.mmmm for longitude: 4807.038
        // gives 48 + 7.038/60 = 48.1173 degrees, which is then converted to radians. Any
        // hemisphere letter other than S or W leaves the value positive.
        const double value =
            (Number(latitude.substr(std::min<std::size_t>(2, latitude.size()))) / 60.0
             + Digits(latitude.substr(0, 2)))
            * DegreesToRadians;
        m_latitude = !north.empty() && north.front() == 'S' ? -value : value;
    }
    const std::string_view longitude = fields.next();
    const std::string_view east = fields.next();
    if (!longitude.empty()) {
        const double value =
            (Number(longitude.substr(std::min<std::size_t>(3, longitude.size()))) / 60.0
             + Digits(longitude.substr(0, 3)))
            * DegreesToRadians;
        m_longitude = !east.empty() && east.front() == 'W' ? -value : value;
    }
}

void TNMEAStandardGPSReceiver::ReadRMC(TFieldReader &fields)
{
    // The system time is marked for every RMC, before any field can throw.
    MarkSentenceSystemTime();
    if (const std::string_view time = fields.next(); !time.empty()) {
        int hour = Digits(time.substr(0, 2));
        int minute = Digits(time.substr(std::min<std::size_t>(2, time.size()), 2));
        int second = Digits(time.substr(std::min<std::size_t>(4, time.size()), 2));
        // Fractional seconds follow the sixth character: 123519.25 gives 250 ms. Each unit carries
        // into the one above it, so .9996 rounds to 1000 ms and becomes a whole second. The hour
        // may then reach 24, which ReadRMCDate folds into the day when a date field is present.
        int millisecond =
            time.size() > 6 ? static_cast<int>(std::lround(Number(time.substr(6)) * 1000)) : 0;
        if (millisecond < 0 || millisecond > 1000000)
            throw TBadNumber {};
        second += millisecond / 1000;
        minute += second / 60;
        hour += minute / 60;
        m_fixTime.Hour = static_cast<std::uint16_t>(hour);
        m_fixTime.Minute = static_cast<std::uint16_t>(minute % 60);
        m_fixTime.Second = static_cast<std::uint16_t>(second % 60);
        m_fixTime.Millisecond = static_cast<std::uint16_t>(millisecond % 1000);
    }
    // The validity from before this sentence is kept to decide below whether to report a position.
    const bool previousValid = PositionIsValid();
    const std::string_view status = fields.next();
    const bool valid = !status.empty() && (status.front() == 'A' || status.front() == 'a');
    SetPositionIsValid(valid);
    if (!valid)
        SetStatus(TGPSStatus::GSSearchingForFix);
    ReadPosition(fields);
    if (const std::string_view knots = fields.next(); !knots.empty())
        m_speed = Number(knots) * 1852.0 / 3600.0;
    if (const std::string_view course = fields.next(); !course.empty())
        m_heading = Number(course) * DegreesToRadians;
    if (const std::string_view date = fields.next(); !date.empty())
        ReadRMCDate(date);
    // The first valid RMC after an invalid one reports no position and the next one does. Invalid
    // sentences still report, so the loss of a fix is passed on too.
    if (previousValid || !valid)
        DoGeodeticPosition();
}

void TNMEAStandardGPSReceiver::ReadRMCDate(std::string_view date)
{
    int day = Digits(date.substr(0, 2));
    const int month = Digits(date.substr(std::min<std::size_t>(2, date.size()), 2));
    // Two-digit years are taken as 2000 onward.
    const int year = 2000 + Digits(date.substr(std::min<std::size_t>(4, date.size()), 2));
    day += m_fixTime.Hour / 24;
    m_fixTime.Hour %= 24;
    m_fixTime.Day = static_cast<std::uint16_t>(day);
    m_fixTime.Month = static_cast<std::uint16_t>(month);
    m_fixTime.Year = static_cast<std::uint16_t>(year);
    m_fixTime.DayOfWeek = 0;
    // The order is decided once per connection. A second field above 12 means month first, and a
    // first field above 12 means day first. When both are 12 or less, month first is chosen only
    // if swapping brings the date nearer the clock's local time and to within 1.0 of it. For
    // example, 05 and 03 with the clock on 3 May swap to month first.
    if (m_dateOrder == TDateOrder::Unknown) {
        if (month > 12) {
            m_dateOrder = TDateOrder::MonthFirst;
        } else if (day > 12) {
            m_dateOrder = TDateOrder::DayFirst;
        } else {
            TSystemTime exchanged = m_fixTime;
            std::swap(exchanged.Day, exchanged.Month);
            const std::optional<double> asRead = EncodeDateTime(m_fixTime);
            const std::optional<double> swapped = EncodeDateTime(exchanged);
            m_dateOrder = TDateOrder::DayFirst;
            if (asRead && swapped) {
                const double now = Clock().LocalNow();
                if (std::fabs(*swapped - now) < std::fabs(*asRead - now)
                    && std::fabs(*swapped - now) <= 1.0)
                    m_dateOrder = TDateOrder::MonthFirst;
            }
        }
    }
    // The order learnt here is applied to every later date as well.
    if (m_dateOrder == TDateOrder::MonthFirst)
        std::swap(m_fixTime.Day, m_fixTime.Month);
}

void TNMEAStandardGPSReceiver::ReadGGA(TFieldReader &fields)
{
    // Skips the time, then reads the position, skips quality, satellites in use and dilution, and
    // reads the altitude with its unit.
    fields.skip(1);
    ReadPosition(fields);
    fields.skip(3);
    const std::string_view altitude = fields.next();
    const std::string_view unit = fields.next();
    if (!altitude.empty())
        m_altitude = InUnit(Number(altitude), unit);
}

void TNMEAStandardGPSReceiver::ReadGSV(TFieldReader &fields, TTalkerSatellites &talker)
{
    fields.skip(1);
    const std::string_view number = fields.next();
    const std::string_view inView = fields.next();
    const int n = number.empty() ? 0 : Digits(number);
    const int count = inView.empty() ? 0 : Digits(inView);
    if (n > CountLimit || count > CountLimit)
        throw TBadNumber {};
    auto &satellites = talker.Satellites;
    // A first message, or a change in the count in view, restarts the list with blank entries;
    // later messages of the same cycle fill their slots in place.
    if (n == 1 || static_cast<std::size_t>(count) != satellites.size())
        satellites.assign(static_cast<std::size_t>(count), {});
    // Message n fills slots 4(n-1) to 4(n-1)+3, capped at count-1: with 10 in view, message 3
    // fills slots 8 and 9. Message 0, or a number past the count, fills nothing.
    for (int i = (n - 1) * 4; n >= 1 && i <= std::min((n - 1) * 4 + 3, count - 1); ++i) {
        auto &[info, tracked] = satellites[static_cast<std::size_t>(i)];
        const std::string_view prn = fields.next();
        const std::string_view elevation = fields.next();
        const std::string_view azimuth = fields.next();
        const std::string_view snr = fields.next();
        info.PRN = prn.empty() ? 0 : Digits(prn);
        info.Elevation =
            elevation.empty() ? -std::numbers::pi / 2 : Number(elevation) * DegreesToRadians;
        info.Azimuth = azimuth.empty() ? 0.0 : Number(azimuth) * DegreesToRadians;
        tracked = !snr.empty();
        info.SNR = tracked ? Digits(snr) : 0;
    }
    DoVisibleSatellites();
    DoChannelSummary();
}

void TNMEAStandardGPSReceiver::ReadGSA(TFieldReader &fields, TTalkerSatellites &talker)
{
    // Skips the selection mode and the fix type; the next twelve fields are the PRNs used in the
    // fix, and empty ones are not stored.
    fields.skip(2);
    talker.UsedPRNs.clear();
    for (int i = 0; i < 12; ++i)
        if (const std::string_view prn = fields.next(); !prn.empty())
            talker.UsedPRNs.push_back(Digits(prn));
}

void TNMEAStandardGPSReceiver::ReadPGRME(TFieldReader &fields)
{
    // Horizontal, vertical and spherical error, each followed by its unit; an empty value keeps
    // the previous figure.
    for (double *error : {&m_horizontalError, &m_verticalError, &m_sphericalError}) {
        const std::string_view value = fields.next();
        const std::string_view unit = fields.next();
        if (!value.empty())
            *error = InUnit(Number(value), unit);
    }
}

int TNMEAStandardGPSReceiver::GetSatelliteCount() const
{
    // Each talker's list counts, so a satellite reported by two talkers is counted twice.
    std::size_t count = 0;
    for (const TTalkerSatellites &talker : m_talkers)
        count += talker.Satellites.size();
    return static_cast<int>(count);
}

// The index runs across the talkers in m_talkers order: with lists of 3 and 5, index 4 is the
// second talker's satellite 1.
bool TNMEAStandardGPSReceiver::GetSatellite(int index, TSatelliteInfo &info) const
{
    if (index < 0)
        return false;
    auto i = static_cast<std::size_t>(index);
    for (const TTalkerSatellites &talker : m_talkers) {
        if (i < talker.Satellites.size()) {
            info = talker.Satellites[i].first;
            return true;
        }
        i -= talker.Satellites.size();
    }
    return false;
}

bool TNMEAStandardGPSReceiver::GetSatelliteStatus(int prn, TSatelliteStatus &status) const
{
    // The first entry with that PRN in any talker is used; it counts as used when any talker's GSA
    // listed it.
    for (const TTalkerSatellites &talker : m_talkers) {
        for (const auto &[info, tracked] : talker.Satellites) {
            if (info.PRN != prn)
                continue;
            status = {};
            status.Tracked = tracked;
            status.Ephemeris = true;
            for (const TTalkerSatellites &other : m_talkers)
                status.Used = status.Used
                    || std::find(other.UsedPRNs.begin(), other.UsedPRNs.end(), prn)
                        != other.UsedPRNs.end();
            return true;
        }
    }
    return false;
}

TGeodeticFix TNMEAStandardGPSReceiver::GetGeodeticPosition() const
{
    return {PositionIsValid(), m_latitude, m_longitude, m_altitude};
}

TPositionError TNMEAStandardGPSReceiver::GetPositionError() const
{
    // The error estimates count only when the fix is valid and at least one of them is positive.
    const bool any = m_horizontalError > 0 || m_verticalError > 0 || m_sphericalError > 0;
    return {PositionIsValid() && any, m_horizontalError, m_verticalError, m_sphericalError};
}

TVelocity TNMEAStandardGPSReceiver::GetVelocity() const
{
    return {PositionIsValid(), m_speed, m_heading};
}

std::optional<double> TNMEAStandardGPSReceiver::GetUTCTime()
{
    // A fix time that cannot be encoded signals an interruption even when the position is invalid
    // and nothing is returned.
    const std::optional<double> time = EncodeDateTime(m_fixTime);
    if (!time)
        SignalInterrupted();
    if (!PositionIsValid())
        return std::nullopt;
    return time;
}

} // namespace korva
