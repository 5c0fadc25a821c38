/*
 * Reads GPX tracks into trip logs. TGpxReader walks the XML stream and counts element depth. Each
 * trk resets the name and type, and each trkseg collects trkpt elements that have both a time and
 * a valid position. finishSegment turns each segment into one log, filling in missing speed and
 * course from neighbouring points. ParseGpxTime reads GPX timestamps as day numbers. On a read
 * error, the segments finished so far and the open one are kept, with a warning.
 */
#include "gps/GpxImport.h"

#include "gps/GPSTime.h"
#include "gps/TripLogRecorder.h"
#include "model/Geodesy.h"

#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace korva {

namespace {

constexpr double Radians = std::numbers::pi / 180.0;

struct TGpxPoint
{
    TTripFix Fix;
    bool HasTime = false;
    bool HasPosition = false;
    bool HasSpeed = false;
    bool HasCourse = false;
};

// Reads exactly count ASCII digits starting at at. It fails if the text is too short or any
// character is not 0-9, so no sign or space is accepted.
std::optional<int> Digits(QStringView text, qsizetype at, qsizetype count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool Is(QStringView text, qsizetype at, char16_t c)
{
    return at < text.size() && text[at].unicode() == c;
}

// Accepts trimmed ASCII text of up to 64 characters with an optional leading plus, which
// from_chars alone rejects. Trailing characters, inf and nan are refused. For example, " +12.5 "
// gives 12.5 and "12.5m" gives nothing.
std::optional<double> Number(QStringView text)
{
    text = text.trimmed();
    char ascii[64];
    if (text.isEmpty() || text.size() > qsizetype(sizeof ascii))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 127)
            return std::nullopt;
        ascii[i] = static_cast<char>(c);
    }
    const char *begin = ascii + (ascii[0] == '+' ? 1 : 0), *end = ascii + text.size();
    double value = 0.0;
    const auto read = std::from_chars(begin, end, value);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(value)
        ? std::optional<double>(value)
        : std::nullopt;
}

// The step from a to b: metres per second and the heading, radians clockwise from north.
std::pair<double, double> Step(const TTripFix &a, const TTripFix &b)
{
    // The distance from the earth's centre to a serves as the radius. The angle differences become
    // a flat north/east step in metres.
    const TECEF at = GeodeticToECEF(a.Latitude, a.Longitude, a.Altitude);
    const double radius = std::sqrt(at.X * at.X + at.Y * at.Y + at.Z * at.Z);
    const double north = (b.Latitude - a.Latitude) * radius;
    const double east = (b.Longitude - a.Longitude) * std::cos(a.Latitude) * radius;
    // Times are in days, so the difference is scaled to seconds. A zero or negative interval gives
    // speed 0 but still a heading.
    const double seconds = (b.Time - a.Time) * SecondsPerDay;
    // atan2(east, north) measures from north toward east; a step due east gives pi/2.
    double heading = std::atan2(east, north);
    if (heading < 0)
        heading += 2 * std::numbers::pi;
    return {seconds > 0 ? std::hypot(north, east) / seconds : 0.0, heading};
}

class TGpxReader
{
public:
    TGpxReader(QIODevice &in, const QString &baseName, double syncTime)
        : m_xml(&in)
        , m_baseName(baseName)
        , m_syncTime(syncTime)
    { }

    TTripLogImport read();

private:
    void startElement();
    void endElement();
    void readPointValue(QStringView name);
    void finishSegment();

    QXmlStreamReader m_xml;
    QString m_baseName;
    double m_syncTime;
    TTripLogImport m_result;
    // Nesting level of the current element, with the root at 1.
    int m_depth = 0;
    int m_trackDepth = -1; // depth of the open <trk>, -1 outside
    bool m_inSegment = false;
    bool m_inPoint = false;
    QString m_trackName;
    int m_trackType = TripNeither;
    // Logs made so far from the current track, used to number their names.
    int m_trackLogs = 0;
    TGpxPoint m_point;
    // Accepted points of the open segment.
    std::vector<TGpxPoint> m_points;
};

