#include "TripLog.h"

#include "ByteCodec.h"

namespace korva {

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

} // namespace korva
