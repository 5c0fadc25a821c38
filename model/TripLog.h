#pragma once

// GPS trip logs as the diagram file stores them: a header and the readings.

#include "Preferences.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

struct TTripLogPoint
{
    static constexpr std::size_t Size = 24;

    float Time = 0.0f; // days since the log's start time
    float Longitude = 0.0f; // radians east of the base longitude
    float Latitude = 0.0f; // radians north of the base latitude
    float Altitude = 0.0f; // metres above the base altitude
    float Speed = 0.0f; // metres per second
    float Heading = 0.0f; // radians clockwise from north

    bool operator==(const TTripLogPoint &) const = default;
};

enum TripLogType : std::uint8_t {
    TripNeither = 0,
    TripBefore = 1,
    TripAfter = 2,
};
inline constexpr int TripLogTypeCount = 3;

// "Neither", "Before", "After"; a type beyond them reads as "Neither".
std::string_view TripLogTypeText(int type);

struct TTripLogHeader
{
    static constexpr std::size_t Size = 124;
    static constexpr std::size_t NameLength = 63;

    std::string Name; // Windows-1252 bytes
    double StartTime = 0.0; // UTC days since 30 December 1899
    double SyncTime = 0.0;
    double BaseLongitude = 0.0; // radians
    double BaseLatitude = 0.0; // radians
    double BaseAltitude = 0.0; // metres
    std::uint8_t Visible = 1;
    std::uint8_t Type = TripNeither;
    std::uint8_t CustomColor = 0;
    std::uint8_t Downloaded = 0;
    std::uint32_t Color = 0; // 0x00BBGGRR
    float TimeShift = 0.0f; // seconds

    bool operator==(const TTripLogHeader &) const = default;
};

// What AddPoint did with a reading.
enum class TPointAdded { Appended, Replaced, Ignored };

struct TTripLog
{
    TTripLogHeader Header;
    std::vector<TTripLogPoint> Points;

    // Not stored: set by PrepareDerivedValues from the base position.
    double DerivedCosine = 1.0; // cos(base latitude)
    double DerivedRadius = 0.0; // metres from the earth's centre to the base

    void PrepareDerivedValues();
    // Keeps each reading later than the last one kept; readings of no real
    // time go too.
    void RemoveNonIncreasingTimes();
    // A reading at or before the last one's time is ignored; a standstill
    // reading (within 1.4 m of the last two, slower than 0.2 m/s) replaces
    // the last one.
    TPointAdded AddPoint(const TTripLogPoint &point);
    // Metres between two readings along the ground.
    double HorizontalDistance(const TTripLogPoint &a, const TTripLogPoint &b) const;
    // "h:nn:ss" of the last reading (hours beyond a day go on counting), "0" without readings.
    std::string DurationText() const;
    // The custom colour, or the preference colour of the type.
    std::uint32_t DisplayColor(const TDiagramColors &colors) const;
    // Whether both store the same bytes.
    bool SameStored(const TTripLog &other) const;
};

inline constexpr double SecondsPerDay = 86400.0;
// The colour slot of type Neither; Before and After follow it.
inline constexpr int TripLogColorSlot = 23;

// The trip logs of the open document, in their stored order.
class TTripLogCollection
{
public:
    std::size_t size() const { return m_logs.size(); }
    bool empty() const { return m_logs.empty(); }
    TTripLog &at(std::size_t i) { return *m_logs.at(i); }
    const TTripLog &at(std::size_t i) const { return *m_logs.at(i); }
    // The log at an index; none out of range.
    TTripLog *item(int i)
    {
        return i >= 0 && static_cast<std::size_t>(i) < m_logs.size()
            ? m_logs[static_cast<std::size_t>(i)].get()
            : nullptr;
    }

    void append(std::unique_ptr<TTripLog> log) { m_logs.push_back(std::move(log)); }
    // The index of a log held here; none for any other.
    std::optional<std::size_t> indexOf(const TTripLog *log) const
    {
        for (std::size_t i = 0; i < m_logs.size(); ++i)
            if (m_logs[i].get() == log)
                return i;
        return std::nullopt;
    }
    // Inserts at an index (at the end when beyond it).
    void insert(std::size_t i, std::unique_ptr<TTripLog> log)
    {
        m_logs.insert(m_logs.begin() + static_cast<std::ptrdiff_t>(std::min(i, m_logs.size())),
                      std::move(log));
    }
    std::unique_ptr<TTripLog> take(std::size_t i)
    {
        std::unique_ptr<TTripLog> log = std::move(m_logs.at(i));
        m_logs.erase(m_logs.begin() + static_cast<std::ptrdiff_t>(i));
        return log;
    }
    void clear() { m_logs.clear(); }

private:
    std::vector<std::unique_ptr<TTripLog>> m_logs;
};

void Encode(const TTripLogPoint &r, std::uint8_t *out);
TTripLogPoint DecodeTripLogPoint(const std::uint8_t *in);

void Encode(const TTripLogHeader &r, std::uint8_t *out);
TTripLogHeader DecodeTripLogHeader(const std::uint8_t *in);

} // namespace korva
