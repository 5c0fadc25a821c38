/*
 * Maps the four persistent records of an artery and its diagram to and from fixed little-endian
 * byte images. Each record's offsets are written once, in a Layout template that ByteLoad runs to
 * fill fields from bytes and ByteStore runs to write them, so Encode and Decode share one table.
 * The static_asserts tie those offsets to each record's Size. Encode writes exactly Size bytes at
 * out and Decode reads them from in; neither function checks the buffer's length.
 */
#include "ArteryRecords.h"

#include "ByteCodec.h"
#include "Enums.h"

namespace korva {

namespace {
// The fonts follow DiagramType at byte 0 and BothRingsAllCycles at byte 1; bytes 2 and 3 are
// padding, which EncodeRecord zeroes.
constexpr std::size_t kFontsAt = 4;
// DiagramName takes one length byte plus 60 text bytes, so the notes start right after it at byte
// 61.
constexpr std::size_t kArterialNotesAt = 61;
} // namespace

static_assert(16 + 1 + 3 == WindowPlacementRecord::Size);
// The name field is a length byte plus 31 characters, or 32 bytes. FontSize takes bytes 32 to 35,
// Style byte 36, and three pad bytes make up 40.
static_assert(DiagramFont::NameLength + 1 + 4 + 1 + 3 == DiagramFont::Size);
// The four fonts end at byte 164, which is where CenterDiagramOnPage is stored.
static_assert(kFontsAt + 4 * DiagramFont::Size == 164);
// Zoom at byte 194 is the last field, so bytes 195 to 211 are always written as zeros.
static_assert(195 + 17 == DiagramParmRecord::Size);
static_assert(148 + 12 == ArterialParmRecord::Size);
static_assert(kArterialNotesAt == ArterialParmRecord::TextLength + 1);

template<class Io, class R>
requires IsRecord<R, WindowPlacementRecord>
void Layout(Io &io, R &r)
{
    io.i32(0, r.Left);
    io.i32(4, r.Top);
    io.i32(8, r.Width);
    io.i32(12, r.Height);
    io.u8(16, r.State);
}

template<class Io, class R>
requires IsRecord<R, DiagramFont>
void Layout(Io &io, R &r)
{
    io.pstr(0, DiagramFont::NameLength, r.Name);
    io.i32(32, r.FontSize);
    io.u8(36, r.Style);
}

template<class Io, class R>
requires IsRecord<R, DiagramParmRecord>
void Layout(Io &io, R &r)
{
    io.u8(0, r.DiagramType);
    io.flag(1, r.BothRingsAllCycles);
    for (std::size_t i = 0; i < DiagramFontCount; ++i)
        io.record(kFontsAt + i * DiagramFont::Size, r.Fonts[i]);
    io.flag(164, r.CenterDiagramOnPage);
    io.f32(168, r.Height);
    io.f32(172, r.Width);
    io.f32(176, r.TopMargin);
    io.f32(180, r.LeftMargin);
    io.f32(184, r.VScale);
    io.f32(188, r.HScale);
    io.u8(192, r.AutoVScale);
    io.flag(193, r.AutoHScale);
    io.u8(194, r.Zoom);
}

template<class Io, class R>
requires IsRecord<R, ArterialParmRecord>
void Layout(Io &io, R &r)
{
    io.pstr(0, ArterialParmRecord::TextLength, r.DiagramName);
    io.pstr(kArterialNotesAt, ArterialParmRecord::TextLength, r.ArterialNotes);
    io.u8(122, r.ForwardDirection);
    io.u8(123, r.OffsetReference);
    io.u8(124, r.OneWay);
    // Bytes 125 and 126 hold an unaligned u16; memcpy reads and writes it without needing
    // alignment. Byte 127 is padding.
    io.u16(125, r.OptimizeReference);
    io.f32(128, r.FeetPerVehicle);
    io.f32(132, r.DispersionFactor);
    io.f32(136, r.DispersionTime);
    for (std::size_t i = 0; i < 4; ++i) {
        io.u8(140 + i, r.ShowFlowCycle[i]);
        io.flag(144 + i, r.ShowClipBand[i]);
    }
}

void Encode(const WindowPlacementRecord &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

WindowPlacementRecord DecodeWindowPlacement(const std::uint8_t *in)
{
    return DecodeRecord<WindowPlacementRecord>(in);
}

void Encode(const DiagramFont &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

DiagramFont DecodeDiagramFont(const std::uint8_t *in)
{
    return DecodeRecord<DiagramFont>(in);
}

void Encode(const DiagramParmRecord &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

DiagramParmRecord DecodeDiagramParms(const std::uint8_t *in)
{
    return DecodeRecord<DiagramParmRecord>(in);
}

void Encode(const ArterialParmRecord &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

ArterialParmRecord DecodeArterialParms(const std::uint8_t *in)
{
    return DecodeRecord<ArterialParmRecord>(in);
}

} // namespace korva
