#pragma once

// Whether KorvaWin may look for a newer version by itself, when it last
// looked, and where: the binary settings value "UpdateCheck".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korva {

struct TUpdateCheckSettings
{
    // Longest feed address kept; a stored value claiming more is refused.
    static constexpr std::size_t MaxAddressLength = 2048;
    // An automatic check runs at most this often.
    static constexpr std::int64_t CheckInterval = 24 * 60 * 60;

    bool Allowed = false;
    std::int64_t LastCheck = 0; // seconds since 1970 (UTC); 0 = never
    std::string FeedAddress; // UTF-8

    bool operator==(const TUpdateCheckSettings &) const = default;
};

// Byte 0 the allowed flag, bytes 1-8 the last check (little-endian), bytes
// 9-10 the address length, then the address.
std::vector<std::uint8_t> EncodeUpdateCheck(const TUpdateCheckSettings &settings);
// False (the settings kept) for a value that is short, too long or whose
// address length disagrees with its size.
bool DecodeUpdateCheck(const std::vector<std::uint8_t> &bytes, TUpdateCheckSettings &settings);

// Whether an automatic check is due at the time given (seconds since 1970):
// allowed, with an address, and the last check a full interval ago (or in
// the future, after the clock was set back).
bool UpdateCheckDue(const TUpdateCheckSettings &settings, std::int64_t now);

} // namespace korva
