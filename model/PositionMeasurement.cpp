#include "PositionMeasurement.h"

#include "ByteCodec.h"

namespace korva {

static_assert(TGPSPositionMeasurement::NameLength + 1 + 3 * 8 == TGPSPositionMeasurement::Size);

void Encode(const TGPSPositionMeasurement &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.pstr(0, TGPSPositionMeasurement::NameLength, r.Name);
    s.f64(32, r.Latitude);
    s.f64(40, r.Longitude);
    s.f64(48, r.Altitude);
}

TGPSPositionMeasurement DecodePositionMeasurement(const std::uint8_t *in)
{
    ByteView v(in);
    TGPSPositionMeasurement r;
    r.Name = v.pstr(0, TGPSPositionMeasurement::NameLength);
    r.Latitude = v.f64(32);
    r.Longitude = v.f64(40);
    r.Altitude = v.f64(48);
    return r;
}

} // namespace korva
