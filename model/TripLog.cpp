#include "TripLog.h"

#include "ByteCodec.h"

namespace korva {

static_assert(6 * 4 == TTripLogPoint::Size);
static_assert(TTripLogHeader::NameLength + 1 == 64);
static_assert(116 + 8 == TTripLogHeader::Size);

void Encode(const TTripLogPoint &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.f32(0, r.Time);
    s.f32(4, r.Longitude);
    s.f32(8, r.Latitude);
    s.f32(12, r.Altitude);
    s.f32(16, r.Speed);
    s.f32(20, r.Heading);
}

TTripLogPoint DecodeTripLogPoint(const std::uint8_t *in)
{
    ByteView v(in);
    return TTripLogPoint{v.f32(0), v.f32(4), v.f32(8), v.f32(12), v.f32(16), v.f32(20)};
}

void Encode(const TTripLogHeader &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.pstr(0, TTripLogHeader::NameLength, r.Name);
    s.f64(64, r.StartTime);
    s.f64(72, r.SyncTime);
    s.f64(80, r.BaseLongitude);
    s.f64(88, r.BaseLatitude);
    s.f64(96, r.BaseAltitude);
    s.u8(104, r.Visible);
    s.u8(105, r.Type);
    s.u8(106, r.CustomColor);
    s.u8(107, r.Downloaded);
    s.u32(108, r.Color);
    s.f32(112, r.TimeShift);
}

TTripLogHeader DecodeTripLogHeader(const std::uint8_t *in)
{
    ByteView v(in);
    TTripLogHeader r;
    r.Name = v.pstr(0, TTripLogHeader::NameLength);
    r.StartTime = v.f64(64);
    r.SyncTime = v.f64(72);
    r.BaseLongitude = v.f64(80);
    r.BaseLatitude = v.f64(88);
    r.BaseAltitude = v.f64(96);
    r.Visible = v.u8(104);
    r.Type = v.u8(105);
    r.CustomColor = v.u8(106);
    r.Downloaded = v.u8(107);
    r.Color = v.u32(108);
    r.TimeShift = v.f32(112);
    return r;
}

} // namespace korva
