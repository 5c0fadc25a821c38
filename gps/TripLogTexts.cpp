/*
 * Formats trip log start times for display and builds the clipboard summary: one line per log,
 * from its name, short start time, reading count and duration.
 */
#include "gps/TripLogTexts.h"

#include "gps/GPSTime.h"
#include "model/Text1252.h"

namespace korva {

QDateTime DateTimeOf(double dateTime)
{
    const TSystemTime t = DecodeDateTime(dateTime);
    // Built as Qt::UTC so Qt adds no zone shift; the fields stay those of the clock the day count
    // came from.
    return QDateTime(QDate(t.Year, t.Month, t.Day),
                     QTime(t.Hour, t.Minute, t.Second, t.Millisecond), Qt::UTC);
}

QString StartTimeText(const TTripLog &log, bool longForm, const QLocale &locale)
{
    const double start = log.Header.StartTime;
    // When UTCToLocalTime gives no value, the UTC start is shown unchanged.
    const QDateTime local = DateTimeOf(UTCToLocalTime(start).value_or(start));
    if (longForm)
        return locale.toString(local, QStringLiteral("dddd d MMMM yyyy HH:mm:ss"));
    // toLower applies to the whole text, so "PM" becomes "pm".
    return locale.toString(local, locale.dateTimeFormat(QLocale::ShortFormat)).toLower();
}

QString TripLogClipboardText(const std::vector<const TTripLog *> &logs, const QLocale &locale)
{
    QStringList lines;
    for (const TTripLog *log : logs)
        lines << QStringLiteral("Trip Log \"")
                + QString::fromStdString(Cp1252ToUtf8(log->Header.Name))
                + QStringLiteral("\" started ") + StartTimeText(*log, false, locale)
                + QStringLiteral(" collecting ") + QString::number(log->Points.size())
                + QStringLiteral(" points for ") + QString::fromStdString(log->DurationText());
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace korva
