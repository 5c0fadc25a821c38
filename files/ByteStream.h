#pragma once

// A file held in memory, read from the front, and a growing buffer to write
// one. The diagram file is a flat stream, so it is read and written whole.

#include <cstdint>
#include <cstring>
#include <vector>

namespace korva {

class TByteReader
{
public:
    TByteReader(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }
    explicit TByteReader(const std::vector<std::uint8_t> &bytes)
        : TByteReader(bytes.data(), bytes.size())
    { }

    std::size_t position() const { return m_pos; }
    std::size_t size() const { return m_size; }
    std::size_t remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    // The next n bytes, or null (and nothing consumed) when fewer remain.
    const std::uint8_t *take(std::size_t n)
    {
        if (n > remaining())
            return nullptr;
        const std::uint8_t *at = m_data + m_pos;
        m_pos += n;
        return at;
    }

    // Copies up to n bytes into a zeroed buffer of full size; false when the
    // stream ended first.
    bool readInto(std::vector<std::uint8_t> &buffer, std::size_t fullSize, std::size_t n)
    {
        buffer.assign(fullSize, 0);
        const std::uint8_t *at = take(n);
        if (!at)
            return false;
        std::memcpy(buffer.data(), at, n);
        return true;
    }

    template<typename T> bool read(T &value)
    {
        const std::uint8_t *at = take(sizeof value);
        if (!at)
            return false;
        std::memcpy(&value, at, sizeof value);
        return true;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

class TByteWriter
{
public:
    // Appends n zero bytes and returns where they start.
    std::uint8_t *append(std::size_t n)
    {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + n);
        return m_bytes.data() + at;
    }

    template<typename T> void write(T value)
    {
        std::memcpy(append(sizeof value), &value, sizeof value);
    }

    void write(const void *data, std::size_t n)
    {
        if (n)
            std::memcpy(append(n), data, n);
    }

    void reserve(std::size_t n) { m_bytes.reserve(n); }
    const std::vector<std::uint8_t> &bytes() const { return m_bytes; }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace korva