TTripLogImport TGpxReader::read()
{
    // Only start and end elements are handled; text is read on demand by readElementText.
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++m_depth;
            startElement();
            break;
        case QXmlStreamReader::EndElement:
            endElement();
            --m_depth;
            break;
        default:
            break;
        }
    }
    if (m_xml.hasError()) {
        if (m_inSegment)
            finishSegment(); // what was read completely is kept
        // The warning names the line where reading stopped and uses CRLF breaks.
        m_result.Warning =
            QStringLiteral("The GPX file could not be read to its end (line %1: %2).\r\n"
                           "The readings before that point were kept.")
                .arg(m_xml.lineNumber())
                .arg(m_xml.errorString());
    }
    return std::move(m_result);
}

void TGpxReader::startElement()
{
    const QStringView name = m_xml.name();
    // A new trk resets the name, type and log counter, and its depth marks which elements are
    // track-level children.
    if (name == u"trk") {
        m_trackDepth = m_depth;
        m_trackName.clear();
        m_trackType = TripNeither;
        m_trackLogs = 0;
    } else if (name == u"trkseg" && m_trackDepth >= 0) {
        m_inSegment = true;
        m_points.clear();
    } else if (name == u"trkpt" && m_inSegment) {
        m_inPoint = true;
        m_point = {};
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const auto latitude = Number(attributes.value(QLatin1String("lat")));
        const auto longitude = Number(attributes.value(QLatin1String("lon")));
        // The position counts only when both attributes parse and lie within ±90 and ±180 degrees;
        // without it, the point is dropped at its end.
        m_point.HasPosition =
            latitude && longitude && std::fabs(*latitude) <= 90.0 && std::fabs(*longitude) <= 180.0;
        if (m_point.HasPosition) {
            m_point.Fix.Latitude = *latitude * Radians;
            m_point.Fix.Longitude = *longitude * Radians;
        }
    } else if (m_inPoint) {
        readPointValue(name);
    } else if (m_depth == m_trackDepth + 1 && !m_inSegment) {
        if (name == u"name") {
            m_trackName = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            --m_depth;
        } else if (name == u"type") {
            const QString type =
                m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            --m_depth;
            m_trackType = TripNeither;
            // Type texts are matched case-insensitively. An unknown text stays TripNeither, and if
            // several texts match, the last one wins.
            for (int t = 0; t < TripLogTypeCount; ++t)
                if (type.compare(QLatin1String(TripLogTypeText(t).data()), Qt::CaseInsensitive)
                    == 0)
                    m_trackType = t;
        }
    }
}

void TGpxReader::readPointValue(QStringView name)
{
    // <ele>, <time>, GPX 1.0's <speed> and <course>, and the same names in
    // any extension.
    const bool ele = name == u"ele", time = name == u"time", speed = name == u"speed",
               course = name == u"course";
    // Other elements inside trkpt are not consumed, so their children still reach this method;
    // that is how ele, time, speed or course inside extensions get read.
    if (!ele && !time && !speed && !course)
        return;
    const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
    --m_depth; // readElementText consumed the end element
    TTripFix &fix = m_point.Fix;
    if (time) {
        // The last time element in a point decides HasTime; an unparsable one clears it again.
        const auto utc = ParseGpxTime(text);
        m_point.HasTime = utc.has_value();
        fix.Time = utc.value_or(0.0);
    } else if (const auto value = Number(text)) {
        if (ele) {
            fix.Altitude = *value;
        } else if (speed && *value >= 0) {
            fix.Speed = *value;
            m_point.HasSpeed = true;
        } else if (course) {
            // Degrees are wrapped into 0..360 before conversion; for example, -90 becomes 270
            // degrees, about 4.712 rad.
            fix.Heading = std::fmod(*value, 360.0) * Radians;
            if (fix.Heading < 0)
                fix.Heading += 2 * std::numbers::pi;
            m_point.HasCourse = true;
        }
    }
}

void TGpxReader::endElement()
{
    const QStringView name = m_xml.name();
    if (name == u"trkpt" && m_inPoint) {
        m_inPoint = false;
        // Only points with both a time and a position are kept.
        if (m_point.HasTime && m_point.HasPosition)
            m_points.push_back(m_point);
    } else if (name == u"trkseg" && m_inSegment) {
        finishSegment();
    } else if (name == u"trk" && m_depth == m_trackDepth) {
        m_trackDepth = -1;
    }
}

