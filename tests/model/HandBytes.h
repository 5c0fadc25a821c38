#pragma once

// Record bytes written by hand at fixed offsets, little-endian, without going
// through the codecs under test.

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace korva::test {

// A record image. Every byte starts as junk; the bytes of the fields written
// through this class are remembered, so expected() is what an encoder must
// write back: the same fields, and zero in every pad and text tail.
class HandBytes
{
public:
    static constexpr std::uint8_t Junk = 0xEE;

    explicit HandBytes(std::size_t size)
        : m_bytes(size, Junk)
        , m_written(size, false)
    { }

    void u8(std::size_t at, std::uint8_t v) { set(at, v); }
    void u16(std::size_t at, std::uint16_t v) { le(at, v, 2); }
    void i32(std::size_t at, std::int32_t v) { le(at, static_cast<std::uint32_t>(v), 4); }
    void u32(std::size_t at, std::uint32_t v) { le(at, v, 4); }
    void f32(std::size_t at, float v) { le(at, std::bit_cast<std::uint32_t>(v), 4); }
    void f64(std::size_t at, double v) { le(at, std::bit_cast<std::uint64_t>(v), 8); }
    // A length byte and the characters; the tail of the field stays junk.
    void text(std::size_t at, std::string_view s)
    {
        set(at, static_cast<std::uint8_t>(s.size()));
        for (std::size_t i = 0; i < s.size(); ++i)
            set(at + 1 + i, static_cast<std::uint8_t>(s[i]));
    }

    const std::uint8_t *data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }

    std::vector<std::uint8_t> expected() const
    {
        std::vector<std::uint8_t> e(m_bytes.size(), 0);
        for (std::size_t i = 0; i < e.size(); ++i)
            if (m_written[i])
                e[i] = m_bytes[i];
        return e;
    }

private:
    void set(std::size_t at, std::uint8_t v)
    {
        m_bytes.at(at) = v;
        m_written.at(at) = true;
    }
    void le(std::size_t at, std::uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            set(at + static_cast<std::size_t>(i), static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::vector<std::uint8_t> m_bytes;
    std::vector<bool> m_written;
};

// Compares two record images and names the offsets that differ.
inline ::testing::AssertionResult SameBytes(const std::vector<std::uint8_t> &actual,
                                            const std::vector<std::uint8_t> &expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
            << "size " << actual.size() << ", expected " << expected.size();
    std::string differences;
    int count = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i])
            continue;
        if (++count <= 12)
            differences += " @" + std::to_string(i) + ": " + std::to_string(actual[i])
                + " (expected " + std::to_string(expected[i]) + ")";
    }
    if (count == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " bytes differ:" << differences;
}

} // namespace korva::test
