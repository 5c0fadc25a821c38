/*
 * Stores a GPS position measurement as a 56-byte record, through one Layout shared by Encode and
 * Decode.
 */
#include "PositionMeasurement.h"

#include "ByteCodec.h"

namespace korva {

static_assert(TGPSPositionMeasurement::NameLength + 1 + 3 * 8 == TGPSPositionMeasurement::Size);

template<class Io, class R>
requires IsRecord<R, TGPSPositionMeasurement>
void Layout(Io &io, R &r)
{
    // The name takes NameLength + 1 bytes, so the three doubles start at offset 32.
    io.pstr(0, TGPSPositionMeasurement::NameLength, r.Name);
    io.f64(32, r.Latitude);
    io.f64(40, r.Longitude);
    io.f64(48, r.Altitude);
}

void Encode(const TGPSPositionMeasurement &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

TGPSPositionMeasurement DecodePositionMeasurement(const std::uint8_t *in)
{
    return DecodeRecord<TGPSPositionMeasurement>(in);
}

} // namespace korva
