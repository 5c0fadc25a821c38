#pragma once

// Little-endian access to the fixed byte positions of a persistent record.
// Every record codec reads and writes its fields through these two views,
// so the offsets in a codec read like the layout table they implement.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace korva {

static_assert(std::endian::native == std::endian::little,
              "the record codecs copy little-endian values as they are");

class ByteView
{
public:
    explicit ByteView(const std::uint8_t *data)
        : m_data(data)
    {
    }

    std::uint8_t u8(std::size_t at) const { return m_data[at]; }
    bool flag(std::size_t at) const { return m_data[at] != 0; }
    std::uint16_t u16(std::size_t at) const { return get<std::uint16_t>(at); }
    std::int16_t i16(std::size_t at) const { return get<std::int16_t>(at); }
    std::int32_t i32(std::size_t at) const { return get<std::int32_t>(at); }
    std::uint32_t u32(std::size_t at) const { return get<std::uint32_t>(at); }
    float f32(std::size_t at) const { return get<float>(at); }
    double f64(std::size_t at) const { return get<double>(at); }

    // A length-prefixed text of at most maxLength characters; a length byte
    // beyond the field is read as the whole field.
    std::string pstr(std::size_t at, std::size_t maxLength) const
    {
        const std::size_t length = std::min<std::size_t>(m_data[at], maxLength);
        return std::string(reinterpret_cast<const char *>(m_data + at + 1), length);
    }

    const std::uint8_t *data() const { return m_data; }

private:
    template<typename T>
    T get(std::size_t at) const
    {
        T value;
        std::memcpy(&value, m_data + at, sizeof value);
        return value;
    }

    const std::uint8_t *m_data;
};

// Writes into a buffer that the caller has zero-filled, so pads and the
// tails of texts stay zero.
class ByteSink
{
public:
    explicit ByteSink(std::uint8_t *data)
        : m_data(data)
    {
    }

    void u8(std::size_t at, std::uint8_t v) { m_data[at] = v; }
    void flag(std::size_t at, bool v) { m_data[at] = v ? 1 : 0; }
    void u16(std::size_t at, std::uint16_t v) { put(at, v); }
    void i16(std::size_t at, std::int16_t v) { put(at, v); }
    void i32(std::size_t at, std::int32_t v) { put(at, v); }
    void u32(std::size_t at, std::uint32_t v) { put(at, v); }
    void f32(std::size_t at, float v) { put(at, v); }
    void f64(std::size_t at, double v) { put(at, v); }

    // Texts longer than the field are cut to it.
    void pstr(std::size_t at, std::size_t maxLength, const std::string &text)
    {
        const std::size_t length = std::min(text.size(), maxLength);
        m_data[at] = static_cast<std::uint8_t>(length);
        std::memcpy(m_data + at + 1, text.data(), length);
    }

    std::uint8_t *data() const { return m_data; }

private:
    template<typename T>
    void put(std::size_t at, T v)
    {
        std::memcpy(m_data + at, &v, sizeof v);
    }

    std::uint8_t *m_data;
};

} // namespace korva
