/*
 * Stores update-check settings as an 11-byte header followed by the feed address, and reads them
 * back only when the recorded length matches the size. UpdateCheckDue then decides from those
 * settings whether an automatic check should run now.
 */
#include "UpdateCheckSettings.h"

#include <algorithm>

namespace korva {

namespace {

constexpr std::size_t kHeaderSize = 11;

} // namespace

std::vector<std::uint8_t> EncodeUpdateCheck(const TUpdateCheckSettings &settings)
{
    const std::size_t length =
        std::min(settings.FeedAddress.size(), TUpdateCheckSettings::MaxAddressLength);
    std::vector<std::uint8_t> bytes(kHeaderSize + length);
    bytes[0] = settings.Allowed ? 1 : 0;
    // Converting to unsigned makes the shifts yield the two's-complement bytes, least significant
    // first.
    const auto last = static_cast<std::uint64_t>(settings.LastCheck);
    for (int i = 0; i < 8; ++i)
        bytes[1 + i] = static_cast<std::uint8_t>(last >> (8 * i));
    // The length is capped at 2048, so it fits in two bytes: 300 is stored as 44, 1.
    bytes[9] = static_cast<std::uint8_t>(length);
    bytes[10] = static_cast<std::uint8_t>(length >> 8);
    std::copy_n(settings.FeedAddress.begin(), length, bytes.begin() + kHeaderSize);
    return bytes;
}

bool DecodeUpdateCheck(const std::vector<std::uint8_t> &bytes, TUpdateCheckSettings &settings)
{
    if (bytes.size() < kHeaderSize)
        return false;
    const std::size_t length = bytes[9] | (std::size_t(bytes[10]) << 8);
    // Both checks happen before anything is assigned, so a refused value leaves settings
    // untouched.
    if (length > TUpdateCheckSettings::MaxAddressLength || bytes.size() != kHeaderSize + length)
        return false;
    std::uint64_t last = 0;
    for (int i = 0; i < 8; ++i)
        last |= std::uint64_t(bytes[1 + i]) << (8 * i);
    settings.Allowed = bytes[0] != 0;
    settings.LastCheck = static_cast<std::int64_t>(last);
    settings.FeedAddress.assign(bytes.begin() + kHeaderSize, bytes.end());
    return true;
}

bool UpdateCheckDue(const TUpdateCheckSettings &settings, std::int64_t now)
{
    if (!settings.Allowed || settings.FeedAddress.empty())
        return false;
    // With a last check at 1000, now = 87400 is due (86400 elapsed) and now = 50000 is not. A last
    // check later than now is also due.
    return settings.LastCheck > now
        || now - settings.LastCheck >= TUpdateCheckSettings::CheckInterval;
}

} // namespace korva
