#pragma once

// The bytes of trip logs on the clipboard: a 32-bit total size (these 4
// bytes included), a 32-bit count, then the logs as the diagram file stores
// them.

#include "model/TripLog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace korva {

inline constexpr const char *TripLogMimeType = "application/x-korva-triplog";

std::vector<std::uint8_t> EncodeTripLogClipboard(const std::vector<const TTripLog *> &logs);

// The logs of a clipboard block, each as the diagram file's reader leaves
// it; false, and nothing in logs, when the block's size or count does not
// match what it holds.
bool DecodeTripLogClipboard(const std::uint8_t *data, std::size_t size,
                            std::vector<std::unique_ptr<TTripLog>> &logs);

} // namespace korva
