/*
 * Names imported logs from one base name, numbering each log after the first.
 */
#include "gps/TripLogImport.h"

#include "model/Text1252.h"

namespace korva {

std::string ImportedLogName(const QString &base, int number)
{
    const std::string suffix = number > 1 ? " #" + std::to_string(number) : std::string();
    std::string name = Utf8ToCp1252(base.toStdString());
    // The suffix is kept whole and the base is cut to fit; for number 12 the base keeps NameLength
    // - 4 bytes before " #12".
    name.resize(std::min(name.size(), TTripLogHeader::NameLength - suffix.size()));
    return name + suffix;
}

void NameImportedLogs(std::vector<std::unique_ptr<TTripLog>> &logs, const QString &base)
{
    for (std::size_t i = 0; i < logs.size(); ++i)
        logs[i]->Header.Name = ImportedLogName(base, static_cast<int>(i) + 1);
}

} // namespace korva
