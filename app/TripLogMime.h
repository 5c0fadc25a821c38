#pragma once

// Trip logs on the clipboard: the logs as the document stores them, and a
// line of text per log for other programs.

#include "model/TripLog.h"

#include <QLocale>
#include <memory>
#include <vector>

class QMimeData;

namespace korva {

class TTripLogRecorder;

std::unique_ptr<QMimeData> TripLogMimeData(const std::vector<const TTripLog *> &logs,
                                           const QLocale &locale);
bool OffersTripLogs(const QMimeData *data);
// Appends the logs the data carries; -1 (nothing pasted) when the block is damaged.
int PasteTripLogMime(const QMimeData &data, TTripLogRecorder &recorder);

} // namespace korva
