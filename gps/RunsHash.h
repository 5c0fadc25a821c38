#pragma once

// Hashing of the values the runs' caches are keyed by.

#include <cstdint>
#include <cstring>

namespace korva {

inline std::uint64_t HashMix(std::uint64_t hash, std::uint64_t word)
{
    hash ^= word + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    hash *= 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 33);
}

// The bits of a value of at most 8 bytes.
template<class T> std::uint64_t HashWord(T v)
{
    static_assert(sizeof(T) <= sizeof(std::uint64_t));
    std::uint64_t w = 0;
    std::memcpy(&w, &v, sizeof v);
    return w;
}

} // namespace korva
