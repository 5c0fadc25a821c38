/*
 * Writes a trip log as GPX 1.1 XML into a byte array: one track with a name and type, one segment,
 * and one trkpt per log point. Positions, altitudes and times are stored relative to the header's
 * base values and start time, and they are added back before writing. Angles are converted from
 * radians to degrees.
 */
#include "gps/GpxExport.h"

#include "gps/GPSTime.h"
#include "model/Text1252.h"

#include <QXmlStreamWriter>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace korva {

namespace {

constexpr double Degrees = 180.0 / std::numbers::pi;
const QString Extension = QStringLiteral("http://www.garmin.com/xmlschemas/TrackPointExtension/v2");

// Formats with printf rules into a 64-byte buffer; the digits and sign are ASCII, so the Latin-1
// conversion keeps them as they are.
QString Number(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

void WritePoint(QXmlStreamWriter &xml, const TTripLog &log, const TTripLogPoint &p)
{
    const TTripLogHeader &h = log.Header;
    xml.writeStartElement(QStringLiteral("trkpt"));
    xml.writeAttribute(QStringLiteral("lat"),
                       Number("%.9f", (h.BaseLatitude + p.Latitude) * Degrees));
    xml.writeAttribute(QStringLiteral("lon"),
                       Number("%.9f", (h.BaseLongitude + p.Longitude) * Degrees));
    xml.writeTextElement(QStringLiteral("ele"), Number("%.2f", h.BaseAltitude + p.Altitude));
    xml.writeTextElement(
        QStringLiteral("time"),
        QString::fromStdString(FormatIsoTime(DecodeDateTime(h.StartTime + p.Time))));
    // fmod keeps the sign, so negative headings are wrapped. For example, -0.5 rad is about -28.65
    // degrees and is written as 331.35.
    double course = std::fmod(p.Heading * Degrees, 360.0);
    if (course < 0)
        course += 360.0;
    // Speed and course go in an extension element under the prefix declared in TripLogGpx; the
    // three end calls close it, extensions and trkpt.
    xml.writeStartElement(QStringLiteral("extensions"));
    xml.writeStartElement(Extension, QStringLiteral("TrackPointExtension"));
    xml.writeTextElement(Extension, QStringLiteral("speed"), Number("%.2f", p.Speed));
    xml.writeTextElement(Extension, QStringLiteral("course"), Number("%.2f", course));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QByteArray TripLogGpx(const TTripLog &log)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("http://www.topografix.com/GPX/1/1"));
    xml.writeNamespace(Extension, QStringLiteral("gpxtpx"));
    xml.writeStartElement(QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("Korvara 6.0"));
    xml.writeStartElement(QStringLiteral("trk"));
    // The stored name is converted from Windows-1252 to UTF-8 first.
    xml.writeTextElement(QStringLiteral("name"),
                         QString::fromStdString(Cp1252ToUtf8(log.Header.Name)));
    xml.writeTextElement(
        QStringLiteral("type"),
        QString::fromLatin1(TripLogTypeText(log.Header.Type).data(),
                            static_cast<qsizetype>(TripLogTypeText(log.Header.Type).size())));
    xml.writeStartElement(QStringLiteral("trkseg"));
    for (const TTripLogPoint &p : log.Points)
        WritePoint(xml, log, p);
    // writeEndDocument also closes trkseg, trk and gpx, which were left open.
    xml.writeEndDocument();
    return bytes;
}

} // namespace korva
