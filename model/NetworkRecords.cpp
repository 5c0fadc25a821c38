#include "NetworkRecords.h"

#include "ByteCodec.h"

namespace korva {

void Encode(const NetworkParameters &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.i32(0, r.ActiveDiagram);
    s.f32(4, r.CycleLength);
    s.flag(8, r.SyncVScales);
    s.flag(9, r.SyncHScales);
    s.u8(10, r.Zoom);
    s.u8(11, r.WindowState);
    for (int i = 0; i < 4; ++i)
        s.i32(12 + 4 * i, r.Rect[i]);
}

NetworkParameters DecodeNetworkParameters(const std::uint8_t *in)
{
    ByteView v(in);
    NetworkParameters r;
    r.ActiveDiagram = v.i32(0);
    r.CycleLength = v.f32(4);
    r.SyncVScales = v.flag(8);
    r.SyncHScales = v.flag(9);
    r.Zoom = v.u8(10);
    r.WindowState = v.u8(11);
    for (int i = 0; i < 4; ++i)
        r.Rect[i] = v.i32(12 + 4 * i);
    return r;
}

void Encode(const GPSSynchronization &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.f64(0, r.SyncTime);
    s.u8(8, r.SynchPhase);
    s.u8(9, r.SynchMovement);
    s.u8(10, r.SynchDirection);
    s.u8(11, r.SatFlowBase);
    s.i32(12, r.SynchIntersection);
    s.i32(16, r.SynchArtery);
}

GPSSynchronization DecodeGPSSynchronization(const std::uint8_t *in)
{
    ByteView v(in);
    GPSSynchronization r;
    r.SyncTime = v.f64(0);
    r.SynchPhase = v.u8(8);
    r.SynchMovement = v.u8(9);
    r.SynchDirection = v.u8(10);
    r.SatFlowBase = v.u8(11);
    r.SynchIntersection = v.i32(12);
    r.SynchArtery = v.i32(16);
    return r;
}

} // namespace korva
