/*
 * Turns a trip log into a tab-separated table and writes bytes to disk. TripLogExportName proposes
 * the file name, TripLogTable builds the whole file in memory, and WriteExportFile stores it in
 * one step, so the table is built before anything is written.
 */
#include "gps/TripLogExport.h"

#include "files/SafeFileName.h"
#include "gps/TripLogTexts.h"
#include "model/Text1252.h"

#include <QSaveFile>
#include <charconv>
#include <cmath>

namespace korva {

namespace {

// Fixed decimals as printf's "%.*f" gives them.
void AppendFixed(std::string &out, double value, int decimals)
{
    // std::to_chars ignores the locale, so the decimal mark is a point whatever the user's
    // settings.
    char text[64];
    const auto done =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (done.ec == std::errc())
        out.append(text, done.ptr);
    else
        out += std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
}

} // namespace

QString TripLogExportName(const TTripLog &log)
{
    return QString::fromStdString(
        Cp1252ToUtf8(SafeFileName("Trip Log " + log.Header.Name + ".TSV")));
}

QByteArray TripLogTable(const TTripLog &log, const QLocale &locale)
{
    const TTripLogHeader &h = log.Header;
    std::string out = Cp1252ToUtf8(h.Name) + " started at "
        + StartTimeText(log, true, locale).toStdString()
        + "\r\n\"Time (seconds)\"\t\"East Longitude (radians)\"\t\"North Latitude (radians)\"\t"
          "\"Altitude (m)\"\t\"Speed (m/s)\"\t\"Heading (radians)\"\r\n";
    out.reserve(out.size() + log.Points.size() * 72);
    for (const TTripLogPoint &p : log.Points) {
        // Times are stored as days since the start, so multiplying by SecondsPerDay gives seconds;
        // a reading 90 seconds in prints as 90.0.
        AppendFixed(out, p.Time * SecondsPerDay, 1);
        out += '\t';
        // Readings hold offsets from the header's base position, so the absolute value is the base
        // plus the offset.
        AppendFixed(out, h.BaseLongitude + p.Longitude, 9);
        out += '\t';
        AppendFixed(out, h.BaseLatitude + p.Latitude, 9);
        out += '\t';
        AppendFixed(out, h.BaseAltitude + p.Altitude, 2);
        out += '\t';
        AppendFixed(out, p.Speed, 2);
        out += '\t';
        AppendFixed(out, p.Heading, 4);
        out += "\r\n";
    }
    return QByteArray::fromStdString(out);
}

QString WriteExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace korva
