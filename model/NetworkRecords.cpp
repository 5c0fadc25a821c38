/*
 * Serialises the two network-wide records of a diagram file at fixed byte offsets. Each Layout
 * template is the one list of field offsets and widths, and each Encode and Decode function passes
 * its record to the shared record helpers that go through it.
 */
#include "NetworkRecords.h"

#include "ByteCodec.h"

namespace korva {

// The fields fill bytes 0 to 11, then the four rectangle edges take 4 bytes each, ending at 28.
static_assert(12 + 4 * 4 == NetworkParameters::Size);
// The last field ends at byte 20; the record size keeps 16 further bytes that no field here
// writes.
static_assert(20 + 16 == GPSSynchronization::Size);

template<class Io, class R>
requires IsRecord<R, NetworkParameters>
void Layout(Io &io, R &r)
{
    io.i32(0, r.ActiveDiagram);
    io.f32(4, r.CycleLength);
    io.flag(8, r.SyncVScales);
    io.flag(9, r.SyncHScales);
    io.u8(10, r.Zoom);
    io.u8(11, r.WindowState);
    for (int i = 0; i < 4; ++i)
        io.i32(12 + 4 * i, r.Rect[i]);
}

template<class Io, class R>
requires IsRecord<R, GPSSynchronization>
void Layout(Io &io, R &r)
{
    io.f64(0, r.SyncTime);
    io.u8(8, r.SynchPhase);
    io.u8(9, r.SynchMovement);
    io.u8(10, r.SynchDirection);
    io.u8(11, r.SatFlowBase);
    io.i32(12, r.SynchIntersection);
    io.i32(16, r.SynchArtery);
}

void Encode(const NetworkParameters &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

NetworkParameters DecodeNetworkParameters(const std::uint8_t *in)
{
    return DecodeRecord<NetworkParameters>(in);
}

void Encode(const GPSSynchronization &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

GPSSynchronization DecodeGPSSynchronization(const std::uint8_t *in)
{
    return DecodeRecord<GPSSynchronization>(in);
}

} // namespace korva
