/*
 * Maps trip-log headers and readings to fixed-size byte records by field offset, and keeps a log's
 * readings in strictly rising time order, folding standstill readings into one. Ground distances
 * come from the base position. PrepareDerivedValues must run after that position is set, because
 * HorizontalDistance, and through it AddPoint, uses the cosine and radius it caches. The log also
 * formats its duration and picks its display colour.
 */
#include "TripLog.h"

#include "ByteCodec.h"
#include "Enums.h"
#include "Geodesy.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace korva {

// Six four-byte floats make the 24-byte reading; the header's name field fills its first 64 bytes,
// and its last field ends at 116, eight bytes short of the 124-byte record.
static_assert(6 * 4 == TTripLogPoint::Size);
static_assert(TTripLogHeader::NameLength + 1 == 64);
static_assert(116 + 8 == TTripLogHeader::Size);

template<class Io, class R>
requires IsRecord<R, TTripLogPoint>
void Layout(Io &io, R &r)
{
    io.f32(0, r.Time);
    io.f32(4, r.Longitude);
    io.f32(8, r.Latitude);
    io.f32(12, r.Altitude);
    io.f32(16, r.Speed);
    io.f32(20, r.Heading);
}

template<class Io, class R>
requires IsRecord<R, TTripLogHeader>
void Layout(Io &io, R &r)
{
    io.pstr(0, TTripLogHeader::NameLength, r.Name);
    io.f64(64, r.StartTime);
    io.f64(72, r.SyncTime);
    io.f64(80, r.BaseLongitude);
    io.f64(88, r.BaseLatitude);
    io.f64(96, r.BaseAltitude);
    io.u8(104, r.Visible);
    io.u8(105, r.Type);
    io.u8(106, r.CustomColor);
    io.u8(107, r.Downloaded);
    io.u32(108, r.Color);
    io.f32(112, r.TimeShift);
}

void Encode(const TTripLogPoint &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

TTripLogPoint DecodeTripLogPoint(const std::uint8_t *in)
{
    return DecodeRecord<TTripLogPoint>(in);
}

void Encode(const TTripLogHeader &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

TTripLogHeader DecodeTripLogHeader(const std::uint8_t *in)
{
    return DecodeRecord<TTripLogHeader>(in);
}

std::string_view TripLogTypeText(int type)
{
    // A type outside 0..2 reads as the first text, so 5 gives the same as 0; "Neither" is used
    // when no text is found.
    return EnumText(PositionTextsId + (type >= 0 && type < TripLogTypeCount ? type : 0))
        .value_or("Neither");
}

void TTripLog::PrepareDerivedValues()
{
    // Until this runs the radius is 0 and every distance is 0, so AddPoint would take any slow
    // reading as a standstill.
    DerivedCosine = std::cos(Header.BaseLatitude);
    const TECEF at = GeodeticToECEF(Header.BaseLatitude, Header.BaseLongitude, Header.BaseAltitude);
    DerivedRadius = std::sqrt(at.X * at.X + at.Y * at.Y + at.Z * at.Z);
}

void TTripLog::RemoveNonIncreasingTimes()
{
    // One pass against the last reading kept gives what repeated passes
    // against the neighbour would.
    std::size_t kept = 0;
    for (const TTripLogPoint &point : Points) {
        // Equal times fail the test as well as earlier ones, and a NaN time fails every
        // comparison, so times 1, 3, 3, 2, 4 keep 1, 3, 4. The write index never passes the read
        // position, so no unread reading is overwritten.
        if (std::isnan(point.Time) || (kept > 0 && !(point.Time > Points[kept - 1].Time)))
            continue;
        Points[kept++] = point;
    }
    Points.resize(kept);
}

double TTripLog::HorizontalDistance(const TTripLogPoint &a, const TTripLogPoint &b) const
{
    // Radian offsets become metres on a flat plane at the base: the longitude difference is
    // shortened by the cosine of the base latitude, and the hypotenuse is scaled by the base
    // radius.
    const double dLatitude = static_cast<double>(a.Latitude) - b.Latitude;
    const double dLongitude = (static_cast<double>(a.Longitude) - b.Longitude) * DerivedCosine;
    return std::hypot(dLatitude, dLongitude) * DerivedRadius;
}

TPointAdded TTripLog::AddPoint(const TTripLogPoint &point)
{
    if (!Points.empty() && !(point.Time > Points.back().Time))
        return TPointAdded::Ignored;
    const std::size_t n = Points.size();
    // A standstill needs two earlier readings; with fewer, a slow reading is appended.
    if (n >= 2 && point.Speed < 0.2f && HorizontalDistance(point, Points[n - 1]) < 1.4
        && HorizontalDistance(point, Points[n - 2]) < 1.4) {
        Points.back() = point;
        return TPointAdded::Replaced;
    }
    Points.push_back(point);
    return TPointAdded::Appended;
}

std::string TTripLog::DurationText() const
{
    if (Points.empty())
        return "0";
    double seconds = static_cast<double>(Points.back().Time) * SecondsPerDay;
    if (!(seconds > 0))
        seconds = 0;
    // Whole milliseconds first, as a clock reading would be, then whole seconds.
    const auto total = static_cast<long long>(std::min(std::round(seconds * 1000.0), 1e15)) / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

std::uint32_t TTripLog::DisplayColor(const TDiagramColors &colors) const
{
    if (Header.CustomColor)
        return Header.Color;
    // A type of 3 or above uses the Neither slot, so After gives slot 25 and an unknown type slot
    // 23.
    const int type = Header.Type < TripLogTypeCount ? int {Header.Type} : int {TripNeither};
    return colors.Colors[static_cast<std::size_t>(TripLogColorSlot + type)];
}

bool TTripLog::SameStored(const TTripLog &other) const
{
    if (Points.size() != other.Points.size())
        return false;
    // Zero-filled buffers make any bytes that Encode leaves unwritten compare equal; the derived
    // values are not encoded, so they never count.
    std::array<std::uint8_t, TTripLogHeader::Size> a {}, b {};
    Encode(Header, a.data());
    Encode(other.Header, b.data());
    if (a != b)
        return false;
    std::array<std::uint8_t, TTripLogPoint::Size> p {}, q {};
    for (std::size_t i = 0; i < Points.size(); ++i) {
        Encode(Points[i], p.data());
        Encode(other.Points[i], q.data());
        if (p != q)
            return false;
    }
    return true;
}

} // namespace korva
