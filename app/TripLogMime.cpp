/*
 * Turns trip logs into clipboard data in two forms: the block from EncodeTripLogClipboard under
 * TripLogMimeType, and a text form built from TripLogClipboardText for other programs.
 * OffersTripLogs only checks that the block's format is present. PasteTripLogMime hands the
 * block's bytes to the recorder and returns the recorder's count of pasted logs.
 */
#include "TripLogMime.h"

#include "files/TripLogClipboard.h"
#include "gps/TripLogRecorder.h"
#include "gps/TripLogTexts.h"

#include <QMimeData>

namespace korva {

std::unique_ptr<QMimeData> TripLogMimeData(const std::vector<const TTripLog *> &logs,
                                           const QLocale &locale)
{
    // The block is copied into the QByteArray, so the vector can go when this returns.
    const std::vector<std::uint8_t> block = EncodeTripLogClipboard(logs);
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(TripLogMimeType),
                  QByteArray(reinterpret_cast<const char *>(block.data()),
                             static_cast<qsizetype>(block.size())));
    data->setText(TripLogClipboardText(logs, locale));
    return data;
}

bool OffersTripLogs(const QMimeData *data)
{
    return data && data->hasFormat(QString::fromLatin1(TripLogMimeType));
}

int PasteTripLogMime(const QMimeData &data, TTripLogRecorder &recorder)
{
    const QByteArray block = data.data(QString::fromLatin1(TripLogMimeType));
    // An absent format gives an empty array, so the size passed is 0.
    return recorder.PasteTripLogs(reinterpret_cast<const std::uint8_t *>(block.constData()),
                                  static_cast<std::size_t>(block.size()));
}

} // namespace korva
