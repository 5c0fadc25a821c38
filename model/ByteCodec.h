#pragma once

// Little-endian access to the fixed byte positions of a persistent record.
// Each record's layout is written once, as a function template over an "io"
// that either loads the fields from bytes or stores them into bytes:
//
//   template<class Io, class R> requires IsRecord<R, MovementRecord>
//   void Layout(Io &io, R &r) { io.f32(0, r.Split); ... }
//
// so the offsets read like the layout table they implement, and reading and
// writing can never disagree.

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace korva {

static_assert(std::endian::native == std::endian::little,
              "the record codecs copy little-endian values as they are");

// True when R is the record type, const or not.
template<class R, class Record>
concept IsRecord = std::same_as<std::remove_const_t<R>, Record>;

// Fills a record's fields from its stored bytes.
class ByteLoad
{
public:
    explicit ByteLoad(const std::uint8_t *data)
        : m_data(data)
    { }

    void u8(std::size_t at, std::uint8_t &v) const { v = m_data[at]; }
    void flag(std::size_t at, bool &v) const { v = m_data[at] != 0; }
    void u16(std::size_t at, std::uint16_t &v) const { get(at, v); }
    void i32(std::size_t at, std::int32_t &v) const { get(at, v); }
    void u32(std::size_t at, std::uint32_t &v) const { get(at, v); }
    void f32(std::size_t at, float &v) const { get(at, v); }
    void f64(std::size_t at, double &v) const { get(at, v); }

    // A length-prefixed text of at most maxLength characters; a length byte
    // beyond the field is read as the whole field.
    void pstr(std::size_t at, std::size_t maxLength, std::string &v) const
    {
        const std::size_t length = std::min<std::size_t>(m_data[at], maxLength);
        v.assign(reinterpret_cast<const char *>(m_data + at + 1), length);
    }

    // A nested record at an offset.
    template<class R> void record(std::size_t at, R &r) const
    {
        ByteLoad inner(m_data + at);
        Layout(inner, r);
    }

private:
    template<typename T> void get(std::size_t at, T &v) const
    {
        std::memcpy(&v, m_data + at, sizeof v);
    }

    const std::uint8_t *m_data;
};

// Stores a record's fields; EncodeRecord clears the record's bytes first, so
// pads and the tails of texts are zero.
class ByteStore
{
public:
    explicit ByteStore(std::uint8_t *data)
        : m_data(data)
    { }

    void u8(std::size_t at, std::uint8_t v) const { m_data[at] = v; }
    void flag(std::size_t at, bool v) const { m_data[at] = v ? 1 : 0; }
    void u16(std::size_t at, std::uint16_t v) const { put(at, v); }
    void i32(std::size_t at, std::int32_t v) const { put(at, v); }
    void u32(std::size_t at, std::uint32_t v) const { put(at, v); }
    void f32(std::size_t at, float v) const { put(at, v); }
    void f64(std::size_t at, double v) const { put(at, v); }

    // Texts longer than the field are cut to it.
    void pstr(std::size_t at, std::size_t maxLength, const std::string &v) const
    {
        const std::size_t length = std::min(v.size(), maxLength);
        m_data[at] = static_cast<std::uint8_t>(length);
        std::memcpy(m_data + at + 1, v.data(), length);
    }

    template<class R> void record(std::size_t at, const R &r) const
    {
        ByteStore inner(m_data + at);
        Layout(inner, r);
    }

private:
    template<typename T> void put(std::size_t at, T v) const
    {
        std::memcpy(m_data + at, &v, sizeof v);
    }

    std::uint8_t *m_data;
};

// Writes a record into size bytes at out, pads and text tails as zeros.
template<class Record>
void EncodeRecord(const Record &r, std::uint8_t *out, std::size_t size = Record::Size)
{
    std::memset(out, 0, size);
    ByteStore store(out);
    Layout(store, r);
}

template<class Record> Record DecodeRecord(const std::uint8_t *in)
{
    Record r;
    ByteLoad load(in);
    Layout(load, r);
    return r;
}

} // namespace korva
