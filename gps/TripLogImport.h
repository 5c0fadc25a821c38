#pragma once

// What an import of trip logs from another program's file gives: the logs,
// each ended like a stopped recording, and a warning when the file was not
// read to its end.

#include "model/TripLog.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace korva {

struct TTripLogImport
{
    std::vector<std::unique_ptr<TTripLog>> Logs;
    QString Warning; // empty when the whole file was read
};

// Names the logs base, base " #2", base " #3"..., each within the 63 bytes
// a name may hold (base is UTF-8).
void NameImportedLogs(std::vector<std::unique_ptr<TTripLog>> &logs, const QString &base);
std::string ImportedLogName(const QString &base, int number);

} // namespace korva