void TGpxReader::finishSegment()
{
    m_inSegment = false;
    m_inPoint = false;
    auto log = std::make_unique<TTripLog>();
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        TGpxPoint &p = m_points[i];
        // A missing speed or course comes from the step from the previous point, or for the first
        // point the step to the second. A lone point keeps whatever values its fix already holds.
        if (!p.HasSpeed || !p.HasCourse) {
            const bool forward = i == 0;
            if (forward && m_points.size() < 2)
                continue;
            const auto [speed, heading] =
                forward ? Step(p.Fix, m_points[1].Fix) : Step(m_points[i - 1].Fix, p.Fix);
            if (!p.HasSpeed)
                p.Fix.Speed = speed;
            if (!p.HasCourse)
                p.Fix.Heading = heading;
        }
    }
    // After the fixes are recorded, non-increasing times are removed. A segment left empty makes
    // no log and does not advance the numbering.
    for (const TGpxPoint &p : m_points)
        RecordTripFix(*log, p.Fix);
    m_points.clear();
    log->RemoveNonIncreasingTimes();
    if (log->Points.empty())
        return;
    // Named from the track's name, or the file's base name when it has none, and numbered by
    // segment.
    log->Header.Name =
        ImportedLogName(m_trackName.isEmpty() ? m_baseName : m_trackName, ++m_trackLogs);
    log->Header.Type = static_cast<std::uint8_t>(m_trackType);
    log->Header.Downloaded = 1;
    log->Header.SyncTime = m_syncTime;
    m_result.Logs.push_back(std::move(log));
}

} // namespace

// Expects YYYY-MM-DD, then T, t or a space, then hh:mm:ss, an optional fraction and an optional
// zone, with nothing after. A seconds value of 60 is allowed. For example, a time part of
// 03:04:05.5+02:00 gives 11045.5 seconds, minus 7200 for the zone, so 3845.5/86400 is added to the
// date's day number.
std::optional<double> ParseGpxTime(QStringView text)
{
    text = text.trimmed();
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2),
               hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
               second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !Is(text, 4, u'-')
        || !Is(text, 7, u'-') || !(Is(text, 10, u'T') || Is(text, 10, u't') || Is(text, 10, u' '))
        || !Is(text, 13, u':') || !Is(text, 16, u':') || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    const std::optional<double> date = EncodeDate(*year, *month, *day);
    if (!date)
        return std::nullopt;
    double seconds = (*hour * 60.0 + *minute) * 60.0 + *second;
    qsizetype at = 19;
    if (Is(text, at, u'.') || Is(text, at, u',')) {
        double scale = 0.1;
        // Each digit after the point adds at a tenth of the previous weight; a point with no
        // digits is accepted.
        for (++at; at < text.size() && text[at].isDigit(); ++at, scale /= 10)
            seconds += (text[at].unicode() - u'0') * scale;
    }
    if (at < text.size() && (text[at] == u'Z' || text[at] == u'z')) {
        ++at;
    } else if (Is(text, at, u'+') || Is(text, at, u'-')) {
        const int sign = text[at] == u'+' ? 1 : -1;
        const auto zoneHours = Digits(text, at + 1, 2);
        const bool colon = Is(text, at + 3, u':');
        const auto zoneMinutes = Digits(text, at + (colon ? 4 : 3), 2);
        if (!zoneHours || !zoneMinutes || *zoneHours > 23 || *zoneMinutes > 59)
            return std::nullopt;
        // A positive offset means local time is ahead of UTC, so it is subtracted. The offset may
        // be written with or without a colon.
        seconds -= sign * (*zoneHours * 60.0 + *zoneMinutes) * 60.0;
        at += colon ? 6 : 5;
    }
    // Any leftover text makes the whole time invalid.
    if (at != text.size())
        return std::nullopt;
    // After the zone shift, seconds may be negative or exceed a day, which moves the result into
    // the neighbouring day.
    return *date + seconds / SecondsPerDay;
}

// baseName names logs from tracks without a name, and syncTime is copied into each log's header.
TTripLogImport ImportGpx(QIODevice &in, const QString &baseName, double syncTime)
{
    return TGpxReader(in, baseName, syncTime).read();
}

} // namespace korva
