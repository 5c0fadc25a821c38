/*
 * Builds and parses the clipboard block of trip logs. The encoder leaves a zero where the total
 * goes and patches it, low byte first, once the length is known.
 */
#include "TripLogClipboard.h"

#include "EmbeddedBlocks.h"
#include "FileKind.h"

namespace korva {

std::vector<std::uint8_t> EncodeTripLogClipboard(const std::vector<const TTripLog *> &logs)
{
    TByteWriter out;
    out.write(std::int32_t {0});
    out.write(static_cast<std::int32_t>(logs.size()));
    for (const TTripLog *log : logs)
        WriteTripLog(out, *log);
    std::vector<std::uint8_t> bytes = out.bytes();
    // One log of 40 bytes gives 4 + 4 + 40 = 48, stored as 48, 0, 0, 0.
    const auto total = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(total >> (8 * i));
    return bytes;
}

bool DecodeTripLogClipboard(const std::uint8_t *data, std::size_t size,
                            std::vector<std::unique_ptr<TTripLog>> &logs)
{
    TByteReader in(data, size);
    std::int32_t total = 0;
    std::vector<std::unique_ptr<TTripLog>> read;
    if (!in.read(total) || total < 0 || static_cast<std::size_t>(total) != size
        || !ReadTripLogs(in, CurrentDiagramVersion, read) || !in.atEnd())
        return false;
    // Logs are appended only after every check has passed, so a failed decode leaves logs
    // unchanged.
    for (auto &log : read)
        logs.push_back(std::move(log));
    return true;
}

} // namespace korva
