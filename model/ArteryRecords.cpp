#include "ArteryRecords.h"

#include "ByteCodec.h"

namespace korva {

namespace {
constexpr std::size_t kFontsAt = 4;
constexpr std::size_t kArterialNotesAt = 61;
} // namespace

static_assert(16 + 1 + 3 == WindowPlacementRecord::Size);
static_assert(DiagramFont::NameLength + 1 + 4 + 1 + 3 == DiagramFont::Size);
static_assert(kFontsAt + 4 * DiagramFont::Size == 164);
static_assert(195 + 17 == DiagramParmRecord::Size);
static_assert(148 + 12 == ArterialParmRecord::Size);
static_assert(kArterialNotesAt == ArterialParmRecord::TextLength + 1);

void Encode(const WindowPlacementRecord &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.i32(0, r.Left);
    s.i32(4, r.Top);
    s.i32(8, r.Width);
    s.i32(12, r.Height);
    s.u8(16, r.State);
}

WindowPlacementRecord DecodeWindowPlacement(const std::uint8_t *in)
{
    ByteView v(in);
    WindowPlacementRecord r;
    r.Left = v.i32(0);
    r.Top = v.i32(4);
    r.Width = v.i32(8);
    r.Height = v.i32(12);
    r.State = v.u8(16);
    return r;
}

void Encode(const DiagramFont &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.pstr(0, DiagramFont::NameLength, r.Name);
    s.i32(32, r.FontSize);
    s.u8(36, r.Style);
}

DiagramFont DecodeDiagramFont(const std::uint8_t *in)
{
    ByteView v(in);
    DiagramFont r;
    r.Name = v.pstr(0, DiagramFont::NameLength);
    r.FontSize = v.i32(32);
    r.Style = v.u8(36);
    return r;
}

void Encode(const DiagramParmRecord &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.u8(0, r.DiagramType);
    s.flag(1, r.BothRingsAllCycles);
    for (int i = 0; i < 4; ++i)
        Encode(r.Fonts[i], out + kFontsAt + i * DiagramFont::Size);
    s.flag(164, r.CenterDiagramOnPage);
    s.f32(168, r.Height);
    s.f32(172, r.Width);
    s.f32(176, r.TopMargin);
    s.f32(180, r.LeftMargin);
    s.f32(184, r.VScale);
    s.f32(188, r.HScale);
    s.u8(192, r.AutoVScale);
    s.flag(193, r.AutoHScale);
    s.u8(194, r.Zoom);
}

DiagramParmRecord DecodeDiagramParms(const std::uint8_t *in)
{
    ByteView v(in);
    DiagramParmRecord r;
    r.DiagramType = v.u8(0);
    r.BothRingsAllCycles = v.flag(1);
    for (int i = 0; i < 4; ++i)
        r.Fonts[i] = DecodeDiagramFont(in + kFontsAt + i * DiagramFont::Size);
    r.CenterDiagramOnPage = v.flag(164);
    r.Height = v.f32(168);
    r.Width = v.f32(172);
    r.TopMargin = v.f32(176);
    r.LeftMargin = v.f32(180);
    r.VScale = v.f32(184);
    r.HScale = v.f32(188);
    r.AutoVScale = v.u8(192);
    r.AutoHScale = v.flag(193);
    r.Zoom = v.u8(194);
    return r;
}

void Encode(const ArterialParmRecord &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.pstr(0, ArterialParmRecord::TextLength, r.DiagramName);
    s.pstr(kArterialNotesAt, ArterialParmRecord::TextLength, r.ArterialNotes);
    s.u8(122, r.ForwardDirection);
    s.u8(123, r.OffsetReference);
    s.u8(124, r.OneWay);
    s.u16(125, r.OptimizeReference);
    s.f32(128, r.FeetPerVehicle);
    s.f32(132, r.DispersionFactor);
    s.f32(136, r.DispersionTime);
    for (int i = 0; i < 4; ++i) {
        s.u8(140 + i, r.ShowFlowCycle[i]);
        s.flag(144 + i, r.ShowClipBand[i]);
    }
}

ArterialParmRecord DecodeArterialParms(const std::uint8_t *in)
{
    ByteView v(in);
    ArterialParmRecord r;
    r.DiagramName = v.pstr(0, ArterialParmRecord::TextLength);
    r.ArterialNotes = v.pstr(kArterialNotesAt, ArterialParmRecord::TextLength);
    r.ForwardDirection = v.u8(122);
    r.OffsetReference = v.u8(123);
    r.OneWay = v.u8(124);
    r.OptimizeReference = v.u16(125);
    r.FeetPerVehicle = v.f32(128);
    r.DispersionFactor = v.f32(132);
    r.DispersionTime = v.f32(136);
    for (int i = 0; i < 4; ++i) {
        r.ShowFlowCycle[i] = v.u8(140 + i);
        r.ShowClipBand[i] = v.flag(144 + i);
    }
    return r;
}

} // namespace korva
